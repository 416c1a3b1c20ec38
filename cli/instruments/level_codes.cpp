/*
 * Converts between levels and codes through a linear scale that scale_of derives from a code
 * range. value_of_level and level_of_value do the unrounded arithmetic, and the integer functions
 * add a clamp and rounding on top, so both directions share one scale. fit_codes sets that scale
 * aside, unless the loop is flat, and stretches the loop's own extremes over the range.
 */
#include "cli/instruments/level_codes.h"

#include <algorithm>
#include <cmath>

namespace {

bool holds_levels_as_themselves(code_range codes) { return codes.hi - codes.lo == 255; }

int clamped_round(double value, int lo, int hi) {
    // std::round rounds halves away from zero; the clamp comes first so that no huge value
    // reaches the conversion to int.
    return static_cast<int>(std::round(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi))));
}

}  // namespace

level_scale scale_of(code_range codes) {
    // For -128..127 this gives mid 0 and half 128, so level 5 is code 5. For 0..16383 the general
    // rule gives 8191.5 for both, so level 0 rounds to 8192.
    if (holds_levels_as_themselves(codes)) return {codes.lo + 128.0, 128.0};
    return {(codes.lo + codes.hi) / 2.0, (codes.hi - codes.lo) / 2.0};
}

double value_of_level(double level, level_scale scale) { return scale.mid + level / 128.0 * scale.half; }

double level_of_value(double value, level_scale scale) { return (value - scale.mid) / scale.half * 128.0; }

int code_of_level(double level, code_range codes) {
    return clamped_round(value_of_level(level, scale_of(codes)), codes.lo, codes.hi);
}

int level_on_scale(double value, level_scale scale) { return clamped_round(level_of_value(value, scale), -128, 127); }

int level_of_code(double code, code_range codes) { return level_on_scale(code, scale_of(codes)); }

std::vector<int> fit_codes(std::span<const double> levels, code_range codes) {
    std::vector<int> fitted;
    if (levels.empty()) return fitted;
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    const double span = *high - *low;
    fitted.reserve(levels.size());
    for (const double level : levels) {
        // With a span of zero the division would be 0/0, a NaN that the clamp lets through to the
        // conversion to int.
        fitted.push_back(span == 0 ? code_of_level(level, codes)
                                   : clamped_round(codes.lo + (level - *low) / span * (codes.hi - codes.lo),
                                                   codes.lo, codes.hi));
    }
    return fitted;
}
