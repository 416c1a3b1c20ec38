#pragma once
// The harmonics of a loop as a bar chart: one bar a harmonic, its height the level in dB
// relative to the fundamental, down to -80 dB.
#include <vector>

#include "cli/signal/fourier_series.h"

// The chart as the bytes of a PNG file in the 16 standard colours.
std::vector<unsigned char> harmonics_chart_png(const loop_spectrum& spectrum);
