// Editing with the mouse: free-hand strokes and marker drags, drawn as they go.
#include <algorithm>
#include <cstdint>

#include "platform/graphics.h"
#include "toolkit/mymouse.h"
#include "toolkit/screen_services.h"
#include "waveform/dataclass.h"
#include "waveform/markers.h"
#include "waveform/sample_line.h"
#include "waveform/window_geometry.h"

namespace {

constexpr int marker_strip_bottom = 267; // the last row in which a press reaches the markers

// The background behind sample i, the same zones the full redraw paints.
int zone_colour(const dataclass& d, int i) {
    int colour = DARKGRAY;
    if (i >= d.vmark[0]) colour = GREEN;
    if (i >= d.vmark[1]) colour = DARKGRAY;
    if (i >= d.vmark[2]) colour = BLACK;
    return colour;
}

// A yellow line across the screen that can be taken away again without a redraw, from a
// copy of the pixels under it. It stays up from one poll to the next, because a line drawn
// and taken away between two polls never reaches a composited window.
class rubber_line {
public:
    enum direction { across, down };   // one screen row of 640 pixels, or rows 0-255 of a column
    explicit rubber_line(direction d)
        : along(d == across ? screen_width : window_bottom_row + 1), horizontal(d == across) {}

    void show_at(int position) {
        hidden_cursor hidden;
        wipe();
        for (int k = 0; k < along; ++k)
            slice[k] = static_cast<std::uint8_t>(getpixel(x_of(k, position), y_of(k, position)));
        setcolor(YELLOW);
        line(x_of(0, position), y_of(0, position), x_of(along - 1, position), y_of(along - 1, position));
        shown_at = position;
    }

    void wipe() {
        if (shown_at < 0) return;
        hidden_cursor hidden;
        for (int k = 0; k < along; ++k) putpixel(x_of(k, shown_at), y_of(k, shown_at), slice[k]);
        shown_at = -1;
    }

private:
    int x_of(int k, int position) const { return horizontal ? k : position; }
    int y_of(int k, int position) const { return horizontal ? position : k; }

    std::uint8_t slice[screen_width];
    int along;
    bool horizontal;
    int shown_at = -1;
};

// A marker drag until the button is released: the rubber line follows `pointer` (mouse_y or
// mouse_x, refreshed by each poll and kept at most `limit`) and is gone when this returns.
void follow_the_pointer(rubber_line::direction d, int& pointer, int limit) {
    rubber_line rubber(d);
    do {
        poll_mouse();
        if (pointer > limit) pointer = limit;
        rubber.show_at(pointer);
    } while (mouse_button != 0);
    rubber.wipe();
}

// Ends a stroke whose pointer has gone right of the last sample.
void end_stroke_past_the_data(dataclass& d) {
    d.draw();
    mouse_wait_up();
}

// Free-hand drawing until the button is released: every pass joins the sample edited last to
// the one under the pointer, so the stroke has no gaps however fast the pointer moves. Outside
// the window the stroke pauses, and picks up from its last sample when the pointer returns.
void free_hand_stroke(dataclass& d) {
    int dataold = d.screenx_2_x(mouse_x);
    if (past_the_data(dataold)) {
        end_stroke_past_the_data(d);
        return;
    }
    do {
        poll_mouse();
        const int pointedto = d.screenx_2_x(mouse_x);
        if (past_the_data(pointedto)) {
            end_stroke_past_the_data(d);
            return;
        }
        if (mouse_y <= window_bottom_row && mouse_x < window_columns) {
            const int datanew = pointedto;
            hidden_cursor hidden;
            if (d.snap) mouse_y = snapped_row(d, mouse_y);
            if (datanew == dataold)
                d.mousedit(datanew, mouse_y);
            else
                d.draw_line(dataold, d.data[dataold], datanew, mouse_y);
            dataold = datanew;
        }
    } while (mouse_button != 0);
    d.draw();
}

}  // namespace

void dataclass::mousecheck() {
    if (mouse_y > marker_strip_bottom || mouse_button == 0) return;
    if (mouse_y > window_bottom_row)
        move_vert_markers();
    else if (mouse_x >= window_columns)
        move_horiz_markers();
    else
        free_hand_stroke(*this);
}

void dataclass::mousedit(int data_x, int y) {
    hidden_cursor hidden;
    const int this_colour = zone_colour(*this, data_x);
    const int c0 = std::max(x_2_screenx(data_x), 0);
    const int c1 = std::min(x_2_screenx(data_x + 1), window_columns);
    for (int c = c0; c < c1; ++c) putpixel(c, data[data_x], this_colour);
    data[data_x] = static_cast<std::uint8_t>(stored_row(y));
    for (int c = c0; c < c1; ++c) putpixel(c, data[data_x], WHITE);
}

void dataclass::draw_line(int start_x, int start_y, int finish_x, int finish_y) {
    for_each_line_sample(start_x, start_y, finish_x, finish_y, [this](int x, int row) { mousedit(x, row); });
}

void dataclass::move_horiz_markers() {
    const int thismarker = horizontal_marker_at(*this, mouse_y);
    if (thismarker == -1) return;
    follow_the_pointer(rubber_line::across, mouse_y, window_bottom_row);
    drop_horizontal_marker(*this, thismarker, mouse_y);
    draw();
}

void dataclass::move_vert_markers() {
    const int thismarker = vertical_marker_at(*this, mouse_x);
    if (thismarker == -1) return;
    follow_the_pointer(rubber_line::down, mouse_x, window_columns);
    drop_vertical_marker(*this, thismarker, mouse_x);
    draw();
}
