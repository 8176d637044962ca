// The project's own elementary functions: sin, cos, exp and log correctly
// rounded for every double, and pow as one fixed, deterministic algorithm.
// Every model of the core calls these through one internal seam, so that a
// result's bits do not depend on the C library, the compiler, the CPU, the
// vector width or the thread count. Not installed.
//
// Correct rounding: the result is the double nearest the exact value (ties
// cannot occur for these functions away from exact cases, which are listed
// with each function). Every double has one such result, so any correct
// implementation, here or elsewhere (MPFR, CORE-MATH), in a scalar or a
// vector path, gives the same bits.
//
// How: a fast path evaluates the function as a double-double with an error
// bound computed per argument (fast_paths.inc holds the evaluations and
// their error analyses) and accepts the result when the whole interval
// the bound allows rounds to one double (Ziv's rounding test). The other
// arguments, about 1 in 10^5 to 10^6 of uniform ones, take an accurate path
// in 256-bit fixed point with an error below 2^-180 of the result
// (accurate_paths.hpp), more than the hardest cases of these functions need
// (about 2^-(53+66), per Lefevre and Muller's worst-case searches).
//
// All functions assume the default rounding mode (to nearest), raise no
// floating-point exceptions on purpose (flags are not part of the result)
// and never throw.
//
// Array forms: out[i] = f(in[i]) with the bits of the scalar form, for any
// n (0 included); out may be in. They run in the vector path chosen once
// at run time (see simd_path below); lanes that fail the rounding test, and
// special values, go through the scalar function.
#ifndef SLANTFAC_ELEMENTARY_CORRECTLY_ROUNDED_HPP
#define SLANTFAC_ELEMENTARY_CORRECTLY_ROUNDED_HPP

#include <cstddef>

namespace slantfac::detail::cr {

// sin(x), x in radians, correctly rounded for every double.
// Special values: sin(+-0) = +-0, sin(+-inf) = NaN, sin(NaN) = NaN; for
// |x| < 2^-26 (subnormals included) the result is x itself. Arguments up
// to 2^27 are reduced by a three-part pi/2 (Cody-Waite), larger ones by the
// bits of 2/pi (Payne-Hanek), both exactly enough for every double
// (elementary_tables.hpp holds 1408 bits of 2/pi).
double sin(double x);

// cos(x), x in radians, correctly rounded for every double.
// Special values: cos(+-0) = 1 (also for |x| < 2^-27), cos(+-inf) = NaN,
// cos(NaN) = NaN. Reduction as for sin.
double cos(double x);

struct sin_cos_result {
    double sin;
    double cos;
};

// sin(x) and cos(x) from one reduction: the bits of sin(x) and cos(x).
sin_cos_result sin_cos(double x);

// e^x, correctly rounded for every double, subnormal results included.
// Special values: exp(+-0) = 1 (also for |x| < 2^-54), exp(+inf) = +inf,
// exp(-inf) = +0, exp(NaN) = NaN. The result overflows to +inf exactly when
// e^x lies beyond the midpoint between the largest double and 2^1024, that
// is for x > 0x1.62e42fefa39efp+9 (709.782712893384), and underflows to +0
// when e^x is below half the smallest subnormal, for x <=
// -0x1.74910d52d3052p+9 (-745.1332191019412); the subnormal results in
// between are rounded once, to their own precision.
double exp(double x);

// The natural logarithm, correctly rounded for every double.
// Special values: log(1) = +0, log(+-0) = -inf, log(x < 0) = NaN
// (-inf included), log(+inf) = +inf, log(NaN) = NaN. Subnormal arguments
// are exact inputs like any other.
double log(double x);

// x^y by one fixed algorithm: log|x| as a double-double, the product with
// y, exp of that, rounded once. The result is
//  - correctly rounded whenever the rounding test of that evaluation passes
//    (the vast majority of arguments);
//  - correctly rounded when x^y is a double or the midpoint of two doubles
//    (ties go to even): these cases are recognised exactly (y an integer
//    with x^y a 64-bit integer times a power of two, or y = n/2^k with x a
//    2^k-th power);
//  - otherwise rounded from a 256-bit evaluation (error below 2^-180 of the
//    result): correctly rounded unless x^y lies within 2^-180 of a rounding
//    boundary without being on it; no such argument is known (no complete
//    worst-case table for pow exists), and if one exists the result there
//    is the other neighbour, so always within 1 ulp (faithful).
// The result is the same bits on every CPU and build, since every step is
// a fixed sequence of IEEE operations rounded to nearest or integer
// arithmetic. pow(x, 2) = x * x, pow(x, -1) = 1/x, pow(x, 0.5) = sqrt(x)
// (for x > 0) and pow(x, 1) = x are the correctly rounded values anyway
// and are taken directly.
// Special values (C99 Annex F): pow(x, +-0) = 1 for every x, NaN included;
// pow(+1, y) = 1 for every y, NaN included; otherwise NaN in gives NaN;
// pow(+-0, y) = +-inf for odd integers y < 0, +inf for other y < 0
// (-inf included), +-0 for odd integers y > 0, +0 for other y > 0;
// pow(-1, +-inf) = 1; pow(x, -inf) = +inf for |x| < 1, +0 for |x| > 1;
// pow(x, +inf) = +0 for |x| < 1, +inf for |x| > 1; pow(-inf, y) = -0 for
// odd integers y < 0, +0 for other y < 0, -inf for odd integers y > 0, +inf
// for other y > 0; pow(+inf, y) = +0 for y < 0, +inf for y > 0; pow(x, y)
// = NaN for finite x < 0 and finite non-integer y. Overflow gives +-inf,
// underflow +-0 or a subnormal rounded once, as for exp.
double pow(double x, double y);

// The array forms (see the file comment).
void sin_array(const double* in, double* out, std::size_t n);
void cos_array(const double* in, double* out, std::size_t n);
void sin_cos_array(const double* in, double* sin_out, double* cos_out, std::size_t n);
void exp_array(const double* in, double* out, std::size_t n);
void log_array(const double* in, double* out, std::size_t n);
// out[i] = pow(x[i], y[i]); out may be x or y.
void pow_array(const double* x, const double* y, double* out, std::size_t n);

// The vector paths of the array forms. The best one the CPU and the build
// offer is chosen at the first call, unless the environment variable
// SLANTFAC_SIMD (read once) names one: scalar, sse2, avx2, avx512 or neon.
// A named path that the CPU or the build lacks falls back to the best
// available one below it (scalar at worst); current_simd_path() says which
// path is in use, simd_path_available() what is possible. All paths give
// the same bits; these exist for the tests and benchmarks.
enum class simd_path { scalar, sse2, avx2, avx512, neon };

const char* simd_path_name(simd_path path);
bool simd_path_available(simd_path path);
simd_path current_simd_path();
// Uses `wanted` from now on if available, else the fallback described
// above; returns the path now in use. Not for concurrent use with the
// array forms.
simd_path force_simd_path(simd_path wanted);

}  // namespace slantfac::detail::cr

#endif  // SLANTFAC_ELEMENTARY_CORRECTLY_ROUNDED_HPP
