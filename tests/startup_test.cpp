/*
 * Runs the whole program headless and checks how it starts and how it ends: the intro screen, the
 * undo argument, a closed window, a graphics failure and a script that runs out. Checks placed in
 * the script with call() run inside the program at that point, so they see the screen and the
 * globals as they are then. Each test works in a scratch directory of its own, because a run
 * leaves an undo file in the current one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "shell/pulsora.h"
#include "tests/support/harness.h"

namespace {

// Compared byte for byte, including the line feed before the carriage return at the end.
const char* const requirement_line = "\n\nThis program needs a 640 x 480 x 16 colour screen\n\r";

TEST(startup, intro_screen_until_one_click) {
    scratch_directory dir;
    headless::script s;
    // The panel runs from 97,97 to 543,303: a light edge at the top left, a dark one at the bottom
    // right and black just outside. Rows 0 to 96 count as 97, hence 640 * 97 black pixels.
    s.call([] {
        EXPECT_TRUE(mouse_driver_cursor_visible());
        EXPECT_EQ(pixel(100, 100), CYAN);
        EXPECT_EQ(pixel(540, 300), CYAN);
        EXPECT_EQ(pixel(97, 97), LIGHTCYAN);
        EXPECT_EQ(pixel(543, 303), BLUE);
        EXPECT_EQ(pixel(96, 96), BLACK);
        EXPECT_EQ(pixel(544, 304), BLACK);
        EXPECT_TRUE(shows_text(272, 120, "Pulsora v2.1", BLACK));
        EXPECT_TRUE(shows_text(188, 280, "Press mouse button to continue...", MAGENTA));
        EXPECT_EQ(count_colour(0, 0, 639, 96, BLACK), 640 * 97);
    });
    // Keys and a held button keep the intro up; only the release passes it.
    s.key('x').move(320, 200).press().move(10, 10);
    s.call([] { EXPECT_TRUE(shows_text(272, 120, "Pulsora v2.1", BLACK)); });
    // The move after the release gives the program one more event to take before the next check
    // looks at the screen.
    s.release().move(10, 10);
    s.call([] { EXPECT_FALSE(shows_text(272, 120, "Pulsora v2.1", BLACK)); });
    s.close();
    const auto result = run_pulsora({"pulsora"}, s);
    ASSERT_TRUE(result.ended) << result.failure;
}

TEST(startup, closing_the_window_exits_0_leaving_the_undo_file) {
    scratch_directory dir;
    auto s = past_intro();
    s.move(10, 300).close();
    // Capture has to begin before the run, as the requirement line is printed during it.
    testing::internal::CaptureStdout();
    const auto result = run_pulsora({"pulsora"}, s);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), requirement_line);
    ASSERT_TRUE(result.ended) << result.failure;
    EXPECT_EQ(result.status, 0);
    const auto undo_file = read_file_bytes("pulundo.tmp");
    EXPECT_EQ(undo_file.size(), 32700u);
    // Every byte is 127, and the file is there although this run was not given /u.
    EXPECT_EQ(std::count(undo_file.begin(), undo_file.end(), 127), 32700);
}

TEST(startup, only_a_first_argument_of_exactly_slash_u_enables_undo) {
    // The match is on case, on the whole word and on position: "/U", "/u2" and a "/u" in second
    // place all leave undo off, while further arguments after "/u" do no harm.
    struct { std::vector<std::string> args; int undo; } cases[] = {
        {{"pulsora"}, 0},
        {{"pulsora", "/u"}, 1},
        {{"pulsora", "/U"}, 0},
        {{"pulsora", "wave.wfm", "/u"}, 0},
        {{"pulsora", "/u", "extra"}, 1},
        {{"pulsora", "/u2"}, 0},
    };
    for (const auto& c : cases) {
        scratch_directory dir;
        // Neither expected value is -1, so a run that never reaches the call fails instead of
        // passing as "undo off".
        int seen = -1;
        auto s = past_intro();
        s.call([&] { seen = undo_mode; }).close();
        run_pulsora(c.args, s);
        EXPECT_EQ(seen, c.undo) << c.args.back();
    }
}

TEST(startup, graphics_failure_reports_waits_for_a_key_and_exits_1) {
    scratch_directory dir;
    headless::run_options options;
    options.graphics_failure = "No available video device";
    testing::internal::CaptureStdout();
    // The empty script is enough because the failure comes before any input is wanted.
    const auto result = run_pulsora({"pulsora"}, headless::script{}, options);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string(requirement_line) + "\n\n\nGraphics error!\n\nError number:  -2, No available video device"
                                              "\n\nPress any key to return to system.");
    ASSERT_TRUE(result.ended) << result.failure;
    EXPECT_EQ(result.status, 1);
}

// The script has no close or Quit, so the program is still waiting when the events run out. The
// host must report that as a failure rather than hang.
TEST(startup, a_run_that_outlives_its_script_fails_clearly) {
    scratch_directory dir;
    const auto result = run_pulsora({"pulsora"}, past_intro());
    EXPECT_FALSE(result.ended);
    EXPECT_NE(result.failure.find("after the last event"), std::string::npos) << result.failure;
}

}  // namespace
