#pragma once
// What the fuzz targets share: a scratch directory as the current one, the input as a file,
// and the checks that an operation kept the record inside its ranges.
#include <cstddef>
#include <cstdint>

#include "waveform/dataclass.h"

// Writes the input to `file_name` in the scratch directory (made current at the first call)
// and returns a default record whose unused samples above the working range carry a pattern
// that check_record_ranges expects untouched.
dataclass& record_for_input(const char* file_name, const std::uint8_t* bytes, std::size_t size);
// Aborts, naming the field, if a marker, the view or the unused samples are out of bounds.
void check_record_ranges(const dataclass& d);
