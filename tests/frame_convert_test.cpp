/*
 * Checks the conversion of palette-indexed frames to 32-bit pixels against a plain per-pixel
 * calculation. A frame of repeatable noise is converted part by part into a larger buffer filled
 * with a marker value, and then each pixel of that buffer is compared, margin included. A guard
 * owns the SDL pixel format that both the palette under test and the expected colours are built
 * from.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/palette.h"
#include "platform/sdl/frame_convert.h"

namespace {

// A fixed seed gives the same noise on each run. Bits 16 to 19 become the colour, 0 to 15: the
// first seed is 1103527590, shifted 16838, so the first pixel is 6.
void fill_with_noise(frame& indexed) {
    std::uint32_t seed = 1;
    for (auto& row : indexed)
        for (auto& colour : row) {
            seed = seed * 1103515245u + 12345u;
            colour = static_cast<std::uint8_t>(seed >> 16 & 15);
        }
}

struct format_guard {
    explicit format_guard(Uint32 format) : format(SDL_AllocFormat(format)) {}
    // Also frees the format when a failed ASSERT leaves the test early.
    ~format_guard() { SDL_FreeFormat(format); }
    SDL_PixelFormat* format;
};

// The frame's part at the scale, in a buffer with room and a margin around it: each pixel a
// square of its palette colour, the margin untouched, in both byte orders of 32-bit pixels.
TEST(frame_convert, each_pixel_becomes_a_square_of_its_colour_and_nothing_around_it_changes) {
    static frame indexed;
    fill_with_noise(indexed);
    struct case_ {
        screen_rect part;
        int scale;
    };
    const case_ cases[] = {{{0, 0, screen_width - 1, screen_height - 1}, 1},
                           {{3, 5, 20, 9}, 1},   // starts off the eight-pixel step, with a tail
                           {{0, 0, screen_width - 1, screen_height - 1}, 2},
                           {{101, 7, 104, 255}, 3},
                           {{639, 479, 639, 479}, 4}};
    for (const Uint32 format_code : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        const format_guard format(format_code);
        const pixel_palette palette(*format.format);
        for (const case_& c : cases) {
            constexpr int margin = 3;
            constexpr std::uint32_t untouched = 0x12345678u;
            // Counted in pixels, while the converter takes bytes, hence `stride * 4` below.
            // Columns 101 to 104 at scale 3 give 4 * 3 + 6 = 18.
            const int stride = c.part.width() * c.scale + 2 * margin;
            const int rows = c.part.height() * c.scale + 2 * margin;
            std::vector<std::uint32_t> pixels(static_cast<size_t>(stride) * rows, untouched);
            convert_frame(indexed, c.part, palette, c.scale,
                          reinterpret_cast<std::uint8_t*>(&pixels[margin * stride + margin]), stride * 4);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < stride; ++x) {
                    const bool inside = x >= margin && x < stride - margin && y >= margin && y < rows - margin;
                    std::uint32_t want = untouched;
                    if (inside) {
                        // Integer division maps a square back to its source: at scale 3 and left
                        // 101, x 3 to 5 give column 101 and x 6 gives 102.
                        const int fx = (x - margin) / c.scale + c.part.left, fy = (y - margin) / c.scale + c.part.top;
                        const rgb colour = palette16[indexed[fy][fx]];
                        want = SDL_MapRGB(format.format, colour.r, colour.g, colour.b);
                    }
                    ASSERT_EQ(pixels[y * stride + x], want)
                        << SDL_GetPixelFormatName(format_code) << " scale " << c.scale << " at " << x << ", " << y;
                }
        }
    }
}

}  // namespace
