// Correctly rounded binary64 results from MPFR (tests only): the exponent
// range of binary64 and subnormalisation, so that subnormal results round
// once, to their own precision, and overflow gives infinity.
#ifndef SLANTFAC_TESTS_ELEMENTARY_MPFR_REFERENCE_HPP
#define SLANTFAC_TESTS_ELEMENTARY_MPFR_REFERENCE_HPP

#include "value_tables.hpp"

namespace elementary_tests {

// Sets binary64's exponent range for MPFR in the calling thread.
void use_binary64_range();

// f(x) (pow: x^y) rounded to nearest by MPFR.
double reference(function f, double x, double y);

// How near f(x) lies to a rounding boundary (a midpoint of two doubles):
// -log2 of its distance from the nearest one, in ulps of the result (so
// 60 means within 2^-60 ulp, 1 a double exactly, 250 a midpoint exactly);
// 0 for zero and non-finite results.
double hardness(function f, double x, double y);

}  // namespace elementary_tests

#endif
