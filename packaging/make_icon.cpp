// Draws the menu icon with the editor's graphics kernel on a frame no host shows and writes
// it as a PNG: make_icon SIZE FILE. The icon is the editor's screen in small: the raised cyan
// panel around a waveform window with its selection, its zero line and one cycle of a sine,
// in the colours the editor draws them in.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

#include "platform/graphics.h"
#include "platform/png/png_file.h"
#include "toolkit/screen_services.h"

namespace {

// The row of one sine cycle at column `x` of a window `width` columns wide.
int sine_row(int x, int width, int zero_row, double amplitude) {
    const double phase = 2 * std::numbers::pi * x / width;
    return zero_row - static_cast<int>(std::lround(amplitude * std::sin(phase)));
}

void draw_icon(int size) {
    cleardevice();
    // Small icons have no room for the panel's three-pixel bevel: the window fills them.
    int inset = 0;
    if (size >= 32) {
        inset = 3 + size / 16;
        bevelled_face(3, 3, size - 7, size - 7, CYAN, LIGHTCYAN, BLUE);
    }
    const int left = inset, top = inset, right = size - 1 - inset, bottom = size - 1 - inset;
    const int width = right - left, zero_row = (top + bottom) / 2;

    setfillstyle(SOLID_FILL, DARKGRAY);
    bar(left, top, right, bottom);
    setfillstyle(SOLID_FILL, GREEN);
    bar(left + width / 4, top, left + width / 2, bottom);
    setcolor(BROWN);
    line(left, zero_row, right, zero_row);

    // The pen widens with the icon so that the wave reads at every size.
    const int pen = std::max(1, size / 24);
    const double amplitude = (bottom - top) * 0.36;
    setcolor(WHITE);
    for (int x = 0; x < width; ++x) {
        const int y0 = sine_row(x, width, zero_row, amplitude), y1 = sine_row(x + 1, width, zero_row, amplitude);
        for (int p = 0; p < pen; ++p) line(left + x, y0 - pen / 2 + p, left + x + 1, y1 - pen / 2 + p);
    }
}

indexed_image top_left_square(int size) {
    indexed_image image{size, size, {}};
    const frame& screen = graphics_frame();
    for (int y = 0; y < size; ++y) image.pixels.insert(image.pixels.end(), screen[y], screen[y] + size);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > screen_height) {
        std::fprintf(stderr, "usage: make_icon SIZE FILE (SIZE from 16 to %d)\n", screen_height);
        return 2;
    }
    start_frame_drawing();
    draw_icon(size);
    const indexed_image icon = top_left_square(size);
    stop_frame_drawing();
    // Written beside the target and renamed, so that a failed run leaves no icon for the build
    // to take as done.
    const std::string path = argv[2], partial = path + ".partial";
    std::error_code error;
    if (!write_png(partial, icon)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", partial.c_str());
        std::filesystem::remove(partial, error);
        return 1;
    }
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::fprintf(stderr, "make_icon: cannot rename %s: %s\n", partial.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
