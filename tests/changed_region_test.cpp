// What the graphics kernel records as drawn since the hosts last showed the frame.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "platform/changed_region.h"
#include "platform/graphics.h"
#include "tests/support/dialog_helpers.h"
#include "tests/support/harness.h"

namespace {

bool covers(const changed_region& region, int x, int y) {
    for (const screen_rect& r : region.rects())
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return true;
    return false;
}

// Overlapping rectangles count twice here, so an upper limit on this sum is at least as strict as
// one on the pixels covered.
long long area(const changed_region& region) {
    long long total = 0;
    for (const screen_rect& r : region.rects()) total += static_cast<long long>(r.width()) * r.height();
    return total;
}

TEST(changed_region, neighbours_join_and_strangers_stay_apart) {
    changed_region region;
    // Four one-pixel columns, each 191 rows high because both ends count, lie side by side and
    // have to end up as a single rectangle of 4 * 191 = 764 pixels.
    for (int x = 300; x < 304; ++x) region.add({x, 10, x, 200});
    ASSERT_EQ(region.rects().size(), 1u);
    EXPECT_EQ(area(region), 4 * 191);
    region.add({301, 50, 302, 60});  // inside
    region.add({10, 470, 600, 479});
    EXPECT_EQ(region.rects().size(), 2u);
    EXPECT_EQ(area(region), 4 * 191 + 591 * 10);
}

TEST(changed_region, a_full_list_still_covers_everything_added) {
    changed_region region;
    // The two steps scatter single pixels over the screen: i = 7 gives 679 % 640 = 39 and 427. The
    // list may cover more than was added in order to stay within capacity, but it must not lose a
    // point.
    for (int i = 0; i < 40; ++i) region.add({(i * 97) % 640, (i * 61) % 480, (i * 97) % 640, (i * 61) % 480});
    EXPECT_LE(region.rects().size(), static_cast<size_t>(changed_region::capacity));
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(covers(region, (i * 97) % 640, (i * 61) % 480)) << i;
}

// Each primitive's record covers every pixel it changed, and not much more than its own extent.
TEST(changed_region, each_primitive_records_what_it_drew) {
    struct case_ {
        const char* name;
        std::function<void()> draw;
        long long most_area;
    };
    // The limit is the extent left after clipping: "Wave" at 630, 476 is 32 by 8 pixels, of which
    // columns 630 to 639 and rows 476 to 479 remain, giving 10 * 4. Zero marks a case that must
    // record nothing.
    const case_ cases[] = {
        {"bar", [] { bar(10, 20, 30, 25); }, 21 * 6},
        {"bar clipped", [] { bar(INT_MIN, 470, INT_MAX, INT_MAX); }, 640 * 10},
        {"bar off the screen", [] { bar(700, 10, 800, 20); }, 0},
        {"line across", [] { line(5, 100, 600, 100); }, 596},
        {"sloped line", [] { line(100, 10, 103, 200); }, 4 * 191},
        {"line from far off", [] { line(-2000000, -1000000, 20, 30); }, 21 * 31},
        {"pixel", [] { putpixel(639, 479, YELLOW); }, 1},
        {"pixel off the screen", [] { putpixel(-1, 5, YELLOW); }, 0},
        {"text", [] { outtextxy(50, 60, "Wave"); }, 32 * 8},
        {"text running off the right", [] { outtextxy(630, 476, "Wave"); }, 10 * 4},
        {"no text", [] { outtextxy(50, 60, ""); }, 0},
        {"clear", [] { cleardevice(); }, 640 * 480},
    };
    static frame before;
    for (const case_& c : cases) {
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, 639, 479);
        setcolor(YELLOW);
        setfillstyle(SOLID_FILL, YELLOW);
        // The blue background was recorded as well. Taking the record here drops it, so the next
        // one holds the work of c.draw alone.
        graphics_take_changed();
        std::memcpy(before, graphics_frame(), sizeof before);
        c.draw();
        const changed_region drawn = graphics_take_changed();
        int changed_pixels = 0;
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                if (graphics_frame()[y][x] != before[y][x]) {
                    ++changed_pixels;
                    ASSERT_TRUE(covers(drawn, x, y)) << c.name << ": " << x << ", " << y << " is not recorded";
                }
        // A zero limit adds 1, so a case that draws nothing passes. The others have to change at
        // least one pixel, or the coverage check above would pass without having tested anything.
        EXPECT_GT(changed_pixels + (c.most_area == 0), 0) << c.name;
        EXPECT_LE(area(drawn), c.most_area) << c.name;
        EXPECT_TRUE(graphics_take_changed().empty()) << c.name << ": taking the record empties it";
    }
}

// One step of a free-hand stroke changes a few columns of the waveform window, and that is
// all the hosts are given to show.
TEST(changed_region, a_stroke_step_records_a_few_columns) {
    scratch_directory dir;
    auto s = past_intro();
    // Stays at -1 if the script ends before its second call, which makes the check for a positive
    // area fail.
    long long step_area = -1;
    // Emptying the record after the press leaves only the step from 200, 100 to 203, 160 for the
    // second call to measure.
    s.move(200, 100).press().move(200, 100).call([] { graphics_take_changed(); });
    s.move(203, 160).call([&] { step_area = area(graphics_take_changed()); });
    s.release();
    run_program_then_close(s);
    EXPECT_GT(step_area, 0);
    EXPECT_LE(step_area, 8 * 256) << "no more than a few columns of the waveform window";
}

}  // namespace
