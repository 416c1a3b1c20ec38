#pragma once
// Access to the mouse driver, and the mouse state of the last poll.

extern int mouse_x, mouse_y, mouse_button;

// 0 reset (returns 0xFFFF, stores the button count through `buttons`), 1 show the cursor,
// 2 hide it, 3 poll position and buttons, 11 motion counters, 26 sensitivity; any other
// command calls nothing and returns itself.
int mouse_control(int command, int* x, int* y, int* buttons);

// The calls the program makes, always through the three globals.
void poll_mouse();
void show_cursor();
void hide_cursor();

// Hides the cursor for the lifetime of the guard, so every path out shows it again.
class hidden_cursor {
public:
    hidden_cursor() { hide_cursor(); }
    ~hidden_cursor() { show_cursor(); }
    hidden_cursor(const hidden_cursor&) = delete;
    hidden_cursor& operator=(const hidden_cursor&) = delete;
};
