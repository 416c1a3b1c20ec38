// Both ways the window host shows the frame, read back from the window's surface over SDL's
// memory-only video driver: the pixels must be the frame's, placed and scaled alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/palette.h"
#include "platform/sdl/frame_view.h"

namespace {

// Starts SDL's video subsystem for the life of the object and stops it only if the start worked.
// It can't be copied, because a second owner would quit the subsystem twice.
class video_session {
public:
    video_session() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The driver hint has to be set before SDL_InitSubSystem, which picks the video driver
        // during that call.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~video_session() {
        if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    video_session(const video_session&) = delete;
    video_session& operator=(const video_session&) = delete;
    bool up = false;
};

// The same seed gives the same frame, so a failure repeats. The colour comes from bits 16 to 19,
// since the low bits of this kind of generator have short periods: bit 0 merely alternates.
void fill_with_noise(frame& indexed, std::uint32_t seed) {
    for (auto& row : indexed)
        for (auto& colour : row) {
            seed = seed * 1103515245u + 12345u;
            colour = static_cast<std::uint8_t>(seed >> 16 & 15);
        }
}

// Every pixel of the window: the frame's colour inside its letterbox, black around it.
::testing::AssertionResult window_shows(SDL_Window* window, const frame& indexed) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return ::testing::AssertionFailure() << "no surface: " << SDL_GetError();
    const letterbox at = fit_frame(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            const int fx = at.frame_x(x), fy = at.frame_y(y);
            // Window pixels in the border map outside the frame, so this test also keeps the
            // palette lookup below from indexing past it.
            const bool on_frame = fx >= 0 && fx < screen_width && fy >= 0 && fy < screen_height;
            const rgb want = on_frame ? palette16[indexed[fy][fx]] : rgb{0, 0, 0};
            std::uint32_t pixel;
            // Takes 4 bytes per pixel, so the surface must be a 32-bit one. Rows are stepped by
            // the pitch, which may exceed w * 4, and SDL_GetRGB sorts out the channel order.
            std::memcpy(&pixel, static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
            rgb got{};
            SDL_GetRGB(pixel, surface->format, &got.r, &got.g, &got.b);
            if (got.r != want.r || got.g != want.g || got.b != want.b)
                return ::testing::AssertionFailure() << "window pixel " << x << ", " << y << " of " << surface->w << " x "
                                                     << surface->h << " is not that of frame pixel " << fx << ", " << fy;
        }
    return ::testing::AssertionSuccess();
}

TEST(frame_view, both_paths_show_the_frame_pixel_for_pixel_at_each_scale_and_after_a_resize) {
    const video_session video;
    ASSERT_TRUE(video.up) << SDL_GetError();
    static frame indexed;
    struct size {
        int width, height;
    };
    // 1x, 2x and 3x as opened; then resized to letterboxed sizes, and to one smaller than the frame.
    const size opened[] = {{640, 480}, {1280, 960}, {1920, 1440}};
    const size resized[] = {{1500, 1000}, {700, 1500}, {600, 400}};
    for (const auto way : {frame_view::path::window_surface, frame_view::path::renderer}) {
        const std::string name = way == frame_view::path::window_surface ? "window surface" : "renderer";
        for (const size& first : opened) {
            SCOPED_TRACE(name + " at " + std::to_string(first.width) + " x " + std::to_string(first.height));
            SDL_Window* window = SDL_CreateWindow("test", 0, 0, first.width, first.height, SDL_WINDOW_RESIZABLE);
            ASSERT_NE(window, nullptr) << SDL_GetError();
            {
                frame_view view(window, way);
                ASSERT_TRUE(view.ready()) << view.error();
                fill_with_noise(indexed, 1);
                // The region is empty, yet the whole frame must appear, as this is the view's
                // first show.
                view.show(indexed, {});
                EXPECT_TRUE(window_shows(window, indexed));

                // Only what changed is sent; a part left out of the region stays as it was.
                indexed[0][0] ^= 1;
                for (int y = 100; y < 356; ++y)
                    for (int x = 300; x < 304; ++x) indexed[y][x] = static_cast<std::uint8_t>((x + y) & 15);
                changed_region stroke;
                // Both corners are inclusive: columns 300..303 and rows 100..355 are those the
                // loops above changed.
                stroke.add({300, 100, 303, 355});
                view.show(indexed, stroke);
                // Undoes the flip of pixel 0, 0. It lay outside the stroke, so the window must
                // still hold its old colour; a view that sent the whole frame would fail the next
                // check.
                indexed[0][0] ^= 1;
                EXPECT_TRUE(window_shows(window, indexed));

                for (const size& later : resized) {
                    SCOPED_TRACE("resized to " + std::to_string(later.width) + " x " + std::to_string(later.height));
                    SDL_SetWindowSize(window, later.width, later.height);
                    view.window_changed();
                    // The width is the seed, so each size gets a different picture and one left
                    // over from the size before can't pass.
                    fill_with_noise(indexed, static_cast<std::uint32_t>(later.width));
                    view.show(indexed, {});
                    EXPECT_TRUE(window_shows(window, indexed));
                }
            }
            // The view's block has ended by now, so the view is gone before the window it was
            // built on.
            SDL_DestroyWindow(window);
        }
    }
}

}  // namespace
