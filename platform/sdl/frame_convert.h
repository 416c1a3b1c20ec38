#pragma once
// Converts parts of the indexed frame into the 32-bit pixels of a window surface or a texture,
// each frame pixel becoming a square of `scale` by `scale` pixels. Both ways the window host
// shows the frame use it, so both show the same pixels.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/changed_region.h"
#include "platform/graphics.h"

// The 16 colours as pixels of one 32-bit format.
class pixel_palette {
public:
    explicit pixel_palette(const SDL_PixelFormat& format);
    std::uint32_t colour(int index) const { return colours[index]; }
    // Two pixels of colours `first | second << 4`, the first at the lower address.
    std::uint64_t pair(int index) const { return pairs[index]; }

private:
    std::array<std::uint32_t, 16> colours{};
    std::array<std::uint64_t, 256> pairs{};
};

// Converts `part` of the frame; `out` is where its top left pixel goes, rows `pitch` bytes apart.
void convert_frame(const frame& indexed, const screen_rect& part, const pixel_palette& palette, int scale,
                   std::uint8_t* out, int pitch);
