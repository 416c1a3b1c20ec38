// The editor's waveform window and readout, painted from the record.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "toolkit/mymouse.h"
#include "toolkit/screen_services.h"
#include "waveform/clock_ranges.h"
#include "waveform/dataclass.h"
#include "waveform/window_geometry.h"

namespace {

void text_at(int x, int y, int colour, const char* text) {
    setcolor(colour);
    outtextxy(x, y, text);
}

void number_at(int x, int y, int value) {
    char text[80];
    std::snprintf(text, sizeof text, "%d", value);
    text_at(x, y, RED, text);
}

}  // namespace

// Plots one pixel per column in the row equal to the sample's value, so a sample of 127 lies on
// the centre line.
void dataclass::draw_wave() {
    for (int c = 0; c < window_columns; ++c) {
        const int i = screenx_2_x(c);
        // Ends at the first column that maps outside the record, which keeps data[i] in bounds.
        if (i > last_sample || i < 0) break;
        putpixel(c, data[i], WHITE);
    }
}

// Paints back to front: zones, axes, edge strips, scroll bar, markers, wave, then the text panel.
// The order matters because later layers cover earlier ones; a zone bar filled after draw_wave
// would erase the wave.
void dataclass::draw() {
    hidden_cursor hidden;
    lineto();

    int vscreen[3];
    // A marker left of the first visible sample is pinned to column 0, so its zone starts at the
    // window's edge: with start at 200, a marker at 100 gives 0.
    for (int i = 0; i < 3; ++i) vscreen[i] = vmark[i] < start ? 0 : x_2_screenx(vmark[i]);

    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    // The gray bar runs on beneath the selection; green then covers the part between the markers,
    // and black goes last so that it wins beyond the END marker.
    setfillstyle(SOLID_FILL, DARKGRAY);
    bar(0, 0, vscreen[2], 255);
    setfillstyle(SOLID_FILL, GREEN);
    bar(vscreen[0], 0, vscreen[1], 255);
    setfillstyle(SOLID_FILL, BLACK);
    bar(vscreen[2], 0, window_columns, 255);

    setcolor(BROWN);
    line(0, 0, 639, 0);
    line(0, 127, 639, 127);

    // Follows the axis lines because they run to column 639 and have to be cut off at the window's
    // right edge.
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(0, 256, 640, 268);
    bar(625, 0, 640, 265);

    // Scroll position bar: the window's share of the waveform on a 625-column track. A
    // waveform of no samples fills the track, as the window then shows all there is.
    const int visible = screenx_2_x(window_columns) - start;
    int barlength = window_columns, barstart = 0;
    if (vmark[2] > 0) {
        // With 625 samples visible of 2500, the bar is 625 / 2500 * 625 = 156 columns long, and a
        // start of 1250 puts it at column 312.
        const double share = static_cast<double>(visible) / vmark[2] * window_columns;
        barlength = share > window_columns ? window_columns : static_cast<int>(share);
        const double u = static_cast<double>(start) / vmark[2] * window_columns;
        // Keeps the bar's right end on the track: a bar of 156 columns starts at 469 at the
        // latest.
        barstart = u > window_columns - barlength ? window_columns - barlength : static_cast<int>(u);
    }
    setfillstyle(SOLID_FILL, BLUE);
    bar(barstart, 258, barstart + barlength, 266);

    setcolor(BLUE);
    line(vscreen[0], 0, vscreen[0], 258);
    line(vscreen[1], 0, vscreen[1], 258);
    line(0, hmark[0], 627, hmark[0]);
    line(0, hmark[1], 627, hmark[1]);

    setcolor(YELLOW);
    outtextxy(std::max(vscreen[0] - 3, 0), 258, "^");
    outtextxy(std::max(vscreen[1] - 3, 0), 258, "^");
    // The second caret tells marker 2 from marker 1. Of the horizontal markers it is hmark[0] that
    // gets two arrows, matching its label "Horizontal marker 2" below.
    outtextxy(std::max(vscreen[1] - 3, 0), 262, "^");
    outtextxy(627, hmark[0] - 3, "<");
    outtextxy(631, hmark[0] - 3, "<");
    outtextxy(627, hmark[1] - 3, "<");

    setcolor(LIGHTRED);
    line(vscreen[2], 0, vscreen[2], 258);
    outtextxy(std::max(vscreen[2] - 11, 0), 259, "END");

    setcolor(RED);
    // Scale ticks every 10 levels on both sides of the centre, from row 7 to row 247.
    for (int d = 0; d < 127; d += 10) {
        line(625, 127 - d, 627, 127 - d);
        line(625, 127 + d, 627, 127 + d);
    }

    draw_wave();
    box(3, 272, 633, 97);

    text_at(10, 280, BLACK, "Marker 1  :");
    number_at(98, 280, vmark[0]);
    text_at(10, 292, BLACK, "Marker 2  :");
    number_at(98, 292, vmark[1]);
    text_at(10, 322, BLACK, "END Marker:");
    number_at(98, 322, vmark[2]);
    text_at(320, 280, BLACK, "Horizontal marker 2:");
    // Rows grow downwards, so the level is 127 less the row: row 64 reads 63 and row 192 reads
    // -65.
    number_at(480, 280, 127 - hmark[0]);
    text_at(320, 292, BLACK, "Horizontal marker 1:");
    number_at(480, 292, 127 - hmark[1]);

    char text[80];
    std::snprintf(text, sizeof text, "Zoom factor: %.2g", static_cast<double>(zoom));
    text_at(320, 310, BLACK, text);
    std::snprintf(text, sizeof text, "File name: %s", file_name);
    text_at(320, 346, BLACK, text);
    std::snprintf(text, sizeof text, "Header text: %s", header);
    text_at(10, 358, BLACK, text);

    // The clock command changes just the code in clock_speed, so the readout is brought up to date
    // before its text is printed.
    update_clock_readout(*this);
    std::snprintf(text, sizeof text, "Clock speed: %s", speed);
    text_at(320, 334, BLACK, text);

    const double seconds_per_sample = 1.0 / clockspeed;
    const int n = vmark[1] - vmark[0];
    const double selected_us = n * seconds_per_sample * 1000000;
    // Switches to milliseconds from 1000 microseconds on: at 100000 samples a second, 200 samples
    // read 2.000ms and 20 samples read 200.0us.
    if (selected_us >= 1000)
        std::snprintf(text, sizeof text, "Selected length: %d (%2.3fms)", n, n * seconds_per_sample * 1000);
    else
        std::snprintf(text, sizeof text, "Selected length: %d (%2.1fus)", n, selected_us);
    text_at(10, 304, BLACK, text);

    const int length = vmark[2];
    const double period_us = length * seconds_per_sample * 1000000;
    if (length == 0) {
        // No samples, no frequency: a text short enough to end before the clock readout.
        std::snprintf(text, sizeof text, "Frequency: none (no samples)");
    } else {
        // Takes everything up to the END marker as one period: 2000 samples at 100000 a second
        // give 50.00Hz and 20.000ms.
        const double frequency = static_cast<double>(clockspeed) / length;
        if (period_us >= 1000)
            std::snprintf(text, sizeof text, "Frequency: %2.2fHz, Period: %2.3fms", frequency,
                          length * seconds_per_sample * 1000);
        else
            std::snprintf(text, sizeof text, "Frequency: %2.2fHz, Period: %2.1fus", frequency, period_us);
    }
    text_at(10, 334, BLACK, text);
}
