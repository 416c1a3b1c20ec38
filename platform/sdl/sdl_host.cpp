#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "platform/sdl/frame_texture.h"

namespace {

// A poll that finds nothing new sleeps on the event queue at most this long; any event ends the
// sleep at once, so input is never delayed by it. Each wake-up of an idle program costs about
// 0.1 ms of a virtual machine's core, so this keeps such a program well under 2% of one.
constexpr int idle_wait_ms = 10;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
void (*close_handler)() = nullptr;
Uint32 frame_interval_ms = 17;
Uint32 last_shown = 0;
bool frame_pending = false;  // the window does not show the current frame yet
bool cursor_shown = false;
int held_buttons = 0;
poll_kind last_poll = poll_kind::mouse;

// The largest whole factor by which the frame fits the display's usable area, leaving room for
// the window's frame.
int window_scale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min((usable.w - 16) / screen_width, (usable.h - 64) / screen_height));
}

// Without a display SDL falls back to drivers that draw into memory; the program would then wait
// for a click nobody can give. Such a driver is only right when the user asked for it.
bool display_missing() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    return invisible && !SDL_getenv("SDL_VIDEODRIVER");
}

// Shows the frame when it, or the cursor's visibility, changed and the display is ready for
// another frame. Returns how long the next wait on the queue may last.
int show_frame() {
    frame_pending = graphics_take_changed() || frame_pending || mouse_driver_cursor_visible() != cursor_shown;
    if (!frame_pending) return idle_wait_ms;
    const Uint32 since = SDL_GetTicks() - last_shown;
    if (since < frame_interval_ms) return std::min(static_cast<int>(frame_interval_ms - since), idle_wait_ms);
    upload_frame(texture, graphics_frame());
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    cursor_shown = mouse_driver_cursor_visible();
    SDL_ShowCursor(cursor_shown ? SDL_ENABLE : SDL_DISABLE);
    last_shown = SDL_GetTicks();
    frame_pending = false;
    return idle_wait_ms;
}

int button_bit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

// Every press and release goes to the driver, which queues the changes, so a click shorter than
// one poll is still seen. The renderer has already mapped the position to frame pixels.
void button_changed(const SDL_MouseButtonEvent& b) {
    mouse_driver_input_move(b.x, b.y);
    if (b.state == SDL_PRESSED) held_buttons |= button_bit(b.button);
    else held_buttons &= ~button_bit(b.button);
    // Held buttons keep the pointer ours, so a drag that leaves the window still ends.
    SDL_CaptureMouse(held_buttons ? SDL_TRUE : SDL_FALSE);
    mouse_driver_input_buttons(held_buttons);
}

// Printable characters arrive as text; this handles the keys that have no text.
void key_down(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE: console_input_key(8); return;
    case SDLK_RETURN: case SDLK_KP_ENTER: console_input_key(13); return;
    case SDLK_ESCAPE: console_input_key(27); return;
    case SDLK_TAB: console_input_key(9); return;
    default: break;
    }
    int scan = 0;
    switch (key) {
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
        if (key >= SDLK_F1 && key <= SDLK_F10) scan = 59 + (key - SDLK_F1);
    }
    if (scan == 0) return;
    console_input_key(0);
    console_input_key(scan);
}

void text_typed(const char* text) {
    for (const char* c = text; *c; ++c)
        if (*c >= ' ' && *c < 127) console_input_key(*c);
}

void handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        if (close_handler) close_handler();
        host_exit(0);
    case SDL_MOUSEMOTION: mouse_driver_input_move(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: button_changed(e.button); break;
    case SDL_TEXTINPUT: text_typed(e.text.text); break;
    case SDL_KEYDOWN: key_down(e.key.keysym.sym); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            frame_pending = true;
        break;
    default: break;
    }
}

}  // namespace

bool host_open(std::string& error) {
    // An editor window, not a game: the screen saver and the compositor carry on.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (display_missing()) {
        error = "No available video device";
        host_close();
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
    // Letterboxes the frame, and maps pointer positions in events back to frame pixels.
    SDL_RenderSetLogicalSize(renderer, screen_width, screen_height);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        frame_interval_ms = static_cast<Uint32>((1000 + mode.refresh_rate - 1) / mode.refresh_rate);
    SDL_ShowCursor(SDL_DISABLE);
    cursor_shown = false;
    held_buttons = 0;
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

void host_pump(poll_kind kind) {
    if (!window) return;
    // A keyboard test right after a mouse poll belongs to the same pass of the program's loop,
    // whose mouse poll has just taken in all that was waiting; looking again would only double
    // the wake-ups of an idle program. A loop that reads the keyboard alone still waits here.
    const bool same_pass = kind == poll_kind::keyboard && last_poll == poll_kind::mouse;
    last_poll = kind;
    if (same_pass) return;
    const int wait_ms = show_frame();
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, wait_ms)) return;
    do handle(e);
    while (SDL_PollEvent(&e));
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
    if (terminal) {
        // The rest of a key that sends several bytes (an arrow key) must not reach the shell.
        tcflush(STDIN_FILENO, TCIFLUSH);
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    return got == 1 ? c : -1;
}

void host_exit(int status) {
    std::fflush(stdout);
    std::exit(status);
}

void host_on_close(void (*handler)()) { close_handler = handler; }
