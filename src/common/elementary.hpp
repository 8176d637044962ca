// The elementary functions of the core: every sine, cosine, exponential,
// logarithm and power of the models goes through these, so that one place
// decides which implementation computes them: the project's own correctly
// rounded ones (elementary/correctly_rounded.hpp), whose bits do not depend
// on the C library, the compiler, the CPU or the build. Niell's functions,
// defined with the C library's sine and cosine, keep those
// (mapping/niell_elementary.hpp). Not installed.
//
// The array forms take a whole block of arguments at once. The batches
// call them on a block's arguments gathered together; they compute in the
// vector lanes the processor has, with the bits of the single forms (a
// correctly rounded result is one value, however it is computed).
#ifndef SLANTFAC_COMMON_ELEMENTARY_HPP
#define SLANTFAC_COMMON_ELEMENTARY_HPP

#include <cstddef>

#include "common/constants.hpp"
#include "elementary/correctly_rounded.hpp"

namespace slantfac::detail {

// sin(x) for x in radians, correctly rounded.
inline double sine(double x) { return cr::sin(x); }

// cos(x) for x in radians, correctly rounded.
inline double cosine(double x) { return cr::cos(x); }

// sin(x) and cos(x) of one argument: the bits of sine(x) and cosine(x),
// from one argument reduction.
struct sine_and_cosine {
    double sine;
    double cosine;
};

inline sine_and_cosine sine_cosine(double x) {
    const cr::sin_cos_result r = cr::sin_cos(x);
    return {r.sin, r.cos};
}

// e^x, correctly rounded.
inline double exponential(double x) { return cr::exp(x); }

// The natural logarithm of x, correctly rounded.
inline double logarithm(double x) { return cr::log(x); }

// x^y by one fixed algorithm: the same bits on every build, correctly
// rounded but where no proof covers it, and then within one ulp.
inline double power(double x, double y) { return cr::pow(x, y); }

// The array forms: out[k] = f(x[k]) for k < n, each the bits of the
// function's single form.
inline void sines(std::size_t n, const double* x, double* sine_out) {
    cr::sin_array(x, sine_out, n);
}

inline void cosines(std::size_t n, const double* x, double* cosine_out) {
    cr::cos_array(x, cosine_out, n);
}

inline void sines_cosines(std::size_t n, const double* x, double* sine_out, double* cosine_out) {
    cr::sin_cos_array(x, sine_out, cosine_out, n);
}

inline void exponentials(std::size_t n, const double* x, double* out) {
    cr::exp_array(x, out, n);
}

inline void powers(std::size_t n, const double* x, const double* y, double* out) {
    cr::pow_array(x, y, out, n);
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_COMMON_ELEMENTARY_HPP
