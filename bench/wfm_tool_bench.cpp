// pulsora-wfm's gen, spectrum, edit and export --profile on a waveform of the greatest
// length: the work in place, and each as a whole run of the tool as a user starts it (process
// start, reading, the work and the output file).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/commands/edit_chain.h"
#include "cli/instruments/instrument_profiles.h"
#include "cli/signal/formula.h"
#include "cli/signal/fourier_series.h"
#include "tests/support/tool_runner.h"

namespace {

namespace fs = std::filesystem;

constexpr int longest = 32700;
const char* const mix = "0.6*sin(2*pi*x) + 0.3*square(5*x, 0.25) + 0.1*noise()";
const std::vector<std::string> five_operations = {"sine", "noise", "remove-dc", "flip-x", "normalize"};

void wfm_gen_formula_in_place(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(evaluate_formula(mix, longest, 2e6, 1));
}
BENCHMARK(wfm_gen_formula_in_place)->Unit(benchmark::kMillisecond);

void wfm_spectrum_50_harmonics_in_place(benchmark::State& state) {
    const auto levels = evaluate_formula("rint(100*sin(2*pi*x) + 20*sin(6*pi*x))", longest, 2e6, 1);
    for (auto _ : state) benchmark::DoNotOptimize(analyse_loop(levels, 2e6, 50));
}
BENCHMARK(wfm_spectrum_50_harmonics_in_place)->Unit(benchmark::kMillisecond);

void wfm_edit_five_operations_in_place(benchmark::State& state) {
    wfm_waveform wave;
    for (int i = 0; i < longest; ++i) wave.samples.push_back(static_cast<std::uint8_t>(i * 7 % 256));
    for (auto _ : state) benchmark::DoNotOptimize(run_operations(wave, {}, parse_operations(five_operations)));
}
BENCHMARK(wfm_edit_five_operations_in_place)->Unit(benchmark::kMillisecond);

// A scratch directory with a 32700-sample waveform in it, made by gen itself.
class workspace {
public:
    workspace() {
        std::string pattern = (fs::temp_directory_path() / "pulsora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch directory");
        dir = pattern;
        wave = (dir / "long.wfm").string();
        if (run_tool({"gen", "0.7*sin(2*pi*x) + 0.2*sin(6*pi*x) + 0.1*noise()", "--length", "32700", "-o", wave})
                .status != 0)
            throw std::runtime_error("gen failed");
    }
    ~workspace() { fs::remove_all(dir); }
    std::string out(const char* name) const { return (dir / name).string(); }
    fs::path dir;
    std::string wave;
};

void measure(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state)
        if (run_tool(args).status != 0) state.SkipWithError("the tool failed");
}

void wfm_gen_32700(benchmark::State& state) {
    const workspace w;
    measure(state, {"gen", mix, "--length", "32700", "-o", w.out("gen.wfm")});
}
BENCHMARK(wfm_gen_32700)->Unit(benchmark::kMillisecond)->UseRealTime();

void wfm_spectrum_50_harmonics_of_32700(benchmark::State& state) {
    const workspace w;
    measure(state, {"spectrum", w.wave, "--harmonics", "50"});
}
BENCHMARK(wfm_spectrum_50_harmonics_of_32700)->Unit(benchmark::kMillisecond)->UseRealTime();

void wfm_edit_five_operations_on_32700(benchmark::State& state) {
    const workspace w;
    std::vector<std::string> args = {"edit", w.wave, "-o", w.out("edit.wfm")};
    args.insert(args.end(), five_operations.begin(), five_operations.end());
    measure(state, args);
}
BENCHMARK(wfm_edit_five_operations_on_32700)->Unit(benchmark::kMillisecond)->UseRealTime();

// export --profile of the longest loop into each native file, a length each range takes
// (fixed-count instruments resample to theirs), as instrument_bench.cpp times it in place.
void wfm_export_32700_profile(benchmark::State& state, const native_format& format) {
    const workspace w;
    const instrument_profile& profile = profile_named(format.profile);
    std::vector<std::string> args = {"export", w.wave, "-o", w.out("out") + format.extension, "--profile", profile.name};
    if (!profile.points.fixed())
        args.insert(args.end(), {"--length", std::to_string(std::min<std::size_t>(profile.points.max, longest))});
    measure(state, args);
}

const bool exports_registered = [] {
    for (const native_format& format : native_formats())
        benchmark::RegisterBenchmark((std::string("wfm_export_32700_") + format.name).c_str(),
                                     wfm_export_32700_profile, format)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

// What starting the tool costs alone, to set beside the three.
void wfm_version_only(benchmark::State& state) { measure(state, {"--version"}); }
BENCHMARK(wfm_version_only)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
