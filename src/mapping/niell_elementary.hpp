// Niell's sine and cosine. Niell's mapping functions are defined with the
// C library's sin and cos, so by default they keep those: their bits are
// the platform's, as they always were. The portable form computes them with
// the core's correctly rounded functions instead (common/elementary.hpp),
// and then gives the same bits on every build, as every other model does.
// Not installed.
#ifndef SLANTFAC_MAPPING_NIELL_ELEMENTARY_HPP
#define SLANTFAC_MAPPING_NIELL_ELEMENTARY_HPP

#include <cmath>
#include <cstddef>

#include "common/elementary.hpp"

namespace slantfac::detail {

// sin(x), x in radians: the C library's, or with Portable the correctly
// rounded one.
template <bool Portable = false>
inline double niell_sine(double x) {
    if constexpr (Portable) {
        return sine(x);
    } else {
        return std::sin(x);
    }
}

// cos(x), x in radians, likewise.
template <bool Portable = false>
inline double niell_cosine(double x) {
    if constexpr (Portable) {
        return cosine(x);
    } else {
        return std::cos(x);
    }
}

// The array forms: out[k] = niell_sine<Portable>(x[k]) and so on, k < n.
template <bool Portable = false>
inline void niell_sines(std::size_t n, const double* x, double* sine_out) {
    if constexpr (Portable) {
        sines(n, x, sine_out);
    } else {
        for (std::size_t k = 0; k < n; ++k) {
            sine_out[k] = std::sin(x[k]);
        }
    }
}

template <bool Portable = false>
inline void niell_cosines(std::size_t n, const double* x, double* cosine_out) {
    if constexpr (Portable) {
        cosines(n, x, cosine_out);
    } else {
        for (std::size_t k = 0; k < n; ++k) {
            cosine_out[k] = std::cos(x[k]);
        }
    }
}

template <bool Portable = false>
inline void niell_sines_cosines(std::size_t n, const double* x, double* sine_out,
                                double* cosine_out) {
    if constexpr (Portable) {
        sines_cosines(n, x, sine_out, cosine_out);
    } else {
        for (std::size_t k = 0; k < n; ++k) {
            sine_out[k] = std::sin(x[k]);
            cosine_out[k] = std::cos(x[k]);
        }
    }
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_NIELL_ELEMENTARY_HPP
