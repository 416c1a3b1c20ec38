#include "waveform/sample_line.h"

#include <cstdint>

#include "waveform/dataclass.h"

void store_line(dataclass& wave, int start_x, int start_y, int finish_x, int finish_y) {
    for_each_line_sample(start_x, start_y, finish_x, finish_y,
                         [&wave](int x, int row) { wave.data[x] = static_cast<std::uint8_t>(stored_row(row)); });
}

void dataclass::lineto() {
    if (linemode == 0) return;
    // A point is a sample of the selection off the zero line; each neighbouring pair is joined.
    int x = vmark[0];
    for (;;) {
        while (x < vmark[1] && data[x] == 127) ++x;
        if (x >= vmark[1]) return;
        const int first = x;
        x = first + 1;
        while (x < vmark[1] && data[x] == 127) ++x;
        if (x >= vmark[1]) return;
        const int last = x;
        store_line(*this, first, data[first], last, data[last]);
    }
}
