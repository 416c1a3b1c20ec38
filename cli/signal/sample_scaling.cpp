/*
 * Turns input numbers into the editor's sample rows. The option callbacks write into a shared
 * scaling_options while the command line is parsed, and scale_to_samples reads it afterwards. That
 * function picks one linear map from value to level, then applies it to each value, rounds,
 * refuses or clamps the result and stores it as a row. The text of --range is taken apart only at
 * that point, so a malformed one raises its usage_error during scaling and not during parsing.
 */
#include "cli/signal/sample_scaling.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "cli/tool_error.h"
#include "cli/units_text.h"

void add_scaling_options(CLI::App& command, scaling_options& options) {
    // Indexed below by the enum's value, so the order must match scale_mode's.
    const char* const mode_names[] = {"fit", "center", "exact"};
    command
        .add_option_function<std::string>(
            "--scale",
            [&options](const std::string& name) {
                // The callback holds a reference, so options must outlive the parsing. The
                // IsMember check lets through three names, which leaves fit for the last arm.
                options.scale = name == "center"  ? scale_mode::center
                                : name == "exact" ? scale_mode::exact
                                                  : scale_mode::fit;
            },
            "How values become levels: fit (minimum to -128, maximum to 127), center (0 stays 0, the largest "
            "magnitude reaches the edge) or exact (the values are levels, or stored bytes with --values byte); "
            "default " +
                std::string(mode_names[static_cast<int>(options.scale)]))
        ->check(CLI::IsMember({"fit", "center", "exact"}))
        ->option_text("MODE");
    command.add_option("--range", options.range, "A fixed span of input units: LO becomes level -128 and HI 127")
        ->option_text("LO:HI");
    command.add_flag("--clip", options.clip, "With exact or --range: clamp values outside instead of failing");
    command
        .add_option_function<std::string>(
            "--values",
            [&options](const std::string& name) {
                options.values = name == "byte" ? value_kind::byte : value_kind::level;
            },
            "With exact: the values are levels (-128..127, the default) or stored bytes (0..255)")
        ->check(CLI::IsMember({"level", "byte"}))
        ->option_text("KIND");
}

namespace {

// level = at_origin + span * (value - origin) / width, with value, origin and width halved
// first so that no difference of two finite values overflows.
struct linear_map {
    // The defaults are the identity: value 5 gives 0 + 1 * (2.5 / 0.5) = 5.
    double origin = 0, half_width = 0.5, at_origin = 0, span = 1;
    // With --range -10:30, half_width is 20 and value 10 gives -128 + 255 * (5 + 5) / 20 = -0.5,
    // which the caller rounds to level 0.
    double level(double value) const { return at_origin + span * ((value * 0.5 - origin * 0.5) / half_width); }
};

double parse_bound(const std::string& text, const std::string& range) {
    double value = 0;
    if (!parse_all_of(text, value) || !std::isfinite(value))
        throw usage_error("--range " + range + ": '" + text + "' is not a number");
    return value;
}

linear_map range_map(const std::string& range) {
    // Starting at index 1 also means that an empty LO, as in ":5", finds no separator and gets the
    // message about the expected form.
    const auto colon = range.find(':', 1);  // a leading '-' belongs to LO
    if (colon == std::string::npos) throw usage_error("--range " + range + ": expected LO:HI");
    const double lo = parse_bound(range.substr(0, colon), range);
    const double hi = parse_bound(range.substr(colon + 1), range);
    // Equal bounds would make half_width zero, and level() divides by it.
    if (!(lo < hi)) throw usage_error("--range " + range + ": LO must be below HI");
    return {lo, hi * 0.5 - lo * 0.5, -128, 255};
}

}  // namespace

std::vector<std::uint8_t> scale_to_samples(std::span<const double> values, const scaling_options& options,
                                           const value_locator& locate) {
    // Runs before any arithmetic: a NaN would upset the ordering minmax_element relies on and
    // could not be converted to int further down.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!std::isfinite(values[i])) throw bad_input(locate(i) + ": not a finite number");
    linear_map map;
    bool checked = !options.clip;  // values that fall outside are refused
    if (!options.range.empty()) {
        map = range_map(options.range);
    } else if (options.scale == scale_mode::exact) {
        // With span 1 the level is value / units_per_level: at 256 units a level, 512 gives 256 /
        // 128 = 2. For bytes the origin moves to -128, so byte 200 becomes level 72.
        map.half_width = options.units_per_level * 0.5;
        if (options.values == value_kind::byte) map.at_origin = -128;
    } else if (!values.empty()) {
        checked = false;  // fit and center reach the edges and no further
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        const double magnitude = std::max(std::fabs(*low), std::fabs(*high));
        // For values -4 and 2, center has magnitude 4 and half_width 2: -4 becomes -127, and 2
        // becomes 63.5, rounded to 64. Fit sends -4 to -128 and 2 to 127.
        if (options.scale == scale_mode::center)
            map = {0, magnitude * 0.5, 0, 127};
        else
            map = {*low, *high * 0.5 - *low * 0.5, -128, 255};
        // A constant has no span to fit, and zero no magnitude: they stay on the zero line.
        if (map.half_width == 0) map = {0, 1, 0, 0};
    }
    std::vector<std::uint8_t> samples(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Halves round up, so that the middle of a symmetric span lands on the zero line.
        const double level = std::floor(map.level(values[i]) + 0.5);
        // The test is on the rounded level, so 127.4 passes as 127 while 127.5 becomes 128 and is
        // refused.
        if (checked && (level < -128 || level > 127)) {
            const bool bytes = options.range.empty() && options.values == value_kind::byte;
            throw bad_input(locate(i) + ": " + number_text(values[i]) + " is outside " +
                            (!options.range.empty() ? "--range " + options.range
                             : bytes                ? std::string("the bytes 0 to 255")
                                                    : std::string("the levels -128 to 127")) +
                            (options.units_per_level != 1 ? " times " + number_text(options.units_per_level) : "") +
                            " (--clip clamps it)");
        }
        // The clamp comes before the cast because converting a double beyond int's range is
        // undefined. Level 127 is stored as row 0 and level -128 as row 255.
        samples[i] = row_of_level(static_cast<int>(std::clamp(level, -128.0, 127.0)));
    }
    return samples;
}
