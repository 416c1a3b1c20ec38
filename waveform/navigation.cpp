#include <algorithm>
#include <cmath>

#include "waveform/dataclass.h"
#include "waveform/window_geometry.h"

namespace {

constexpr float closest_zoom = 0.015625f;   // 64 columns per sample
constexpr float widest_zoom = 64.0f;        // 64 samples per column

}  // namespace

void dataclass::zoomin() {
    if (zoom > closest_zoom) zoom /= 2;
}

void dataclass::zoomout() {
    if (zoom < widest_zoom) zoom *= 2;
    // Pull the view back by as many samples as its right edge now overshoots the memory.
    const int overshoot = screenx_2_x(window_columns) - last_sample;
    if (overshoot > 0) start = static_cast<std::int16_t>(start - overshoot);
    // At the widest zoom the window spans more than the whole memory.
    if (zoom > 32) start = 0;
}

void dataclass::scroll_left(int distance) {
    const float step = std::max(distance * zoom, 1.0f);
    if (start > step && zoom < widest_zoom)
        start = static_cast<std::int16_t>(std::trunc(start - step));
    else
        start = 0;
}

void dataclass::scroll_right(int distance) {
    if (zoom >= widest_zoom) return;
    const float step = distance * zoom;
    const float limit = last_sample - step;
    if (limit > screenx_2_x(window_columns))
        start = static_cast<std::int16_t>(std::trunc(start + std::max(step, 1.0f)));
    else  // pin the view's right edge to the end of the memory
        start = static_cast<std::int16_t>(std::trunc(last_sample - window_columns * zoom));
}
