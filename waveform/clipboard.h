#pragma once
// The cut buffer pulsora.tmp, shared by the clipboard commands and Flip X: the sample count in
// decimal digits, then the samples, one byte each. It is kept where the scratch store says.
#include <cstdint>
#include <span>
#include <string>

class dataclass;

// Writes the selection as the cut buffer. Returns what the help line says when it could not,
// empty when it could.
std::string write_selection_to_cut_buffer(const dataclass& d);

// Reads the cut buffer: returns how many samples it holds, -1 if it cannot be read, and
// stores the first of them, at most `capacity`, in `samples`.
int read_cut_buffer(std::uint8_t* samples, int capacity);

// The same for the bytes of a cut buffer file: how many samples they hold (0 when they hold
// no count), the first of them, at most `capacity`, stored in `samples`.
int parse_cut_buffer(std::span<const unsigned char> file, std::uint8_t* samples, int capacity);
