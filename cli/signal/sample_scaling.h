#pragma once
// Turning input values into samples: the --scale, --range, --clip and --values options that
// every command making a waveform from numbers shares.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CLI {
class App;
}

enum class scale_mode { fit, center, exact };
enum class value_kind { level, byte };  // level = 127 - row; byte = the stored byte, 128 + level

struct scaling_options {
    scale_mode scale = scale_mode::fit;
    std::string range;  // "LO:HI" in input units; overrides scale when given
    bool clip = false;  // exact and range: clamp instead of refusing a value outside
    value_kind values = value_kind::level;
    double units_per_level = 1;  // exact: input units a level, 256 for 16-bit samples
};

// Adds --scale, --range, --clip and --values to a subcommand; `options.scale` is the default.
void add_scaling_options(CLI::App& command, scaling_options& options);

// Names where value `index` came from in messages: "capture.csv:17", "sample 17".
using value_locator = std::function<std::string(std::size_t index)>;

// Samples in the editor's rows (level = 127 - row). fit: the smallest value becomes level
// -128 and the largest 127; center: 0 stays level 0 and the largest magnitude becomes 127 or
// -127; exact: each value over units_per_level, rounded (halves up), is a level (or a stored byte); range: LO becomes -128 and
// HI 127. Throws a tool_error naming the first value that does not fit, unless clipping.
std::vector<std::uint8_t> scale_to_samples(std::span<const double> values, const scaling_options& options,
                                           const value_locator& locate);

// The same level arithmetic the other way round, for values written out.
constexpr int level_of_row(std::uint8_t row) { return 127 - row; }
constexpr std::uint8_t row_of_level(int level) { return static_cast<std::uint8_t>(127 - level); }
