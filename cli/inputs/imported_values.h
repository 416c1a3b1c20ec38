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
    std::uint32_t column = 0;          // a text's value column, from 1
    // Set when the file says what its values are: a column headed "level" or "byte", or a
    // sound file that pulsora-wfm wrote. Such a file imports exactly unless --scale says otherwise.
    std::optional<value_kind> own_values;
    std::optional<std::string> header;  // from a sound file's metadata
    std::optional<int> clock_code, reserved;
    double sample_rate = 0;  // a sound file's rate; 0 for others

    std::size_t count() const { return stream ? stream_count : values.size(); }
    // "capture.csv:17:2" for a text, "tone.wav: sample 17" for the rest.
    std::string locate(std::size_t index) const;
};
