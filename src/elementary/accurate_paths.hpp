// The accurate paths of the correctly rounded functions: each evaluates its
// function in the 256-bit fixed point of multiword.hpp with an error below
// 2^-180 of the result and rounds that to the nearest double. The hardest
// binary64 arguments of sin, cos, exp and log (Lefevre and Muller's
// worst-case searches) need about 2^-(53+66) relative accuracy, so the
// rounding is always decided; each function still reports whether it was
// (false would mean a value within 2^-180 of a rounding boundary), which
// the tests check. Not installed.
#ifndef SLANTFAC_ELEMENTARY_ACCURATE_PATHS_HPP
#define SLANTFAC_ELEMENTARY_ACCURATE_PATHS_HPP

#include "multiword.hpp"

namespace slantfac::detail::cr {

// |x| = (4 n + quadrant) pi/2 + rho, |rho| <= pi/4 (1 + 2^-200), with
// r = |rho| in fixed point (error below 4 units, 2^-254) and the sign of
// rho apart.
struct reduced_argument {
    fixed r;
    bool r_negative;
    int quadrant;  // 0..3
};

// The reduction of |x| (finite, |x| > pi/4) by the bits of 2/pi
// (Payne-Hanek): exact integer arithmetic on the 53-bit mantissa and 352
// bits of 2/pi from the one that matters first.
reduced_argument reduce_half_pi(double ax);

// sin (offset 0) or cos (offset 1) of x from the reduction of |x| (or, for
// |x| <= pi/4, from r = |x| exactly), rounded to nearest into *out; the
// sign of x is applied (sin is odd). Returns whether the rounding was
// decided.
bool sin_cos_accurate(const reduced_argument& red, int offset, bool x_negative, double* out);

// The same from x alone: reduces |x| first.
bool sin_accurate(double x, double* out);  // finite, |x| >= 2^-26
bool cos_accurate(double x, double* out);  // finite, |x| >= 2^-27

// exp(x) rounded to nearest, subnormal results and overflow included; for
// finite x in [-746, 710].
bool exp_accurate(double x, double* out);

// log(x) rounded to nearest; for finite x > 0, x != 1.
bool log_accurate(double x, double* out);

// A signed fixed-point value and a bound on its error, in units (2^-256).
struct signed_fixed {
    fixed magnitude;
    bool negative;
    double error_units;
};

// log(ax) for finite ax > 0, error below |e| + 40 units for ax = 2^e m.
signed_fixed log_fixed(double ax);

// exp(v) rounded to nearest into *out (subnormal results, overflow and
// underflow to zero included), for |v| < 1000, with v's own error added to
// the bound; returns whether the rounding was decided.
bool exp_fixed_rounded(const signed_fixed& v, double* out);

}  // namespace slantfac::detail::cr

#endif  // SLANTFAC_ELEMENTARY_ACCURATE_PATHS_HPP
