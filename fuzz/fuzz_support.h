#pragma once
// What the fuzz targets share: a fresh record for each input, and the check that an operation
// kept the record inside its ranges and left the samples above the working range alone.
#include <cstddef>
#include <cstdint>
#include <span>

#include "waveform/dataclass.h"

// A default record whose unused samples above the working range carry a pattern that
// check_record_ranges expects untouched.
dataclass& fresh_record();
// Writes the input to `file_name` in a scratch directory, made current at the first call.
void write_input_file(const char* file_name, std::span<const std::uint8_t> bytes);
// Aborts, saying what, if a marker, the view or the unused samples are out of bounds.
void check_record_ranges(const dataclass& d);
