/*
 * Drives waveform editing through simulated mouse input and checks the outcome on the drawn
 * screen; a few tests call the waveform's own drawing code directly instead. A test first queues
 * moves, presses and callbacks in a script, and nothing happens until run_to_close adds the close
 * and starts the program. The callbacks then run between the inputs around them, so a check on an
 * intermediate state has to be queued at exactly that point. An untouched sample lies on row 127,
 * which is why so many checks compare with that row.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "shell/command_panel.h"
#include "shell/pulsora.h"
#include "tests/support/harness.h"
#include "waveform/dataclass.h"

namespace {

using point = std::pair<int, int>;

// A stroke as the mouse makes it: pressed at the first point, one poll at each further
// point, released at the last.
headless::script& stroke(headless::script& s, const std::vector<point>& points) {
    // The list must hold at least one point, since front() on an empty vector is undefined. With
    // one point the loop adds nothing and the stroke is a press and release in place.
    s.move(points.front().first, points.front().second).press();
    for (size_t i = 1; i < points.size(); ++i) s.move(points[i].first, points[i].second);
    return s.release();
}

// Pressed on a marker, one poll at the drop point, released there.
headless::script& drag_marker(headless::script& s, point from, point to) {
    return s.move(from.first, from.second).press().move(to.first, to.second).release();
}

// Six presses of Zoom out: 64 samples per column, where the window reaches past sample 32700.
headless::script& zoom_out_fully(headless::script& s) {
    // Each press doubles the samples per column, starting from 1, so six are needed to reach 64.
    for (int i = 0; i < 6; ++i) press_command(s, command::zoom_out);
    return s;
}

// Returns void because ASSERT_TRUE leaves a function with a plain return; a failure ends this
// helper, not the test that called it. The script's callbacks run inside run_pulsora, so locals
// they capture by reference must still be alive when this is called.
void run_to_close(headless::script& s) {
    s.close();
    const auto result = run_pulsora({"pulsora"}, s);
    ASSERT_TRUE(result.ended) << result.failure;
}

// The row of the one white pixel in a column of the waveform window, or -1.
int sample_row(int column) {
    int row = -1;
    for (int y = 0; y <= 255; ++y)
        if (pixel(column, y) == WHITE) {
            // A second white pixel makes the column ambiguous and gives the same -1 as a column
            // with none, so a comparison with a real row fails in both cases.
            if (row != -1) return -1;
            row = y;
        }
    return row;
}

// The numbers as the panel shows them. The first three are sample numbers; the two levels are 127
// minus the marker's row, so row 64 reads 63 and row 192 reads -65.
struct marker_readouts {
    int marker1, marker2, end, upper_level, lower_level;
};

void expect_readouts(const marker_readouts& r, const std::string& what) {
    EXPECT_TRUE(reads_text(98, 280, std::to_string(r.marker1), RED)) << what << ": Marker 1 " << r.marker1;
    EXPECT_TRUE(reads_text(98, 292, std::to_string(r.marker2), RED)) << what << ": Marker 2 " << r.marker2;
    EXPECT_TRUE(reads_text(98, 322, std::to_string(r.end), RED)) << what << ": END " << r.end;
    EXPECT_TRUE(reads_text(480, 280, std::to_string(r.upper_level), RED)) << what << ": upper level " << r.upper_level;
    EXPECT_TRUE(reads_text(480, 292, std::to_string(r.lower_level), RED)) << what << ": lower level " << r.lower_level;
}

// Copies screen rows 0 to 372, the start of row 373 being the end pointer. It has to be a copy,
// because the rubber-line test keeps it while later drawing changes the frame.
std::vector<std::uint8_t> upper_screen() {
    const auto& f = graphics_frame();
    return {&f[0][0], &f[373][0]};
}

TEST(free_hand, a_click_sets_one_sample_and_a_stroke_joins_its_polls) {
    scratch_directory dir;
    auto s = past_intro();
    s.click(40, 30);
    s.call([] {
        EXPECT_EQ(sample_row(40), 30);
        EXPECT_EQ(sample_row(39), 127);
        EXPECT_EQ(sample_row(41), 127);
        EXPECT_TRUE(mouse_driver_cursor_visible());
    });
    // The line starts at the press point, though the first move is the next input.
    stroke(s, {{10, 100}, {13, 50}, {16, 80}});
    s.call([] {
        // Rows are cut to whole numbers, not rounded: from 100 to 50 over three columns gives 83.3
        // and 66.7, stored as 83 and 66. The first and last entries are the untouched columns on
        // either side of the stroke.
        const int rows[] = {127, 100, 83, 66, 50, 60, 70, 80, 127};
        for (int c = 9; c <= 17; ++c) EXPECT_EQ(sample_row(c), rows[c - 9]) << "column " << c;
        EXPECT_EQ(sample_row(40), 30);
    });
    run_to_close(s);
}

TEST(free_hand, leaving_the_window_pauses_and_coming_back_joins_across_the_gap) {
    scratch_directory dir;
    auto s = past_intro();
    // After the press inside the window, one poll lies below it and one to its right, with the
    // button held throughout.
    s.move(10, 100).press().move(20, 300).move(630, 20);
    s.call([] {
        EXPECT_EQ(sample_row(10), 100);
        // Columns 11 to 624 are 614 columns, so a full count means that just the pressed column
        // has changed.
        EXPECT_EQ(count_colour(11, 127, 624, 127, WHITE), 614) << "nothing edited while outside";
    });
    s.move(30, 50).release();
    s.call([] {
        // The line runs from the last point inside, (10, 100), to the point of return, (30, 50),
        // dropping 2.5 rows per column. The cast cuts the fraction as the edit does: column 11 is
        // 97.5 and becomes 97.
        for (int c = 10; c <= 30; ++c) EXPECT_EQ(sample_row(c), static_cast<int>(100 - 2.5 * (c - 10))) << c;
        EXPECT_EQ(sample_row(31), 127);
    });
    run_to_close(s);
}

TEST(free_hand, snap_reaches_nine_rows_and_the_upper_marker_wins) {
    scratch_directory dir;
    auto s = past_intro();
    press_command(s, command::snap_to_marker);
    // Markers on rows 64 and 192: {column, pointer row, stored row}.
    const int far_apart[][3] = {{20, 70, 64}, {21, 73, 64}, {22, 74, 74}, {23, 55, 64}, {24, 54, 54},
                                {25, 201, 192}, {26, 202, 202}, {27, 127, 127}};
    // Each click uses a column of its own, so the stored rows survive until the check at the end,
    // even though the lower marker is moved in between. Row 73 is nine from 64 and snaps; row 74
    // is ten away and stays.
    for (const auto& c : far_apart) s.click(c[0], c[1]);
    drag_marker(s, {630, 192}, {630, 72});
    // Now 64 and 72: a pointer between them snaps to the upper one.
    const int close_together[][3] = {{40, 68, 64}, {41, 72, 64}, {42, 80, 72}, {43, 82, 82}};
    // Row 72 lies exactly on the lower marker, yet it is eight from the upper one and goes to 64.
    // Row 80 is out of the upper marker's reach and falls to 72.
    for (const auto& c : close_together) s.click(c[0], c[1]);
    s.call([&] {
        for (const auto& c : far_apart) EXPECT_EQ(sample_row(c[0]), c[2]) << "pointer row " << c[1];
        for (const auto& c : close_together) EXPECT_EQ(sample_row(c[0]), c[2]) << "pointer row " << c[1];
    });
    run_to_close(s);
}

TEST(free_hand, snapping_to_a_marker_mirrored_above_the_window_stores_the_top_row) {
    scratch_directory dir;
    auto s = past_intro();
    press_command(s, command::mirror_markers);
    press_command(s, command::snap_to_marker);
    drag_marker(s, {630, 192}, {630, 300});  // clamped to row 255, which mirrors to row -1
    // Row 3 is four rows from the marker on row -1, so it snaps, and the result has to be held to
    // row 0 because a sample cannot store -1.
    s.click(50, 3);
    s.call([] {
        EXPECT_TRUE(reads_text(480, 280, "128", RED));
        EXPECT_TRUE(reads_text(480, 292, "-128", RED));
        EXPECT_EQ(sample_row(50), 0);
    });
    run_to_close(s);
}

// Line runs from (Marker 1, lower marker) to (Marker 2, upper marker); mirrored, the upper
// marker stands on row -1, and the sample at Marker 2 takes the top row.
TEST(line_command, a_marker_mirrored_above_the_window_stores_the_top_row) {
    // Dropping Marker 2 at 356 makes a selection of 256 samples from 100, over which the line
    // falls 256 rows, from 255 to -1. Dropping it at 100 leaves a single sample that is both ends
    // of the line, and the upper marker's value wins there.
    struct {
        const char* what;
        point marker_2_drop;  // where Marker 2 (at sample 300) is dragged
        int marker_1_sample, marker_2_sample;
    } const cases[] = {
        {"a selection of 256", {356, 262}, 255, 0},
        {"Marker 1 on Marker 2", {100, 262}, 0, 0},
    };
    for (const auto& c : cases) {
        scratch_directory dir;
        auto s = past_intro();
        press_command(s, command::mirror_markers);
        drag_marker(s, {630, 192}, {630, 300});  // clamped to row 255, which mirrors to row -1
        drag_marker(s, {300, 262}, c.marker_2_drop);
        press_command(s, command::line);
        s.call([&] {
            // The running waveform is looked up inside the callback because it belongs to the
            // program run, which has not begun while the script is being built.
            const dataclass& d = *running_waveform();
            ASSERT_EQ(d.hmark[0], -1) << c.what;
            EXPECT_EQ(int{d.data[d.vmark[0]]}, c.marker_1_sample) << c.what;
            EXPECT_EQ(int{d.data[d.vmark[1]]}, c.marker_2_sample) << c.what;
            // One row per sample puts the sample before Marker 2 on row 0 already, next to the
            // clamped one. With both markers on one sample that neighbour lies outside the line,
            // so it is not checked.
            if (d.vmark[1] > d.vmark[0]) {
                EXPECT_EQ(int{d.data[d.vmark[1] - 1]}, 0) << c.what;
            }
        });
        run_to_close(s);
    }
}

TEST(free_hand, a_stroke_right_of_the_last_sample_ends_at_once) {
    // At 64 samples per column, column 511 shows sample 32704.
    struct {
        const char* what;
        std::vector<point> points;  // polls after the stroke has ended go to its wait for the release
        int edited_column, edited_row;
    } cases[] = {
        {"begun right of the data", {{520, 100}, {100, 50}, {200, 60}}, -1, 0},
        {"moved right of the data", {{100, 100}, {100, 100}, {511, 40}, {200, 60}}, 100, 100},
    };
    for (const auto& c : cases) {
        scratch_directory dir;
        auto s = past_intro();
        zoom_out_fully(s);
        stroke(s, c.points);
        s.call([&] {
            EXPECT_TRUE(reads_text(320, 310, "Zoom factor: 64", BLACK));
            int edited = 0;
            // Column 510 shows sample 32640 and is the last with data; an edited_column of -1
            // matches no column, so then the whole range must be untouched.
            for (int col = 0; col <= 510; ++col) {
                if (col == c.edited_column) {
                    EXPECT_EQ(sample_row(col), c.edited_row) << c.what;
                } else {
                    // Adds one for a column that is off the middle row, including one for which
                    // sample_row gives -1.
                    edited += sample_row(col) != 127;
                }
            }
            EXPECT_EQ(edited, 0) << c.what;
            EXPECT_EQ(count_colour(511, 0, 624, 255, WHITE), 0) << c.what;
        });
        run_to_close(s);
    }
}

TEST(line_mode, joins_neighbouring_points_of_the_selection_only) {
    scratch_directory dir;
    auto s = past_intro();
    press_command(s, command::line_mode);
    s.click(120, 100);
    // Columns 121 to 299 are 179 columns, all still on the middle row after a single point.
    s.call([] { EXPECT_EQ(count_colour(121, 127, 299, 127, WHITE), 179) << "one point has nothing to join"; });
    s.click(130, 50);
    s.click(300, 80);  // on Marker 2: outside the selection
    s.call([] {
        for (int c = 120; c <= 130; ++c) EXPECT_EQ(sample_row(c), 100 - 5 * (c - 120)) << c;
        EXPECT_EQ(sample_row(119), 127);
        // The point on column 300 is stored but not joined to the one at 130, so the 169 columns
        // from 131 to 299 keep their middle row.
        EXPECT_EQ(count_colour(131, 127, 299, 127, WHITE), 169);
        EXPECT_EQ(sample_row(300), 80);
    });
    run_to_close(s);
}

TEST(marker_drag, moves_exchanges_and_mirrors_markers) {
    struct drag {
        point from, to;
    };
    struct test_case {
        const char* what;
        std::vector<int> commands;
        std::vector<drag> drags;
        marker_readouts after;
    };
    // Parentheses, not braces: six copies of the command, where braces would make a list of two
    // numbers.
    const std::vector<int> fully_zoomed_out(6, command::zoom_out);
    // Vertical markers start at samples 100, 300 and 500, horizontal ones on rows 64 and 192.
    // Fully zoomed out, the vertical ones stand on columns 1, 4 and 7, so a press on column 7
    // reaches all three, and a drop on column 300 means sample 300 * 64 = 19200. Column 16 reaches
    // END alone, nine columns off. Mirrored, a marker on row r puts its partner on row 254 - r:
    // dropping the upper one on 200 gives 54, and after the exchange the levels are 73 and -73.
    const test_case cases[] = {
        {"Marker 1 past Marker 2 becomes Marker 2", {}, {{{100, 262}, {400, 262}}}, {300, 400, 500, 63, -65}},
        {"Marker 2 before Marker 1 becomes Marker 1", {}, {{{300, 262}, {50, 262}}}, {50, 100, 500, 63, -65}},
        {"Markers 1 and 2 on one sample", {}, {{{100, 262}, {300, 262}}}, {300, 300, 500, 63, -65}},
        {"END into the selection, no exchange", {}, {{{500, 262}, {200, 262}}}, {100, 300, 200, 63, -65}},
        {"END before Marker 1, no exchange", {}, {{{500, 262}, {20, 262}}}, {100, 300, 20, 63, -65}},
        {"Marker 1 grabbed first where all three are in reach", fully_zoomed_out, {{{7, 262}, {300, 262}}},
         {300, 19200, 500, 63, -65}},
        {"Marker 1 dropped right of the data", fully_zoomed_out, {{{7, 262}, {635, 262}}}, {300, 32700, 500, 63, -65}},
        {"END dropped right of the data", fully_zoomed_out, {{{16, 262}, {600, 262}}}, {100, 300, 32700, 63, -65}},
        {"no vertical marker within reach", {}, {{{110, 262}, {400, 262}}}, {100, 300, 500, 63, -65}},
        {"upper marker", {}, {{{630, 68}, {630, 40}}}, {100, 300, 500, 87, -65}},
        {"no horizontal marker within reach", {}, {{{630, 69}, {630, 40}}}, {100, 300, 500, 63, -65}},
        {"lower marker taken where both are in reach", {}, {{{630, 192}, {630, 68}}, {{630, 66}, {630, 240}}},
         {100, 300, 500, 63, -113}},
        {"mirrored", {command::mirror_markers}, {{{630, 64}, {630, 40}}}, {100, 300, 500, 87, -87}},
        {"mirrored past the other, then exchanged", {command::mirror_markers}, {{{630, 64}, {630, 200}}},
         {100, 300, 500, 73, -73}},
    };
    for (const auto& c : cases) {
        scratch_directory dir;
        auto s = past_intro();
        // Commands come before the drags because zoom and mirroring decide what a drag position
        // means.
        for (int index : c.commands) press_command(s, index);
        for (const auto& d : c.drags) drag_marker(s, d.from, d.to);
        s.call([&] { expect_readouts(c.after, c.what); });
        run_to_close(s);
    }
}

TEST(marker_drag, sweeping_with_the_button_held_grabs_a_marker_on_reaching_it) {
    scratch_directory dir;
    auto s = past_intro();
    // The press on row 80 is 16 rows from the marker and grabs nothing; the poll on row 66 does,
    // and row 30 then reads 127 - 30 = 97.
    s.move(630, 80).press().move(630, 66).move(630, 30).release();
    s.call([] { expect_readouts({100, 300, 500, 97, -65}, "swept onto the upper marker"); });
    run_to_close(s);
}

TEST(marker_drag, the_rubber_line_shows_while_dragging_and_leaves_nothing) {
    scratch_directory dir;
    std::vector<std::uint8_t> after_horizontal, after_vertical;
    auto s = past_intro();
    s.move(630, 64).press().move(630, 100);
    s.call([] {
        EXPECT_EQ(count_colour(0, 100, 639, 100, YELLOW), 640);
        EXPECT_TRUE(mouse_driver_cursor_visible()) << "the pointer shows while dragging";
    });
    s.move(630, 150);
    s.call([] {
        EXPECT_EQ(count_colour(0, 150, 639, 150, YELLOW), 640);
        EXPECT_EQ(count_colour(0, 100, 639, 100, YELLOW), 0);
    });
    s.release().call([&] { after_horizontal = upper_screen(); });

    s.move(100, 262).press().move(200, 262);
    // The vertical line spans just the 256 rows of the waveform window, while the horizontal one
    // crosses the full 640 columns.
    s.call([] { EXPECT_EQ(count_colour(200, 0, 200, 255, YELLOW), 256); });
    s.move(400, 262);
    s.call([] {
        EXPECT_EQ(count_colour(400, 0, 400, 255, YELLOW), 256);
        EXPECT_EQ(count_colour(200, 0, 200, 255, YELLOW), 0);
    });
    s.release().call([&] { after_vertical = upper_screen(); });
    run_to_close(s);

    // Built after the run has closed, because draw() overwrites the same frame that the program
    // was using. The changes add up as they did in the run: the upper marker stays on row 150 for
    // the second comparison, and Marker 1, dragged from 100 to 400, has become Marker 2.
    dataclass expected;
    expected.hmark[0] = 150;
    expected.draw();
    EXPECT_TRUE(upper_screen() == after_horizontal) << "the screen after the horizontal drag";
    expected.vmark[0] = 300;
    expected.vmark[1] = 400;
    expected.draw();
    EXPECT_TRUE(upper_screen() == after_vertical) << "the screen after the vertical drag";
}

TEST(draw_line, single_precision_rows_between_two_points) {
    // The line from 50 up to 100 ends on 99: in single precision the last value falls just short
    // of 100 and the fraction is cut. Swapping the end points of the first case gives the same
    // rows, and a line of one sample takes its start row.
    struct {
        int start_x, start_y, finish_x, finish_y;
        std::vector<int> rows;  // from the smaller index on
    } cases[] = {
        {10, 100, 13, 50, {100, 83, 66, 50}},
        {13, 50, 10, 100, {100, 83, 66, 50}},
        {0, 50, 3, 100, {50, 66, 83, 99}},
        {0, 0, 3, 5, {0, 1, 3, 5}},
        {7, 100, 7, 40, {100}},
    };
    for (const auto& c : cases) {
        dataclass d;
        d.draw_line(c.start_x, c.start_y, c.finish_x, c.finish_y);
        const int from = std::min(c.start_x, c.finish_x);
        for (size_t k = 0; k < c.rows.size(); ++k) EXPECT_EQ(d.data[from + k], c.rows[k]) << c.start_x << "," << c.start_y;
        // A line that begins at sample 0 has no sample before it to check.
        if (from > 0) {
            EXPECT_EQ(d.data[from - 1], 127);
        }
        EXPECT_EQ(d.data[from + c.rows.size()], 127);
    }
}

TEST(mousedit, repaints_the_columns_of_its_sample_over_the_zone_colour) {
    // Zoom here is samples per column, so 0.25 gives four columns per sample and sample 10 covers
    // columns 40 to 43. At 0.015625 sample 9 would cover 576 to 639 and is cut at 624. The zone
    // colour follows the markers at 100, 300 and 500: green between the first two, black past END.
    struct {
        float zoom;
        int sample, first_column, last_column, zone;
    } cases[] = {
        {1, 50, 50, 50, DARKGRAY},      {1, 150, 150, 150, GREEN}, {1, 400, 400, 400, DARKGRAY},
        {1, 550, 550, 550, BLACK},      {0.25f, 10, 40, 43, DARKGRAY},
        {0.015625f, 9, 576, 624, DARKGRAY},  // its last columns would be in the marker strip
    };
    for (const auto& c : cases) {
        dataclass d;
        d.zoom = c.zoom;
        // The full draw puts the old white pixels on row 127, so the check below can tell whether
        // mousedit painted them over.
        d.draw();
        d.mousedit(c.sample, 30);
        const int columns = c.last_column - c.first_column + 1;
        EXPECT_EQ(d.data[c.sample], 30);
        EXPECT_EQ(count_colour(c.first_column, 30, c.last_column, 30, WHITE), columns) << c.sample;
        EXPECT_EQ(count_colour(c.first_column, 127, c.last_column, 127, c.zone), columns) << c.sample;
        EXPECT_NE(pixel(c.first_column - 1, 30), WHITE) << c.sample;
        EXPECT_NE(pixel(c.last_column + 1, 30), WHITE) << c.sample;
    }
}

}  // namespace
