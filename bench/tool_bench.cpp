// pulsora-wfm's speed: the CSV parser and the loop resampler in place, and whole imports,
// info and check as processes, next to sox doing the same resampling of the same WAV.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "cli/inputs/input_file.h"
#include "cli/signal/loop_resampling.h"
#include "cli/inputs/text_table.h"
#include "waveform/wfm_codec.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int capture_rows = 1000000;
constexpr int wav_rate = 48000, wav_seconds = 600;

// The inputs, made once in a scratch directory that goes with the process.
struct bench_files {
    fs::path dir = fs::temp_directory_path() / ("pulsora-wfm-bench-" + std::to_string(getpid()));
    fs::path capture = dir / "capture.csv", wav = dir / "long.wav", wfm_dir = dir / "many";
    std::vector<std::string> wfm_files;

    bench_files() {
        fs::create_directories(wfm_dir);
        // A scope's two columns, time and volts, about 27 bytes a row.
        std::FILE* csv = std::fopen(capture.c_str(), "w");
        std::fprintf(csv, "Record Length,%d\nSample Interval,1e-06\nTIME,CH1\n", capture_rows);
        for (int i = 0; i < capture_rows; ++i)
            std::fprintf(csv, "%.6e,%.6e\n", (i - capture_rows / 2) * 1e-6,
                         0.8 * std::sin(2 * std::numbers::pi * 40 * i / capture_rows) + 0.01 * (i % 13));
        std::fclose(csv);
        // Ten minutes of 16-bit mono: a mix of tones whose cycles fit the whole.
        const std::uint32_t frames = std::uint32_t(wav_rate) * wav_seconds, data = frames * 2;
        std::ofstream out(wav, std::ios::binary);
        auto put = [&out](std::uint32_t value, int bytes) {
            for (int b = 0; b < bytes; ++b) out.put(static_cast<char>(value >> (8 * b)));
        };
        out.write("RIFF", 4), put(36 + data, 4), out.write("WAVEfmt ", 8), put(16, 4), put(1, 2), put(1, 2);
        put(wav_rate, 4), put(wav_rate * 2, 4), put(2, 2), put(16, 2), out.write("data", 4), put(data, 4);
        std::vector<std::int16_t> block(wav_rate);
        for (std::uint32_t f = 0; f < frames; f += wav_rate) {
            for (int i = 0; i < wav_rate; ++i) {
                const double t = double(f + std::uint32_t(i)) / wav_rate;
                block[std::size_t(i)] = std::int16_t(12000 * std::sin(2 * std::numbers::pi * 1.5 * t) +
                                                     6000 * std::sin(2 * std::numbers::pi * 20 * t) +
                                                     3000 * std::sin(2 * std::numbers::pi * 441 * t));
            }
            out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * 2));
        }
        // A thousand WFM files of 1,000 to 32,000 samples.
        for (int k = 0; k < 1000; ++k) {
            wfm_waveform wave{"File " + std::to_string(k), std::vector<std::uint8_t>(1000 + 31 * k), 6, 1};
            for (std::size_t i = 0; i < wave.samples.size(); ++i) wave.samples[i] = std::uint8_t(i * k);
            const auto bytes = encode_wfm(wave);
            const std::string name = (wfm_dir / ("w" + std::to_string(k) + ".wfm")).string();
            std::ofstream(name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            wfm_files.push_back(name);
        }
    }
    ~bench_files() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

const bench_files& files() {
    static const bench_files made;
    return made;
}

