#pragma once
// Reading an input named on the command line: a path, or "-" for standard input.
#include <span>
#include <string>
#include <vector>

#include "waveform/wfm_codec.h"

// The whole input; throws a tool_error naming it if it cannot be read.
std::vector<unsigned char> read_input(const std::string& path);

// How messages name an input: its path, or "stdin" for "-".
std::string input_name(const std::string& path);

// A WFM input as the editor would load it, with every byte accounted for: the samples it
// declares are all there and nothing follows the closing byte. Anything else is a tool_error
// with the reason ("wave.wfm: holds 10 of its 300 samples"). A missing closing byte or an
// unknown clock code does not stop a conversion; `info` and `check` report them.
wfm_waveform read_wfm_input(const std::string& path);
// The same for bytes already read from the input `path`.
wfm_waveform wfm_from_input_bytes(std::span<const unsigned char> bytes, const std::string& path);
