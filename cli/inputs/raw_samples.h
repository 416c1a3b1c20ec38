#pragma once
// Headerless sample files, the one table of their formats that import --raw and export both
// read: each format's spellings, its sample type and its one scale.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/inputs/imported_values.h"
#include "waveform/wfm_codec.h"

enum class raw_sample_type { u8, s8, s16, f32 };

struct raw_format {
    std::string_view name;        // as export --format and a file's extension give it: "s16"
    std::string_view ordered;     // the same with its byte order, "s16le"; empty for bytes
    raw_sample_type type;
    std::size_t width;            // bytes a sample
    std::optional<value_kind> values;  // what a number is: u8 stored bytes, s8 and s16 levels; f32 as --values says
    double units_per_level;       // s16 levels times 256, so that its full range is used
    std::string_view meaning;     // for help texts: "levels times 256"
};

// Little-endian throughout, as the formats with a byte order say.
inline constexpr raw_format raw_formats[] = {
    {"u8", "", raw_sample_type::u8, 1, value_kind::byte, 1, "stored bytes"},
    {"s8", "", raw_sample_type::s8, 1, value_kind::level, 1, "levels"},
    {"s16", "s16le", raw_sample_type::s16, 2, value_kind::level, 256, "levels times 256"},
    {"f32", "f32le", raw_sample_type::f32, 4, std::nullopt, 1, "values"},
};

// The format a spelling names, either of its two; nullptr if none.
const raw_format* raw_format_named(std::string_view spelling);

// Every spelling, for a CLI11 IsMember check.
std::vector<std::string> raw_format_spellings();

// The formats and what their numbers are, for help texts and errors:
// "u8 (stored bytes), s8 (levels), s16 or s16le (levels times 256), f32 or f32le (values)".
std::string raw_formats_text();

// The values as the format stores them (0..255, -128..127, -32768..32767, or the floats), as a
// stream over the bytes, which stay at their own width, with what --scale exact takes them as.
// Throws a usage_error for an unknown format and a tool_error for a size that is not whole
// samples; the stream throws one for a float that is not finite.
imported_values read_raw_samples(std::vector<unsigned char> bytes, const std::string& source,
                                 const std::string& format);
// The same straight from a regular file, read as the values are used.
imported_values read_raw_file(const std::string& path, const std::string& format);

// The samples in `format`; f32 writes `f32_values` instead, one a sample, which the caller
// has made as its --values says.
std::vector<unsigned char> encode_raw_samples(const wfm_waveform& wave, const raw_format& format,
                                              std::span<const double> f32_values);
