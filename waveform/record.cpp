/*
 * Puts a new record on the zero line and converts between sample indexes and window columns
 * through `start` and `zoom`.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "waveform/dataclass.h"

dataclass::dataclass() {
    clear(0, last_sample);
    std::snprintf(speed, sizeof speed, "%s", clock_range_of(clock_speed).name);
}

int dataclass::x_2_screenx(int x) const {
    const int d = x - start;
    // Rounds toward zero: with zoom 4, a sample 3 before `start` gives column 0, not -1.
    return static_cast<int>(std::trunc(static_cast<double>(d) / static_cast<double>(zoom)));
}

int dataclass::screenx_2_x(int x) const {
    return static_cast<int>(std::floor(static_cast<double>(x) * static_cast<double>(zoom) + start));
}

void dataclass::clear(int first, int last) {
    if (first <= last) std::fill(data + first, data + last + 1, std::uint8_t{127});
}
