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
    save_through_panel(s, "TITLE");
    s.move(10, 300).call([] { EXPECT_EQ(headless::shown_file_name(), "TITLE.wfm"); });
    run_program_then_close(s);
}

}  // namespace
