#include "platform/sdl/sdl_events.h"

#include "platform/code_page_437.h"
#include "platform/console.h"
#include "platform/mouse_driver.h"

namespace {

int button_bit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

// The code Ctrl gives with the key, or 0. Ctrl with Alt is left alone, being AltGr on some
// systems, which types text of its own.
int control_code(const SDL_Keysym& key) {
    if (!(key.mod & KMOD_CTRL) || (key.mod & KMOD_ALT)) return 0;
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 1 + (key.sym - SDLK_a);
    switch (key.sym) {
    case SDLK_LEFTBRACKET: return 27;
    case SDLK_BACKSLASH: return 28;
    case SDLK_RIGHTBRACKET: return 29;
    default: return 0;
    }
}

// The PC's scan code of an extended key, or 0.
int scan_code(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT: return 75;
    case SDLK_RIGHT: return 77;
    case SDLK_UP: return 72;
    case SDLK_DOWN: return 80;
    case SDLK_HOME: return 71;
    case SDLK_END: return 79;
    case SDLK_PAGEUP: return 73;
    case SDLK_PAGEDOWN: return 81;
    case SDLK_INSERT: return 82;
    case SDLK_DELETE: return 83;
    default: return key >= SDLK_F1 && key <= SDLK_F10 ? 59 + (key - SDLK_F1) : 0;
    }
}

// Printable characters arrive as text; this handles the keys that have none.
void key_down(const SDL_Keysym& key) {
    if (const int control = control_code(key)) {
        console_input_key(control);
        return;
    }
    switch (key.sym) {
    case SDLK_BACKSPACE: console_input_key(8); return;
    case SDLK_RETURN: case SDLK_KP_ENTER: console_input_key(13); return;
    case SDLK_ESCAPE: console_input_key(27); return;
    case SDLK_TAB: console_input_key(9); return;
    default: break;
    }
    if (const int scan = scan_code(key.sym)) {
        console_input_key(0);
        console_input_key(scan);
    }
}

void text_typed(const char* text) {
    // Control codes and DEL come from keys, not from text.
    for (const unsigned char code : cp437_from_utf8(text, 0).codes)
        if (code >= ' ' && code != 127) console_input_key(code);
}

}  // namespace

event_effect sdl_input::deliver(const SDL_Event& e, const letterbox& mapping) {
    switch (e.type) {
    case SDL_QUIT: return event_effect::close;
    case SDL_MOUSEMOTION:
        mouse_driver_input_move(mapping.frame_x(e.motion.x), mapping.frame_y(e.motion.y));
        return event_effect::none;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP:
        // Every press and release goes to the driver, which queues the changes, so a click
        // shorter than one poll is still seen.
        mouse_driver_input_move(mapping.frame_x(e.button.x), mapping.frame_y(e.button.y));
        if (e.button.state == SDL_PRESSED) held_buttons |= button_bit(e.button.button);
        else held_buttons &= ~button_bit(e.button.button);
        mouse_driver_input_buttons(held_buttons);
        return event_effect::buttons_changed;
    case SDL_TEXTINPUT: text_typed(e.text.text); return event_effect::none;
    case SDL_KEYDOWN: key_down(e.key.keysym); return event_effect::none;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            return event_effect::repaint;
        return event_effect::none;
    default: return event_effect::none;
    }
}
