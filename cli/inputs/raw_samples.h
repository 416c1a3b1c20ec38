#pragma once
// Headerless sample files: --raw u8, s8, s16le or f32le.
#include <span>
#include <string>

#include "cli/inputs/imported_values.h"

// The values as the format gives them (0..255, -128..127, -32768..32767, or the floats).
// Throws a tool_error for an unknown format, a size that is not whole samples, or a float
// that is not finite.
imported_values read_raw_samples(std::span<const unsigned char> bytes, const std::string& source,
                                 const std::string& format);
