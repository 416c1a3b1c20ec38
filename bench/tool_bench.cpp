// pulsora-wfm's speed: the table parser and the loop resampler in place, and whole imports,
// info and check as processes, next to sox doing the same resampling of the same WAV and
// pandas' C parser reading the same tables. The tables have three shapes: a scope's million
// rows, one line of 10 MB, and 10,000 columns; a parser linear in its bytes reads all three at
// about the same MB/s. The spectrum of a whole loop next to numpy's, and render's cost with the
// loops it draws.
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
#include <random>
#include <string>
#include <vector>

#include "cli/inputs/input_file.h"
#include "cli/inputs/text_table.h"
#include "cli/signal/loop_resampling.h"
#include "waveform/wfm_codec.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int capture_rows = 1000000;
constexpr int row_values = 1200000;                 // about 10 MB on one line
constexpr int wide_columns = 10000, wide_rows = 130;  // about 10 MB
constexpr int wav_rate = 48000, wav_seconds = 600;

// The inputs, made once in a scratch directory that goes with the process.
struct bench_files {
    fs::path dir = fs::temp_directory_path() / ("pulsora-wfm-bench-" + std::to_string(getpid()));
    fs::path capture = dir / "capture.csv", row = dir / "row.csv", wide = dir / "wide.csv", wav = dir / "long.wav",
             wfm_dir = dir / "many";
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
        // One row of values, as numpy's savetxt writes an array laid out as a row.
        csv = std::fopen(row.c_str(), "w");
        for (int i = 0; i < row_values; ++i)
            std::fprintf(csv, "%.5f%c", std::sin(2 * std::numbers::pi * 3 * i / row_values),
                         i + 1 < row_values ? ',' : '\n');
        std::fclose(csv);
        // A logger's channels c0 to c9999 under a line of their names.
        csv = std::fopen(wide.c_str(), "w");
        for (int c = 0; c < wide_columns; ++c) std::fprintf(csv, "c%d%c", c, c + 1 < wide_columns ? ',' : '\n');
        for (int r = 0; r < wide_rows; ++r)
            for (int c = 0; c < wide_columns; ++c)
                std::fprintf(csv, "%.4f%c", std::sin(0.05 * r + 0.001 * c), c + 1 < wide_columns ? ',' : '\n');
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

// The table at `table` read as import reads it, with `column` asked for.
void wfm_parse_table(benchmark::State& state, fs::path bench_files::*table, const char* column) {
    const auto bytes = read_input((files().*table).string());
    for (auto _ : state) benchmark::DoNotOptimize(read_text_table(bytes, "table.csv", column).values.data());
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
}

// pandas' C parser on the same table, timed by Python around read_csv alone: starting the
// interpreter and importing pandas (about half a second) stay out of the figure.
void pandas_read_csv(benchmark::State& state, fs::path bench_files::*table, const char* options) {
    if (run({"/usr/bin/python3", "-c", "import pandas"}) != 0) {
        state.SkipWithError("no python3 with pandas here: the peer is skipped");
        return;
    }
    const auto& f = files();
    const std::string seconds_file = (f.dir / "pandas.seconds").string();
    const char* const script =
        "import ast, sys, time, pandas\n"
        "options = ast.literal_eval(sys.argv[2])\n"
        "start = time.perf_counter()\n"
        "pandas.read_csv(sys.argv[1], **options)\n"
        "open(sys.argv[3], 'w').write(repr(time.perf_counter() - start))\n";
    for (auto _ : state) {
        if (run({"/usr/bin/python3", "-c", script, (f.*table).string(), options, seconds_file}) != 0) {
            state.SkipWithError("pandas.read_csv failed");
            break;
        }
        double seconds = 0;
        std::ifstream(seconds_file) >> seconds;
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fs::file_size(f.*table)));
}

void wfm_resample_to_32700(benchmark::State& state) {
    std::vector<double> loop(std::size_t(state.range(0)));
    for (std::size_t i = 0; i < loop.size(); ++i)
        loop[i] = std::sin(2 * std::numbers::pi * 7 * double(i) / double(loop.size()));
    for (auto _ : state) benchmark::DoNotOptimize(resample_loop(loop, 32700).data());
    state.SetItemsProcessed(std::int64_t(state.iterations() * loop.size()));
}

