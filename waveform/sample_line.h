#pragma once
// The straight line between two samples that Line, Line mode and a free-hand stroke draw.
#include <algorithm>
#include <utility>

#include "waveform/window_geometry.h"

class dataclass;

// Calls `at(x, row)` for each sample x from one end to the other, lowest x first, with the row
// the line gives it. The row is accumulated in single precision, not recomputed from x, so the
// last sample can end a row short of the finishing row.
template <class sample_action>
void for_each_line_sample(int start_x, int start_y, int finish_x, int finish_y, sample_action&& at) {
    if (finish_x < start_x) {
        std::swap(start_x, finish_x);
        std::swap(start_y, finish_y);
    }
    if (start_x == finish_x) {
        at(start_x, start_y);
        return;
    }
    float y = static_cast<float>(start_y);
    const float slope = static_cast<float>(finish_y - start_y) / static_cast<float>(finish_x - start_x);
    for (int x = start_x; x <= finish_x; ++x) {
        at(x, static_cast<int>(y));
        y += slope;
    }
}

// The row a sample stores for a row given by the pointer or a line: a row outside the window
// (a mirrored marker can sit on row -1) gives the nearest row inside it, never its low byte.
inline int stored_row(int row) { return std::clamp(row, 0, window_bottom_row); }

// The line stored in the samples, with nothing drawn.
void store_line(dataclass& wave, int start_x, int start_y, int finish_x, int finish_y);
