// The window host's work to show one frame: palette conversion and texture upload.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl/frame_texture.h"

namespace {

// Every colour in every row, so the lookups cannot settle on one entry.
void draw_colour_pattern() {
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) putpixel(x, y, (x / 8 + y) & 15);
}

void convert_whole_frame(benchmark::State& state) {
    draw_colour_pattern();
    std::vector<std::uint32_t> pixels(screen_width * screen_height);
    for (auto _ : state) {
        convert_frame(graphics_frame(), pixels.data(), screen_width * 4);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}

// SDL's software renderer drawing into a memory surface needs no display.
void upload_whole_frame(benchmark::State& state) {
    draw_colour_pattern();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, screen_width, screen_height)
                                    : nullptr;
    if (!texture) state.SkipWithError(SDL_GetError());
    for (auto _ : state)
        if (!upload_frame(texture, graphics_frame())) state.SkipWithError(SDL_GetError());
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace

BENCHMARK(convert_whole_frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(upload_whole_frame)->Unit(benchmark::kMicrosecond);
