#pragma once
// One loop of a waveform computed from a formula. The formula sees the sample index i, the
// length n, the phase x = i / n (0 up to 1), the time t = i / rate in seconds and pi, all of
// muParser's functions, and square(x, duty), saw(x), tri(x), pulse(x, width) and noise(); and
// the band-limited square_bl(c, duty), saw_bl(c), pulse_bl(c, width) of c whole periods a loop,
// the sums of their harmonics below n / 2 (the naive forms have harmonics the samples fold back).
#include <cstdint>
#include <string>
#include <vector>

// The formula's value at each of `length` (at least 1) samples; noise() draws from a sequence that `seed`
// fixes. Throws a tool_error that says where for a formula that does not parse ("at column
// 12: unexpected ')'") and for the first sample at which it gives no finite number.
std::vector<double> evaluate_formula(const std::string& formula, int length, double rate, std::uint32_t seed);
