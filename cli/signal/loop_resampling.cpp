#include "cli/signal/loop_resampling.h"

#include <kissfft/kiss_fft.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <numeric>

// The harmonics of a loop come from kissfft. Lengths with a large prime factor, which kissfft
// would take in quadratic time, go through the chirp form of the transform on a length it is
// fast at; a very long input is first cut down by a windowed-sinc decimator, so that the
// transform never sees millions of points.

namespace {

using complex = std::complex<float>;
static_assert(sizeof(complex) == sizeof(kiss_fft_cpx));

struct plan_deleter {
    void operator()(kiss_fft_cfg plan) const { kiss_fft_free(plan); }
};

// The transform in place, at a length kissfft is fast at; `inverse` gives the unscaled inverse.
void kiss_transform(std::vector<complex>& points, bool inverse) {
    const std::unique_ptr<kiss_fft_state, plan_deleter> plan(
        kiss_fft_alloc(static_cast<int>(points.size()), inverse ? 1 : 0, nullptr, nullptr));
    std::vector<complex> result(points.size());
    kiss_fft(plan.get(), reinterpret_cast<const kiss_fft_cpx*>(points.data()),
             reinterpret_cast<kiss_fft_cpx*>(result.data()));
    points.swap(result);
}

bool kiss_is_fast_at(std::size_t n) {
    for (std::size_t p = 2; p <= 7; ++p)
        while (n % p == 0) n /= p;
    return n == 1;
}

std::size_t fast_size_from(std::size_t n) {
    while (!kiss_is_fast_at(n)) ++n;
    return n;
}

// Any length: the chirp form turns the transform into a circular convolution, done with
// three transforms of a fast length of at least 2n - 1.
void transform(std::vector<complex>& points, bool inverse) {
    const std::size_t n = points.size();
    if (kiss_is_fast_at(n) || n < 64) {
        kiss_transform(points, inverse);
        return;
    }
    const std::size_t m = fast_size_from(2 * n - 1);
    std::vector<complex> chirp(n);
    const double sign = inverse ? 1.0 : -1.0;
    for (std::size_t k = 0; k < n; ++k) {
        // k * k taken modulo 2n keeps the angle exact for large k.
        const auto square = static_cast<double>((static_cast<unsigned long long>(k) * k) % (2 * n));
        chirp[k] = std::polar(1.0f, static_cast<float>(sign * std::numbers::pi * square / static_cast<double>(n)));
    }
    std::vector<complex> a(m), b(m);
    for (std::size_t k = 0; k < n; ++k) a[k] = points[k] * chirp[k];
    b[0] = std::conj(chirp[0]);
    for (std::size_t k = 1; k < n; ++k) b[k] = b[m - k] = std::conj(chirp[k]);
    kiss_transform(a, false);
    kiss_transform(b, false);
    for (std::size_t k = 0; k < m; ++k) a[k] *= b[k];
    kiss_transform(a, true);
    const float scale = 1.0f / static_cast<float>(m);
    for (std::size_t k = 0; k < n; ++k) points[k] = a[k] * chirp[k] * scale;
}

double bessel_i0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; term > 1e-12 * sum; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

// The loop low-passed and sampled at `length` points, `length` well below its own length,
// keeping the harmonics up to `kept` / 2 untouched: a Kaiser-windowed sinc whose cut-off is
// the new length's half and whose transition band reaches from `kept` / 2 to where an alias
// would fall back below it.
std::vector<double> decimate_loop(std::span<const double> loop, std::size_t length, std::size_t kept) {
    const std::size_t n = loop.size();
    const double step = static_cast<double>(n) / static_cast<double>(length);  // input samples per output
    const double cutoff = 0.5 / step;                                          // cycles per input sample
    const double transition = static_cast<double>(length - kept) / static_cast<double>(n);
    constexpr double attenuation = 100;  // dB
    const double beta = 0.1102 * (attenuation - 8.7);
    const double half_width = (attenuation - 7.95) / (2.285 * 2 * std::numbers::pi * transition) / 2;

    // The kernel in a table of phases: for each of `phases` fractions of an input sample at
    // which an output can fall, the weights of the taps around it, scaled to a sum of one so
    // that a constant stays exactly that constant. Taking the nearest phase moves an output by
    // at most 1/512 of an input sample, far below what the band kept can show.
    constexpr int phases = 256;
    const auto reach = static_cast<long long>(std::ceil(half_width));
    const auto taps = static_cast<std::size_t>(2 * reach + 2);
    std::vector<double> table(taps * (phases + 1));
    const double window_scale = 1 / bessel_i0(beta);
    for (int p = 0; p <= phases; ++p) {
        double* weights = &table[taps * static_cast<std::size_t>(p)];
        double sum = 0;
        for (std::size_t t = 0; t < taps; ++t) {
            const double u = static_cast<double>(p) / phases + static_cast<double>(reach) - static_cast<double>(t);
            const double x = 2 * cutoff * u;
            const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double r = std::min(1.0, std::fabs(u) / half_width);
            weights[t] = sinc * bessel_i0(beta * std::sqrt(1 - r * r)) * window_scale;
            sum += weights[t];
        }
        for (std::size_t t = 0; t < taps; ++t) weights[t] /= sum;
    }

    const auto size = static_cast<long long>(n);
    std::vector<double> out(length);
    for (std::size_t j = 0; j < length; ++j) {
        const double centre = static_cast<double>(j) * step;
        const auto base = static_cast<long long>(std::floor(centre));
        const auto phase = static_cast<std::size_t>(std::lround((centre - static_cast<double>(base)) * phases));
        const double* weights = &table[taps * phase];
        const long long first = base - reach;
        if (first >= 0 && first + static_cast<long long>(taps) <= size) {
            // Four sums side by side keep the multiplier busy.
            const double* x = loop.data() + first;
            double sums[4] = {0, 0, 0, 0};
            std::size_t t = 0;
            for (; t + 4 <= taps; t += 4)
                for (int k = 0; k < 4; ++k) sums[k] += weights[t + k] * x[t + k];
            for (; t < taps; ++t) sums[0] += weights[t] * x[t];
            out[j] = (sums[0] + sums[1]) + (sums[2] + sums[3]);
        } else {
            double sum = 0;  // near the ends the loop goes on at the other end
            for (std::size_t t = 0; t < taps; ++t)
                sum += weights[t] *
                       loop[static_cast<std::size_t>((((first + static_cast<long long>(t)) % size) + size) % size)];
            out[j] = sum;
        }
    }
    return out;
}

}  // namespace

