#pragma once
// Values read from an input file, before they become samples, and what the file says about
// itself.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/signal/sample_scaling.h"
#include "cli/signal/value_stream.h"

struct imported_values {
    std::string source;  // the input's name in messages
    std::vector<double> values;
    // Instead of `values`, for a sound or raw input read as it is used: `stream_count` values
    // that `stream` gives block by block, at most once.
    value_stream stream;
    std::size_t stream_count = 0;
    std::vector<std::uint32_t> lines;  // a text's line of each value; empty for other inputs
    std::uint32_t column = 0;          // a text's value column, from 1; 0 when the values are one row's cells
    // Set when the file says what its values are: a column headed "level" or "byte", or a
    // sound file that pulsora-wfm wrote. Such a file imports exactly unless --scale says otherwise.
    std::optional<value_kind> own_values;
    std::optional<std::string> header;  // UTF-8, from a table's metadata line or a sound file's title
    std::optional<int> clock_code, reserved;
    std::optional<double> volts_vpp;  // a table's peak-to-peak voltage of the full range, for volts
    double sample_rate = 0;  // a sound file's rate; 0 for others
    // What --scale exact takes the values as when the format fixes it: raw u8 stored bytes,
    // raw s8 and s16 levels, the latter 256 units a level.
    std::optional<value_kind> exact_values;
    double units_per_level = 1;

    std::size_t count() const { return stream ? stream_count : values.size(); }
    // "capture.csv:17:2" for a text, "tone.wav: sample 17" for the rest.
    std::string locate(std::size_t index) const;
};
