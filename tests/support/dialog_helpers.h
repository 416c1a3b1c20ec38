#pragma once
// Running a dialog on its own through the headless host, and knowing when one is on screen.
#include <functional>
#include <string>

#include "platform/headless/headless.h"

// Starts the graphics, shows the cursor and runs `body` (which opens dialogs) with `input`.
headless::run_result run_alone(std::function<void()> body, const headless::script& input);

// The left edge of the text entry dialog for a given maximum length.
int text_dialog_left(int max_string_length);
// Holds the script until the text entry dialog with this prompt is on screen.
headless::script& wait_for_text_dialog(headless::script& s, const std::string& prompt, int max_string_length);
// Holds the script until the file requester is on screen.
headless::script& wait_for_file_requester(headless::script& s);
// Clears the text entry dialog's text, types `text` and presses Enter. The dialog reads one key
// a poll and every poll reads the mouse too, so each key comes with a mouse event.
headless::script& replace_text(headless::script& s, const std::string& text);
// Saves through the panel: Save wave, the header kept as it is, `name` typed over the offered
// file name.
headless::script& save_through_panel(headless::script& s, const std::string& name);
// Closes the window at the end of `s` and runs the whole program through it.
void run_program_then_close(headless::script& s);
