#include "cli/signal/band_limited_shapes.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <unsupported/Eigen/FFT>

namespace {

using complex = std::complex<double>;
constexpr double pi = std::numbers::pi;

// The shape's mean: its Fourier coefficient 0.
double mean_of(band_limited_shape shape, double fraction) {
    switch (shape) {
        case band_limited_shape::square:
            return 2 * fraction - 1;
        case band_limited_shape::saw:
            return 0;
        case band_limited_shape::pulse:
            return fraction;
    }
    return 0;
}

// The shape's Fourier coefficient k >= 1 (of e^(2 pi i k x) over one period), given
// `turn` = e^(-2 pi i k fraction).
complex coefficient(band_limited_shape shape, int k, complex turn) {
    // The pulse, 1 on [0, fraction): its integral against e^(-2 pi i k x).
    const complex pulse = (1.0 - turn) / complex(0, 2 * pi * k);
    switch (shape) {
        case band_limited_shape::square:
            return 2.0 * pulse;
        case band_limited_shape::saw:
            return complex(0, 1 / (pi * k));
        case band_limited_shape::pulse:
            return pulse;
    }
    return 0;
}

// The harmonics of the shape that the loop holds: k * cycles below N / 2.
int harmonic_count(std::size_t n, int cycles) {
    return static_cast<int>((n - 1) / 2 / static_cast<std::size_t>(cycles));
}

}  // namespace

std::vector<double> band_limited_loop(band_limited_shape shape, std::size_t n, int cycles, double fraction) {
    // The loop's spectrum: harmonic k of the shape at bin k * cycles, and its mirror image.
    std::vector<complex> bins(n);
    bins[0] = mean_of(shape, fraction);
    for (int k = 1; k <= harmonic_count(n, cycles); ++k) {
        const auto bin = static_cast<std::size_t>(k) * static_cast<std::size_t>(cycles);
        bins[bin] = coefficient(shape, k, std::polar(1.0, -2 * pi * k * fraction));
        bins[n - bin] = std::conj(bins[bin]);
    }
    Eigen::FFT<double> fft;
    fft.SetFlag(Eigen::FFT<double>::Unscaled);  // the sum itself, not the mean
    std::vector<complex> loop;
    fft.inv(loop, bins);
    std::vector<double> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = loop[i].real();
    return values;
}

double band_limited_sample(band_limited_shape shape, std::size_t n, int cycles, double fraction, std::size_t index) {
    // Re(c_k e^(i k theta)) for every k, in real arithmetic, as this runs once a harmonic a
    // sample. With turn = e^(-2 pi i k fraction) = tr + i ti and the phase pr + i pi, the
    // pulse's coefficient is (-ti - i (1 - tr)) / (2 pi k), the saw's i / (pi k). Both
    // exponentials are stepped along by one rotation a harmonic.
    const double turn_cos = std::cos(2 * pi * fraction), turn_sin = -std::sin(2 * pi * fraction);
    const double theta = 2 * pi * cycles * static_cast<double>(index) / static_cast<double>(n);
    const double phase_cos = std::cos(theta), phase_sin = std::sin(theta);
    const double scale = shape == band_limited_shape::square ? 2 : 1;
    double tr = 1, ti = 0, pr = 1, pi_ = 0;
    double value = mean_of(shape, fraction);
    for (int k = 1; k <= harmonic_count(n, cycles); ++k) {
        const double next_tr = tr * turn_cos - ti * turn_sin;
        ti = tr * turn_sin + ti * turn_cos;
        tr = next_tr;
        const double next_pr = pr * phase_cos - pi_ * phase_sin;
        pi_ = pr * phase_sin + pi_ * phase_cos;
        pr = next_pr;
        const double real_part = shape == band_limited_shape::saw ? -pi_ / (pi * k)
                                                                  : scale * (-ti * pr + (1 - tr) * pi_) / (2 * pi * k);
        value += 2 * real_part;
    }
    return value;
}
