#include "platform/sdl/frame_convert.h"

#include <bit>
#include <cstring>

#include "platform/palette.h"

namespace {

// Reading eight colour numbers as one word puts the first in the low byte, and the pixel pairs
// are laid out the same way.
static_assert(std::endian::native == std::endian::little);

// One row at scale 1: eight pixels a step, each pair of them one lookup and one store.
void convert_row(const std::uint8_t* in, int width, const pixel_palette& palette, std::uint8_t* out) {
    int x = 0;
    for (; x + 8 <= width; x += 8, out += 32) {
        std::uint64_t eight;
        std::memcpy(&eight, in + x, 8);
        eight &= 0x0F0F0F0F0F0F0F0Full;
        // Bytes 0, 2, 4 and 6 now hold each even pixel's colour with the next one's above it.
        const std::uint64_t joined = eight | eight >> 4;
        for (int pair = 0; pair < 4; ++pair) {
            const std::uint64_t two = palette.pair(static_cast<int>(joined >> (16 * pair) & 0xFF));
            std::memcpy(out + 8 * pair, &two, 8);
        }
    }
    for (; x < width; ++x, out += 4) {
        const std::uint32_t one = palette.colour(in[x] & 15);
        std::memcpy(out, &one, 4);
    }
}

// One row at a larger scale: each pixel repeated across.
void convert_row_scaled(const std::uint8_t* in, int width, const pixel_palette& palette, int scale,
                        std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t one = palette.colour(in[x] & 15);
        for (int k = 0; k < scale; ++k, out += 4) std::memcpy(out, &one, 4);
    }
}

}  // namespace

pixel_palette::pixel_palette(const SDL_PixelFormat& format) {
    for (int i = 0; i < 16; ++i) colours[i] = SDL_MapRGB(&format, palette16[i].r, palette16[i].g, palette16[i].b);
    for (int i = 0; i < 256; ++i) pairs[i] = colours[i & 15] | std::uint64_t{colours[i >> 4]} << 32;
}

void convert_frame(const frame& indexed, const screen_rect& part, const pixel_palette& palette, int scale,
                   std::uint8_t* out, int pitch) {
    const int width = part.width();
    const size_t row_bytes = static_cast<size_t>(width) * scale * 4;
    for (int y = part.top; y <= part.bottom; ++y, out += scale * pitch) {
        const std::uint8_t* in = &indexed[y][part.left];
        if (scale == 1) convert_row(in, width, palette, out);
        else convert_row_scaled(in, width, palette, scale, out);
        // The other rows of the square are copies of the first.
        for (int k = 1; k < scale; ++k) std::memcpy(out + k * pitch, out, row_bytes);
    }
}