// import of the table at `table` as a whole process, with `options`.
void wfm_import_table(benchmark::State& state, fs::path bench_files::*table, std::vector<std::string> options) {
    const auto& f = files();
    std::vector<std::string> args{PULSORA_WFM_PATH, "import", (f.*table).string(), "-o", (f.dir / "table.wfm").string()};
    args.insert(args.end(), options.begin(), options.end());
    time_process(state, args, fs::file_size(f.*table));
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

// A loop of the greatest length, of noise: every harmonic present, and steps across the whole
// range from sample to sample, render's worst case.
struct loop_files {
    fs::path dir = fs::temp_directory_path() / ("pulsora-wfm-bench-loop-" + std::to_string(getpid()));
    fs::path wave = dir / "loop.wfm";
    loop_files() {
        fs::create_directories(dir);
        wfm_waveform loop{"Loop", std::vector<std::uint8_t>(wfm_max_length), 6, 1};
        std::mt19937 noise(1);
        for (std::uint8_t& sample : loop.samples) sample = std::uint8_t(noise());
        const auto bytes = encode_wfm(loop);
        std::ofstream(wave, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ~loop_files() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

const loop_files& loop() {
    static const loop_files made;
    return made;
}

void wfm_spectrum_all_16350_harmonics(benchmark::State& state) {
    const auto& f = loop();
    time_process(state,
                 {PULSORA_WFM_PATH, "spectrum", f.wave.string(), "--harmonics", "16350", "--json"}, 0);
}

// The peer: numpy's rfft of the same levels, the same numbers for each harmonic, dumped as JSON.
void wfm_numpy_rfft_json_16350_harmonics(benchmark::State& state) {
    const char* const python = "/usr/bin/python3";
    if (run({python, "-c", "import numpy"}) != 0) {
        state.SkipWithError("python3 with numpy is not installed: the peer is skipped");
        return;
    }
    const auto& f = loop();
    const std::string script =
        "import json, sys, numpy as np\n"
        "levels = np.fromfile(sys.argv[1], dtype=np.uint8, offset=64, count=32700).astype(float) - 128\n"
        "n = len(levels); x = np.fft.rfft(levels)[1:16351]; a = 2 * np.abs(x) / n; k = np.arange(1, 16351)\n"
        "db = 20 * np.log10(a / a[0])\n"
        "rows = [{'k': int(i), 'frequency': float(i * 2e6 / n), 'amplitude': float(m), 'db': float(d),\n"
        "         'phase': float(p)} for i, m, d, p in zip(k, a, db, np.degrees(np.angle(x)))]\n"
        "json.dump({'file': sys.argv[1], 'length': n, 'dc': float(levels.mean()), 'harmonics': rows}, sys.stdout)\n";
    time_process(state, {python, "-c", script, f.wave.string()}, 0);
}

// render at 4000x4000: K loops of 32700 samples, 1 or 100; the PNG's encoding is the floor.
void wfm_render_loops_at_4000(benchmark::State& state) {
    const auto& f = loop();
    time_process(state,
                 {PULSORA_WFM_PATH, "render", f.wave.string(), "-o", (f.dir / "plot.png").string(), "--size",
                  "4000x4000", "--loops", std::to_string(state.range(0))},
                 0);
}

}  // namespace

BENCHMARK_CAPTURE(wfm_parse_table, scope_csv_1M_rows, &bench_files::capture, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wfm_parse_table, one_line_10MB, &bench_files::row, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wfm_parse_table, columns_10000_c9999, &bench_files::wide, "c9999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pandas_read_csv, scope_csv_1M_rows, &bench_files::capture, "{'skiprows': 2}")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(pandas_read_csv, one_line_10MB, &bench_files::row, "{'header': None}")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(pandas_read_csv, columns_10000_c9999, &bench_files::wide, "{'usecols': ['c9999']}")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(wfm_spectrum_all_16350_harmonics)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wfm_numpy_rfft_json_16350_harmonics)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wfm_render_loops_at_4000)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wfm_resample_to_32700)->Arg(1000000)->Arg(wav_rate* wav_seconds)->Arg(1009)->Unit(benchmark::kMillisecond);
using options = std::vector<std::string>;
BENCHMARK_CAPTURE(wfm_import_table, scope_csv_1M_rows_to_32700, &bench_files::capture, options{"--length", "32700"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(wfm_import_table, one_line_10MB_to_32700, &bench_files::row, options{"--length", "32700"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(wfm_import_table, columns_10000_c9999, &bench_files::wide, options{"--column", "c9999"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(wfm_import_wav_to_32700)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wfm_sox_wav_to_32700)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wfm_import_long_raw)->Arg(100)->Arg(32700)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(wfm_sox_long_raw)->Arg(100)->Arg(32700)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(wfm_info_1000_files)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wfm_check_1000_files)->Unit(benchmark::kMillisecond)->UseRealTime();
