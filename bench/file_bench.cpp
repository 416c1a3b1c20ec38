// What one undo snapshot costs on disk: the replacement of a 32700-byte file (new file beside
// it, written, synced, renamed, directory synced) and reading it back. Run in the directory
// whose disk is of interest; the benchmark's file is removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "waveform/file_access.h"

namespace {

const std::string bench_file = "pulsora-bench.tmp";
const std::vector<unsigned char> snapshot(32700, 127);

void replace_undo_sized_file(benchmark::State& state) {
    std::string why;
    for (auto _ : state)
        if (!replace_file(bench_file, snapshot, why)) state.SkipWithError(why.c_str());
    unlink(bench_file.c_str());
}

void read_undo_sized_file(benchmark::State& state) {
    std::string why;
    if (!replace_file(bench_file, snapshot, why)) state.SkipWithError(why.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(read_regular_file(bench_file, snapshot.size()));
    unlink(bench_file.c_str());
}

}  // namespace

BENCHMARK(replace_undo_sized_file)->Unit(benchmark::kMicrosecond);
BENCHMARK(read_undo_sized_file)->Unit(benchmark::kMicrosecond);
