#pragma once
// Writing an output named on the command line: "-" for standard output, a device or FIFO
// written as it stands, otherwise a file that is written completely beside its place and then
// renamed into it, so that a failure leaves whatever stood there untouched.
#include <span>
#include <string>

// Throws a tool_error naming the output if it cannot be written.
void write_output(const std::string& path, std::span<const unsigned char> bytes);

// Flushes standard output and throws a tool_error ("stdout: cannot be written") if anything
// written to it did not arrive: every report ends with it, so none is taken for complete.
void finish_standard_output();

// Where a command says something beside its output: standard output, unless that is where
// the output itself goes.
std::ostream& report_stream(const std::string& output_path);
