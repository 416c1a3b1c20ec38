/*
 * Turns input values into 8-bit samples, and declares the command-line options that say how.
 * Whatever the mode, the choice comes down to one linear map from value to level, picked before
 * the loop; each value is then mapped, rounded, checked or clamped, and stored as a row. A --range
 * takes precedence over --scale and --values. The options must be parsed into the struct before
 * the scaling reads it.
 */
#include "cli/sample_scaling.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "cli/tool_error.h"

// The callbacks keep a reference to `options`, so it must outlive the parsing. The default named
// in the help is read from it here, so a command that wants another default has to set it before
// this call.
void add_scaling_options(CLI::App& command, scaling_options& options) {
    const char* const mode_names[] = {"fit", "center", "exact"};
    command
        .add_option_function<std::string>(
            "--scale",
            [&options](const std::string& name) {
                // The IsMember check below admits three names only, so the last branch stands for
                // "fit".
                options.scale = name == "center" ? scale_mode::center : name == "exact" ? scale_mode::exact : scale_mode::fit;
            },
            "How values become levels: fit (minimum to -128, maximum to 127), center (0 stays 0, the largest "
            "magnitude reaches the edge) or exact (the values are levels, or stored bytes with --values byte); "
            "default " + std::string(mode_names[static_cast<int>(options.scale)]))
        ->check(CLI::IsMember({"fit", "center", "exact"}))
        ->option_text("MODE");
    command.add_option("--range", options.range, "A fixed span of input units: LO becomes level -128 and HI 127")
        ->option_text("LO:HI");
    command.add_flag("--clip", options.clip, "With exact or --range: clamp values outside instead of failing");
    command
        .add_option_function<std::string>(
            "--values", [&options](const std::string& name) { options.values = name == "byte" ? value_kind::byte : value_kind::level; },
            "With exact: the values are levels (-128..127, the default) or stored bytes (0..255)")
        ->check(CLI::IsMember({"level", "byte"}))
        ->option_text("KIND");
}

namespace {

// to_chars gives the shortest text that reads back as the same double, so an error shows the value
// without padding digits; 32 characters hold any double.
std::string number_text(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

struct linear_map {
    double offset, factor;  // level = offset + factor * value
};

double parse_bound(const std::string& text, const std::string& range) {
    double value = 0;
    // The whole text must be consumed, so "5x" and an empty bound are refused. from_chars also
    // accepts "inf" and "nan", hence the test for a finite value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw bad_input("--range " + range + ": '" + text + "' is not a number");
    return value;
}

linear_map range_map(const std::string& range) {
    const auto colon = range.find(':', 1);  // a leading '-' belongs to LO
    if (colon == std::string::npos) throw bad_input("--range " + range + ": expected LO:HI");
    const double lo = parse_bound(range.substr(0, colon), range);
    const double hi = parse_bound(range.substr(colon + 1), range);
    if (!(lo < hi)) throw bad_input("--range " + range + ": LO must be below HI");
    // For -1:1 the factor is 127.5 and the offset -0.5: -1 maps to -128, 1 to 127, and 0 to -0.5,
    // which later rounds to level 0.
    const double factor = 255.0 / (hi - lo);
    return {-128.0 - lo * factor, factor};
}

}  // namespace

std::vector<std::uint8_t> scale_to_samples(std::span<const double> values, const scaling_options& options,
                                           const value_locator& locate) {
    linear_map map{0.0, 1.0};
    // Only exact and --range can map a value outside the levels, so only they keep this check, and
    // --clip turns it off.
    bool checked = !options.clip;  // values that fall outside are refused
    if (!options.range.empty()) {
        map = range_map(options.range);
    } else if (options.scale == scale_mode::exact) {
        // Stored byte 0 is level -128 and byte 255 is level 127.
        if (options.values == value_kind::byte) map = {-128.0, 1.0};
    } else if (!values.empty()) {
        checked = false;  // fit and center reach the edges and no further
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        // Values from 0 to 10 get factor 25.5 and offset -128, so 0 becomes -128, 10 becomes 127
        // and 5 lands on 0.
        if (options.scale == scale_mode::fit) {
            // A constant has no span to fit: it stays on the zero line.
            if (*high > *low) map = {-128.0 - *low * 255.0 / (*high - *low), 255.0 / (*high - *low)};
            else map = {0.0, 0.0};
        } else {
            // The factor uses 127, not 128, so that either sign fits: for values from -2 to 1 it
            // is 63.5, which takes -2 to -127. All zeros get factor 0 instead of a division by
            // zero.
            const double magnitude = std::max(std::fabs(*low), std::fabs(*high));
            map = {0.0, magnitude > 0 ? 127.0 / magnitude : 0.0};
        }
    }
    std::vector<std::uint8_t> samples(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Halves round up, so that the middle of a symmetric span lands on the zero line.
        const double level = std::floor(map.offset + map.factor * values[i] + 0.5);
        // The test is on the rounded level, so in exact mode 127.4 passes as 127 while 127.5
        // becomes 128 and is refused.
        if (checked && (level < -128 || level > 127)) {
            // Follows the precedence used to pick the map: the value kind has no effect when a
            // range is given, so the message must not mention bytes then.
            const bool bytes = options.range.empty() && options.values == value_kind::byte;
            throw bad_input(locate(i) + ": " + number_text(values[i]) + " is outside " +
                            (!options.range.empty() ? "--range " + options.range
                             : bytes                ? std::string("the bytes 0 to 255")
                                                    : std::string("the levels -128 to 127")) +
                            " (--clip clamps it)");
        }
        // Clamped while still a double, because converting one too large for an int is undefined.
        samples[i] = row_of_level(static_cast<int>(std::clamp(level, -128.0, 127.0)));
    }
    return samples;
}
