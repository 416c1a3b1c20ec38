#pragma once
// Square, saw and pulse loops without the harmonics that samples cannot hold: each the sum of
// its own harmonics below N / 2, so that a spectrum of the loop shows only the shape's.
#include <cstddef>
#include <vector>

enum class band_limited_shape { square, saw, pulse };

// N samples of `cycles` whole periods of the shape, as the naive forms in formula.h define it
// (square: +1 for the first `fraction` of a period, -1 after; saw: -1 rising to 1; pulse: 1
// for the first `fraction`, 0 after), summed over its harmonics k * cycles < N / 2.
std::vector<double> band_limited_loop(band_limited_shape shape, std::size_t n, int cycles, double fraction);
// Sample `index` of the same loop alone, summed directly: for a fraction that changes from
// sample to sample, where a table of the loop would serve one sample.
double band_limited_sample(band_limited_shape shape, std::size_t n, int cycles, double fraction, std::size_t index);
