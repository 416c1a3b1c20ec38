/*
 * Runs a test body in a forked child and turns the way the child ended into a string, empty for
 * success. Failed assertions are recorded in the child's memory only, so its exit status carries
 * them back to the parent.
 */
#include "tests/support/child_process.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

constexpr uid_t nobody = 65534;

bool become_nobody() {
    namespace fs = std::filesystem;
    // lchown changes a symbolic link itself, not the file it points to.
    if (lchown(".", nobody, nobody) != 0) return false;
    for (const auto& entry : fs::recursive_directory_iterator("."))
        if (lchown(entry.path().c_str(), nobody, nobody) != 0) return false;
    // The user must change last: after setuid the process has no right left to change its groups.
    return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}

}  // namespace

std::string run_in_child(const std::function<void()>& body, bool unprivileged) {
    // Text still buffered at the fork would be printed by both processes.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        if (unprivileged && geteuid() == 0 && !become_nobody()) {
            std::fprintf(stderr, "cannot become the user nobody\n");
            _exit(3);
        }
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit keeps the child from running the exit handlers it inherited from the parent.
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "waitpid failed";
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0) return "ended with status " + std::to_string(WEXITSTATUS(status));
    return {};
}
