#pragma once
// Running the built pulsora-wfm as a process, the way a user or a script does.
#include <string>
#include <vector>

struct tool_run {
    int status = -1;  // the exit status; -1 if the process did not exit normally
    std::string out, err;
};

// Runs pulsora-wfm with `args` in the current directory, `input` on its standard input.
tool_run run_tool(const std::vector<std::string>& args, const std::string& input = "");

// The names of the files in the current directory, sorted.
std::vector<std::string> directory_listing();
