/*
 * Checks convert_frame by filling a frame with repeatable noise, converting it into a buffer whose
 * rows are wider than the frame, and comparing each buffer pixel with its palette colour or the
 * filler.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/palette.h"
#include "platform/sdl/frame_texture.h"

namespace {

std::uint32_t expected_argb(int colour) {
    const rgb c = palette16[colour];
    return 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

TEST(frame_texture, every_pixel_takes_its_palette_colour_and_rows_follow_the_pitch) {
    static frame indexed;
    std::uint32_t seed = 1;
    for (auto& row : indexed)
        for (auto& colour : row) {
            seed = seed * 1103515245u + 12345u;
            colour = static_cast<std::uint8_t>(seed >> 16 & 15);
        }
    // The window's texture rows may be longer than the frame's; what lies past a row stays.
    constexpr int padding = 8;
    constexpr int stride = screen_width + padding;
    constexpr std::uint32_t untouched = 0x12345678u;
    std::vector<std::uint32_t> pixels(stride * screen_height, untouched);
    // The pitch is given in bytes, so the stride of screen_width + 8 pixels is multiplied by the 4
    // bytes of a pixel.
    convert_frame(indexed, pixels.data(), stride * 4);
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < stride; ++x) {
            const std::uint32_t want = x < screen_width ? expected_argb(indexed[y][x]) : untouched;
            ASSERT_EQ(pixels[y * stride + x], want) << "at " << x << ", " << y;
        }
}

}  // namespace
