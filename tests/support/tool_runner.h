#pragma once
// Running the built pulsora-wfm as a process, the way a user or a script does.
#include <string>
#include <vector>

struct tool_run {
    int status = -1;  // the exit status; -1 if the process did not exit normally
    std::string out, err;
};

// Where the tool's standard output goes: captured into tool_run::out, to a full disk, or nowhere.
enum class tool_stdout { captured, full_disk, closed };

// Runs pulsora-wfm with `args` in the current directory, `input` on its standard input.
tool_run run_tool(const std::vector<std::string>& args, const std::string& input = "",
                  tool_stdout stdout_to = tool_stdout::captured);

// The names of the files in the current directory, sorted.
std::vector<std::string> directory_listing();
