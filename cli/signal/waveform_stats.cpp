/*
 * Summarises a waveform's rows as levels, where the smallest row is the highest level.
 */
#include "cli/signal/waveform_stats.h"

#include <algorithm>
#include <numeric>

#include "cli/signal/sample_scaling.h"

std::optional<waveform_stats> stats_of(const wfm_waveform& wave) {
    const auto& rows = wave.samples;
    if (rows.empty()) return std::nullopt;
    const auto [top, bottom] = std::minmax_element(rows.begin(), rows.end());
    // Averaging rows first is enough: rows 126 and 130 average 128, which is level -1.
    const double row_sum = std::accumulate(rows.begin(), rows.end(), 0.0);
    return waveform_stats{level_of_row(*bottom), level_of_row(*top), 127.0 - row_sum / static_cast<double>(rows.size()),
                          level_of_row(rows.front()) - level_of_row(rows.back())};
}
