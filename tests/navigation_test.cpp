/*
 * Checks that zooming and scrolling keep the visible part of the waveform inside its samples. Zoom
 * is the number of samples per column, doubled or halved between 1/64 and 64, and start is the
 * sample at the left edge. Most of the tests call the record directly; the last one presses the
 * zoom buttons in the running program.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/support/harness.h"
#include "waveform/dataclass.h"
#include "waveform/window_geometry.h"

namespace {

constexpr float closest = 0.015625f;

TEST(navigation, zoom_and_scroll_edge_cases) {
    const auto zoom_in = [](dataclass& d) { d.zoomin(); };
    const auto zoom_out = [](dataclass& d) { d.zoomout(); };
    const auto left = [](int distance) { return [distance](dataclass& d) { d.scroll_left(distance); }; };
    const auto right = [](int distance) { return [distance](dataclass& d) { d.scroll_right(distance); }; };
    struct {
        const char* what;
        float zoom;
        int start;
        std::function<void(dataclass&)> command;
        float zoom_after;
        int start_after;
    } cases[] = {
        {"zoom in keeps the left edge", 1, 1000, zoom_in, 0.5f, 1000},
        {"zoom in at the closest zoom", closest, 1000, zoom_in, closest, 1000},
        {"zoom out pulls the view back", 16, 20000, zoom_out, 32, 12700},
        {"zoom out pulls a fractional edge back", 0.25f, 32543, zoom_out, 0.5f, 32388},
        {"zoom out with room to spare", 1, 1000, zoom_out, 2, 1000},
        {"zoom out to the widest zoom", 32, 12700, zoom_out, 64, 0},
        {"zoom out at the widest zoom", 64, 0, zoom_out, 64, 0},
        {"scroll left by the step", 1, 250, left(200), 1, 50},
        {"scroll left from below the step", 1, 150, left(200), 1, 0},
        {"scroll left from the step itself", 1, 200, left(200), 1, 0},
        {"scroll left by a fractional step", 0.03125f, 100, left(100), 0.03125f, 96},
        {"scroll left by less than a sample", closest, 100, left(50), closest, 99},
        {"scroll left at the widest zoom", 64, 5000, left(50), 64, 0},
        {"scroll right by the step", 1, 0, right(200), 1, 200},
        {"scroll right up to the last sample but one", 1, 31874, right(200), 1, 32074},
        {"scroll right past the end pins", 1, 31900, right(200), 1, 32075},
        {"scroll right by less than a sample", closest, 32690, right(50), closest, 32691},
        {"scroll right with the edge on the last sample pins", closest, 32691, right(50), closest, 32690},
        {"scroll right at the widest zoom", 64, 0, right(200), 64, 0},
    };
    // A scroll distance is in columns, so its effect scales with zoom: 100 columns at 1/32 are
    // 3.125 samples, and 100 - 3.125 is cut to 96. A scroll of less than one sample still moves
    // the view by one.
    for (const auto& c : cases) {
        dataclass d;
        d.zoom = c.zoom;
        d.start = static_cast<std::int16_t>(c.start);
        c.command(d);
        EXPECT_EQ(d.zoom, c.zoom_after) << c.what;
        EXPECT_EQ(d.start, c.start_after) << c.what;
        // At zoom 64 the 625 columns span 40000 samples, more than the waveform has, so the right
        // edge cannot stay inside.
        if (d.zoom < 64) {
            EXPECT_LE(d.screenx_2_x(window_columns), last_sample) << c.what << ": the right edge";
        }
    }
}

TEST(navigation, scrolling_right_pins_the_view_to_the_end_by_zoom) {
    const int pinned[] = {32690, 32680, 32660, 32621, 32543, 32387, 32075, 31450, 30200, 27700, 22700, 12700};
    float zoom = closest;
    for (int expected : pinned) {
        dataclass d;
        d.zoom = zoom;
        d.start = 32000;
        // At the closest zoom a press moves 200 / 64, cut to 3 samples, so the 690 samples from
        // 32000 take about 230 presses; 400 bounds the loop. From zoom 2 on, 32000 lies beyond the
        // pin and the view has to come back.
        for (int press = 0; press < 400 && d.start != expected; ++press) d.scroll_right(200);
        // The pin is 32700 - 625 * zoom with the fraction dropped. At zoom 0.5 that is 32387, one
        // less than the 32388 which zooming out to 0.5 settles on.
        EXPECT_EQ(d.start, expected) << "zoom " << zoom;
        d.scroll_right(200);
        EXPECT_EQ(d.start, expected) << "zoom " << zoom << ", pressed again";
        zoom *= 2;
    }
}

TEST(navigation, zoom_out_takes_the_last_start_that_keeps_the_view_inside) {
    for (float zoom = closest; zoom < 32; zoom *= 2)
        for (int start = 0; start <= last_sample; ++start) {
            dataclass d;
            d.zoom = zoom;
            d.start = static_cast<std::int16_t>(start);
            d.zoomout();
            const int edge = d.screenx_2_x(window_columns);
            ASSERT_LE(d.start, start);
            ASSERT_LE(edge, last_sample) << zoom << " " << start;
            // A view that was moved must end exactly on the last sample. From zoom 0.25 and start
            // 32543 it goes to 32388, and 32388 + 312 = 32700.
            if (d.start < start) {
                ASSERT_EQ(edge, last_sample) << zoom << " " << start << ": pulled back too far";
            }
        }
}

TEST(navigation, zoom_buttons_stop_at_their_limits) {
    struct { int index; const char* shown; } cases[] = {{command::zoom_in, "Zoom factor: 0.016"},
                                                        {command::zoom_out, "Zoom factor: 64"}};
    for (const auto& c : cases) {
        scratch_directory dir;
        auto s = past_intro();
        // Six presses take the default zoom of 1 to either limit, 1/64 or 64; the seventh must
        // change nothing.
        for (int press = 0; press < 7; ++press) press_command(s, c.index);
        s.call([&] { EXPECT_TRUE(reads_text(320, 310, c.shown, BLACK)) << c.shown; });
        s.close();
        const auto result = run_pulsora({"pulsora"}, s);
        ASSERT_TRUE(result.ended) << result.failure;
    }
}

}  // namespace
