// A full redraw of the upper screen, the work the main loop does after every command.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/graphics.h"
#include "waveform/dataclass.h"

namespace {

// The whole memory filled with noise, so that every column of the window shows a sample.
void fill_with_noise(dataclass& d) {
    std::uint32_t seed = 12345;
    for (auto& sample : d.data) {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<std::uint8_t>(seed >> 24);
    }
    d.vmark[2] = last_sample;
}

void redraw(benchmark::State& state, dataclass& d) {
    for (auto _ : state) {
        d.draw();
        benchmark::DoNotOptimize(graphics_frame()[0][0]);
    }
}

void draw_default_record(benchmark::State& state) {
    dataclass d;
    redraw(state, d);
}

void draw_full_noise(benchmark::State& state, float zoom) {
    dataclass d;
    fill_with_noise(d);
    d.zoom = zoom;
    redraw(state, d);
}

}  // namespace

BENCHMARK(draw_default_record)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(draw_full_noise, zoom_64, 64.0f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(draw_full_noise, zoom_1_64, 1.0f / 64)->Unit(benchmark::kMicrosecond);
