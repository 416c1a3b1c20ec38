#pragma once
// Running the built pulsora-wfm as a process, as a user or a script runs it.
#include <string>
#include <vector>

struct tool_run {
    int status = -1;         // the exit status; -1 if it did not exit
    std::string out, err;    // what it wrote to standard output and standard error
};

// Runs pulsora-wfm with `args` in the current directory, `input` on its standard input.
tool_run run_tool(const std::vector<std::string>& args, const std::string& input = {});
