#include "tests/support/record_ranges.h"

#include <cmath>

#include "waveform/dataclass.h"
#include "waveform/window_geometry.h"

std::string record_range_problem(const dataclass& d) {
    for (int i = 0; i < 3; ++i)
        if (d.vmark[i] < 0 || d.vmark[i] > last_sample)
            return "vmark " + std::to_string(i) + " = " + std::to_string(d.vmark[i]);
    if (d.vmark[0] > d.vmark[1])
        return "Marker 1 " + std::to_string(d.vmark[0]) + " past Marker 2 " + std::to_string(d.vmark[1]);
    // The upper marker stands one row above the top when it mirrors a lower one on the last row.
    if (d.hmark[0] < -1 || d.hmark[1] > window_bottom_row || d.hmark[0] > d.hmark[1])
        return "hmark " + std::to_string(d.hmark[0]) + ", " + std::to_string(d.hmark[1]);
    // 1/64 is 0.5 * 2^-5 and 64 is 0.5 * 2^7.
    int exponent = 0;
    if (std::frexp(d.zoom, &exponent) != 0.5f || exponent < -5 || exponent > 7) return "zoom " + std::to_string(d.zoom);
    if (d.start < 0 || d.start > last_sample) return "start " + std::to_string(d.start);
    return {};
}
