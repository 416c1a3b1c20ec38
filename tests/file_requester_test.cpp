/*
 * Runs the file requester by itself under scripted clicks and keys, and checks both what it draws
 * and which name it returns. The list shows nine rows with the highlight fixed on row 4, so
 * choosing a file means scrolling the names past that row. Scripts hold just the input after
 * opening; pick adds the wait in front, runs the requester and returns the chosen name, or nothing
 * if it was cancelled. The tests depend on the files made in the scratch directory beforehand, as
 * the requester lists the current directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "shell/file_requester.h"
#include "tests/support/dialog_helpers.h"
#include "tests/support/harness.h"

namespace {

constexpr int escape = 27;

// Button faces: Up (220, 36), Down (220, 118), Load (220, 166), Cancel (290, 166), 52 x 20. After
// a button's press the requester polls once more for the release, so each press ends with a move.
headless::script& press_button(headless::script& s, int x, int y) { return s.click(x, y).move(x, y); }
headless::script& press_up(headless::script& s) { return press_button(s, 246, 46); }
headless::script& press_down(headless::script& s) { return press_button(s, 246, 128); }
headless::script& press_load(headless::script& s) { return press_button(s, 246, 176); }
headless::script& press_cancel(headless::script& s) { return press_button(s, 316, 176); }
// Column 150 is well inside the list, and rows are 12 pixels apart from 36 on, so the extra 4
// lands within the row's text: row 8 is clicked at 136.
headless::script& click_row(headless::script& s, int row) { return s.click(150, 36 + 12 * row + 4); }

std::string numbered(int i) {
    char name[16];
    // Zero padding makes the order by name the same as the order by number, which the expected
    // rows and choices rely on.
    std::snprintf(name, sizeof name, "F%03d.wfm", i);
    return name;
}

void make_files(int count) {
    for (int i = 1; i <= count; ++i) write_file_bytes(numbered(i), {0});
}

// The name on list row `row` in its colour, and nothing after it in that row.
void expect_row(int row, const std::string& name) {
    const int y = 36 + 12 * row;
    // The highlighted row draws its name in yellow, the others in white, so a name on the wrong
    // row also fails by its colour.
    const int colour = row == 4 ? YELLOW : WHITE;
    EXPECT_TRUE(shows_text(110, y, name, colour)) << "row " << row;
    EXPECT_EQ(count_colour(110 + 8 * static_cast<int>(name.size()), y, 210, y + 7, colour), 0) << "row " << row;
}

// Runs the requester alone with the clicks and keys that `input` adds after it opens.
std::optional<std::string> pick(headless::script input) {
    std::optional<std::string> answer;
    headless::script s;
    wait_for_file_requester(s);
    // The wait has to come first: input queued ahead of it would be used up before the requester
    // is open.
    s.events.insert(s.events.end(), input.events.begin(), input.events.end());
    const auto result = run_alone(
        [&] {
            // A null result leaves answer empty, which keeps a cancelled requester apart from one
            // that returned an empty name. The name is copied into a string of its own here.
            if (const char* name = filerequester()) answer = name;
        },
        s);
    EXPECT_TRUE(result.ended) << result.failure;
    return answer;
}

TEST(file_requester, look) {
    scratch_directory dir;
    make_files(2);
    // Must not be listed, having another extension; the check that row 6 is empty covers it.
    write_file_bytes("notes.txt", {0});
    headless::script s;
    s.call([] {
        EXPECT_TRUE(mouse_driver_cursor_visible());
        struct { int x, y, colour; const char* what; } const points[] = {
            {100, 10, CYAN, "panel face"}, {351, 196, CYAN, "panel face"}, {97, 7, LIGHTCYAN, "panel bevel"},
            {354, 199, BLUE, "panel bevel"}, {104, 14, YELLOW, "title strip"}, {347, 25, YELLOW, "title strip"},
            {211, 29, LIGHTCYAN, "list frame"}, {105, 145, LIGHTCYAN, "list frame"}, {104, 145, BLUE, "list frame"},
            {104, 29, BLUE, "list frame"}, {210, 29, BLUE, "list frame"}, {105, 30, BLACK, "well"},
            {210, 81, BLACK, "well"}, {105, 82, CYAN, "highlight bar"}, {210, 92, CYAN, "highlight bar"},
            {210, 93, BLACK, "well"},
        };
        for (const auto& p : points) EXPECT_EQ(pixel(p.x, p.y), p.colour) << p.what << " at " << p.x << ", " << p.y;
        EXPECT_TRUE(shows_text(140, 16, "Select a file to load", RED));
        // The first file starts on the highlight row, so the four rows above it are empty.
        for (int row = 0; row < 4; ++row) expect_row(row, "");
        expect_row(4, "F001.wfm");
        expect_row(5, "F002.wfm");
        for (int row = 6; row < 9; ++row) expect_row(row, "");
        struct { int x, y; const char* label; } const buttons[] = {
            {220, 36, "    Up"}, {220, 118, "  Down"}, {220, 166, "  Load"}, {290, 166, "Cancel"}};
        for (const auto& b : buttons) {
            EXPECT_EQ(pixel(b.x, b.y), CYAN) << b.label;
            EXPECT_EQ(pixel(b.x + 52, b.y + 20), CYAN) << b.label;
            EXPECT_EQ(pixel(b.x + 53, b.y + 21), BLUE) << b.label;
        }
        // The visible text starts 2 pixels inside the face plus 4 for each leading space of its
        // label: "Up" with four spaces is at 220 + 2 + 16 = 238.
        EXPECT_TRUE(shows_text(238, 43, "Up", BLACK));
        EXPECT_TRUE(shows_text(230, 125, "Down", BLACK));
        EXPECT_TRUE(shows_text(230, 173, "Load", BLACK));
        EXPECT_TRUE(shows_text(292, 173, "Cancel", BLACK));
    });
    s.move(246, 176).call([] { EXPECT_TRUE(shows_text(10, 470, "Load highlighted file", BLACK)); });
    s.move(316, 176).call([] { EXPECT_TRUE(shows_text(10, 470, "Don't load anything", BLACK)); });
    s.key(escape);
    EXPECT_EQ(pick(s), std::nullopt);
}

TEST(file_requester, no_files_load_an_empty_name) {
    scratch_directory dir;
    headless::script load_at_once;
    press_down(load_at_once).call([] {
        for (int row = 0; row < 9; ++row) expect_row(row, "");
    });
    press_load(load_at_once);
    // Load on an empty list is still an answer, an empty string, and not the missing value that
    // Cancel gives.
    EXPECT_EQ(pick(load_at_once), "");

    headless::script after_click;
    click_row(after_click, 4);
    press_up(after_click);
    press_load(after_click);
    EXPECT_EQ(pick(after_click), "");
}

TEST(file_requester, one_file_stays_highlighted) {
    scratch_directory dir;
    make_files(1);
    headless::script s;
    // With one name there is nowhere to scroll, so both buttons and clicks above and below the
    // highlight leave it in place.
    press_up(s);
    press_down(s);
    click_row(s, 0);
    click_row(s, 8);
    s.call([] {
        for (int row = 0; row < 9; ++row) expect_row(row, row == 4 ? "F001.wfm" : "");
    });
    press_load(s);
    EXPECT_EQ(pick(s), "F001.wfm");
}

TEST(file_requester, twenty_files_scroll_and_row_clicks) {
    scratch_directory dir;
    make_files(20);
    // A click on row r moves the highlight by r - 4 names and stops at the ends of the list. Row 8
    // goes from the first name to the fifth, then to the ninth; ten Downs reach name 11 and row 0
    // goes back to 7; from name 19, row 8 would mean 23 and stops at 20.
    struct case_ {
        const char* what;
        std::function<void(headless::script&)> moves;
        std::string chosen;
    } const cases[] = {
        {"Down 19 times", [](auto& s) { for (int i = 0; i < 19; ++i) press_down(s); }, numbered(20)},
        {"a 20th Down changes nothing", [](auto& s) { for (int i = 0; i < 20; ++i) press_down(s); }, numbered(20)},
        {"Up at the top changes nothing", [](auto& s) { press_up(s); }, numbered(1)},
        {"Down 3, Up 1", [](auto& s) { press_down(s); press_down(s); press_down(s); press_up(s); }, numbered(3)},
        {"row 2 from the top highlights the first name", [](auto& s) { click_row(s, 2); }, numbered(1)},
        {"row 8 from the top highlights the fifth name", [](auto& s) { click_row(s, 8); }, numbered(5)},
        {"row 8 twice", [](auto& s) { click_row(s, 8); click_row(s, 8); }, numbered(9)},
        {"row 0 after scrolling", [](auto& s) { for (int i = 0; i < 10; ++i) press_down(s); click_row(s, 0); },
         numbered(7)},
        {"row 8 at the end highlights the last name",
         [](auto& s) { for (int i = 0; i < 18; ++i) press_down(s); click_row(s, 8); }, numbered(20)},
        {"top edge of row 0 is in the list", [](auto& s) { s.click(150, 31); s.click(150, 143); }, numbered(5)},
        {"the well's outer pixels are not", [](auto& s) { s.click(105, 130).click(210, 130).click(150, 144); },
         numbered(1)},
        {"a press dragged away acts on the row under the press", [](auto& s) { s.drag(150, 136, 400, 300); },
         numbered(5)},
    };
    // The files are made once for the whole table, as choosing a name does not change the
    // directory. Each case opens a new requester, which starts at the first name again.
    for (const auto& c : cases) {
        headless::script s;
        c.moves(s);
        press_load(s);
        EXPECT_EQ(pick(s), c.chosen) << c.what;
    }
}

TEST(file_requester, after_19_downs_the_last_name_sits_on_the_highlight_row) {
    scratch_directory dir;
    make_files(20);
    headless::script s;
    for (int i = 0; i < 19; ++i) press_down(s);
    s.call([] {
        // Name 20 is on row 4, so rows 0 to 3 hold 16 to 19 and the rows below are empty.
        for (int row = 0; row < 5; ++row) expect_row(row, numbered(16 + row));
        for (int row = 5; row < 9; ++row) expect_row(row, "");
    });
    press_cancel(s);
    EXPECT_EQ(pick(s), std::nullopt);
}

TEST(file_requester, names_past_the_242nd_share_the_last_entry) {
    scratch_directory dir;
    make_files(245);
    headless::script s;
    // More presses than there are names to scroll to; the highlight stops at 242.
    for (int i = 0; i < 245; ++i) press_down(s);
    s.call([] {
        expect_row(4, numbered(242));
        // Names 243, 244 and 245 are written to the same entry one after another, so the last of
        // them is what shows.
        expect_row(5, numbered(245));
        for (int row = 6; row < 9; ++row) expect_row(row, "");
    });
    click_row(s, 5);
    press_load(s);
    EXPECT_EQ(pick(s), numbered(242)) << "the shared entry can never be chosen";
}

TEST(file_requester, escape_ends_with_nothing_other_keys_do_not) {
    scratch_directory dir;
    make_files(3);
    headless::script other_keys;
    // None of these keys scrolls or closes the requester, so the single Down that follows ends on
    // the second name.
    other_keys.key('a').key(13).extended_key(80).move(0, 0);
    press_down(other_keys);
    press_load(other_keys);
    EXPECT_EQ(pick(other_keys), numbered(2));

    headless::script escape_with_a_press;
    // The press on Load and the ESC are queued with no move between them, so the requester sees
    // both at once.
    escape_with_a_press.move(246, 176).press().key(escape).release();
    EXPECT_EQ(pick(escape_with_a_press), std::nullopt) << "ESC beats Load in the same poll";

    headless::script cancel;
    press_cancel(cancel);
    EXPECT_EQ(pick(cancel), std::nullopt);
}

}  // namespace
