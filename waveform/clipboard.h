#pragma once
// The cut buffer file pulsora.tmp, shared by the clipboard commands and Flip X: the sample
// count in decimal digits, then the samples, one byte each.
#include <cstdint>

class dataclass;

// Writes the selection as the cut buffer. On failure says so on the help line, returns false.
bool write_selection_to_cut_buffer(const dataclass& d);

// Reads the cut buffer: returns how many samples it holds, -1 if it cannot be read, and
// stores the first of them, at most `capacity`, in `samples`.
int read_cut_buffer(std::uint8_t* samples, int capacity);
