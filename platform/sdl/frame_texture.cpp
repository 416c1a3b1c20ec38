#include "platform/sdl/frame_texture.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/palette.h"

namespace {

constexpr std::uint32_t argb(rgb c) { return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

// Both pixels of every pair of colour numbers, indexed by first | second << 4, so that one
// lookup and one store serve two pixels. The first pixel lies at the lower address.
constexpr std::array<std::uint64_t, 256> colour_pairs = [] {
    std::array<std::uint64_t, 256> pairs{};
    for (int i = 0; i < 256; ++i) pairs[i] = argb(palette16[i & 15]) | std::uint64_t{argb(palette16[i >> 4])} << 32;
    return pairs;
}();

// Reading eight colour numbers as one word puts the first in the low byte.
static_assert(std::endian::native == std::endian::little);

// Stores the two pixels of the pair whose index is the low byte of `joined`.
void store_pair(std::uint8_t* out, std::uint64_t joined) {
    const std::uint64_t two = colour_pairs[joined & 0xFF];
    std::memcpy(out, &two, 8);
}

}  // namespace

void convert_frame(const frame& indexed, std::uint32_t* pixels, int pitch) {
    for (int y = 0; y < screen_height; ++y) {
        const std::uint8_t* in = indexed[y];
        std::uint8_t* out = reinterpret_cast<std::uint8_t*>(pixels) + y * pitch;
        for (int x = 0; x < screen_width; x += 8, out += 32) {
            std::uint64_t eight;
            std::memcpy(&eight, in + x, 8);
            eight &= 0x0F0F0F0F0F0F0F0Full;
            // Bytes 0, 2, 4 and 6 now hold each even pixel's colour with the next one's above it.
            const std::uint64_t joined = eight | eight >> 4;
            store_pair(out, joined);
            store_pair(out + 8, joined >> 16);
            store_pair(out + 16, joined >> 32);
            store_pair(out + 24, joined >> 48);
        }
    }
}

bool upload_frame(SDL_Texture* texture, const frame& indexed) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    convert_frame(indexed, static_cast<std::uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(texture);
    return true;
}
