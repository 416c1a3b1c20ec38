#include "cli/signal/fourier_series.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>
#include <unsupported/Eigen/FFT>

namespace {

// Far above the rounding of a sum of 32700 levels, far below any harmonic 8-bit samples make.
constexpr double rounding_residue = 1e-9;

// About what one output of the mixed-radix FFT costs, in multiplications: the sum of N's prime
// factors (a prime N costs N each, as its butterfly is a direct sum of that size).
std::size_t mixed_radix_cost(std::size_t n) {
    std::size_t cost = 0;
    for (std::size_t p = 2; p * p <= n; ++p)
        for (; n % p == 0; n /= p) cost += p;
    return cost + (n > 1 ? n : 0);
}

// The power of two that Bluestein's convolution of a length-N transform takes: at least 2N - 1.
std::size_t convolution_length(std::size_t n) {
    std::size_t m = 1;
    while (m < 2 * n - 1) m *= 2;
    return m;
}

// Bluestein's three complex transforms of that power of two, per output of the N wanted: each
// about twice the work a butterfly a level of the real mixed-radix one costs.
std::size_t bluestein_cost(std::size_t n) {
    const std::size_t m = convolution_length(n);
    return 6 * static_cast<std::size_t>(std::bit_width(m)) * m / n;
}

// X[k] = sum of levels[i] e^(-2 pi i k i / N) for k = 1 up to `last`, summed directly: one
// table of the N roots of unity serves every harmonic, harmonic k at sample i needing the root
// k * i mod N, stepped along without a multiplication.
std::vector<std::complex<double>> direct_sums(std::span<const double> levels, std::size_t last) {
    const auto n = levels.size();
    std::vector<std::complex<double>> roots(n);
    for (std::size_t j = 0; j < n; ++j)
        roots[j] = std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n));
    std::vector<std::complex<double>> sums(last + 1);
    for (std::size_t k = 1; k <= last; ++k) {
        std::complex<double> sum = 0;
        std::size_t root = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sum += levels[i] * roots[root];
            root += k;
            if (root >= n) root -= n;
        }
        sums[k] = sum;
    }
    return sums;
}

// The same sums from Eigen's double-precision FFT, unscaled, bins 0 to N / 2.
std::vector<std::complex<double>> fft_sums(std::span<const double> levels) {
    Eigen::FFT<double> fft;
    fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
    std::vector<std::complex<double>> sums;
    const std::vector<double> input(levels.begin(), levels.end());
    fft.fwd(sums, input);
    return sums;
}

// The same for an N with a large prime factor, whose mixed-radix FFT would be a direct sum of
// that size: Bluestein's chirp turns the transform into a convolution, done by FFTs of a power
// of two. With w(m) = e^(i pi m^2 / N), X[k] = conj(w(k)) * sum over i of (x[i] conj(w(i))) w(k - i).
std::vector<std::complex<double>> bluestein_sums(std::span<const double> levels) {
    const std::size_t n = levels.size(), m = convolution_length(n);
    // m^2 mod 2N keeps the chirp's angle small, where its rounding is least.
    std::vector<std::complex<double>> chirp(n);
    for (std::size_t j = 0; j < n; ++j)
        chirp[j] = std::polar(1.0, std::numbers::pi * static_cast<double>(j * j % (2 * n)) / static_cast<double>(n));
    std::vector<std::complex<double>> a(m), b(m);
    for (std::size_t j = 0; j < n; ++j) a[j] = levels[j] * std::conj(chirp[j]);
    b[0] = chirp[0];
    for (std::size_t j = 1; j < n; ++j) b[j] = b[m - j] = chirp[j];
    Eigen::FFT<double> fft;
    std::vector<std::complex<double>> fa, fb, product(m), convolution;
    fft.fwd(fa, a);
    fft.fwd(fb, b);
    for (std::size_t j = 0; j < m; ++j) product[j] = fa[j] * fb[j];
    fft.inv(convolution, product);
    std::vector<std::complex<double>> sums(n / 2 + 1);
    for (std::size_t k = 0; k < sums.size(); ++k) sums[k] = std::conj(chirp[k]) * convolution[k];
    return sums;
}

}  // namespace

loop_spectrum analyse_loop(std::span<const double> levels, double rate, int count) {
    loop_spectrum spectrum;
    const auto n = levels.size();
    if (n == 0) return spectrum;
    double total = 0;
    for (double v : levels) total += v;
    spectrum.dc = total / static_cast<double>(n);

    const auto last = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), n / 2);
    // A few harmonics are cheaper summed directly than the whole transform.
    const std::size_t mixed_radix = mixed_radix_cost(n), bluestein = bluestein_cost(n);
    const auto sums = last < std::min(mixed_radix, bluestein) ? direct_sums(levels, last)
                      : mixed_radix <= bluestein              ? fft_sums(levels)
                                                              : bluestein_sums(levels);
    for (std::size_t k = 1; k <= last; ++k) {
        const std::complex<double> sum = sums[k];
        // The harmonic at exactly N / 2 has no mirror image to share its energy with.
        const double scale = 2 * k == n ? 1.0 : 2.0;
        harmonic h;
        h.number = static_cast<int>(k);
        h.frequency = static_cast<double>(k) * rate / static_cast<double>(n);
        h.amplitude = scale * std::abs(sum) / static_cast<double>(n);
        // What is left of a harmonic that the samples do not hold is rounding: it is none.
        if (h.amplitude < rounding_residue)
            h.amplitude = 0;
        else
            h.phase = std::arg(sum) * 180 / std::numbers::pi;
        spectrum.harmonics.push_back(h);
    }
    return spectrum;
}

double relative_db(const loop_spectrum& spectrum, const harmonic& h) {
    if (spectrum.harmonics.empty() || spectrum.harmonics.front().amplitude == 0) return NAN;
    return 20 * std::log10(h.amplitude / spectrum.harmonics.front().amplitude);
}

double total_harmonic_distortion(const loop_spectrum& spectrum) {
    if (spectrum.harmonics.empty() || spectrum.harmonics.front().amplitude == 0) return NAN;
    double power = 0;
    for (std::size_t k = 1; k < spectrum.harmonics.size(); ++k)
        power += spectrum.harmonics[k].amplitude * spectrum.harmonics[k].amplitude;
    return std::sqrt(power) / spectrum.harmonics.front().amplitude;
}
