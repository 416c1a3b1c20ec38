#pragma once
// The input argument and the -o output option of the subcommands that read one file and
// write one: the same form, the same "-" and the same help text in each.
#include <string>
#include <vector>

namespace CLI {
class App;
}

// A required argument NAME for an input path: its help says "WHAT, - for standard input".
void add_input_argument(CLI::App& command, const std::string& name, std::string& path, const std::string& what);

// The required option -o,--output OUT: its help says "WHAT, - for standard output".
void add_output_option(CLI::App& command, std::string& path, const std::string& what);

// Throws a usage error if "-" is among `paths` more than once: standard input is read once.
void refuse_repeated_standard_input(const std::vector<std::string>& paths);
