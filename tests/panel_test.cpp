/*
 * Plays pointer scripts through the whole program and inspects the screen at chosen moments. Each
 * script starts behind the intro; its moves and presses are played in order, and a callback sees
 * the screen as the steps before it left it. Button positions come from command_face, so most
 * checks are relative to a button's face. To detect repainting, tests plant a red pixel and see
 * later whether it survived. The runs use a scratch directory because the program writes its files
 * into the current one.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/graphics.h"
#include "shell/pulsora.h"
#include "tests/support/dialog_helpers.h"
#include "tests/support/harness.h"
#include "waveform/dataclass.h"

namespace {

constexpr int face_x(int index) { return command_face(index).x; }
constexpr int face_y(int index) { return command_face(index).y; }

void run_ok(const headless::script& s, std::vector<std::string> args = {"pulsora"}) {
    const auto result = run_pulsora(args, s);
    // The fatal assertion leaves only this helper, not the calling test. It keeps the status of a
    // run that did not end from being judged.
    ASSERT_TRUE(result.ended) << result.failure;
    EXPECT_EQ(result.status, 0);
}

TEST(panel, default_screen_matches_golden) {
    scratch_directory dir;
    auto s = past_intro();
    s.move(10, 300).move(10, 300).call([] { expect_frame_matches_golden("default_screen"); }).close();
    run_ok(s);
}

// A failed comparison leaves the frame it saw in the build directory, never in the sources.
TEST(panel, a_failed_golden_comparison_writes_the_frame_into_the_build_directory) {
    cleardevice();
    // The macro catches the expected failure and passes only if there is exactly one, with this
    // text in its message.
    EXPECT_NONFATAL_FAILURE(expect_frame_matches_golden("no_such_screen"), "no golden image");
    const std::filesystem::path actual = std::filesystem::path(PULSORA_ACTUAL_DIR) / "no_such_screen-actual.png";
    EXPECT_TRUE(std::filesystem::exists(actual));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(PULSORA_GOLDEN_DIR) / "no_such_screen-actual.png"));
    // A file left behind would satisfy the existence check of the next run even if nothing had
    // been written.
    std::filesystem::remove(actual);
}

TEST(panel, all_thirty_buttons_in_their_grid) {
    scratch_directory dir;
    auto s = past_intro();
    s.move(10, 300).call([] {
        for (int i = 0; i < 30; ++i) {
            // The three pixels sample one button: the face's top left corner, the light bevel
            // above and left of it, and the dark bevel below and right.
            EXPECT_EQ(pixel(face_x(i), face_y(i)), LIGHTGRAY) << i;
            EXPECT_EQ(pixel(face_x(i) - 3, face_y(i) - 3), WHITE) << i;
            EXPECT_EQ(pixel(face_x(i) + 59, face_y(i) + 26), DARKGRAY) << i;
        }
        EXPECT_EQ(pixel(63, 400), BLACK) << "the gap between neighbours";
        EXPECT_TRUE(shows_text(5, 379, "Change", BLACK));
        EXPECT_TRUE(shows_text(581, 447, "Quit", BLACK));
        EXPECT_TRUE(shows_text(5, 441, "Undo", DARKGRAY)) << "inactive without /u";
    });
    s.close();
    run_ok(s);
}

TEST(panel, help_line_follows_the_pointer_and_repaints_only_on_change) {
    scratch_directory dir;
    auto s = past_intro();
    // The pixel lies inside the help strip, rows 468 to 479, so any repaint of the strip wipes it
    // out.
    const auto mark = [] { putpixel(600, 475, RED); };
    const auto mark_stays = [](bool stays) {
        // The flag is captured by value because the returned callback runs after this call has
        // ended.
        return [stays] { EXPECT_EQ(pixel(600, 475) == RED, stays); };
    };
    // The intro's click leaves the pointer over no button: the first pass paints the strip.
    s.call([] {
        // All 640 * 12 = 7680 pixels in yellow means that the strip is painted and holds no text.
        EXPECT_EQ(count_colour(0, 468, 639, 479, YELLOW), 640 * 12);
    });
    s.call(mark).move(20, 300).call(mark_stays(true));       // blanked once only
    const button_face f = command_face(command::change_header);
    // The face includes its far edges: x + l still belongs to the button, while x + l + 1, used
    // further down, is already off it.
    s.move(f.x + f.l, f.y + f.h).call([] {                    // the face's bottom right pixel
        EXPECT_TRUE(shows_text(10, 470, "Change waveform description information", BLACK));
    });
    s.call(mark).move(f.x + 5, f.y + 5).call(mark_stays(true));       // same button
    s.move(f.x + f.l + 1, f.y + 5).call(mark_stays(false));            // on the bevel: blank
    s.call(mark).move(f.x + 5, f.y + 5).call(mark_stays(false));      // back: help again
    // An inactive button still has a help line, which tells how to enable it.
    s.move(face_x(command::undo_action) + 5, face_y(command::undo_action) + 5).call([] {
        EXPECT_TRUE(shows_text(10, 470, "Undo disabled, run PULSORA with /u switch to enable this function.", BLACK));
    });
    s.close();
    run_ok(s);
}

TEST(panel, undo_help_with_undo_enabled) {
    scratch_directory dir;
    auto s = past_intro();
    s.move(face_x(command::undo_action) + 5, face_y(command::undo_action) + 5).call([] {
        EXPECT_TRUE(shows_text(10, 470,
                               "Undo last button action (Noise, remove DC, clear, sine, line and del unsel.)", BLACK));
        // The label is black here, where a run without the switch draws it in dark gray.
        EXPECT_TRUE(shows_text(5, 441, "Undo", BLACK));
    });
    s.close();
    run_ok(s, {"pulsora", "/u"});
}

TEST(panel, toggles_stay_in_and_flip_back_even_released_elsewhere) {
    scratch_directory dir;
    auto s = past_intro();
    const int x = face_x(command::line_mode), y = face_y(command::line_mode);
    s.move(x + 10, y + 10).press();
    // A pushed-in label is white and three pixels further right, at x + 5 instead of x + 2. The
    // callbacks may refer to x and y because run_ok plays the script before this function returns.
    s.call([&] { EXPECT_TRUE(shows_text(x + 5, y + 2, "Line", WHITE)); });
    // The release happens away from the button, so the press alone must have switched it; only the
    // next click flips it back.
    s.move(300, 300).release().move(300, 300);
    s.call([&] { EXPECT_TRUE(shows_text(x + 5, y + 2, "Line", WHITE)) << "stays pushed in"; });
    s.click(x + 10, y + 10).move(300, 300);
    s.call([&] { EXPECT_TRUE(shows_text(x + 2, y + 2, "Line", BLACK)); });
    s.close();
    run_ok(s);
}

TEST(panel, momentary_buttons_spring_back_and_presses_redraw_the_screen) {
    scratch_directory dir;
    auto s = past_intro();
    const int x = face_x(command::scroll_left_bit), y = face_y(command::scroll_left_bit);
    // Plants the pixel inside the waveform window. Pointer moves must leave it alone, and a redraw
    // of the window replaces it with the dark gray background.
    s.move(10, 300).call([] { putpixel(50, 50, RED); });
    s.move(30, 50).move(100, 200);  // moving never redraws
    s.call([] { EXPECT_EQ(pixel(50, 50), RED); });
    s.move(x + 10, y + 10).press();
    // This label is drawn 4 pixels in from the usual place; the 5 is the pushed-in offset and
    // becomes 2 once the button springs back.
    s.call([&] { EXPECT_TRUE(shows_text(x + 5 + 4, y + 2, "Scroll", WHITE)); });
    s.release().move(10, 300);
    s.call([&] {
        EXPECT_TRUE(shows_text(x + 2 + 4, y + 2, "Scroll", BLACK));
        EXPECT_EQ(pixel(50, 50), DARKGRAY) << "the press redrew the waveform window";
    });
    s.close();
    run_ok(s);
}

TEST(panel, inactive_undo_shows_no_press_but_still_redraws) {
    scratch_directory dir;
    auto s = past_intro();
    s.move(10, 300).call([] { putpixel(50, 50, RED); });
    // The label keeps its place and its dark gray, so the button does not look pressed, yet the
    // press goes through the same redraw as for an active one.
    s.move(face_x(command::undo_action) + 10, face_y(command::undo_action) + 10).press();
    s.call([] { EXPECT_TRUE(shows_text(5, 441, "Undo", DARKGRAY)); });
    s.release().move(10, 300);
    s.call([] { EXPECT_EQ(pixel(50, 50), DARKGRAY); });
    s.close();
    run_ok(s);
}

TEST(panel, clock_button_cycles_high_low_medium_high) {
    scratch_directory dir;
    auto s = past_intro();
    // The run starts at High, so three presses visit the other two speeds and come back round.
    const char* expected[] = {"Clock speed: Low (0.24Hz to 15.999Hz)", "Clock speed: Medium (16Hz to 61.999Hz)",
                              "Clock speed: High (62Hz to 1MHz)"};
    for (const char* text : expected) {
        press_command(s, command::change_clock).move(10, 300);
        s.call([text] { EXPECT_TRUE(reads_text(320, 334, text, BLACK)) << text; });
    }
    s.close();
    run_ok(s);
}

// A loaded file can carry a clock code outside the cycle; the first press of the run then
// chooses High.
TEST(panel, clock_button_after_loading_an_unknown_code_chooses_high) {
    scratch_directory dir;
    // Builds the file by hand: 58 spaces, three two-byte numbers with the low byte first (10, 5
    // and 1), then the sample bytes. The explicit length 6 is needed because the literal contains
    // zero bytes; without it the string would end after the first byte.
    const std::string odd = std::string(58, ' ') + std::string("\x0a\0\x05\0\x01\0", 6)  // 10 samples, clock 5
                            + std::string(11, '\x80');
    write_file_bytes("ODD.WFM", {odd.begin(), odd.end()});
    auto s = past_intro();
    press_command(s, command::load_wave);
    // The requester must be open before the click on its Load button is played.
    wait_for_file_requester(s);
    s.click(246, 176).move(10, 300);  // Load the highlighted (only) file
    // Proves that the odd code reached the record, so the 6 checked below is the work of the
    // button and not the default.
    s.call([] { EXPECT_EQ(running_waveform()->clock_speed, 5); });
    press_command(s, command::change_clock).move(10, 300);
    s.call([] {
        EXPECT_EQ(running_waveform()->clock_speed, 6);
        EXPECT_TRUE(reads_text(320, 334, "Clock speed: High (62Hz to 1MHz)", BLACK));
    });
    s.close();
    run_ok(s);
}

TEST(panel, quit_exits_0_and_leaves_the_undo_file_without_slash_u) {
    scratch_directory dir;
    auto s = past_intro();
    press_command(s, command::quit);
    const auto result = run_pulsora({"pulsora"}, s);
    ASSERT_TRUE(result.ended) << result.failure;
    EXPECT_EQ(result.status, 0);
    // One byte for each of the first 32700 samples, the same size as an undo snapshot.
    EXPECT_EQ(std::filesystem::file_size("pulundo.tmp"), 32700u);
}

}  // namespace
