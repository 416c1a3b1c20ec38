/*
 * Runs the program at PULSORA_WFM_PATH to its end, with a temporary file behind each of its
 * standard streams. run_tool writes the input to the first file before the start, has posix_spawn
 * open all of them by path in the child, and reads the other two back once waitpid has returned.
 * The files are removed when their stream_file objects go out of scope, after the contents have
 * been copied into the result.
 */
#include "tests/support/tool_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace {

// A file outside the test's directory for one of the streams, gone with the object. Files
// rather than pipes: nothing can fill up and stall either side.
class stream_file {
public:
    explicit stream_file(const std::string& contents = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pulsora-stream-XXXXXX").string();
        // mkstemp fills in the X's in place, so the real name exists only after this call and path
        // is taken from it afterwards.
        const int fd = mkstemp(pattern.data());
        if (fd < 0) throw std::runtime_error("no temporary file for a stream");
        path = pattern;
        if (write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()))
            throw std::runtime_error("cannot write the tool's input");
        close(fd);
    }
    ~stream_file() { std::filesystem::remove(path); }
    stream_file(const stream_file&) = delete;
    stream_file& operator=(const stream_file&) = delete;

    std::string contents() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string path;
};

}  // namespace

tool_run run_tool(const std::vector<std::string>& args, const std::string& input) {
    std::vector<std::string> all = {PULSORA_WFM_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer into the strings of all, so all must be complete by now and outlive the
    // spawn; a later insertion could move the strings.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    const stream_file in(input), out, err;
    posix_spawn_file_actions_t actions;
    // The actions run in the child, so the caller's own descriptors 0, 1 and 2 stay as they are.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.path.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path.c_str(), O_WRONLY | O_TRUNC, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + all[0]);
    int status = 0;
    waitpid(child, &status, 0);
    tool_run run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = out.contents();
    run.err = err.contents();
    return run;
}
