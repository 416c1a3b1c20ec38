/*
 * Declares the input argument and output option on a CLI11 command, and checks that standard input
 * is not asked for twice.
 */
#include "cli/file_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "cli/tool_error.h"

// CLI11 keeps a reference to `path` and fills it during parsing, so the string must still exist
// then.
void add_input_argument(CLI::App& command, const std::string& name, std::string& path, const std::string& what) {
    command.add_option(name, path, what + ", - for standard input")->required();
}

void add_output_option(CLI::App& command, std::string& path, const std::string& what) {
    command.add_option("-o,--output", path, what + ", - for standard output")->required()->option_text("OUT");
}

void refuse_repeated_standard_input(const std::vector<std::string>& paths) {
    if (std::count(paths.begin(), paths.end(), "-") > 1)
        throw usage_error("- is named more than once: standard input is read once");
}
