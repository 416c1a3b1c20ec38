#pragma once
// The window's input as the PC's: SDL events become the mouse driver's position and buttons and
// the keyboard buffer's key codes. Printable text arrives as text, in the PC's code page where
// it has the character; Backspace, Enter, Tab and ESC as their control codes, Ctrl with a
// letter as 1-26 and with [ \ ] as 27-29; the cursor block and F1-F10 as extended keys
// (0, then the scan code). The keypad's cursor keys with Num Lock off give nothing.
#include <SDL.h>

#include "platform/sdl/letterbox.h"

// What an event asks of the window host beyond the input it delivered.
enum class event_effect { none, close, repaint, buttons_changed };

class sdl_input {
public:
    // Delivers the event's input; `mapping` places pointer positions on the frame.
    event_effect deliver(const SDL_Event& e, const letterbox& mapping);
    // While a button is held the host keeps the pointer, so that a drag out of the window ends.
    bool buttons_held() const { return held_buttons != 0; }

private:
    int held_buttons = 0;
};
