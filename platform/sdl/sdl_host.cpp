#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/close_request.h"
#include "platform/console.h"
#include "platform/code_page_437.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "platform/sdl/frame_view.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/signal_relay.h"

namespace {

SDL_Window* window = nullptr;
std::optional<frame_view> view;
std::optional<signal_relay> signals;
sdl_input input;
Uint32 frame_interval_ms = 17;
Uint32 last_shown = 0;
changed_region unshown;  // drawn, and not yet in the window
bool cursor_shown = false;
poll_kind last_poll = poll_kind::mouse;
bool keyboard_read = false;  // the program tested the keyboard since the last wait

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

// Xlib converts a UTF-8 title only while the character type is UTF-8; in the C locale the
// title would never reach the window. The program keeps the locale it has; for as long as this
// lives, the character type is the user's where that is UTF-8, else C.UTF-8.
class utf8_character_type {
public:
    utf8_character_type() : saved(std::setlocale(LC_CTYPE, nullptr)) {
        const char* chosen = std::setlocale(LC_CTYPE, "");
        if (!chosen || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    ~utf8_character_type() { std::setlocale(LC_CTYPE, saved.c_str()); }
    utf8_character_type(const utf8_character_type&) = delete;
    utf8_character_type& operator=(const utf8_character_type&) = delete;

private:
    std::string saved;
};

// The window's own surface, unless the user asked for a renderer.
frame_view::path wanted_path() {
    const char* renderer = SDL_getenv("PULSORA_RENDERER");
    const bool asked = (renderer && std::strcmp(renderer, "gpu") == 0) || SDL_getenv("SDL_RENDER_DRIVER");
    return asked ? frame_view::path::renderer : frame_view::path::window_surface;
}

// Shows what was drawn, and the cursor's visibility, once the display is ready for another
// frame. Returns how long the next wait for an event may last: without limit (-1) unless a
// frame waits for its turn.
int show_frame() {
    const changed_region drawn = graphics_take_changed();
    for (const screen_rect& part : drawn.rects()) unshown.add(part);
    const bool cursor_changed = mouse_driver_cursor_visible() != cursor_shown;
    if (unshown.empty() && !view->needs_repaint() && !cursor_changed) return -1;
    const Uint32 since = SDL_GetTicks() - last_shown;
    if (since < frame_interval_ms) return static_cast<int>(frame_interval_ms - since);
    view->show(graphics_frame(), unshown);
    unshown = {};
    if (cursor_changed) {
        cursor_shown = !cursor_shown;
        SDL_ShowCursor(cursor_shown ? SDL_ENABLE : SDL_DISABLE);
    }
    last_shown = SDL_GetTicks();
    return -1;
}

void handle(const SDL_Event& e) {
    switch (input.deliver(e, view->pointer_mapping())) {
    case event_effect::close: close_on_request();
    case event_effect::repaint: view->window_changed(); break;
    case event_effect::buttons_changed: SDL_CaptureMouse(input.buttons_held() ? SDL_TRUE : SDL_FALSE); break;
    case event_effect::none: break;
    }
}

// A view of the frame by the path asked for, or else by the other.
bool open_view(std::string& error) {
    const frame_view::path first = wanted_path();
    view.emplace(window, first);
    if (view->ready()) return true;
    error = view->error();
    if (first != frame_view::path::window_surface) return false;
    view.emplace(window, frame_view::path::renderer);
    if (!view->ready()) error += "; " + view->error();
    return view->ready();
}

}  // namespace

bool host_open(std::string& error) {
    // An editor window, not a game: the screen saver and the compositor carry on.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window's surface is plain memory sent to the display, not a GL texture: without a GPU
    // behind GL that costs several times the memory and the CPU. The user's setting still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    signals.emplace();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        signals.reset();
        return false;
    }
    signals->relay();
    if (display_missing()) {
        error = "No available video device";
        host_close();
        return false;
    }
    const int scale = window_scale();
    window = SDL_CreateWindow("Pulsora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen_width * scale,
                              screen_height * scale, SDL_WINDOW_RESIZABLE);
    if (!window || !open_view(error)) {
        if (!window) error = SDL_GetError();
        host_close();
        return false;
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        frame_interval_ms = static_cast<Uint32>((1000 + mode.refresh_rate - 1) / mode.refresh_rate);
    SDL_ShowCursor(SDL_DISABLE);
    cursor_shown = false;
    input = {};
    unshown = {};
    SDL_StartTextInput();
    return true;
}

void host_close() {
    view.reset();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    SDL_Quit();
    signals.reset();
}

void host_pump(poll_kind kind) {
    if (!window) return;
    // A keyboard test right after a mouse poll belongs to the same pass of the program's loop,
    // whose mouse poll has just taken in all that was waiting; looking again would only double
    // the wake-ups of an idle program. A loop that reads the keyboard alone still waits here.
    const bool same_pass = kind == poll_kind::keyboard && last_poll == poll_kind::mouse;
    last_poll = kind;
    if (kind == poll_kind::keyboard) keyboard_read = true;
    if (same_pass) return;
    // Nothing on the screen can change until an event arrives, so a poll that finds nothing
    // sleeps until one does; only a frame that waits for its turn limits the sleep. Input
    // already delivered and not yet read must not wait for more: the release of a click that
    // came with its press, the state the pointer rests in after a change (see the mouse
    // driver), or the rest of several keys that came at once, for a program that reads keys
    // (keys it does not read, as on the intro screen, wake nothing).
    const bool input_unread = mouse_driver_read_pending() || (keyboard_read && console_keys_waiting());
    keyboard_read = false;
    const int frame_wait_ms = show_frame();
    const int wait_ms = input_unread ? 0 : frame_wait_ms;
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, wait_ms)) return;
    do handle(e);
    while (SDL_PollEvent(&e));
}

void host_show_file_name(const char* file_name) {
    if (!window) return;
    // The program's text is in the PC's code page; the title takes UTF-8. "\xE2\x80\x94" is an em dash.
    const utf8_character_type utf8;
    SDL_SetWindowTitle(window, (utf8_from_cp437(file_name) + " \xE2\x80\x94 Pulsora").c_str());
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

