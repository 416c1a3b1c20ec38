#pragma once
// A plot of a waveform as the generator plays it: some loops one after the other, the loop
// joins marked, levels and time on the axes; in the 16 standard colours.
#include "platform/png/png_file.h"
#include "waveform/wfm_codec.h"

constexpr int plot_min_width = 240, plot_min_height = 120, plot_max_side = 8192;

indexed_image plot_waveform(const wfm_waveform& wave, int loops, int width, int height);
