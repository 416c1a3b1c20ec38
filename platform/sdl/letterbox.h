#pragma once
// Where the frame stands in a window: at the largest whole scale that fits (at least 1), centred,
// with the bars around it black. Both ways of showing the frame place it so, as SDL's renderer
// does with a logical size and whole scaling.
#include <algorithm>

#include "platform/graphics.h"

struct letterbox {
    int x = 0, y = 0;   // the window pixel of the frame's top left corner; negative in a small window
    int scale = 1;

    // The frame pixel under a window pixel (off the frame beyond its edges).
    int frame_x(int window_x) const { return floor_div(window_x - x); }
    int frame_y(int window_y) const { return floor_div(window_y - y); }

private:
    int floor_div(int n) const { return n >= 0 ? n / scale : -((-n + scale - 1) / scale); }
};

inline letterbox fit_frame(int window_width, int window_height) {
    const int scale = std::max(1, std::min(window_width / screen_width, window_height / screen_height));
    // Halving rounds toward zero, as the renderer's does.
    return {(window_width - screen_width * scale) / 2, (window_height - screen_height * scale) / 2, scale};
}
