#include "cli/units_text.h"

#include <charconv>
#include <cstdio>

namespace {

std::string scaled(double value, double unit, const char* name) {
    char text[48];
    std::snprintf(text, sizeof text, "%.6g %s", value / unit, name);
    return text;
}

}  // namespace

std::string hertz_text(double hz) {
    if (hz >= 1e6) return scaled(hz, 1e6, "MHz");
    if (hz >= 1e4) return scaled(hz, 1e3, "kHz");  // 7812.5 Hz stays in hertz
    return scaled(hz, 1, "Hz");
}

std::string seconds_text(double seconds) {
    if (seconds >= 1) return scaled(seconds, 1, "s");
    if (seconds >= 1e-3) return scaled(seconds, 1e-3, "ms");
    return scaled(seconds, 1e-6, "us");
}

std::string number_text(double value) {
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}
