/*
 * Draws bars, lines, text and single pixels, then reads the screen back, mostly by counting the
 * pixels of one colour in a rectangle. The screen, the drawing colour and the fill style are
 * shared state, so the tests that look at pixels clear the screen and set their colours first. Two
 * further tests follow the changed record, which drawing fills and taking empties: one by direct
 * calls, one by running the program through a script of pointer moves.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/font8x8.h"
#include "platform/graphics.h"
#include "tests/support/harness.h"

namespace {

void clear_screen() { cleardevice(); }

TEST(graphics, bar_is_inclusive_and_clipped_at_every_edge) {
    clear_screen();
    setfillstyle(SOLID_FILL, GREEN);
    // Clipping leaves columns 0..2 and rows 0..1, which makes 3 * 2 pixels.
    bar(-5, -5, 2, 1);
    EXPECT_EQ(count_colour(0, 0, 639, 479, GREEN), 3 * 2);
    // Columns 637..639 and rows 478..479 remain. Adding one to the INT_MAX corner before clipping
    // it would overflow.
    bar(637, 478, 2092800, INT_MAX);
    EXPECT_EQ(count_colour(630, 470, 639, 479, GREEN), 3 * 2);
    bar(INT_MIN, 100, INT_MAX, 100);
    EXPECT_EQ(count_colour(0, 100, 639, 100, GREEN), 640);
    // Corners the wrong way round fill nothing, as a zone whose start lies past its end.
    clear_screen();
    bar(10, 10, 9, 20);
    EXPECT_EQ(count_colour(0, 0, 639, 479, GREEN), 0);
    bar(700, 0, 800, 10);
    EXPECT_EQ(count_colour(0, 0, 639, 479, GREEN), 0);
}

TEST(graphics, lines_draw_both_end_points_and_clip) {
    clear_screen();
    setcolor(YELLOW);
    line(5, 5, 9, 5);
    EXPECT_EQ(count_colour(0, 0, 639, 479, YELLOW), 5);
    line(3, 20, 3, 10);
    EXPECT_EQ(count_colour(3, 10, 3, 20, YELLOW), 11);
    line(7, 7, 7, 7);
    EXPECT_EQ(pixel(7, 7), YELLOW);

    clear_screen();
    line(-2092800, 300, 2092800, 300);
    EXPECT_EQ(count_colour(0, 300, 639, 300, YELLOW), 640);
    line(2092800, 0, 2092800, 255);  // a marker far right of the window: nothing shows
    line(-10, 0, -10, 255);
    // Still the 640 pixels of the horizontal line, so neither vertical line left a mark at the
    // screen's edges.
    EXPECT_EQ(count_colour(0, 0, 639, 479, YELLOW), 640);
}

TEST(graphics, sloped_lines_are_continuous_and_end_on_their_points) {
    clear_screen();
    setcolor(WHITE);
    line(10, 10, 20, 15);
    EXPECT_EQ(pixel(10, 10), WHITE);
    EXPECT_EQ(pixel(20, 15), WHITE);
    EXPECT_EQ(count_colour(10, 10, 20, 15, WHITE), 11);  // one pixel per column
    line(100, 400, 103, -2000000);                          // steep and far off: only the visible part
    // The line moves 3 columns over some two million rows, so it is steep: one pixel in each of
    // the visible rows 0..400 makes 401.
    EXPECT_EQ(count_colour(100, 0, 103, 400, WHITE), 401);
}

TEST(graphics, a_line_between_the_extremes_of_int_is_the_screen_diagonal) {
    clear_screen();
    setcolor(WHITE);
    // The difference between the end points does not fit in an int, so the line's arithmetic needs
    // a wider type.
    line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(count_colour(0, 0, 639, 479, WHITE), 480);
    for (int i = 0; i < 480; ++i) ASSERT_EQ(pixel(i, i), WHITE) << i;
}

TEST(graphics, text_uses_the_8x8_font_without_background) {
    clear_screen();
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 100, 20);
    setcolor(RED);
    outtextxy(8, 4, "A");
    const auto* glyph = font8x8['A'];
    for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(pixel(8 + b, 4 + r), (glyph[r] & (0x80 >> b)) ? RED : BLUE) << r << "," << b;
    EXPECT_TRUE(shows_text(8, 4, "A", RED));
}

TEST(graphics, text_is_clipped_at_every_edge_and_every_byte_is_safe) {
    clear_screen();
    setcolor(WHITE);
    char all[256];
    // Byte 0 is left out because it would end the string.
    for (int i = 1; i < 256; ++i) all[i - 1] = static_cast<char>(i);
    all[255] = '\0';
    for (int y : {-7, -100, 475, 479, 480, INT_MIN, INT_MAX - 4})
        for (int x : {-2092800, -5, 0, 630, 2092800, INT_MAX - 8}) outtextxy(x, y, all);
    outtextxy(636, 200, "W");
    // Only 4 of the glyph's 8 columns fit on the screen here, and the clipped text must still show
    // them.
    EXPECT_GT(count_colour(636, 200, 639, 207, WHITE), 0);
    outtextxy(-4, 300, "W");
    EXPECT_GT(count_colour(0, 300, 3, 307, WHITE), 0);
}

// The window host shows a frame only when this record says something was drawn; a record that
// stayed full would repaint the window on every poll.
TEST(graphics, the_changed_record_is_filled_by_drawing_only_and_taken_once) {
    clear_screen();
    graphics_take_changed();
    EXPECT_TRUE(graphics_take_changed().empty()) << "nothing drawn since the last take";
    const std::function<void()> drawing[] = {
        [] { cleardevice(); },          [] { bar(1, 1, 5, 5); },  [] { line(0, 0, 9, 3); },
        [] { putpixel(3, 3, RED); },    [] { outtextxy(0, 0, "A"); },
    };
    for (const auto& draw : drawing) {
        draw();
        EXPECT_FALSE(graphics_take_changed().empty());
        // The second take proves that the first one emptied the record.
        EXPECT_TRUE(graphics_take_changed().empty());
    }
    setcolor(RED);
    setfillstyle(SOLID_FILL, RED);
    getpixel(3, 3);
    EXPECT_TRUE(graphics_take_changed().empty()) << "setting colours and reading pixels draw nothing";
}

// Moving the pointer over empty space with the help line already blank draws nothing.
TEST(graphics, the_program_at_rest_leaves_the_changed_record_empty) {
    scratch_directory dir;
    auto s = past_intro();
    // Taking the record here discards what the intro and the first move drew, so the check below
    // sees the later moves alone.
    s.move(10, 300).call([] { graphics_take_changed(); });
    s.move(20, 300).move(300, 100).move(300, 100);
    s.call([] { EXPECT_TRUE(graphics_take_changed().empty()); });
    s.close();
    const auto result = run_pulsora({"pulsora"}, s);
    ASSERT_TRUE(result.ended) << result.failure;
}

TEST(graphics, getpixel_reads_back_and_is_zero_off_screen) {
    clear_screen();
    putpixel(639, 479, LIGHTMAGENTA);
    putpixel(640, 0, WHITE);
    putpixel(-1, -1, WHITE);
    EXPECT_EQ(getpixel(639, 479), unsigned{LIGHTMAGENTA});
    EXPECT_EQ(getpixel(640, 0), 0u);
    // A write at 640, 0 that was not clipped could land on 0, 1 in a screen stored row after row,
    // so the whole screen is searched.
    EXPECT_EQ(count_colour(0, 0, 639, 479, WHITE), 0);
}

}  // namespace
