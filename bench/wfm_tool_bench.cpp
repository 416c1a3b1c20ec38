// pulsora-wfm's gen, spectrum and edit on a waveform of the greatest length, each a whole run
// of the tool as a user starts it: process start, reading, the work and the output file.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the tool with its output streams sent nowhere; its exit status.
int run_tool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {PULSORA_WFM_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A scratch directory with a 32700-sample waveform in it, made by gen itself.
class workspace {
public:
    workspace() {
        std::string pattern = (fs::temp_directory_path() / "pulsora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch directory");
        dir = pattern;
        wave = (dir / "long.wfm").string();
        if (run_tool({"gen", "0.7*sin(2*pi*x) + 0.2*sin(6*pi*x) + 0.1*noise()", "--length", "32700", "-o", wave}) != 0)
            throw std::runtime_error("gen failed");
    }
    ~workspace() { fs::remove_all(dir); }
    std::string out(const char* name) const { return (dir / name).string(); }
    fs::path dir;
    std::string wave;
};

void measure(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state)
        if (run_tool(args) != 0) state.SkipWithError("the tool failed");
}

void gen_32700(benchmark::State& state) {
    const workspace w;
    measure(state, {"gen", "0.6*sin(2*pi*x) + 0.3*square(5*x, 0.25) + 0.1*noise()", "--length", "32700", "-o",
                    w.out("gen.wfm")});
}
BENCHMARK(gen_32700)->Unit(benchmark::kMillisecond);

void spectrum_50_harmonics_of_32700(benchmark::State& state) {
    const workspace w;
    measure(state, {"spectrum", w.wave, "--harmonics", "50"});
}
BENCHMARK(spectrum_50_harmonics_of_32700)->Unit(benchmark::kMillisecond);

void edit_five_operations_on_32700(benchmark::State& state) {
    const workspace w;
    measure(state, {"edit", w.wave, "-o", w.out("edit.wfm"), "sine", "noise", "remove-dc", "flip-x", "normalize"});
}
BENCHMARK(edit_five_operations_on_32700)->Unit(benchmark::kMillisecond);

// What starting the tool costs alone, to set beside the three.
void version_only(benchmark::State& state) { measure(state, {"--version"}); }
BENCHMARK(version_only)->Unit(benchmark::kMillisecond);

}  // namespace
