#pragma once
// The keyboard: PC key codes, an extended key as 0 followed by its scan code. While graphics
// are up keys come from the host's window; before and after, from the terminal.

int kbhit();
int getch();

// Input from the host: one key code (two calls for an extended key).
void console_input_key(int code);
// True while key codes wait in the buffer.
bool console_keys_waiting();
void console_clear_keys();
