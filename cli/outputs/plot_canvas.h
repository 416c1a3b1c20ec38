#pragma once
// A white image to draw plots on in the 16 standard colours and the editor's 8 x 8 font;
// whatever falls outside is left out.
#include <algorithm>
#include <string>

#include "platform/font8x8.h"
#include "platform/graphics.h"
#include "platform/png/png_file.h"

class canvas {
public:
    canvas(int width, int height)
        : image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height, WHITE)} {}

    void dot(int x, int y, int colour) {
        if (x >= 0 && y >= 0 && x < image.width && y < image.height)
            image.pixels[std::size_t(y) * image.width + x] = std::uint8_t(colour);
    }
    void horizontal(int x0, int x1, int y, int colour) {
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) dot(x, y, colour);
    }
    void vertical(int x, int y0, int y1, int colour, bool dashed = false) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            if (!dashed || y % 6 < 3) dot(x, y, colour);
    }
    // A filled rectangle, corners included.
    void bar(int x0, int y0, int x1, int y1, int colour) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) horizontal(x0, x1, y, colour);
    }
    // By the top-left corner of the first character.
    void text(int x, int y, const std::string& words, int colour) {
        for (const unsigned char c : words) {
            for (int r = 0; r < 8; ++r)
                for (int b = 0; b < 8; ++b)
                    if (font8x8[c][r] & (0x80 >> b)) dot(x + b, y + r, colour);
            x += 8;
        }
    }
    indexed_image image;
};
