/*
 * Drives the mouse driver through mouse_control and its simulated input, then checks box drawing
 * and the wait for a button release. The driver keeps its cursor counter and button changes
 * between calls, so the tests that depend on them power it on first. The last test plays a script
 * through the whole program.
 */
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "toolkit/mymouse.h"
#include "toolkit/screen_services.h"
#include "tests/support/harness.h"

namespace {

TEST(mouse_control, reset_reports_the_driver_and_button_count_only) {
    mouse_driver_power_on();
    int x = 11, y = 22, buttons = 33;
    EXPECT_EQ(mouse_control(0, &x, &y, &buttons), 0xFFFF);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 22);
    EXPECT_EQ(buttons, 2);
}

TEST(mouse_control, unknown_commands_return_themselves_and_touch_nothing) {
    for (int command : {4, 7, 12, 25, 27, -1}) {
        int x = 1, y = 2, buttons = 3;
        EXPECT_EQ(mouse_control(command, &x, &y, &buttons), command);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 2);
        EXPECT_EQ(buttons, 3);
    }
}

TEST(mouse_control, cursor_counter_nests_and_reset_hides) {
    mouse_driver_power_on();
    int x, y, b;
    // After a reset a single show is enough. The two hides below take two shows to undo: the
    // counter goes 0, -1, -2, then -1, still hidden, then 0, visible.
    mouse_control(0, &x, &y, &b);
    EXPECT_FALSE(mouse_driver_cursor_visible());
    mouse_control(1, &x, &y, &b);
    EXPECT_TRUE(mouse_driver_cursor_visible());
    mouse_control(1, &x, &y, &b);  // show does not count above 0
    mouse_control(2, &x, &y, &b);
    EXPECT_FALSE(mouse_driver_cursor_visible());
    mouse_control(2, &x, &y, &b);
    mouse_control(1, &x, &y, &b);
    EXPECT_FALSE(mouse_driver_cursor_visible()) << "inner show of a nested pair";
    mouse_control(1, &x, &y, &b);
    EXPECT_TRUE(mouse_driver_cursor_visible());
    {
        hidden_cursor outer;
        { hidden_cursor inner; }
        EXPECT_FALSE(mouse_driver_cursor_visible());
    }
    EXPECT_TRUE(mouse_driver_cursor_visible());
}

TEST(mouse_control, a_click_between_two_polls_is_seen_by_later_polls_in_turn) {
    mouse_driver_power_on();
    mouse_driver_input_move(700, -3);
    mouse_driver_input_buttons(1);
    mouse_driver_input_buttons(0);
    int x, y, b;
    // Press and release both precede the first poll, yet the press is not lost: the polls read 0,
    // 1, 0 and then stay at 0.
    for (const int buttons : {0, 1, 0, 0}) {
        mouse_control(3, &x, &y, &b);
        EXPECT_EQ(x, 639);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(b, buttons);
    }
}

TEST(screen_services, box_of_no_size_is_a_7_by_7_square) {
    cleardevice();
    box(50, 60, 0, 0);
    EXPECT_EQ(pixel(50, 60), CYAN);
    // The face is one pixel inside a bevel three pixels wide, so the box covers columns 47 to 53
    // and rows 57 to 63: 441 - 49 = 392 pixels stay black.
    EXPECT_EQ(count_colour(40, 50, 60, 70, BLACK), 21 * 21 - 49);
    EXPECT_EQ(pixel(47, 57), LIGHTCYAN);  // top left
    EXPECT_EQ(pixel(53, 57), LIGHTCYAN);  // top right: the light lines come last
    EXPECT_EQ(pixel(47, 63), LIGHTCYAN);  // bottom left
    EXPECT_EQ(pixel(53, 63), BLUE);       // bottom right
    EXPECT_EQ(pixel(51, 61), BLUE);
    EXPECT_EQ(pixel(49, 59), LIGHTCYAN);
}

TEST(screen_services, mouse_wait_up_with_buttons_up_returns_after_one_poll) {
    scratch_directory dir;
    // Starts at a value no event gives, so 5 proves that the callback ran and that the wait ended
    // at the move, before the click at 320.
    int polls_seen = -1;
    headless::script s;
    s.call([&] {
        mouse_wait_up();  // takes the next event (a move) and returns
        polls_seen = mouse_x;
    });
    s.move(5, 5).click(320, 200).close();
    run_pulsora({"pulsora"}, s);
    EXPECT_EQ(polls_seen, 5);
}

}  // namespace
