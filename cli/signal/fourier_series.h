#pragma once
// The spectrum of a waveform that the generator plays as an endless loop: the Fourier series
// of one loop, whose harmonic k lies at k * rate / N.
#include <span>
#include <vector>

struct harmonic {
    int number = 0;        // k
    double frequency = 0;  // hertz
    double amplitude = 0;  // peak, in levels
    double phase = 0;      // degrees, of the cosine at the loop's start: sin(2 pi x) is -90; 0 when silent
};

struct loop_spectrum {
    double dc = 0;                    // the mean level
    std::vector<harmonic> harmonics;  // 1 up to the count asked for or to N / 2
};

// Harmonics 1 to `count` of the loop `levels` (at most N / 2 of them, beyond which they
// repeat): summed directly, O(count * N), when they are few, else from a double-precision FFT
// (Bluestein's, through a power of two, for a length with a large prime factor).
loop_spectrum analyse_loop(std::span<const double> levels, double rate, int count);

// Harmonic k's level in dB relative to the fundamental: -infinity when it is silent, NaN when
// the fundamental is.
double relative_db(const loop_spectrum& spectrum, const harmonic& h);
// Total harmonic distortion of the harmonics found: their RMS over the fundamental's, as a
// ratio; NaN when the fundamental is silent or there is none.
double total_harmonic_distortion(const loop_spectrum& spectrum);
