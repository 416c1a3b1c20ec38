#pragma once
// The reader and writer of each native format, one source each (keysight_arb.cpp, ...), and the
// pieces they share; native_formats.cpp lists them. A format that can be told by content has a
// recogniser beside its reader.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/instruments/byte_fields.h"
#include "cli/instruments/instrument_profiles.h"
#include "cli/instruments/native_formats.h"

using native_bytes = std::span<const unsigned char>;

native_wave read_wfm(native_bytes bytes, const std::string& source, const instrument_profile& profile);
std::vector<unsigned char> write_wfm(const native_wave& wave);

bool is_keysight_arb(native_bytes bytes);
native_wave read_keysight_arb(native_bytes bytes, const std::string& source, const instrument_profile& profile);
std::vector<unsigned char> write_keysight_arb(const native_wave& wave);

native_wave read_siglent_bin(native_bytes bytes, const std::string& source, const instrument_profile& profile);
std::vector<unsigned char> write_siglent_bin(const native_wave& wave);

bool is_siglent_csv(native_bytes bytes);
native_wave read_siglent_csv(native_bytes bytes, const std::string& source, const instrument_profile& profile);
std::vector<unsigned char> write_siglent_csv(const native_wave& wave);

native_wave read_rigol_raf(native_bytes bytes, const std::string& source, const instrument_profile& profile);
std::vector<unsigned char> write_rigol_raf(const native_wave& wave);

bool is_tek_tfw(native_bytes bytes);
native_wave read_tek_tfw(native_bytes bytes, const std::string& source, const instrument_profile& profile);
std::vector<unsigned char> write_tek_tfw(const native_wave& wave);

bool is_hantek_arb(native_bytes bytes);
native_wave read_hantek_arb(native_bytes bytes, const std::string& source, const instrument_profile& profile);
std::vector<unsigned char> write_hantek_arb(const native_wave& wave);

// The binary formats' points: `count` 16-bit codes, signed or not, each inside `codes`
// (a tool_error naming the point otherwise), and the same written back.
std::vector<double> read_codes(field_reader& fields, std::size_t count, bool is_signed, code_range codes,
                               const std::string& source);
void write_codes(field_writer& fields, std::span<const double> codes, bool is_signed);

// A headerless file of 16-bit little-endian points: not empty, a whole number of points, each
// inside `codes`.
std::vector<double> read_headerless_codes(native_bytes bytes, const std::string& source, bool is_signed,
                                          code_range codes);

// Whether the bytes begin with `start` (a format's magic).
bool begins_with(native_bytes bytes, std::string_view start);

// "SOURCE: what" for a file with no points at all.
[[noreturn]] void throw_no_points(const std::string& source);
