// The window host's work to show a frame, by each of its two ways, at 2x and 4x: the whole
// frame, and one stroke step that changes four columns of the waveform window. They run over
// SDL's memory-only video driver unless SDL_VIDEODRIVER names another (x11, under a display,
// adds the cost of sending the pixels).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/graphics.h"
#include "platform/sdl/frame_view.h"

namespace {

// Every colour in every row, so the lookups cannot settle on one entry.
void draw_colour_pattern() {
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) putpixel(x, y, (x / 8 + y) & 15);
}

class video_session {
public:
    video_session() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~video_session() {
        if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool up = false;
};

void show_frame(benchmark::State& state, frame_view::path way, bool stroke_step) {
    // Up once for the whole run: starting and stopping the X11 driver over and over sometimes
    // fails to reconnect.
    static const video_session video;
    const int scale = static_cast<int>(state.range(0));
    SDL_Window* window = video.up ? SDL_CreateWindow("bench", 0, 0, screen_width * scale, screen_height * scale, 0)
                                  : nullptr;
    if (!window) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        frame_view view(window, way);
        if (!view.ready()) state.SkipWithError(view.error().c_str());
        draw_colour_pattern();
        graphics_take_changed();
        view.show(graphics_frame(), {});
        for (auto _ : state) {
            changed_region changed;
            if (stroke_step) changed.add({300, 0, 303, 255});
            else view.window_changed();
            view.show(graphics_frame(), changed);
        }
    }
    SDL_DestroyWindow(window);
}

void surface_full_frame(benchmark::State& state) { show_frame(state, frame_view::path::window_surface, false); }
void surface_stroke_step(benchmark::State& state) { show_frame(state, frame_view::path::window_surface, true); }
void renderer_full_frame(benchmark::State& state) { show_frame(state, frame_view::path::renderer, false); }
void renderer_stroke_step(benchmark::State& state) { show_frame(state, frame_view::path::renderer, true); }

}  // namespace

BENCHMARK(surface_full_frame)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(surface_stroke_step)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(renderer_full_frame)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(renderer_stroke_step)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