// Runs a program with its output thrown away; its exit status.
int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed || waitpid(child, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void time_process(benchmark::State& state, const std::vector<std::string>& args, std::uintmax_t input_bytes) {
    for (auto _ : state)
        if (run(args) != 0) {
            state.SkipWithError(("failed: " + args[0] + " " + args[1]).c_str());
            break;
        }
    state.SetBytesProcessed(std::int64_t(state.iterations() * input_bytes));
}

void wfm_parse_scope_csv(benchmark::State& state) {
    const auto bytes = read_input(files().capture.string());
    for (auto _ : state) benchmark::DoNotOptimize(read_text_table(bytes, "capture.csv", "").values.data());
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
}

void wfm_resample_to_32700(benchmark::State& state) {
    std::vector<double> loop(std::size_t(state.range(0)));
    for (std::size_t i = 0; i < loop.size(); ++i)
        loop[i] = std::sin(2 * std::numbers::pi * 7 * double(i) / double(loop.size()));
    for (auto _ : state) benchmark::DoNotOptimize(resample_loop(loop, 32700).data());
    state.SetItemsProcessed(std::int64_t(state.iterations() * loop.size()));
}

void wfm_import_scope_csv_to_32700(benchmark::State& state) {
    const auto& f = files();
    time_process(
        state,
        {PULSORA_WFM_PATH, "import", f.capture.string(), "-o", (f.dir / "csv.wfm").string(), "--length", "32700"},
        fs::file_size(f.capture));
}

void wfm_import_wav_to_32700(benchmark::State& state) {
    const auto& f = files();
    time_process(state,
                 {PULSORA_WFM_PATH, "import", f.wav.string(), "-o", (f.dir / "wav.wfm").string(), "--length", "32700"},
                 fs::file_size(f.wav));
}

// sox's own rate change of the same file to the same 32700 samples: 600 s at 54.5 Hz.
void wfm_sox_wav_to_32700(benchmark::State& state) {
    const auto& f = files();
    time_process(state,
                 {"sox", f.wav.string(), "-r", "54.5", "-b", "8", "-e", "unsigned", (f.dir / "sox.raw").string()},
                 fs::file_size(f.wav));
}

// A long raw input, 256 MiB of 8-bit samples, made on first use: noise on a slow swing.
constexpr std::uintmax_t long_raw_bytes = std::uintmax_t{1} << 28;
const fs::path& long_raw() {
    static const fs::path path = [] {
        const fs::path made = files().dir / "long.raw";
        std::ofstream out(made, std::ios::binary);
        std::vector<char> block(1 << 20);
        std::uint32_t noise = 1;
        for (std::uintmax_t at = 0; at < long_raw_bytes; at += block.size()) {
            for (std::size_t i = 0; i < block.size(); ++i) {
                noise = noise * 1664525 + 1013904223;
                block[i] = static_cast<char>(128 + 100 * std::sin(2 * std::numbers::pi * double(at + i) / 1e8) +
                                             int(noise >> 28));
            }
            out.write(block.data(), std::streamsize(block.size()));
        }
        return made;
    }();
    return path;
}

// The long raw input down to a short loop, its time linear in the input whatever the length.
void wfm_import_long_raw(benchmark::State& state) {
    time_process(state,
                 {PULSORA_WFM_PATH, "import", long_raw().string(), "--raw", "u8", "--length",
                  std::to_string(state.range(0)), "-o", (files().dir / "raw.wfm").string()},
                 long_raw_bytes);
}

// sox's rate change of the same samples to the same length, the input taken as one second.
void wfm_sox_long_raw(benchmark::State& state) {
    time_process(state,
                 {"sox", "-t", "raw", "-r", std::to_string(long_raw_bytes), "-e", "unsigned", "-b", "8", "-c", "1",
                  long_raw().string(), "-r", std::to_string(state.range(0)), "-t", "raw", "-e", "unsigned", "-b", "8",
                  (files().dir / "sox.raw").string()},
                 long_raw_bytes);
}

void wfm_info_1000_files(benchmark::State& state) {
    std::vector<std::string> args{PULSORA_WFM_PATH, "info"};
    args.insert(args.end(), files().wfm_files.begin(), files().wfm_files.end());
    time_process(state, args, 0);
}

void wfm_check_1000_files(benchmark::State& state) {
    std::vector<std::string> args{PULSORA_WFM_PATH, "check"};
    args.insert(args.end(), files().wfm_files.begin(), files().wfm_files.end());
    time_process(state, args, 0);
}

}  // namespace

BENCHMARK(wfm_parse_scope_csv)->Unit(benchmark::kMillisecond);
BENCHMARK(wfm_resample_to_32700)->Arg(1000000)->Arg(wav_rate* wav_seconds)->Arg(1009)->Unit(benchmark::kMillisecond);
BENCHMARK(wfm_import_scope_csv_to_32700)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wfm_import_wav_to_32700)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wfm_sox_wav_to_32700)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wfm_import_long_raw)->Arg(100)->Arg(32700)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(wfm_sox_long_raw)->Arg(100)->Arg(32700)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(wfm_info_1000_files)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wfm_check_1000_files)->Unit(benchmark::kMillisecond)->UseRealTime();