std::vector<double> resample_loop(std::span<const double> loop, std::size_t length) {
    if (loop.size() == length) return {loop.begin(), loop.end()};
    // Values far from 1 in size come near it first, so that no sum below overflows or
    // underflows; the result may then overflow to infinity, which its users refuse.
    double peak = 0;
    for (const double value : loop) peak = std::max(peak, std::fabs(value));
    if (peak > 1e30 || (peak > 0 && peak < 1e-30)) {
        std::vector<double> scaled(loop.size());
        std::transform(loop.begin(), loop.end(), scaled.begin(), [peak](double value) { return value / peak; });
        std::vector<double> out = resample_loop(scaled, length);
        for (double& value : out) value *= peak;
        return out;
    }
    // A long input first comes down to a fast length of about eight times the target.
    std::vector<double> shortened;
    if (const std::size_t middle = fast_size_from(8 * length); loop.size() > middle) {
        shortened = decimate_loop(loop, middle, length);
        loop = shortened;
    }
    const std::size_t n = loop.size();
    // The mean is handled apart, in double precision; the transform carries the rest.
    const double mean = std::accumulate(loop.begin(), loop.end(), 0.0) / static_cast<double>(n);
    // The transform works in single precision on the swing about the mean, brought to +-1.
    double swing = 0;
    for (const double value : loop) swing = std::max(swing, std::fabs(value - mean));
    const double unit = swing > 0 ? swing : 1;
    std::vector<complex> spectrum(n);
    for (std::size_t i = 0; i < n; ++i) spectrum[i] = static_cast<float>((loop[i] - mean) / unit);
    transform(spectrum, false);

    // Harmonic k sits at k and at n - k. Both lengths must carry it below their half; an even
    // input's half-length harmonic is a cosine shared equally between +k and -k.
    std::vector<complex> kept(length);
    const std::size_t common = std::min(n, length);
    const std::size_t highest = (common - 1) / 2;
    for (std::size_t k = 1; k <= highest; ++k) {
        kept[k] = spectrum[k];
        kept[length - k] = spectrum[n - k];
    }
    if (n % 2 == 0 && n < length) {
        kept[n / 2] += spectrum[n / 2] * 0.5f;
        kept[length - n / 2] += spectrum[n / 2] * 0.5f;
    }
    transform(kept, true);
    std::vector<double> out(length);
    const double scale = unit / static_cast<double>(n);
    for (std::size_t i = 0; i < length; ++i) out[i] = mean + kept[i].real() * scale;
    return out;
}
