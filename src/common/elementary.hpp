// The elementary functions of the mapping functions: every sine and cosine
// of the core goes through these two, so that one place decides which
// implementation computes them (today the C library's; later the
// project's own correctly rounded, vectorised ones). Not installed.
#ifndef SLANTFAC_MAPPING_ELEMENTARY_HPP
#define SLANTFAC_MAPPING_ELEMENTARY_HPP

#include <cmath>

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

// Degrees to radians: pi/180 as the double 0.017453292519943295 (the
// double nearest M_PI/180). Every model converts its latitude and
// longitude once, by one multiplication.
inline constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_ELEMENTARY_HPP
