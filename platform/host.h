#pragma once
// What the platform services need from the host that is linked in: the SDL window for the
// program, or the scripted headless host for the tests.
#include <string>

// Opens the display; on failure returns false with the reason in `error`.
bool host_open(std::string& error);
void host_close();
// Delivers waiting input to the mouse driver and the keyboard buffer, and shows the frame if it
// changed. Called by every mouse poll and every keyboard test, which say which they are.
enum class poll_kind { mouse, keyboard };
void host_pump(poll_kind kind);
// Shows the name of the file being edited beside the program's name, where the host has a
// place for it (the window's title); the screen does not change.
void host_show_file_name(const char* file_name);
// One key from the terminal, for the text console before graphics start; end of input counts
// as a key.
int host_terminal_key();
// Ends the program with `status`.
[[noreturn]] void host_exit(int status);
