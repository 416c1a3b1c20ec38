#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "tests/support/dialog_helpers.h"
#include "tests/support/harness.h"

namespace {

// The host is told the file name from the first pass on, and again whenever it changes.
TEST(window_title, shows_the_file_name_as_it_stands) {
    scratch_directory dir;
    auto s = past_intro();
    s.call([] { EXPECT_EQ(headless::shown_file_name(), "DEFAULT.WFM"); });
    press_command(s, 21);  // Save wave
    wait_for_text_dialog(s, "Do you want to update the header text before you save?", 57);
    s.key(13).move(0, 0);
    wait_for_text_dialog(s, "Enter file name:", 8);
    replace_text(s, "TITLE");
    s.move(10, 300).call([] { EXPECT_EQ(headless::shown_file_name(), "TITLE.wfm"); });
    run_program_then_close(s);
}

}  // namespace
