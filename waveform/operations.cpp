/*
 * Edits the samples between vmark[0] and vmark[1] in place, except zero_cross, which only moves
 * markers. Operations that call undo() do so before touching data, and go ahead even if it reports
 * a problem, which they return for the help line. flip_x instead passes the selection through the
 * cut buffer, replacing what that held.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "waveform/clipboard.h"
#include "waveform/dataclass.h"
#include "waveform/noise.h"
#include "waveform/sample_line.h"

namespace {

// Clamped before narrowing, so 260 becomes 255 instead of wrapping to 4.
std::uint8_t clamped(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

std::string dataclass::clear_button() {
    std::string problem = undo();
    // clear includes its last index, so the sample at vmark[1] goes too, unlike in the loops
    // below.
    clear(vmark[0], vmark[1]);
    return problem;
}

std::string dataclass::line_button() {
    std::string problem = undo();
    store_line(*this, vmark[1], hmark[0], vmark[0], hmark[1]);
    return problem;
}

std::string dataclass::flip_x() {
    const int length = vmark[1] - vmark[0];
    if (std::string problem = write_selection_to_cut_buffer(*this); !problem.empty()) return problem;
    std::uint8_t buffer[last_sample + 1];
    // Only a buffer that reads back whole may replace the selection.
    if (read_cut_buffer(buffer, length) != length) return {};
    // With markers 100 and 300, buffer[0] lands at 299 and buffer[199] at 100.
    for (int x = 0; x < length; ++x) data[vmark[1] - 1 - x] = buffer[x];
    return {};
}

void dataclass::flip_y() {
    for (int i = vmark[0]; i < vmark[1]; ++i) data[i] = static_cast<std::uint8_t>(255 - data[i]);
}

std::string dataclass::sine() {
    const int length = vmark[1] - vmark[0];
    std::string problem = undo();
    // The sine continues from the sample just before the selection, or from sample 0 when there is
    // none.
    const int baseline = data[vmark[0] > 0 ? vmark[0] - 1 : 0];
    const int amplitude = baseline - hmark[0];
    // One cycle of 6.28 rather than 2 pi: the last sample lands just short of a full turn.
    for (int x = 0; x < length; ++x) {
        // The two 127s cancel. Baseline 127 and upper marker 64 give amplitude 63, so the first
        // quarter cycle peaks at row 64.
        const double v = (127.0 - std::sin((x + 1) * (6.28 / length)) * amplitude) + (baseline - 127);
        data[vmark[0] + x] = clamped(static_cast<int>(v));
    }
    return problem;
}

void dataclass::shiftup() {
    for (int i = vmark[0]; i < vmark[1]; ++i)
        if (data[i] > 0) --data[i];
}

void dataclass::shiftdown() {
    for (int i = vmark[0]; i < vmark[1]; ++i)
        if (data[i] < 255) ++data[i];
}

void dataclass::zero_cross() {
    // A reference, so each step moves Marker 2 itself. It passes any zero-line samples, then the
    // run on one side, stopping at END at the latest.
    auto& marker = vmark[1];
    while (data[marker] == 127 && marker < vmark[2]) ++marker;
    if (data[marker] > 127)
        while (data[marker] > 127 && marker < vmark[2]) ++marker;
    else
        while (data[marker] < 127 && marker < vmark[2]) ++marker;
    if (vmark[1] < vmark[0]) std::swap(vmark[0], vmark[1]);
}

std::string dataclass::noise() {
    std::string problem = undo();
    const std::int32_t amplitude = 127 - hmark[0];
    const std::int32_t half = amplitude / 2;
    // One number per sample, even when the amplitude is zero, so the sequence stays in step.
    for (int i = vmark[0]; i < vmark[1]; ++i) {
        // For amplitude 63, r is 0 to 62 and half is 31, so a sample moves by -62 to +62.
        const std::int32_t r = next_noise() * amplitude / 32768;
        data[i] = clamped(data[i] + 2 * (r - half));
    }
    return problem;
}

std::string dataclass::remove_dc() {
    std::string problem = undo();
    const int length = vmark[1] - vmark[0];
    // An empty selection would divide by zero below.
    if (length == 0) return problem;
    float total = 0;
    for (int i = vmark[0]; i < vmark[1]; ++i) total += data[i];
    const float average = total / static_cast<float>(length);
    for (int i = vmark[0]; i < vmark[1]; ++i) {
        // With an average of 130.5, a sample of 140 becomes 136.5, stored as 136.
        const double v = std::clamp(data[i] + (127.0 - average), 0.0, 255.0);
        data[i] = static_cast<std::uint8_t>(v);
    }
    return problem;
}
