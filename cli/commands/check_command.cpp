// check: strict validation of WFM files, one line per file.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/commands/commands.h"
#include "cli/file_options.h"
#include "cli/inputs/input_file.h"
#include "cli/inputs/wfm_probe.h"
#include "cli/outputs/output_file.h"
#include "cli/tool_error.h"

namespace {

void run_check(const std::vector<std::string>& files) {
    refuse_repeated_standard_input(files);
    bool failed = false;
    std::string line;
    for (const std::string& path : files) {
        line = input_name(path) + ": ";
        try {
            const auto problems = wfm_strict_problems(probed_wfm(path));
            for (std::size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
            if (problems.empty()) line += "ok";
            failed |= !problems.empty();
        } catch (const tool_error& error) {
            line = error.what();  // it names the file already
            failed = true;
        }
        std::cout << line << '\n';
    }
    finish_standard_output();  // a failed check says nothing more, so the lines must have arrived
    if (failed) throw bad_input("");
}

}  // namespace

void add_check_command(CLI::App& app) {
    auto files = std::make_shared<std::vector<std::string>>();
    auto* command = app.add_subcommand(
        "check", "Check WFM files strictly: NAME: ok, or NAME: what is wrong; exit status 1 if any is not ok");
    command->add_option("FILE", *files, "WFM files, - for standard input")->required();
    command->callback([files] { run_check(*files); });
}
