#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "platform/sdl/frame_texture.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
void (*close_handler)() = nullptr;
Uint32 frame_interval_ms = 16;
Uint32 last_shown = 0;
bool frame_pending = false;
int held_buttons = 0;

// The largest whole factor by which the frame fits the display's usable area.
int window_scale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min((usable.w - 16) / screen_width, (usable.h - 64) / screen_height));
}

void show_frame() {
    const bool changed = graphics_take_changed();
    frame_pending = frame_pending || changed;
    const Uint32 now = SDL_GetTicks();
    SDL_ShowCursor(mouse_driver_cursor_visible() ? SDL_ENABLE : SDL_DISABLE);
    if (!frame_pending || now - last_shown < frame_interval_ms) return;
    upload_frame(texture, graphics_frame());
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    last_shown = now;
    frame_pending = false;
}

// Window coordinates to frame pixels, through the letterboxed scaling.
void pointer_to_frame(int wx, int wy) {
    float fx = 0, fy = 0;
    SDL_RenderWindowToLogical(renderer, wx, wy, &fx, &fy);
    mouse_driver_input_move(static_cast<int>(fx), static_cast<int>(fy));
}

int button_bit(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

void key_down(const SDL_KeyboardEvent& k) {
    switch (k.keysym.sym) {
    case SDLK_BACKSPACE: console_input_key(8); return;
    case SDLK_RETURN: case SDLK_KP_ENTER: console_input_key(13); return;
    case SDLK_ESCAPE: console_input_key(27); return;
    case SDLK_TAB: console_input_key(9); return;
    default: break;
    }
    int scan = 0;
    switch (k.keysym.sym) {
    case SDLK_LEFT: scan = 75; break;
    case SDLK_RIGHT: scan = 77; break;
    case SDLK_UP: scan = 72; break;
    case SDLK_DOWN: scan = 80; break;
    case SDLK_HOME: scan = 71; break;
    case SDLK_END: scan = 79; break;
    case SDLK_PAGEUP: scan = 73; break;
    case SDLK_PAGEDOWN: scan = 81; break;
    case SDLK_INSERT: scan = 82; break;
    case SDLK_DELETE: scan = 83; break;
    default:
        if (k.keysym.sym >= SDLK_F1 && k.keysym.sym <= SDLK_F10) scan = 59 + (k.keysym.sym - SDLK_F1);
    }
    if (scan) {
        console_input_key(0);
        console_input_key(scan);
    }
}

// Returns true if the event told the driver or the keyboard something new.
bool handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        if (close_handler) close_handler();
        host_exit(0);
    case SDL_MOUSEMOTION: pointer_to_frame(e.motion.x, e.motion.y); return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        pointer_to_frame(e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN) held_buttons |= button_bit(e.button.button);
        else held_buttons &= ~button_bit(e.button.button);
        // Held buttons keep the pointer ours, so a drag that leaves the window still ends.
        SDL_CaptureMouse(held_buttons ? SDL_TRUE : SDL_FALSE);
        mouse_driver_input_buttons(held_buttons);
        return true;
    case SDL_TEXTINPUT:
        for (const char* c = e.text.text; *c; ++c)
            if (static_cast<unsigned char>(*c) < 128) console_input_key(*c);
        return true;
    case SDL_KEYDOWN: key_down(e.key); return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            frame_pending = true;
        return false;
    default: return false;
    }
}

}  // namespace

bool host_open(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    const int scale = window_scale();
    window = SDL_CreateWindow("Pulsora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen_width * scale,
                              screen_height * scale, SDL_WINDOW_RESIZABLE);
    renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           screen_width, screen_height)
                       : nullptr;
    if (!texture) {
        error = SDL_GetError();
        host_close();
        return false;
    }
    SDL_RenderSetLogicalSize(renderer, screen_width, screen_height);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        frame_interval_ms = static_cast<Uint32>(std::max(1, 1000 / mode.refresh_rate));
    SDL_StartTextInput();
    frame_pending = true;
    return true;
}

void host_close() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_Quit();
}

void host_pump(poll_kind) {
    if (!window) return;
    SDL_Event e;
    bool news = false;
    while (SDL_PollEvent(&e)) news = handle(e) || news;
    show_frame();
    // Nothing new: sleep on the event queue briefly instead of spinning, but wake for a frame
    // that still has to be shown.
    if (!news && SDL_WaitEventTimeout(&e, frame_pending ? 1 : 4)) handle(e);
}

int host_terminal_key() {
    std::fflush(stdout);
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    unsigned char c = 0;
    const ssize_t got = read(STDIN_FILENO, &c, 1);
    if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1 ? c : -1;
}

void host_exit(int status) {
    std::fflush(stdout);
    std::exit(status);
}

void host_on_close(void (*handler)()) { close_handler = handler; }
