// The elementary functions of the core: every sine, cosine and exponential
// of the models goes through these, so that one place decides which
// implementation computes them (today the C library's; later the
// project's own correctly rounded, vectorised ones). Not installed.
#ifndef SLANTFAC_COMMON_ELEMENTARY_HPP
#define SLANTFAC_COMMON_ELEMENTARY_HPP

#include <cmath>

#include "common/constants.hpp"

namespace slantfac::detail {

// sin(x) for x in radians.
inline double sine(double x) { return std::sin(x); }

// cos(x) for x in radians.
inline double cosine(double x) { return std::cos(x); }

// sin(x) and cos(x) of one argument: the bits of sine(x) and cosine(x)
// (where the C library has sincos, the compiler makes the two one call,
// which shares the argument reduction and gives the same values).
struct sine_and_cosine {
    double sine;
    double cosine;
};

inline sine_and_cosine sine_cosine(double x) { return {sine(x), cosine(x)}; }

// e^x.
inline double exponential(double x) { return std::exp(x); }

}  // namespace slantfac::detail

#endif  // SLANTFAC_COMMON_ELEMENTARY_HPP
