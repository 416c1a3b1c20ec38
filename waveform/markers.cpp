#include "waveform/markers.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "waveform/dataclass.h"

namespace {
constexpr int snap_reach = 10;  // rows within which a stroke snaps to a marker, exclusive
constexpr int horizontal_grab_reach = 5;
constexpr int vertical_grab_reach = 10;
}  // namespace

bool past_the_data(int sample) { return sample > last_sample || sample < 0; }

int snapped_row(const dataclass& d, int row) {
    for (int marker : d.hmark)
        if (std::abs(marker - row) < snap_reach) return marker;
    return row;
}

int horizontal_marker_at(const dataclass& d, int row) {
    int grabbed = -1;
    for (int i = 0; i < 2; ++i)
        if (std::abs(row - d.hmark[i]) < horizontal_grab_reach) grabbed = i;
    return grabbed;
}

int vertical_marker_at(const dataclass& d, int column) {
    // Searched from END down, so that of markers within reach the lowest index is taken.
    int grabbed = -1;
    for (int i = 2; i >= 0; --i)
        if (std::abs(column - d.x_2_screenx(d.vmark[i])) < vertical_grab_reach) grabbed = i;
    return grabbed;
}

void drop_horizontal_marker(dataclass& d, int marker, int row) {
    d.hmark[marker] = static_cast<std::int16_t>(row);
    // Mirroring about the zero line makes the two levels shown opposite numbers.
    if (d.h_symmetry) d.hmark[1 - marker] = static_cast<std::int16_t>(254 - d.hmark[marker]);
    if (d.hmark[1] < d.hmark[0]) std::swap(d.hmark[0], d.hmark[1]);
}

void drop_vertical_marker(dataclass& d, int marker, int column) {
    const int dropped = d.screenx_2_x(column);
    d.vmark[marker] = static_cast<std::int16_t>(past_the_data(dropped) ? last_sample : dropped);
    if (d.vmark[1] < d.vmark[0]) std::swap(d.vmark[0], d.vmark[1]);
}
