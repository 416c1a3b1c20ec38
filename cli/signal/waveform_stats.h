#pragma once
// What `info` reports about a waveform, in levels as the editor shows them (127 - row).
#include <cstddef>
#include <optional>

#include "waveform/wfm_codec.h"

struct waveform_stats {
    int minimum = 0, maximum = 0;
    double mean = 0;    // also the DC offset from the zero line
    int join_step = 0;  // level of sample 0 less that of the last sample: the jump at the loop join
};

// Nothing for a waveform with no samples.
std::optional<waveform_stats> stats_of(const wfm_waveform& wave);
