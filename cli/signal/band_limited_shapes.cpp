#include "cli/signal/band_limited_shapes.h"

#include <complex>
#include <numbers>
#include <unsupported/Eigen/FFT>

namespace {

using complex = std::complex<double>;

// The shape's Fourier coefficient k (of e^(2 pi i k x) over one period): k = 0 is its mean.
complex coefficient(band_limited_shape shape, int k, double fraction) {
    const double pi = std::numbers::pi;
    // The pulse, 1 on [0, fraction): its integral against e^(-2 pi i k x).
    const complex pulse = k == 0 ? complex(fraction)
                                 : (1.0 - std::polar(1.0, -2 * pi * k * fraction)) / complex(0, 2 * pi * k);
    switch (shape) {
        case band_limited_shape::square:
            return 2.0 * pulse - (k == 0 ? 1.0 : 0.0);
        case band_limited_shape::saw:
            return k == 0 ? complex(0) : complex(0, 1 / (pi * k));
        case band_limited_shape::pulse:
            return pulse;
    }
    return 0;
}

}  // namespace

std::vector<double> band_limited_loop(band_limited_shape shape, std::size_t n, int cycles, double fraction) {
    // The loop's spectrum: harmonic k of the shape at bin k * cycles, and its mirror image.
    std::vector<complex> bins(n);
    bins[0] = coefficient(shape, 0, fraction);
    for (int k = 1; 2 * static_cast<std::size_t>(k) * static_cast<std::size_t>(cycles) < n; ++k) {
        const auto bin = static_cast<std::size_t>(k) * static_cast<std::size_t>(cycles);
        bins[bin] = coefficient(shape, k, fraction);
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
