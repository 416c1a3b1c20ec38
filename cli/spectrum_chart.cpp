/*
 * Paints a bar chart of harmonics into an indexed image in memory and returns it encoded as PNG.
 * Painting order matters, since later fills cover earlier ones: grid lines and their labels first,
 * then the bars, then the axes. Heights go through row_of_db and pixels through canvas::fill,
 * which does the clipping.
 */
#include "cli/spectrum_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cli/tool_error.h"
#include "platform/font8x8.h"
#include "platform/graphics.h"
#include "platform/headless/png_file.h"

namespace {

constexpr int width = 640, height = 400;
// The plot is 568 pixels wide, and 336 high from row 32 to row 368.
constexpr int left = 56, right = width - 16, top = 32, bottom = height - 32;  // the plot area
constexpr int floor_db = -80, grid_db = 20;

class canvas {
public:
    canvas() : image{width, height, std::vector<std::uint8_t>(width * height, WHITE)} {}

    // Both corners are inclusive and cut to the image; a rectangle with its corners reversed draws
    // nothing.
    void fill(int x0, int y0, int x1, int y1, int colour) {
        for (int y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x)
                image.pixels[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(colour);
    }

    // In the 8 x 8 font the editor draws with, by the top-left corner.
    void text(int x, int y, const std::string& s, int colour) {
        // Bit 0x80 of a glyph row is its leftmost pixel. The unsigned cast keeps a char above 127
        // from becoming a negative index.
        for (std::size_t i = 0; i < s.size(); ++i)
            for (int r = 0; r < 8; ++r)
                for (int b = 0; b < 8; ++b)
                    if (font8x8[static_cast<unsigned char>(s[i])][r] & (0x80 >> b))
                        fill(x + 8 * static_cast<int>(i) + b, y + r, x + 8 * static_cast<int>(i) + b, y + r, colour);
    }

    indexed_image image;
};

// 0 dB is the top row and floor_db the bottom one: -20 dB gives 32 + 0.25 * 336 = 116. Anything
// above 0 dB is held at the top.
int row_of_db(double db) {
    const double clamped = std::clamp(db, double(floor_db), 0.0);
    return top + static_cast<int>(std::lround(clamped / floor_db * (bottom - top)));
}

}  // namespace

std::vector<unsigned char> spectrum_chart_png(const loop_spectrum& spectrum) {
    canvas c;
    c.text(left, 12, "Harmonics, dB relative to the fundamental", BLACK);
    for (int db = 0; db >= floor_db; db -= grid_db) {
        const int y = row_of_db(db);
        c.fill(left, y, right, y, LIGHTGRAY);
        const std::string label = std::to_string(db);
        // Right-aligned, ending 8 pixels left of the axis, with the 8-pixel glyphs centred on the
        // grid line.
        c.text(left - 8 - 8 * static_cast<int>(label.size()), y - 4, label, BLACK);
    }
    const int count = static_cast<int>(spectrum.harmonics.size());
    // The count is tested first because front() needs an element. Without a fundamental there is
    // nothing to measure dB against, so the bars are left out.
    const bool silent = count == 0 || spectrum.harmonics.front().amplitude == 0;
    if (silent) c.text(left + 16, top + 16, "The fundamental is silent", RED);
    // 64 harmonics get 568 / 64 = 8.875 pixels each, so ceil(32 / 8.875) = 4 and every fourth one
    // is numbered: 1, 5, 9.
    const double slot = count > 0 ? double(right - left) / count : 0;
    // Numbers under the bars, as many as fit side by side.
    const int label_step = std::max(1, static_cast<int>(std::ceil(32 / std::max(slot, 1.0))));
    for (int k = 0; k < count && !silent; ++k) {
        const harmonic& h = spectrum.harmonics[static_cast<std::size_t>(k)];
        const int x0 = left + static_cast<int>(k * slot) + 1;
        // Leaves a gap between bars, but the max keeps a bar at least one pixel wide when slots
        // are narrower than that.
        const int x1 = std::max(x0, left + static_cast<int>((k + 1) * slot) - 2);
        const double db = relative_db(spectrum, h);
        if (db > floor_db) c.fill(x0, row_of_db(db), x1, bottom, k == 0 ? RED : BLUE);
        if ((h.number - 1) % label_step == 0) {
            const std::string label = std::to_string(h.number);
            c.text((x0 + x1) / 2 - 4 * static_cast<int>(label.size()), bottom + 8, label, BLACK);
        }
    }
    // Drawn last so that the bars do not cover the axes.
    c.fill(left, bottom, right, bottom, BLACK);
    c.fill(left, top, left, bottom, BLACK);
    const auto bytes = encode_png(c.image);
    if (bytes.empty()) throw bad_input("the chart could not be encoded as PNG");
    return bytes;
}
