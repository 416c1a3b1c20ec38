/*
 * Runs dialogs without the rest of the program and builds the script steps that drive them. A step
 * first waits until the dialog's own pixels and text are on screen, and only then are its keys
 * sent, so input does not reach a dialog that is not yet open.
 */
#include "tests/support/dialog_helpers.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "tests/support/harness.h"
#include "toolkit/initgfx.h"
#include "toolkit/mymouse.h"
#include "toolkit/screen_services.h"

namespace {

// headless::run takes a function shaped like main, which cannot carry a capture, so the body is
// handed over here.
std::function<void()> alone_body;

int run_alone_body(int, char**) {
    reset_help_line();
    init_graphics();
    mouse_control(0, &mouse_x, &mouse_y, &mouse_button);
    show_cursor();
    alone_body();
    return 0;
}

}  // namespace

headless::run_result run_alone(std::function<void()> body, const headless::script& input) {
    alone_body = std::move(body);
    return headless::run(run_alone_body, {"dialog"}, input);
}

// The box is 8 pixels a character plus 22, at least 200 wide, and centred on 320: 57 characters
// give 478 and a left edge of 81, 8 characters give 200 and 220.
int text_dialog_left(int max_string_length) { return 320 - std::max(8 * max_string_length + 22, 200) / 2; }

headless::script& wait_for_text_dialog(headless::script& s, const std::string& prompt, int max_string_length) {
    const int x = text_dialog_left(max_string_length) + 12;
    // Tests the box's left edge as well as the prompt, which starts 12 pixels in.
    return s.wait_for([=] { return pixel(x - 12, 32) == CYAN && shows_text(x, 72, prompt, YELLOW); },
                      "the text entry dialog asking \"" + prompt + "\"");
}

headless::script& wait_for_file_requester(headless::script& s) {
    return s.wait_for([] { return shows_text(140, 16, "Select a file to load", RED) && pixel(104, 14) == YELLOW; },
                      "the file requester");
}

headless::script& replace_text(headless::script& s, const std::string& text) {
    constexpr int longest_text = 79;
    // Backspaces for the longest text are sent whatever the dialog holds, so surplus ones must do
    // nothing.
    for (int i = 0; i < longest_text; ++i) s.key(8).move(0, 0);
    for (unsigned char c : text) s.key(c).move(0, 0);
    return s.key(13).move(0, 0);
}

headless::script& save_through_panel(headless::script& s, const std::string& name) {
    press_command(s, command::save_wave);
    // The lengths 57 and 8 must match the dialogs' own, as they fix where the prompt is looked
    // for.
    wait_for_text_dialog(s, "Do you want to update the header text before you save?", 57);
    s.key(13).move(0, 0);
    wait_for_text_dialog(s, "Enter file name:", 8);
    return replace_text(s, name);
}

void run_program_then_close(headless::script& s) {
    s.close();
    const auto result = run_pulsora({"pulsora"}, s);
    EXPECT_TRUE(result.ended) << result.failure;
}
