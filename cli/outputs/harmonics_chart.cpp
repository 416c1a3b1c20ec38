/*
 * Draws a loop's harmonics as a fixed 640 by 400 bar chart and returns it encoded as PNG. The
 * loudest harmonic fixes the top of the scale first, since the grid, the labels and the bars all
 * get their rows from that top through one shared conversion. Bars are then spread evenly over the
 * plot width, and the axes go on last. A spectrum with no harmonics or a silent fundamental still
 * gives a chart, with a notice in place of bars.
 */
#include "cli/outputs/harmonics_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cli/outputs/plot_canvas.h"
#include "cli/tool_error.h"

namespace {

constexpr int width = 640, height = 400;
constexpr int left = 56, right = width - 16, top = 32, bottom = height - 32;  // the plot area
constexpr int span_db = 80, grid_db = 20;

// The top of the scale: 0 dB, the fundamental, or the next grid line above a louder harmonic.
int top_db_of(const loop_spectrum& spectrum) {
    double loudest = 0;
    // A harmonic of amplitude 0 is minus infinity dB, and every level is NaN when the fundamental
    // is silent; neither may set the scale.
    for (const harmonic& h : spectrum.harmonics)
        if (const double db = relative_db(spectrum, h); std::isfinite(db)) loudest = std::max(loudest, db);
    // A loudest harmonic of 7 dB gives ceil(0.35) = 1 grid step, so the scale runs from 20 down to
    // -60.
    return grid_db * static_cast<int>(std::ceil(loudest / grid_db));
}

}  // namespace

std::vector<unsigned char> harmonics_chart_png(const loop_spectrum& spectrum) {
    canvas c(width, height);
    c.text(left, 12, "Harmonics, dB relative to the fundamental", BLACK);
    const int top_db = top_db_of(spectrum), floor_db = top_db - span_db;
    auto row_of_db = [&](double db) {
        const double clamped = std::clamp(db, double(floor_db), double(top_db));
        // Rows grow downwards: with the top at 0 dB, -20 dB is a quarter of the 336 rows, which is
        // row 32 + 84 = 116.
        return top + static_cast<int>(std::lround((top_db - clamped) / span_db * (bottom - top)));
    };
    for (int db = top_db; db >= floor_db; db -= grid_db) {
        const int y = row_of_db(db);
        c.horizontal(left, right, y, LIGHTGRAY);
        const std::string label = std::to_string(db);
        c.text(left - 8 - 8 * static_cast<int>(label.size()), y - 4, label, BLACK);
    }
    const int count = static_cast<int>(spectrum.harmonics.size());
    const bool silent = count == 0 || spectrum.harmonics.front().amplitude == 0;
    if (silent) c.text(left + 16, top + 16, "The fundamental is silent", RED);
    const double slot = count > 0 ? double(right - left) / count : 0;
    // Numbers under the bars, as many as fit side by side.
    const int label_step = std::max(1, static_cast<int>(std::ceil(32 / std::max(slot, 1.0))));
    for (int k = 0; k < count && !silent; ++k) {
        const harmonic& h = spectrum.harmonics[static_cast<std::size_t>(k)];
        const int x0 = left + static_cast<int>(k * slot) + 1;
        // Leaves two blank columns between bars: ten harmonics have slots of 56.8, so the first
        // bar covers 57 to 110 and the second starts at 113. The max keeps a bar one column wide
        // when slots are narrower than that.
        const int x1 = std::max(x0, left + static_cast<int>((k + 1) * slot) - 2);
        const double db = relative_db(spectrum, h);
        // A level at or below the floor gets no bar, which also covers the minus infinity of an
        // absent harmonic.
        if (db > floor_db) c.bar(x0, row_of_db(db), x1, bottom, k == 0 ? RED : BLUE);
        // With 100 harmonics a slot is 5.68 pixels and the step 6, so the labels read 1, 7, 13 and
        // so on.
        if ((h.number - 1) % label_step == 0) {
            const std::string label = std::to_string(h.number);
            c.text((x0 + x1) / 2 - 4 * static_cast<int>(label.size()), bottom + 8, label, BLACK);
        }
    }
    c.horizontal(left, right, bottom, BLACK);
    c.vertical(left, top, bottom, BLACK);
    const auto bytes = png_bytes(c.image);
    if (bytes.empty()) throw bad_input("the chart could not be encoded as PNG");
    return bytes;
}
