/*
 * Starts the program at PULSORA_WFM_PATH with fork and execv and gathers its exit status and
 * output through unnamed temporary files. The input is written and rewound before the fork, the
 * child puts the files in place of its standard descriptors, and the parent reads them after
 * waitpid. directory_listing gives a sorted view of the current directory that can be compared
 * before and after a run.
 */
#include "tests/support/tool_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

// An unnamed temporary file, for one of the child's standard streams.
struct stream_file {
    std::FILE* file = std::tmpfile();
    ~stream_file() {
        if (file) std::fclose(file);
    }
    std::string contents() const {
        std::string text;
        // The child wrote through a duplicate that shares this file's offset, which therefore
        // stands at the end of the output.
        std::rewind(file);
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, got);
        return text;
    }
};

}  // namespace

tool_run run_tool(const std::vector<std::string>& args, const std::string& input, tool_stdout stdout_to) {
    stream_file in, out, err;
    if (!in.file || !out.file || !err.file) throw std::runtime_error("no temporary files for the tool's streams");
    std::fwrite(input.data(), 1, input.size(), in.file);
    std::fflush(in.file);
    // Without this the child would start reading at the end of the input and find nothing.
    std::rewind(in.file);
    std::vector<std::string> copies{PULSORA_WFM_PATH};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(fileno(in.file), STDIN_FILENO);
        if (stdout_to == tool_stdout::captured) dup2(fileno(out.file), STDOUT_FILENO);
        if (stdout_to == tool_stdout::full_disk) dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        if (stdout_to == tool_stdout::closed) close(STDOUT_FILENO);
        dup2(fileno(err.file), STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails; the caller then sees status 127.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.contents(), err.contents()};
}

std::vector<std::string> directory_listing() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so two listings compare equal only once sorted.
    std::sort(names.begin(), names.end());
    return names;
}
