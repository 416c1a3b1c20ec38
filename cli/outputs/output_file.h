#pragma once
// Writing an output named on the command line: "-" for standard output, otherwise a file
// that is written completely beside its place and then renamed into it, so that a failure
// leaves whatever stood there untouched.
#include <span>
#include <string>

// Throws a tool_error naming the output if it cannot be written.
void write_output(const std::string& path, std::span<const unsigned char> bytes);

// Where a command says something beside its output: standard output, unless that is where
// the output itself goes.
std::ostream& report_stream(const std::string& output_path);
