/*
 * Checks what dataclass::draw puts on the screen: the coloured zones around the markers, the
 * sample plot, the marker handles, the scroll bar and the text readouts. Each test builds a fresh
 * dataclass, sets fields such as start, zoom, clock_speed and the three markers in vmark, calls
 * draw once or twice, and reads pixels and text back. The expected positions follow from those
 * fields, with the waveform window in columns 0 to 624 and a strip to its right.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics.h"
#include "tests/support/harness.h"
#include "waveform/dataclass.h"

namespace {

// The columns of row 200 (clear of markers, ticks and samples) that have `colour`.
int zone_columns(int from, int to, int colour) { return count_colour(from, 200, to, 200, colour); }

// Points of the bar's ends that no handle, marker line or END label covers.
void expect_full_scroll_bar() {
    EXPECT_EQ(pixel(1, 258), BLUE);
    EXPECT_EQ(pixel(625, 258), BLUE);
    EXPECT_EQ(pixel(625, 266), BLUE);
    EXPECT_EQ(pixel(626, 262), LIGHTGRAY);
}

TEST(display, default_zones_lines_and_handles) {
    dataclass d;
    d.draw();
    EXPECT_EQ(zone_columns(0, 99, DARKGRAY), 100);
    EXPECT_EQ(pixel(100, 200), BLUE);  // Marker 1's line
    EXPECT_EQ(zone_columns(101, 299, GREEN), 199);
    EXPECT_EQ(pixel(300, 200), BLUE);
    EXPECT_EQ(zone_columns(301, 499, DARKGRAY), 199);
    EXPECT_EQ(pixel(500, 200), LIGHTRED);  // END
    EXPECT_EQ(zone_columns(501, 624, BLACK), 124);
    EXPECT_EQ(zone_columns(625, 639, LIGHTGRAY), 15);

    EXPECT_EQ(count_colour(0, 127, 624, 127, WHITE), 625) << "the samples on the zero line";
    EXPECT_EQ(pixel(0, 0), BROWN);
    EXPECT_EQ(pixel(624, 0), BROWN);
    EXPECT_EQ(pixel(625, 0), LIGHTGRAY);
    // Columns 0 to 627 are 628 pixels, less the one at column 500, where the END line crosses.
    EXPECT_EQ(count_colour(0, 64, 627, 64, BLUE), 627) << "upper marker line into the strip, crossed by END";
    EXPECT_EQ(pixel(628, 64), LIGHTGRAY);
    EXPECT_EQ(pixel(100, 257), BLUE) << "Marker 1's line reaches into the strip";

    // Handles sit 3 pixels before their line, so Marker 1 at 100 has its "^" at 97. Marker 2 and
    // the upper level marker are told apart by a second character 4 pixels further on.
    EXPECT_TRUE(shows_text(97, 258, "^", YELLOW));
    EXPECT_TRUE(shows_text(297, 258, "^", YELLOW));
    EXPECT_TRUE(shows_text(297, 262, "^", YELLOW));
    EXPECT_TRUE(shows_text(627, 61, "<", YELLOW));
    EXPECT_TRUE(shows_text(631, 61, "<", YELLOW));
    EXPECT_TRUE(shows_text(627, 189, "<", YELLOW));
    EXPECT_FALSE(shows_text(631, 189, "<", YELLOW)) << "a single handle for the lower marker";
    EXPECT_TRUE(shows_text(489, 259, "END", LIGHTRED));

    for (int d10 = 0; d10 < 127; d10 += 10) {
        EXPECT_EQ(count_colour(625, 127 - d10, 627, 127 - d10, RED), 3) << d10;
        EXPECT_EQ(count_colour(625, 127 + d10, 627, 127 + d10, RED), 3) << d10;
    }
    EXPECT_EQ(pixel(625, 130), LIGHTGRAY);
    EXPECT_EQ(pixel(628, 127), LIGHTGRAY);
    expect_full_scroll_bar();
}

TEST(display, default_readouts) {
    dataclass d;
    d.draw();
    EXPECT_TRUE(reads_text(10, 280, "Marker 1  :", BLACK));
    EXPECT_TRUE(reads_text(98, 280, "100", RED));
    EXPECT_TRUE(reads_text(98, 292, "300", RED));
    EXPECT_TRUE(reads_text(98, 322, "500", RED));
    // Levels are measured upwards from the zero line at row 127: the upper marker at row 64 reads
    // 127 - 64 = 63, and the lower one at row 192 reads -65.
    EXPECT_TRUE(reads_text(480, 280, "63", RED));
    EXPECT_TRUE(reads_text(480, 292, "-65", RED));
    EXPECT_TRUE(reads_text(10, 304, "Selected length: 200 (100.0us)", BLACK));
    EXPECT_TRUE(reads_text(320, 310, "Zoom factor: 1", BLACK));
    EXPECT_TRUE(reads_text(10, 334, "Frequency: 4000.00Hz, Period: 250.0us", BLACK));
    EXPECT_TRUE(reads_text(320, 334, "Clock speed: High (62Hz to 1MHz)", BLACK));
    EXPECT_TRUE(reads_text(320, 346, "File name: DEFAULT.WFM", BLACK));
    EXPECT_TRUE(reads_text(10, 358, "Header text: (No header)", BLACK));
    EXPECT_STREQ(d.speed, "High (62Hz to 1MHz)");
}

TEST(display, time_readouts_switch_to_milliseconds_at_exactly_one) {
    // Code 6 gives 0.5us per sample, so 1999 samples last 999.5us and 2000 reach 1.000ms. Code 0
    // gives 4us, code 2 gives 128us, hence 32700 * 128us = 4185.600ms. Frequency and period depend
    // on the END marker, not on the selection, and a null text skips that check.
    struct { int clock, m1, m2, end; const char* selected; const char* frequency; } cases[] = {
        {6, 0, 2000, 500, "Selected length: 2000 (1.000ms)", nullptr},
        {6, 0, 1999, 500, "Selected length: 1999 (999.5us)", nullptr},
        {0, 0, 250, 500, "Selected length: 250 (1.000ms)", nullptr},
        {2, 100, 300, 32700, nullptr, "Frequency: 0.24Hz, Period: 4185.600ms"},
        {6, 100, 300, 2000, nullptr, "Frequency: 1000.00Hz, Period: 1.000ms"},
        {6, 0, 0, 3, nullptr, "Frequency: 666666.67Hz, Period: 1.5us"},  // in double precision
    };
    for (const auto& c : cases) {
        dataclass d;
        d.clock_speed = static_cast<std::int16_t>(c.clock);
        d.vmark[0] = static_cast<std::int16_t>(c.m1);
        d.vmark[1] = static_cast<std::int16_t>(c.m2);
        d.vmark[2] = static_cast<std::int16_t>(c.end);
        d.draw();
        if (c.selected) {
            EXPECT_TRUE(reads_text(10, 304, c.selected, BLACK)) << c.selected;
        }
        if (c.frequency) {
            EXPECT_TRUE(reads_text(10, 334, c.frequency, BLACK)) << c.frequency;
        }
    }
}

TEST(display, unknown_clock_code_keeps_the_previous_range) {
    dataclass d;
    d.clock_speed = 2;
    d.draw();
    d.clock_speed = 5;
    d.draw();
    // Code 5 matches no range, so draw has to leave both speed and clockspeed as the first draw
    // set them; 7812.5 samples a second is the 128us step of code 2.
    EXPECT_STREQ(d.speed, "Low (0.24Hz to 15.999Hz)");
    EXPECT_EQ(d.clockspeed, 7812.5f);
    EXPECT_TRUE(reads_text(320, 334, "Clock speed: Low (0.24Hz to 15.999Hz)", BLACK));
}

TEST(display, zoomed_out_fully_plots_every_64th_sample_up_to_column_510) {
    dataclass d;
    d.zoom = 64;
    // Only multiples of 64 hold 20, so a column that plots any other sample shows up on row 230.
    // The last multiple up to 32700 is 510 * 64 = 32640, which makes 511 columns.
    for (int i = 0; i <= last_sample; ++i) d.data[i] = static_cast<std::uint8_t>(i % 64 == 0 ? 20 : 230);
    d.vmark[2] = 32700;
    d.draw();
    EXPECT_EQ(count_colour(0, 20, 510, 20, WHITE), 511);
    EXPECT_EQ(count_colour(0, 230, 624, 230, WHITE), 0);
    EXPECT_EQ(count_colour(511, 0, 624, 255, WHITE), 0) << "nothing past sample 32700";
    // The window could hold 625 * 64 = 40000 samples, more than the waveform has, so the bar fills
    // its track.
    expect_full_scroll_bar();
}

TEST(display, scroll_bar_shows_the_windows_share_of_the_waveform) {
    dataclass d;
    d.vmark[2] = 2500;  // the window shows 625 of 2500 samples: a quarter of the track
    d.start = 1250;
    d.vmark[0] = 1300;
    d.vmark[1] = 1400;
    d.draw();
    // On a track of 625 columns the left end is 1250 / 2500 * 625 = 312.5 and the right end 1875 /
    // 2500 * 625 = 468.75. Both are cut to whole columns, and 312 to 468 inclusive makes 157.
    EXPECT_EQ(count_colour(0, 266, 639, 266, BLUE), 157);
    EXPECT_EQ(pixel(312, 266), BLUE);
    EXPECT_EQ(pixel(311, 266), LIGHTGRAY);
    EXPECT_EQ(pixel(468, 266), BLUE);
    EXPECT_EQ(pixel(469, 266), LIGHTGRAY);
}

TEST(display, markers_outside_the_view) {
    dataclass d;
    d.start = 200;  // Marker 1 left of the view, Marker 2 inside
    d.draw();
    EXPECT_EQ(pixel(0, 200), BLUE) << "Marker 1 drawn at column 0";
    // Marker 2 at sample 300 now falls on column 100, so the green runs from column 1, just after
    // the pinned Marker 1 line, to column 99.
    EXPECT_EQ(zone_columns(1, 99, GREEN), 99);
    EXPECT_TRUE(shows_text(0, 258, "^", YELLOW));

    dataclass far;
    far.vmark[0] = 1000;
    far.vmark[1] = 1200;
    far.vmark[2] = 900;  // the selection lies past the END marker: no green
    far.draw();
    EXPECT_EQ(count_colour(0, 200, 639, 200, GREEN), 0);
    // Markers 1 and 2 lie to the right of the view, and their lines must not spill into the strip.
    EXPECT_EQ(pixel(630, 200), LIGHTGRAY);
}

TEST(display, a_waveform_of_no_samples_still_draws) {
    dataclass d;
    // With END at 0 the period is zero and the window's share of the waveform has no divisor, so
    // both the frequency readout and the scroll bar need a case of their own.
    d.vmark[2] = 0;
    d.draw();
    expect_full_scroll_bar();
    EXPECT_TRUE(reads_text(10, 334, "Frequency: none (no samples)", BLACK));
    EXPECT_TRUE(reads_text(320, 334, "Clock speed: High (62Hz to 1MHz)", BLACK)) << "not overprinted";
    EXPECT_TRUE(reads_text(98, 322, "0", RED));
    // The label normally starts 11 pixels left of the END line, as 489 does for 500; here that
    // would be -11, so it is held at column 0.
    EXPECT_TRUE(shows_text(0, 259, "END", LIGHTRED));
}

}  // namespace
