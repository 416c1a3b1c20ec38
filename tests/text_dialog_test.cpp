/*
 * Tests the text entry dialog by driving get_string with scripted keys and mouse events, then
 * comparing pixels, text on the screen and the returned string. Each script first waits for the
 * dialog; checks placed in a call see the screen as it stands at that point, so they are queued
 * before the key or click that closes the dialog. Most tests open the dialog alone, while the last
 * one reaches it through the program's own command. The expected coordinates rest on characters 8
 * pixels wide.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "shell/text_dialog.h"
#include "tests/support/dialog_helpers.h"
#include "tests/support/harness.h"
#include "toolkit/screen_services.h"

namespace {

constexpr int enter = 13, escape = 27, backspace = 8;
// The second code of an extended key. It is also the character 'K', which the arrow key case in
// key_rules relies on.
constexpr int left_arrow = 75;

// Opens the dialog alone, feeds it `keys` and returns what it gave back.
std::string ask(int max_string_length, const std::string& old_string, headless::script keys) {
    // Stays in place if get_string does not return, so the comparison fails even in a case that
    // expects an empty answer.
    std::string answer = "(dialog never returned)";
    headless::script s;
    wait_for_text_dialog(s, "Prompt:", max_string_length);
    // The caller's events follow the wait, so no key is offered before the dialog is up.
    s.events.insert(s.events.end(), keys.events.begin(), keys.events.end());
    // The dialog reads one key per poll and every poll also reads the mouse, which needs events.
    for (size_t i = 0; i < keys.events.size(); ++i) s.move(0, 0);
    const auto result = run_alone(
        [&] { answer = get_string("TITLE", "Prompt:", max_string_length, old_string.c_str()); }, s);
    EXPECT_TRUE(result.ended) << result.failure;
    return answer;
}

TEST(text_dialog, geometry_colours_and_hint) {
    // For a maximum of 57 the box is 57 * 8 + 22 = 478 pixels wide, from 81 to 559, centred on
    // 320. The field spans 8 pixels a character plus 4: 460 for 57 and 28 for 3. For 8 it spans 68
    // + 32 = 100, as the ".wfm" suffix needs four more characters. The buttons keep their distance
    // from the right edge: OK starts 125 pixels before it and Cancel 63.
    struct case_ {
        int max;
        int x, right, ok_x, cancel_x, field_left, field_right, r;
    } const cases[] = {
        {57, 81, 559, 434, 496, 90, 550, 551},
        {8, 220, 420, 295, 357, 229, 329, 330},
        {3, 220, 420, 295, 357, 229, 257, 258},  // a short maximum still gets a 200-pixel box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        headless::script s;
        wait_for_text_dialog(s, "Prompt:", c.max);
        s.call([&] {
            EXPECT_TRUE(mouse_driver_cursor_visible());
            EXPECT_EQ(pixel(c.x, 32), CYAN);
            EXPECT_EQ(pixel(c.right, 142), CYAN);
            EXPECT_EQ(pixel(c.x - 3, 29), LIGHTCYAN);
            EXPECT_EQ(pixel(c.right + 3, 145), BLUE);
            EXPECT_EQ(pixel(c.x - 4, 28), BLACK);
            // Title strip centred on x = 320 for a 13-character title.
            EXPECT_EQ(pixel(265, 38), YELLOW);
            EXPECT_EQ(pixel(375, 48), YELLOW);
            EXPECT_EQ(pixel(264, 38), CYAN);
            // Thirteen characters take 104 pixels, so the title starts at 320 - 52 = 268, three
            // pixels inside the strip's left edge.
            EXPECT_TRUE(shows_text(268, 40, "SAVE WAVEFORM", BLACK));
            EXPECT_TRUE(shows_text(c.x + 12, 72, "Prompt:", YELLOW));
            // OK and Cancel faces and labels.
            EXPECT_EQ(pixel(c.ok_x, 115), CYAN);
            EXPECT_EQ(pixel(c.ok_x + 52, 135), CYAN);
            EXPECT_EQ(pixel(c.ok_x - 1, 114), LIGHTCYAN);
            EXPECT_TRUE(shows_text(c.ok_x + 18, 122, "O", BLACK));
            EXPECT_EQ(pixel(c.cancel_x, 115), CYAN);
            EXPECT_TRUE(shows_text(c.cancel_x + 2, 122, "Cancel", BLACK));
            // The sunken entry field.
            EXPECT_EQ(pixel(c.field_left, 94), BLACK);
            EXPECT_EQ(pixel(c.field_right, 104), BLACK);
            EXPECT_EQ(pixel(c.field_right + 1, 100), LIGHTCYAN);
            EXPECT_EQ(pixel(c.x + 8, 93), BLUE);
            EXPECT_EQ(pixel(c.x + 8, 104), BLUE);
            EXPECT_EQ(pixel(c.x + 8, 105), LIGHTCYAN) << "the light bottom edge is drawn last";
            EXPECT_EQ(pixel(c.r, 93), LIGHTCYAN);
            EXPECT_EQ(pixel(c.r + 1, 100), CYAN);
            EXPECT_TRUE(shows_text(c.x + 12, 96, "ab", YELLOW));
            // The hint on a yellow help line; a blank line is not blanked again by the first poll.
            EXPECT_EQ(pixel(0, 468), YELLOW);
            EXPECT_EQ(pixel(639, 479), YELLOW);
            EXPECT_TRUE(shows_text(10, 470, "Press Enter to accept, or ESC to cancel", BLACK));
        });
        s.key(enter);
        run_alone(
            [&] {
                // Has the help line count as blank already, so the hint is still there when the
                // script looks.
                blanked = 1;
                get_string("SAVE WAVEFORM", "Prompt:", c.max, "ab");
            },
            s);
    }
}

// The caret shows only while there is room for another character, so it goes at 8 of 8 and 57 of
// 57. The suffix follows the text for a maximum of 8, full or not, and is absent for 57.
TEST(text_dialog, caret_and_file_name_suffix) {
    struct case_ {
        int max;
        std::string text;
        bool caret;
        bool suffix;
    } const cases[] = {
        {8, "", true, true},
        {8, "ABCDEFG", true, true},
        {8, "ABCDEFGH", false, true},
        {57, std::string(56, 'x'), true, false},
        {57, std::string(57, 'x'), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int x = text_dialog_left(c.max);
        // The first cell after the text, where caret and suffix are drawn: for "ABCDEFG" in the
        // box at 220 this is 220 + 12 + 56 = 288.
        const int p = x + 12 + 8 * static_cast<int>(c.text.size());
        headless::script s;
        wait_for_text_dialog(s, "Prompt:", c.max);
        s.call([&] {
            EXPECT_TRUE(shows_text(x + 12, 96, c.text, YELLOW));
            // The underline is the glyph's bottom row, which "." leaves free.
            EXPECT_EQ(count_colour(p, 103, p + 7, 103, WHITE) > 0, c.caret);
            EXPECT_EQ(shows_text(p, 96, ".wfm", YELLOW) && count_colour(p, 96, p + 31, 103, YELLOW) > 0, c.suffix);
        });
        s.key(enter);
        run_alone([&] { get_string("T", "Prompt:", c.max, c.text.c_str()); }, s);
    }
}

// Each sequence ends in Enter or ESC, which closes the dialog. An old string longer than the
// maximum is kept, not cut: "LONGERTHAN8" has 11 characters, so 'a' is dropped, four Backspaces
// leave the 7 of "LONGERT", and 'b' fits as the eighth. Backspace on an empty text does nothing.
TEST(text_dialog, key_rules) {
    // Builds a script inside the table, so each case shows its keys beside the expected answer.
    auto keys = [](auto build) {
        headless::script k;
        build(k);
        return k;
    };
    struct case_ {
        const char* what;
        int max;
        std::string old_string;
        headless::script keys;
        std::string answer;
    } const cases[] = {
        {"Enter at once", 57, "(No header)", keys([](auto& k) { k.key(enter); }), "(No header)"},
        {"ESC at once", 57, "(No header)", keys([](auto& k) { k.key(escape); }), cancel_sentinel},
        {"Backspace to empty", 8, "AB", keys([](auto& k) { k.key(backspace).key(backspace).key(backspace).key(enter); }),
         ""},
        {"ninth character refused", 8, "", keys([](auto& k) { k.type("ABCDEFGHI").key(enter); }), "ABCDEFGH"},
        {"58th character refused", 57, "", keys([](auto& k) { k.type(std::string(58, 'q')).key(enter); }),
         std::string(57, 'q')},
        {"arrow key stores its second code", 8, "x", keys([](auto& k) { k.extended_key(left_arrow).key(enter); }), "xK"},
        {"control codes are stored", 8, "", keys([](auto& k) { k.key(9).key(1).key(enter); }), "\t\x01"},
        {"full text drops keys until Backspace", 8, "LONGERTHAN8",
         keys([](auto& k) { k.key('a').key(backspace).key(backspace).key(backspace).key(backspace).key('b').key(enter); }),
         "LONGERTb"},
        {"edits then ESC still cancels", 8, "A", keys([](auto& k) { k.type("BC").key(escape); }), cancel_sentinel},
    };
    for (const auto& c : cases) EXPECT_EQ(ask(c.max, c.old_string, c.keys), c.answer) << c.what;
}

TEST(text_dialog, backspace_redraws_the_shorter_text) {
    headless::script s;
    wait_for_text_dialog(s, "Prompt:", 57);
    s.key(backspace).key(backspace).move(10, 10);
    s.call([] {
        EXPECT_TRUE(shows_text(93, 96, "abc", YELLOW));
        // The text starts at 93, so "abc" ends before 93 + 24 and the removed "de" filled the 16
        // pixels from there. Row 103 is left to the caret check.
        EXPECT_EQ(count_colour(93 + 24, 94, 93 + 39, 102, YELLOW), 0) << "the removed letters are gone";
        EXPECT_GT(count_colour(93 + 24, 103, 93 + 31, 103, WHITE), 0) << "the caret moved back";
    });
    s.key(enter);
    std::string answer;
    run_alone([&] { answer = get_string("T", "Prompt:", 57, "abcde"); }, s);
    EXPECT_EQ(answer, "abc");
}

TEST(text_dialog, buttons_accept_and_cancel_and_beat_a_key) {
    // OK face (434, 115)-(486, 135) and Cancel face (496, 115)-(548, 135) for maximum 57.
    struct case_ {
        const char* what;
        int x;
        // 0 means that no key is queued with the click.
        int key;
        std::string answer;
    } const cases[] = {
        {"OK", 460, 0, "ab"},
        {"Cancel", 520, 0, cancel_sentinel},
        {"Cancel beats Enter in the same poll", 520, enter, cancel_sentinel},
        {"OK beats ESC in the same poll", 460, escape, "ab"},
    };
    for (const auto& c : cases) {
        headless::script k;
        // The pointer rests on the button before the press, so this sees the hint that hovering
        // alone brings up. 490 lies between the two faces and tells them apart.
        k.move(c.x, 125).call([&] { EXPECT_TRUE(shows_text(10, 470, c.x < 490 ? "Accept input" : "Cancel", BLACK)); });
        k.press();
        // Queued between press and release, so the key is already waiting when the dialog handles
        // the click.
        if (c.key) k.key(c.key);
        k.release();
        EXPECT_EQ(ask(57, "ab", k), c.answer) << c.what;
    }
}

// Through the program: the Change header command.
TEST(text_dialog, change_header_command) {
    // The dialog opens with the current header as its text, so '!' is appended to it; ESC must
    // drop that edit.
    struct case_ {
        int last_key;
        std::string header;
    } const cases[] = {
        {enter, "(No header)!"},
        {escape, "(No header)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        scratch_directory dir;
        auto s = past_intro();
        press_command(s, command::change_header);
        wait_for_text_dialog(s, "Please enter new header text:", 57);
        s.call([] { EXPECT_TRUE(shows_text(268, 40, "CHANGE HEADER", BLACK)); });
        s.key('!').key(c.last_key).move(10, 300);
        s.call([&] {
            const std::string shown = "Header text: " + c.header;
            EXPECT_TRUE(reads_text(10, 358, shown, BLACK));
            const int after = 10 + 8 * static_cast<int>(shown.size());
            // The ESC header is the beginning of the Enter header, so only an empty cell after it
            // proves that no '!' was stored.
            EXPECT_EQ(count_colour(after, 358, after + 7, 365, BLACK), 0);
            // These are the corners of the box for a maximum of 57.
            EXPECT_EQ(count_colour(81, 32, 559, 142, CYAN), 0) << "the redraw removed the dialog";
        });
        run_program_then_close(s);
    }
}

}  // namespace
