#include "cli/signal/loop_resampling.h"

#include <Eigen/Core>
#include <kissfft/kiss_fft.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <numeric>
#include <string>

#include "cli/tool_error.h"

// The harmonics of a loop come from kissfft. Lengths with a large prime factor, which kissfft
// would take in quadratic time, go through the chirp form of the transform on a length it is
// fast at; a long input is first cut down by a windowed-sinc decimator as it streams in, so that
// the transform never sees millions of points.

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

// The sums of first[t] * x[t] and of second[t] * x[t], for the two kernel rows an output lies
// between. The decimator spends most of its time here, so where the processor has AVX2 and FMA
// both sums are taken in one pass over x, four doubles at a time, with four chains of fused
// multiply-adds in flight; elsewhere Eigen's dot product, at the build's baseline instructions.
struct row_pair {
    double first, second;
};

row_pair portable_weighted_sums(std::span<const double> first, std::span<const double> second, const double* x) {
    const auto size = static_cast<Eigen::Index>(first.size());
    const Eigen::Map<const Eigen::VectorXd> values(x, size);
    return {Eigen::Map<const Eigen::VectorXd>(first.data(), size).dot(values),
            Eigen::Map<const Eigen::VectorXd>(second.data(), size).dot(values)};
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2,fma")]] row_pair fused_weighted_sums(std::span<const double> first, std::span<const double> second,
                                                         const double* x) {
    const std::size_t size = first.size();
    __m256d a0 = _mm256_setzero_pd(), a1 = a0, b0 = a0, b1 = a0;
    std::size_t t = 0;
    for (; t + 8 <= size; t += 8) {
        const __m256d x0 = _mm256_loadu_pd(x + t), x1 = _mm256_loadu_pd(x + t + 4);
        a0 = _mm256_fmadd_pd(_mm256_loadu_pd(first.data() + t), x0, a0);
        a1 = _mm256_fmadd_pd(_mm256_loadu_pd(first.data() + t + 4), x1, a1);
        b0 = _mm256_fmadd_pd(_mm256_loadu_pd(second.data() + t), x0, b0);
        b1 = _mm256_fmadd_pd(_mm256_loadu_pd(second.data() + t + 4), x1, b1);
    }
    alignas(32) double a[4], b[4];
    _mm256_store_pd(a, _mm256_add_pd(a0, a1));
    _mm256_store_pd(b, _mm256_add_pd(b0, b1));
    row_pair sums{(a[0] + a[1]) + (a[2] + a[3]), (b[0] + b[1]) + (b[2] + b[3])};
    for (; t < size; ++t) {
        sums.first += first[t] * x[t];
        sums.second += second[t] * x[t];
    }
    return sums;
}
#endif

row_pair weighted_sums(std::span<const double> first, std::span<const double> second, const double* x) {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool fused = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    if (fused) return fused_weighted_sums(first, second, x);
#endif
    return portable_weighted_sums(first, second, x);
}

// A Kaiser-windowed sinc: at `u` input samples from an output, the weight of an input.
struct sinc_kernel {
    double cutoff;      // cycles per input sample
    double half_width;  // input samples either side that carry weight
    double beta, window_scale;

    double operator()(double u) const {
        if (std::fabs(u) >= half_width) return 0;
        const double x = 2 * cutoff * u;
        const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        const double r = u / half_width;
        return sinc * bessel_i0(beta * std::sqrt(1 - r * r)) * window_scale;
    }
};

// The loop of `n` values that `next` gives, low-passed and sampled at `length` points, `length`
// well below `n`, keeping the harmonics up to `kept` / 2 untouched: the kernel's cut-off is the
// new length's half and its transition band reaches from `kept` / 2 to where an alias would fall
// back below it. The values stream through a window of the kernel's width, so that memory
// follows the kernel and not the input, and the work per input value does not grow with n.
//
// Output j is centred `reach` input samples after j * n / length, so that the first outputs need
// no values from the loop's end; the last ones go on into the loop's start, kept aside as it
// went by. The caller takes the delay, `reach` input samples, out in the spectrum.
struct decimated {
    std::vector<double> values;
    long long delay;  // input samples by which every output is late
};

