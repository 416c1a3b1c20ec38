/*
 * Checks how a button draws itself, reports its state and reacts to the pointer, mostly by reading
 * back pixels and text from the screen. A test sets up a button, calls draw or mouseover, then
 * compares screen positions with the geometry given to setup. The screen and the mouse variables
 * are globals shared by the tests, so each test that looks at the screen clears it first, and the
 * pointer tests set the mouse state before calling mouseover.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "tests/support/harness.h"
#include "toolkit/button.h"
#include "toolkit/mymouse.h"
#include "toolkit/screen_services.h"

namespace {

button dialog_button(const char* label, int momentary = 1, int inactive = 0) {
    button b;
    b.setup(200, 100, 52, 20, momentary, inactive, LIGHTCYAN, CYAN, BLUE, label, "help");
    return b;
}

// Built over memory full of stale bytes, a button holds only its defaults, so a copy of it
// copies no indeterminate value.
TEST(button, construction_leaves_no_field_unset) {
    alignas(button) unsigned char storage[sizeof(button)];
    std::memset(storage, 0xa5, sizeof storage);
    // Without parentheses or braces this is default-initialisation, which zeroes nothing by
    // itself, so the 0xa5 bytes would show through in a field the class leaves unset.
    const button* b = new (storage) button;
    EXPECT_EQ(b->text, nullptr);
    EXPECT_EQ(b->help, nullptr);
    const int fields[] = {b->x, b->y, b->l, b->h, b->clicked, b->indented, b->momentary, b->inactive,
                          b->topleft, b->face, b->bottomright, b->numlines};
    for (int field : fields) EXPECT_EQ(field, 0);
    b->~button();
}

TEST(button, raised_and_sunken_looks) {
    cleardevice();
    button b = dialog_button("    OK");
    b.draw();
    EXPECT_EQ(pixel(200, 100), CYAN);
    EXPECT_EQ(pixel(252, 120), CYAN);
    EXPECT_EQ(pixel(197, 97), LIGHTCYAN);
    EXPECT_EQ(pixel(255, 97), LIGHTCYAN) << "top right corner takes the light edge";
    EXPECT_EQ(pixel(197, 123), LIGHTCYAN) << "bottom left corner too";
    EXPECT_EQ(pixel(255, 123), BLUE);
    EXPECT_EQ(pixel(196, 96), BLACK);
    EXPECT_TRUE(shows_text(218, 107, "O", BLACK));
    EXPECT_TRUE(shows_text(226, 107, "K", BLACK));

    // Setting indented alone would not swap the edges: draw paints topleft and bottomright as they
    // stand, while indented turns the label white and moves it 3 pixels right, from 218 to 221.
    std::swap(b.topleft, b.bottomright);
    b.indented = 1;
    b.draw();
    EXPECT_TRUE(shows_text(221, 107, "OK", WHITE));
    EXPECT_EQ(pixel(197, 97), BLUE);
}

TEST(button, label_lines_and_spacing) {
    cleardevice();
    button two;
    two.setup(3, 377, 56, 23, 1, 0, WHITE, LIGHTGRAY, DARKGRAY, "Change\nheader", "h");
    two.draw();
    EXPECT_EQ(two.numlines, 1);
    EXPECT_TRUE(shows_text(5, 379, "Change", BLACK));
    EXPECT_TRUE(shows_text(5, 389, "header", BLACK));

    button three = dialog_button("a\nb\nc");
    three.draw();
    EXPECT_EQ(three.numlines, 2);
    // The first line starts at y + h / 2 - 3 - 6 * numlines, where numlines counts the line
    // breaks, and later lines follow 10 pixels apart. Here that is 100 + 10 - 3 - 12 = 95, above
    // the face's top edge at 100.
    EXPECT_TRUE(shows_text(202, 100 + 10 - 15, "a", BLACK));
    EXPECT_TRUE(shows_text(202, 100 + 10 - 5, "b", BLACK));

    button spaced = dialog_button(" Scroll\n          ->");
    spaced.draw();
    EXPECT_TRUE(shows_text(206, 101, "Scroll", BLACK));
    EXPECT_TRUE(shows_text(242, 111, "->", BLACK)) << "ten half-width spaces";

    button grey = dialog_button("Undo", 1, 1);
    grey.draw();
    EXPECT_TRUE(shows_text(202, 107, "Undo", DARKGRAY));
}

TEST(button, read_reports_a_momentary_press_once_and_a_toggle_state_always) {
    button m = dialog_button("m");
    m.clicked = 1;
    EXPECT_EQ(m.read(), 1);
    EXPECT_EQ(m.read(), 0);
    button t = dialog_button("t", 0);
    t.indented = 1;
    EXPECT_EQ(t.read(), 1);
    EXPECT_EQ(t.read(), 1);
}

// mouseover with a state set by hand: the widget reads only the globals.
TEST(button, hit_area_is_the_face_with_its_edges_not_the_bevel) {
    cleardevice();
    button b = dialog_button("x");
    mouse_button = 0;
    blanked = 1;
    // Three points on the face, whose edges are inclusive (200 to 252 by 100 to 120), then four
    // that lie one pixel outside it. The misses come last, so the checks after the loop also show
    // that a miss leaves the help line standing.
    struct { int x, y, result; } cases[] = {
        {200, 100, 107}, {252, 120, 107}, {226, 110, 107},
        {199, 110, 0}, {253, 110, 0}, {226, 99, 0}, {226, 121, 0},
    };
    for (const auto& c : cases) {
        mouse_x = c.x;
        mouse_y = c.y;
        EXPECT_EQ(b.mouseover(), c.result) << c.x << "," << c.y;
    }
    EXPECT_EQ(blanked, 0);
    EXPECT_TRUE(shows_text(10, 470, "help", BLACK));
    EXPECT_EQ(pixel(0, 468), YELLOW);
    EXPECT_EQ(pixel(639, 479), YELLOW);
}

TEST(button, inactive_press_changes_nothing_but_still_reports) {
    cleardevice();
    button b = dialog_button("Undo", 1, 1);
    b.draw();
    mouse_driver_power_on();  // all buttons up: the press ends at its first poll
    mouse_x = 210;
    mouse_y = 105;
    mouse_button = 1;
    EXPECT_EQ(b.mouseover(), 93);
    EXPECT_EQ(b.clicked, 0);
    EXPECT_EQ(b.indented, 0);
    EXPECT_TRUE(shows_text(202, 107, "Undo", DARKGRAY));
}

}  // namespace
