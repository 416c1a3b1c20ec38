#pragma once
// The frame in a window, letterboxed at a whole scale, shown one of two ways:
// - through the window's own surface: the changed parts of the frame are converted straight
//   into it at the window's scale and only those rectangles are sent to the display; no GPU,
//   no GL, no threads;
// - through an SDL renderer: the changed parts go into a streaming texture of the frame's
//   size, which the renderer scales into the window.
// Both convert with the same routine and place the frame alike, so they show the same pixels.
#include <SDL.h>

#include <optional>
#include <string>

#include "platform/changed_region.h"
#include "platform/graphics.h"
#include "platform/sdl/frame_convert.h"
#include "platform/sdl/letterbox.h"

class frame_view {
public:
    enum class path { window_surface, renderer };

    // Check `ready` before use; `error` says why not. The window is not owned.
    frame_view(SDL_Window* window, path way);
    ~frame_view();
    frame_view(const frame_view&) = delete;
    frame_view& operator=(const frame_view&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

    // Shows the changed parts of the frame, or all of it after `window_changed`.
    void show(const frame& indexed, const changed_region& changed);
    // After a resize or an expose: the next `show` repaints the whole window.
    void window_changed() { whole_window = true; }
    bool needs_repaint() const { return whole_window; }
    // How window positions in events map to frame pixels. The renderer maps them itself.
    letterbox pointer_mapping() const { return way == path::window_surface ? placement : letterbox{}; }

private:
    void show_on_surface(const frame& indexed, const changed_region& changed);
    void show_through_renderer(const frame& indexed, const changed_region& changed);
    void fail(const char* what);

    SDL_Window* window;
    path way;
    bool ready_ = false;
    std::string error_;
    bool whole_window = true;
    letterbox placement;
    std::optional<pixel_palette> palette;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};
