#pragma once
// Headerless sample files: --raw u8, s8, s16le or f32le.
#include <string>
#include <vector>

#include "cli/inputs/imported_values.h"

// The values as the format gives them (0..255, -128..127, -32768..32767, or the floats), as a
// stream over the bytes, which stay at their own width. Throws a tool_error for an unknown
// format or a size that is not whole samples; the stream throws one for a float that is not
// finite.
imported_values read_raw_samples(std::vector<unsigned char> bytes, const std::string& source,
                                 const std::string& format);
// The same straight from a regular file, read as the values are used.
imported_values read_raw_file(const std::string& path, const std::string& format);
