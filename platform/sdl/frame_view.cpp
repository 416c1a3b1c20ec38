/*
 * Puts the indexed frame into an SDL window by the path the constructor is given, and sets ready_
 * only once all that path needs exists. Both paths convert just the changed rectangles, or the
 * whole frame while whole_window is set, and clear that flag after showing. The surface path
 * writes at window scale into the window's own pixels, so it refits placement and palette on a
 * full repaint and clips each part. The renderer path keeps a frame-sized texture and leaves
 * scaling to SDL.
 */
#include "platform/sdl/frame_view.h"

#include <algorithm>
#include <vector>

namespace {

// The part of the frame that lies inside a window of that size; empty when none does.
screen_rect visible_part(const letterbox& at, int window_width, int window_height) {
    // Rounds up, so a frame pixel cut by the window's edge is left out. In a window 500 wide, x is
    // -70 and scale 1: columns 70 to 569 are visible.
    auto first = [&](int offset) { return offset >= 0 ? 0 : (-offset + at.scale - 1) / at.scale; };
    auto last = [&](int offset, int window_size, int frame_size) {
        return std::min(frame_size - 1, (window_size - offset) / at.scale - 1);
    };
    return {first(at.x), first(at.y), last(at.x, window_width, screen_width), last(at.y, window_height, screen_height)};
}

std::optional<screen_rect> overlap(const screen_rect& a, const screen_rect& b) {
    const screen_rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                        std::min(a.bottom, b.bottom)};
    // Edges are inclusive, so left equal to right is still one column. A window of width 0 gives
    // first 320 and last 319, which ends here as empty.
    if (r.left > r.right || r.top > r.bottom) return std::nullopt;
    return r;
}

constexpr screen_rect whole_frame{0, 0, screen_width - 1, screen_height - 1};

SDL_Rect sdl_rect(const screen_rect& r) { return {r.left, r.top, r.width(), r.height()}; }

}  // namespace

// Every early return leaves ready_ false with a reason in error_; whatever was created by then is
// released by the destructor.
frame_view::frame_view(SDL_Window* shown_in, path chosen) : window(shown_in), way(chosen) {
    if (way == path::window_surface) {
        // Checked before the surface exists, so that a renderer can still take the window.
        if (SDL_BYTESPERPIXEL(SDL_GetWindowPixelFormat(window)) != 4) {
            error_ = "the window's pixels are not 32-bit";
            return;
        }
        const SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) {
            fail("no window surface");
            return;
        }
        palette.emplace(*surface->format);
    } else {
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) {
            fail("no renderer");
            return;
        }
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, screen_width,
                                    screen_height);
        SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
        if (!texture || !format) {
            SDL_FreeFormat(format);
            fail("no texture");
            return;
        }
        palette.emplace(*format);
        SDL_FreeFormat(format);
        // Letterboxes the frame at a whole scale, and maps pointer positions in events back to
        // frame pixels.
        SDL_RenderSetLogicalSize(renderer, screen_width, screen_height);
        SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    }
    ready_ = true;
}

frame_view::~frame_view() {
    // The texture goes first, because destroying a renderer also frees its textures. The window
    // surface belongs to the window and is not freed here.
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
}

void frame_view::fail(const char* what) { error_ = std::string(what) + ": " + SDL_GetError(); }

void frame_view::show(const frame& indexed, const changed_region& changed) {
    if (way == path::window_surface) show_on_surface(indexed, changed);
    else show_through_renderer(indexed, changed);
}

void frame_view::show_on_surface(const frame& indexed, const changed_region& changed) {
    // A resize replaces the surface; asking again each time costs nothing otherwise.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    // whole_window starts true, so placement and palette fit the surface before the first
    // conversion.
    if (whole_window) {
        placement = fit_frame(surface->w, surface->h);
        palette.emplace(*surface->format);
    }
    const std::optional<screen_rect> visible = overlap(whole_frame, visible_part(placement, surface->w, surface->h));
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    // Conversion writes frame pixels only; without this fill the bars would keep old contents.
    if (whole_window) SDL_FillRect(surface, nullptr, palette->colour(BLACK));
    std::vector<SDL_Rect> sent;
    auto convert = [&](const screen_rect& part) {
        const std::optional<screen_rect> shown = visible ? overlap(part, *visible) : std::nullopt;
        if (!shown) return;
        // Clipping comes first so that x and y cannot point before the surface: at offset -70 and
        // scale 1, a part from column 0 is cut to start at 70, giving x = 0.
        const int x = placement.x + shown->left * placement.scale, y = placement.y + shown->top * placement.scale;
        // The pitch is in bytes, and x * 4 relies on the constructor having refused windows
        // without 4-byte pixels.
        auto* out = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        convert_frame(indexed, *shown, *palette, placement.scale, out, surface->pitch);
        sent.push_back({x, y, shown->width() * placement.scale, shown->height() * placement.scale});
    };
    if (whole_window) convert(whole_frame);
    else
        for (const screen_rect& part : changed.rects()) convert(part);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole_window) SDL_UpdateWindowSurface(window);
    else if (!sent.empty()) SDL_UpdateWindowSurfaceRects(window, sent.data(), static_cast<int>(sent.size()));
    whole_window = false;
}

void frame_view::show_through_renderer(const frame& indexed, const changed_region& changed) {
    auto upload = [&](const screen_rect& part) {
        const SDL_Rect area = sdl_rect(part);
        void* pixels = nullptr;
        int pitch = 0;
        // The locked memory is write-only and starts at the area's own corner, so the conversion
        // has to fill the whole area.
        if (SDL_LockTexture(texture, &area, &pixels, &pitch) != 0) return;
        convert_frame(indexed, part, *palette, 1, static_cast<std::uint8_t*>(pixels), pitch);
        SDL_UnlockTexture(texture);
    };
    if (whole_window) upload(whole_frame);
    else
        for (const screen_rect& part : changed.rects()) upload(part);
    // The back buffer is not kept after a present, so the full texture is drawn again even when
    // only a small part changed.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    whole_window = false;
}
