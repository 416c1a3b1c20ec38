// Planning and writing a loop of the greatest length for each native format in place: the
// resampling for fixed-count instruments, the codes and the file's bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cli/instruments/playback_plan.h"
#include "cli/signal/loop_resampling.h"
#include "waveform/wfm_codec.h"

namespace {

void instrument_export_longest_loop(benchmark::State& state, const native_format& format) {
    std::vector<double> levels(wfm_max_length);
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = std::round(127 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / wfm_max_length));
    const instrument_profile& profile = profile_named(format.profile);
    plan_options options;
    // A length every profile with a range takes; fixed-count profiles resample to theirs.
    if (!profile.points.fixed()) options.length = std::min<std::size_t>(profile.points.max, wfm_max_length);
    const double loop_frequency = clock_ranges[0].rate / wfm_max_length;
    for (auto _ : state) {
        const auto plan = plan_playback(levels, loop_frequency, profile, options, resample_loop);
        benchmark::DoNotOptimize(format.write(native_wave_of(plan, format, options)));
    }
}

const bool registered = [] {
    for (const native_format& format : native_formats())
        benchmark::RegisterBenchmark((std::string("instrument_export_32700_") + format.name).c_str(),
                                     instrument_export_longest_loop, format)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
