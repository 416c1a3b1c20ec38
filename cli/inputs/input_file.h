#pragma once
// Reading an input named on the command line: a path, or "-" for standard input.
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "waveform/wfm_codec.h"

// Closes a file opened with fopen, for the readers that hold one in a smart pointer.
struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The most an input may hold, far beyond any table, sound file or WFM a waveform comes from:
// a device or an endless pipe is stopped here instead of filling memory.
constexpr std::size_t max_input_bytes = std::size_t{1} << 30;

// The whole input: standard input, a pipe or a regular file of at most max_input_bytes.
// Throws a tool_error naming it if it cannot be read, is a directory or a device, or is larger.
std::vector<unsigned char> read_input(const std::string& path);

// Whether `path` names a regular file within max_input_bytes: one that a reader may open by
// name and look into more than once. A pipe's bytes can be read once only, by read_input.
bool is_regular_input(const std::string& path);

// How messages name an input: its path, or "stdin" for "-".
std::string input_name(const std::string& path);

// A WFM input as the editor would load it, with every byte accounted for: the samples it
// declares are all there and nothing follows the closing byte. Anything else is a tool_error
// with the reason ("wave.wfm: holds 10 of its 300 samples"). A missing closing byte or an
// unknown clock code does not stop a conversion; `info` and `check` report them.
wfm_waveform read_wfm_input(const std::string& path);
// The same for bytes already read from the input `path`.
wfm_waveform wfm_from_input_bytes(std::span<const unsigned char> bytes, const std::string& path);
