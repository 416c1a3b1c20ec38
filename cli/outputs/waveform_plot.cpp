#include "cli/outputs/waveform_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "cli/outputs/plot_canvas.h"
#include "cli/signal/sample_scaling.h"
#include "cli/units_text.h"
#include "cli/wfm_header.h"

namespace {

// A step of 1, 2 or 5 times a power of ten that puts about `wanted` ticks across `span`.
double nice_step(double span, int wanted) {
    const double rough = span / std::max(1, wanted);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough) return factor * power;
    return 10 * power;
}

}  // namespace

indexed_image plot_waveform(const wfm_waveform& wave, int loops, int width, int height) {
    canvas c(width, height);
    const int left = 56, right = width - 16, top = 24, bottom = height - 28;
    const auto n = static_cast<long long>(wave.samples.size());
    const long long total = n * loops;
    const auto range = clock_range_of(wave.clock_code);

    std::string title = trimmed_header(wave.header);
    title += (title.empty() ? "" : "  ") + std::to_string(n) + " samples";
    if (range.rate > 0) {
        title += std::string(", ") + range.name + " " + hertz_text(range.rate);
        if (n > 0) title += ", loop " + hertz_text(range.rate / static_cast<double>(n));
    }
    c.text(8, 8, title.substr(0, std::size_t(std::max(0, (width - 16) / 8))), BLACK);

    auto y_of_row = [&](int row) { return top + row * (bottom - top) / 255; };
    auto x_of = [&](long long sample) { return total == 0 ? left : int(left + sample * (right - left) / total); };

    for (const int level : {127, 64, 0, -64, -128}) {
        const int y = y_of_row(row_of_level(level));
        c.horizontal(left, right, y, level == 0 ? DARKGRAY : LIGHTGRAY);
        const std::string label = std::to_string(level);
        c.text(left - 6 - 8 * int(label.size()), y - 4, label, BLACK);
    }
    // Time along the bottom: seconds at the clock's rate, or sample numbers without one.
    if (total > 0) {
        const double span = range.rate > 0 ? double(total) / range.rate : double(total);
        const double step = nice_step(span, std::max(1, (right - left) / 100));
        for (double t = 0; t <= span * (1 + 1e-9); t += step) {
            const int x = left + int(std::lround(t / span * (right - left)));
            c.vertical(x, bottom + 1, bottom + 4, BLACK);
            const std::string label =
                range.rate > 0 ? (t == 0 ? "0" : seconds_text(t)) : std::to_string(std::llround(t));
            c.text(std::clamp(x - 4 * int(label.size()), 0, width - 8 * int(label.size())), bottom + 8, label, BLACK);
        }
    }
    for (int k = 1; k < loops && n > 0; ++k) {
        const int x = x_of(k * n);
        c.vertical(x, top, bottom, RED, true);
        c.text(x + 3, top + 2, "join", RED);
    }
    if (n == 0) c.text((left + right) / 2 - 40, (top + bottom) / 2 - 12, "no samples", RED);
    // Each sample held until the next, as the generator's output holds it: a step up or down
    // to it in its first column, then a level line to the next sample's. Where many samples
    // share a column, their steps make one bar from the lowest to the highest, drawn once.
    int previous = -1, column = -1, low = 0, high = 0;
    for (long long j = 0; j < total; ++j) {
        const int y = y_of_row(wave.samples[std::size_t(j % n)]);
        const int x0 = x_of(j), x1 = std::max(x0, x_of(j + 1) - 1);
        if (x0 != column) {
            if (column >= 0) c.vertical(column, low, high, BLUE);
            column = x0;
            low = high = previous >= 0 ? previous : y;
        }
        low = std::min(low, y);
        high = std::max(high, y);
        if (x1 > x0) c.horizontal(x0 + 1, x1, y, BLUE);
        previous = y;
    }
    if (column >= 0) c.vertical(column, low, high, BLUE);
    // The frame just outside, so that the top and bottom levels stay in sight.
    c.horizontal(left - 1, right + 1, top - 1, BLACK);
    c.horizontal(left - 1, right + 1, bottom + 1, BLACK);
    c.vertical(left - 1, top - 1, bottom + 1, BLACK);
    c.vertical(right + 1, top - 1, bottom + 1, BLACK);
    return c.image;
}
