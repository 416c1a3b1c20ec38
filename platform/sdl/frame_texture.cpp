#include "platform/sdl/frame_texture.h"

#include "platform/palette.h"

namespace {
constexpr std::uint32_t argb(rgb c) { return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }
}

void convert_frame(const frame& indexed, std::uint32_t* pixels, int pitch) {
    std::uint32_t lookup[16];
    for (int i = 0; i < 16; ++i) lookup[i] = argb(palette16[i]);
    for (int y = 0; y < screen_height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < screen_width; ++x) row[x] = lookup[indexed[y][x] & 15];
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
