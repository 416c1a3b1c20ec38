// The real program in its window, over SDL's memory-only video driver: SIGTERM ends it as the
// close button does, with status 0 and the final waveform in the undo file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/harness.h"

namespace {

using namespace std::chrono_literals;

// True once the process has a handler for the signal: before that, the signal would kill it.
bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    return false;
}

// Waits for the child to end; kills it and returns -1 if it takes longer than `limit`.
int wait_for_exit(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    return status;
}

TEST(window_smoke, sigterm_ends_the_program_like_the_close_button) {
    // The default way of showing the frame, and the renderer.
    for (const char* renderer : {"", "gpu"}) {
        SCOPED_TRACE(std::string("PULSORA_RENDERER=") + renderer);
        scratch_directory dir;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("PULSORA_RENDERER", renderer, 1);
            unsetenv("SDL_RENDER_DRIVER");
            if (!freopen("output.txt", "w", stdout) || !freopen("errors.txt", "w", stderr)) _exit(126);
            execl(PULSORA_PROGRAM, "pulsora", static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!catches(child, SIGTERM) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(catches(child, SIGTERM)) << "the program never took SIGTERM in hand";
        kill(child, SIGTERM);
        const int status = wait_for_exit(child, 10s);
        ASSERT_NE(status, -1) << "still running 10 s after SIGTERM";
        const std::vector<unsigned char> errors = read_file_bytes("errors.txt");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "status " << status << "; stderr: " << std::string(errors.begin(), errors.end());
        std::error_code missing;
        EXPECT_GT(std::filesystem::file_size("pulundo.tmp", missing), 0u) << "no undo file";
    }
}

}  // namespace
