#include "cli/file_options.h"

#include <CLI/CLI.hpp>

void add_input_argument(CLI::App& command, const std::string& name, std::string& path, const std::string& what) {
    command.add_option(name, path, what + ", - for standard input")->required();
}

void add_output_option(CLI::App& command, std::string& path, const std::string& what) {
    command.add_option("-o,--output", path, what + ", - for standard output")->required()->option_text("OUT");
}
