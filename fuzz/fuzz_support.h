#pragma once
// What the fuzz targets share: a scratch directory as the current one, the input as a file,
// and the checks that a reader kept the record inside its ranges.
#include <cstddef>
#include <cstdint>

#include "waveform/dataclass.h"

// Makes a fresh temporary directory current, once per process.
void enter_scratch_directory();
void write_input_file(const char* name, const std::uint8_t* bytes, std::size_t size);
// Fills the unused sample entries above the working range with a pattern that
// check_record_ranges expects untouched.
void mark_unused_samples(dataclass& d);
// Aborts, naming the field, if a marker, the view or the unused samples are out of bounds.
void check_record_ranges(const dataclass& d);
