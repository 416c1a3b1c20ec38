// Uploading to a Keysight fake on loopback: the tool's send beside socat pushing the same
// bytes into the same fake, for the longest loop a WFM holds (32700 points) and, through the
// tool's TCP transport in place, a 1 M-point block (more than a WFM or the profile's DAC list
// form takes). The ratio tool/socat is the figure to watch (goal: at most 1.2).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/transports/open_transport.h"
#include "cli/transports/scpi_conversation.h"
#include "tests/support/fake_instruments.h"
#include "tests/support/tool_runner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string socat_path() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (fs::exists(fs::path(dir) / "socat")) return (fs::path(dir) / "socat").string();
    return {};
}

// socat with `bytes_file` on its standard input, closing as soon as that has been sent.
bool run_socat(const std::string& socat, uint16_t port, const std::string& bytes_file) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, bytes_file.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string target = "TCP:127.0.0.1:" + std::to_string(port);
    const char* argv[] = {socat.c_str(), "-t", "0", "-", target.c_str(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawn(&child, socat.c_str(), &files, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    return failed == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Until the fake has taken `blocks` blocks and the error query after the last: what the tool
// waits for by reading its answer.
void wait_until_stored(scpi_fake& fake, std::size_t blocks) {
    while (fake.blocks().size() < blocks || fake.received().back() != "SYST:ERR?") usleep(100);
}

// socat pushing the bytes of `bytes_file` into a fresh Keysight fake, each run timed until the
// fake has stored its block.
void time_socat(benchmark::State& state, const std::string& socat, const std::string& bytes_file) {
    scpi_fake fake(fake_keysight());
    std::size_t stored = 0;
    for (auto _ : state) {
        if (!run_socat(socat, fake.port(), bytes_file)) state.SkipWithError("socat failed");
        wait_until_stored(fake, ++stored);
    }
}

class send_workspace {
public:
    send_workspace() {
        std::string pattern = (fs::temp_directory_path() / "pulsora-send-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch directory");
        dir = pattern;
    }
    ~send_workspace() { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

void send_keysight_32700_tool(benchmark::State& state) {
    const send_workspace w;
    if (run_tool({"gen", "sin(2*pi*x)", "--length", "32700", "-o", w.path("long.wfm")}).status != 0)
        return state.SkipWithError("gen failed");
    scpi_fake fake(fake_keysight());
    const std::string url = "tcp://127.0.0.1:" + std::to_string(fake.port());
    for (auto _ : state)
        if (run_tool({"send", w.path("long.wfm"), "--to", url, "--profile", "keysight-33500"}).status != 0)
            state.SkipWithError("the tool failed");
}
BENCHMARK(send_keysight_32700_tool)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bytes the tool sends for that upload, as its trace shows them, written out for socat.
void send_keysight_32700_socat(benchmark::State& state) {
    const std::string socat = socat_path();
    if (socat.empty()) return state.SkipWithError("socat is not installed");
    const send_workspace w;
    if (run_tool({"gen", "sin(2*pi*x)", "--length", "32700", "-o", w.path("long.wfm")}).status != 0)
        return state.SkipWithError("gen failed");
    // One upload to the fake gives the exact block; the conversation around it is the tool's.
    scpi_fake recorder(fake_keysight());
    run_tool({"send", w.path("long.wfm"), "--to", "tcp://127.0.0.1:" + std::to_string(recorder.port()), "--profile",
              "keysight-33500"});
    if (recorder.blocks().size() != 1) return state.SkipWithError("no block recorded");
    const std::string data = recorder.blocks()[0].data;
    std::ofstream(w.path("bytes"), std::ios::binary)
        << "FORM:BORD SWAP\nSOUR1:DATA:VOL:CLE\nSOUR1:DATA:ARB:DAC long," << block_header(data.size()) << data
        << "\nSOUR1:FUNC:ARB long\nSOUR1:FUNC ARB\nSOUR1:FUNC:ARB:SRAT 2e+06\nSYST:ERR?\n";
    time_socat(state, socat, w.path("bytes"));
}
BENCHMARK(send_keysight_32700_socat)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string million_points(2'000'000, '\x5a');

void send_block_1m_points_transport(benchmark::State& state) {
    scpi_fake fake(fake_keysight());
    const std::string url = "tcp://127.0.0.1:" + std::to_string(fake.port());
    std::size_t stored = 0;
    for (auto _ : state) {
        const auto wire = open_transport(url, {}, deadline::after(std::chrono::seconds(10)));
        send_block_command(*wire, "SOUR1:DATA:ARB:DAC big,", million_points, deadline::after(std::chrono::seconds(10)));
        send_command(*wire, "SYST:ERR?", deadline::after(std::chrono::seconds(10)));
        wire->read_line(deadline::after(std::chrono::seconds(10)));
        wait_until_stored(fake, ++stored);
    }
}
BENCHMARK(send_block_1m_points_transport)->Unit(benchmark::kMillisecond)->UseRealTime();

void send_block_1m_points_socat(benchmark::State& state) {
    const std::string socat = socat_path();
    if (socat.empty()) return state.SkipWithError("socat is not installed");
    const send_workspace w;
    std::ofstream(w.path("bytes"), std::ios::binary)
        << "SOUR1:DATA:ARB:DAC big," << block_header(million_points.size()) << million_points << "\nSYST:ERR?\n";
    time_socat(state, socat, w.path("bytes"));
}
BENCHMARK(send_block_1m_points_socat)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
