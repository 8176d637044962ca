// The elementary functions of the core: every sine, cosine, exponential,
// logarithm and power of the models goes through these, so that one place
// decides which implementation computes them (today the C library's;
// later the project's own correctly rounded, vectorised ones). Not
// installed.
//
// The array forms take a whole block of arguments at once. The batches
// call them on a block's arguments gathered together, so that an
// implementation that works on many arguments at a time replaces the loops
// here and nothing else.
#ifndef SLANTFAC_COMMON_ELEMENTARY_HPP
#define SLANTFAC_COMMON_ELEMENTARY_HPP

#include <cmath>
#include <cstddef>

#include "common/constants.hpp"

namespace slantfac::detail {

// sin(x) for x in radians.
inline double sine(double x) { return std::sin(x); }

// cos(x) for x in radians.
inline double cosine(double x) { return std::cos(x); }

// e^x.
inline double exponential(double x) { return std::exp(x); }

// The natural logarithm of x.
inline double logarithm(double x) { return std::log(x); }

// x^y.
inline double power(double x, double y) { return std::pow(x, y); }

// sin(x) and cos(x) of one argument: the bits of sine(x) and cosine(x)
// (where the C library has sincos, the compiler makes the two one call,
// which shares the argument reduction and gives the same values).
struct sine_and_cosine {
    double sine;
    double cosine;
};

inline sine_and_cosine sine_cosine(double x) { return {sine(x), cosine(x)}; }

// The array forms: out[k] = f(x[k]) for k < n, each the bits of the
// function's single form.
inline void sines(std::size_t n, const double* x, double* sine_out) {
    for (std::size_t k = 0; k < n; ++k) {
        sine_out[k] = sine(x[k]);
    }
}

inline void cosines(std::size_t n, const double* x, double* cosine_out) {
    for (std::size_t k = 0; k < n; ++k) {
        cosine_out[k] = cosine(x[k]);
    }
}

inline void sines_cosines(std::size_t n, const double* x, double* sine_out, double* cosine_out) {
    for (std::size_t k = 0; k < n; ++k) {
        const sine_and_cosine s = sine_cosine(x[k]);
        sine_out[k] = s.sine;
        cosine_out[k] = s.cosine;
    }
}

inline void exponentials(std::size_t n, const double* x, double* out) {
    for (std::size_t k = 0; k < n; ++k) {
        out[k] = exponential(x[k]);
    }
}

inline void powers(std::size_t n, const double* x, const double* y, double* out) {
    for (std::size_t k = 0; k < n; ++k) {
        out[k] = power(x[k], y[k]);
    }
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_COMMON_ELEMENTARY_HPP