decimated decimate_loop(const value_stream& next, std::size_t n, std::size_t length, std::size_t kept) {
    const double step = static_cast<double>(n) / static_cast<double>(length);  // input samples per output
    const double transition = static_cast<double>(length - kept) / static_cast<double>(n);
    constexpr double attenuation = 100;  // dB
    const double beta = 0.1102 * (attenuation - 8.7);
    const sinc_kernel kernel{0.5 / step, (attenuation - 7.95) / (2.285 * 2 * std::numbers::pi * transition) / 2, beta,
                             1 / bessel_i0(beta)};
    const auto reach = static_cast<std::size_t>(std::ceil(kernel.half_width));
    const std::size_t taps = 2 * reach + 2;

    // The kernel sampled `per_input` times per input sample, fine enough that interpolating
    // linearly between neighbouring entries is exact to about 1e-6 of an output: the sinc's
    // period of 2 * step input samples spans at least a thousand entries. Row s holds the taps
    // of the outputs that sit s / per_input of an input sample before one, each tap t the weight
    // at t - reach - 1 + s / per_input samples; with a row's sum, by which every output's
    // weights are scaled to a sum of one, so that a constant stays exactly that constant.
    const auto per_input = static_cast<std::size_t>(std::ceil(512 / step));
    std::vector<std::vector<double>> rows(per_input + 1, std::vector<double>(taps));
    std::vector<double> row_sums(per_input + 1);
    for (std::size_t r = 0; r <= per_input; ++r)
        for (std::size_t t = 0; t < taps; ++t) {
            rows[r][t] = kernel(static_cast<double>(t) - static_cast<double>(reach) - 1 +
                                static_cast<double>(r) / static_cast<double>(per_input));
            row_sums[r] += rows[r][t];
        }

    // The `held` values from index `window_start` on, in a buffer that only grows, so that no
    // block is cleared before it is filled; the loop's first `taps` values, kept for its end.
    std::vector<double> window, head;
    std::size_t window_start = 0, held = 0, given = 0;
    constexpr std::size_t block = 1 << 16;
    auto fill_to = [&](std::size_t end) {  // until the window reaches index `end`
        while (window_start + held < end) {
            if (window.size() < held + block) window.resize(held + block);
            const std::span<double> room = std::span<double>(window).subspan(held, block);
            std::size_t got;
            if (given < n) {
                got = std::min(next(room.first(std::min(block, n - given))), n - given);
                if (got == 0) throw bad_input("the input ended before its " + std::to_string(n) + " values");
                const std::size_t to_head = std::min(got, taps - std::min(taps, head.size()));
                head.insert(head.end(), room.begin(), room.begin() + static_cast<std::ptrdiff_t>(to_head));
                given += got;
            } else {  // past the end: the loop's start again
                const std::size_t past = window_start + held - n;
                got = std::min(block, head.size() - past);
                std::copy_n(head.begin() + static_cast<std::ptrdiff_t>(past), got, room.begin());
            }
            held += got;
        }
    };
    auto drop_before = [&](std::size_t first) {  // forgets the values before `first` once they are many
        const std::size_t behind = first - window_start;
        if (behind < block || behind < held / 2) return;
        std::copy(window.begin() + static_cast<std::ptrdiff_t>(behind),
                  window.begin() + static_cast<std::ptrdiff_t>(held), window.begin());
        held -= behind;
        window_start = first;
    };

    std::vector<double> out(length);
    // The output's place j * n / length, kept exactly as a whole input and a remainder.
    std::size_t first = 0, remainder = 0;
    for (std::size_t j = 0; j < length; ++j) {
        if (j > 0) {
            first += n / length;
            remainder += n % length;
            if (remainder >= length) remainder -= length, ++first;
        }
        const double fraction = static_cast<double>(remainder) / static_cast<double>(length);
        fill_to(first + taps);
        drop_before(first);
        // Input first + t lies t - reach - fraction samples from the output: between the rows
        // `upper` and `upper` - 1, `between` of the way to the second.
        const double position = fraction * static_cast<double>(per_input);
        const std::size_t upper = per_input - static_cast<std::size_t>(position);
        const double between = position - std::floor(position);
        const row_pair sums = weighted_sums(rows[upper], rows[upper - 1], window.data() + (first - window_start));
        out[j] = (1 - between) * sums.first + between * sums.second;
        out[j] /= (1 - between) * row_sums[upper] + between * row_sums[upper - 1];
    }
    return {std::move(out), static_cast<long long>(reach)};
}


// The loop of `loop.size()` values, `delay` input samples late out of `input_length`, at
// `length` points through its spectrum.
std::vector<double> resample_through_spectrum(std::span<const double> loop, std::size_t input_length, long long delay,
                                              std::size_t length) {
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
    // Harmonic k of a loop `delay` samples late turned back by k * delay / input_length of a turn,
    // the product taken modulo the length so that the angle stays exact.
    auto on_time = [&](std::size_t k, bool negative) {
        const auto turns = static_cast<double>(k * static_cast<std::size_t>(delay) % input_length) /
                           static_cast<double>(input_length);
        const complex value = spectrum[negative ? n - k : k];
        if (delay == 0) return value;
        return value * std::polar(1.0f, static_cast<float>((negative ? 2 : -2) * std::numbers::pi * turns));
    };

    // Harmonic k sits at k and at n - k. Both lengths carry it below their half. At an even
    // length's half, +k and -k are one cosine: going down, both come in as its real part, as
    // scipy.signal.resample folds them; going up, an even input's half is shared equally.
    std::vector<complex> kept(length);
    const std::size_t common = std::min(n, length);
    const std::size_t highest = (common - 1) / 2;
    for (std::size_t k = 1; k <= highest; ++k) {
        kept[k] = on_time(k, false);
        kept[length - k] = on_time(k, true);
    }
    if (length % 2 == 0 && length < n) kept[length / 2] = 2 * on_time(length / 2, false).real();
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

}  // namespace

value_stream stream_of(std::span<const double> values) {
    return [values, given = std::size_t{0}](std::span<double> block) mutable {
        const std::size_t count = std::min(block.size(), values.size() - given);
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(given), count, block.begin());
        given += count;
        return count;
    };
}

std::vector<double> resample_stream(const value_stream& next, std::size_t n, std::size_t length) {
    // A long input first comes down, as it streams by, to a fast length of about eight times the
    // target, and at least one that keeps the decimator's kernel within the processor's cache
    // (some 16384 inputs an output), where the work per input stays the same whatever the ratio.
    const std::size_t middle =
        fast_size_from(std::max({8 * length, std::size_t{4096}, std::min(n >> 14, std::size_t{1} << 20)}));
    if (n > middle) {
        const decimated shortened = decimate_loop(next, n, middle, length);
        return resample_through_spectrum(shortened.values, n, shortened.delay, length);
    }
    std::vector<double> loop(n);
    for (std::size_t at = 0; at < n;) {
        const std::size_t got = next(std::span<double>(loop).subspan(at));
        if (got == 0) throw bad_input("the input ended before its " + std::to_string(n) + " values");
        at += got;
    }
    if (n == length) return loop;
    return resample_through_spectrum(loop, n, 0, length);
}

std::vector<double> resample_loop(std::span<const double> loop, std::size_t length) {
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
    return resample_stream(stream_of(loop), loop.size(), length);
}
