#include "platform/graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/changed_region.h"
#include "platform/font8x8.h"

namespace {

frame screen;
bool active = false;
changed_region changes;  // drawn since the hosts last took it
int current_color = WHITE;
int fill_color = WHITE;

// Coordinates can be far off screen (millions of columns); clamp in 64 bits.
int clamp_to(long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, hi)); }

void plot(int x, int y, int color) {
    if (x >= 0 && x < screen_width && y >= 0 && y < screen_height) screen[y][x] = static_cast<std::uint8_t>(color & 15);
}

// Records the part of a box, given by any two opposite corners, that lies on the screen.
void mark_changed(long long x1, long long y1, long long x2, long long y2) {
    const long long left = std::min(x1, x2), right = std::max(x1, x2);
    const long long top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (right < 0 || bottom < 0 || left >= screen_width || top >= screen_height) return;
    changes.add({clamp_to(left, 0, screen_width - 1), clamp_to(top, 0, screen_height - 1),
                 clamp_to(right, 0, screen_width - 1), clamp_to(bottom, 0, screen_height - 1)});
}

void fill_rect(long long left, long long top, long long right, long long bottom, int color) {
    if (left > right || top > bottom) return;
    if (right < 0 || bottom < 0 || left >= screen_width || top >= screen_height) return;
    const int x0 = clamp_to(left, 0, screen_width - 1), x1 = clamp_to(right, 0, screen_width - 1);
    const int y0 = clamp_to(top, 0, screen_height - 1), y1 = clamp_to(bottom, 0, screen_height - 1);
    for (int y = y0; y <= y1; ++y) std::memset(&screen[y][x0], color & 15, static_cast<size_t>(x1 - x0 + 1));
    changes.add({x0, y0, x1, y1});
}

// t * rise / run rounded to the nearest integer, halves away from zero, for 0 <= t <= run and
// |rise| <= run. With int end points the product can pass 2^63 but stays below 2^64, so its
// magnitude is formed unsigned.
long long scaled_round(long long t, long long rise, long long run) {
    const unsigned long long product =
        static_cast<unsigned long long>(t) * static_cast<unsigned long long>(std::llabs(rise));
    const unsigned long long d = static_cast<unsigned long long>(run);
    const long long rounded = static_cast<long long>(product / d + (2 * (product % d) >= d ? 1 : 0));
    return rise < 0 ? -rounded : rounded;
}

}  // namespace

void start_frame_drawing() {
    active = true;
    current_color = WHITE;
    fill_color = WHITE;
    cleardevice();
}

void stop_frame_drawing() { active = false; }

void cleardevice() { fill_rect(0, 0, screen_width - 1, screen_height - 1, BLACK); }
void setcolor(int color) { current_color = color & 15; }
void setfillstyle(int, int color) { fill_color = color & 15; }
void setlinestyle(int, unsigned, int) {}
void bar(int left, int top, int right, int bottom) { fill_rect(left, top, right, bottom, fill_color); }

void line(int x1, int y1, int x2, int y2) {
    long long ax = x1, ay = y1, bx = x2, by = y2;
    if (ax == bx || ay == by) {
        fill_rect(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), current_color);
        return;
    }
    // A sloped line: step along its longer axis, but only over the part that meets the screen,
    // computing the other coordinate directly so that far-off end points cost nothing.
    const bool steep = std::llabs(by - ay) > std::llabs(bx - ax);
    if (steep) { std::swap(ax, ay); std::swap(bx, by); }
    if (ax > bx) { std::swap(ax, bx); std::swap(ay, by); }
    const long long run = bx - ax, rise = by - ay;
    const long long limit = steep ? screen_height - 1 : screen_width - 1;
    const long long from = std::max(ax, 0LL), to = std::min(bx, limit);
    for (long long u = from; u <= to; ++u) {
        const long long v = ay + scaled_round(u - ax, rise, run);
        if (steep) plot(static_cast<int>(clamp_to(v, -1, screen_width)), static_cast<int>(u), current_color);
        else plot(static_cast<int>(u), static_cast<int>(clamp_to(v, -1, screen_height)), current_color);
    }
    // Every pixel of the line lies in the box of its end points.
    mark_changed(x1, y1, x2, y2);
}

void putpixel(int x, int y, int color) {
    plot(x, y, color);
    mark_changed(x, y, x, y);
}

unsigned getpixel(int x, int y) {
    if (x < 0 || x >= screen_width || y < 0 || y >= screen_height) return 0;
    return screen[y][x];
}

void outtextxy(int x, int y, const char* text) {
    if (y <= -8 || y >= screen_height) return;
    const long long row_y = y;
    if (const size_t length = std::strlen(text))
        mark_changed(x, y, x + 8LL * static_cast<long long>(length) - 1, y + 7LL);
    long long pen = x;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c, pen += 8) {
        if (pen <= -8) continue;
        if (pen >= screen_width) break;
        const std::uint8_t* glyph = font8x8[*c];
        for (int r = 0; r < 8; ++r) {
            const int py = static_cast<int>(row_y) + r;
            if (py < 0 || py >= screen_height || !glyph[r]) continue;
            for (int b = 0; b < 8; ++b)
                if (glyph[r] & (0x80 >> b)) plot(static_cast<int>(pen) + b, py, current_color);
        }
    }
}

const frame& graphics_frame() { return screen; }
bool graphics_active() { return active; }

changed_region graphics_take_changed() { return std::exchange(changes, {}); }
