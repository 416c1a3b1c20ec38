#pragma once
// One loop of a waveform computed from a formula. The formula sees the sample index i, the
// length n, the phase x = i / n (0 up to 1), the time t = i / rate in seconds and pi, all of
// muParser's functions, and square(x, duty), saw(x), tri(x), pulse(x, width) and noise().
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Why a formula gives no waveform, said where: "at column 12: unexpected ')'" or
// "at sample 500: ...".
class formula_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The formula's value at each of `length` (at least 1) samples; noise() draws from a sequence that `seed`
// fixes. Throws formula_error for a formula that does not parse and for the first sample at
// which it gives no finite number.
std::vector<double> evaluate_formula(const std::string& formula, int length, double rate, std::uint32_t seed);
