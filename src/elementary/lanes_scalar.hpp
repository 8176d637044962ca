// The fast paths on one double at a time: the lane type of fast_paths.inc
// is a double, a mask a bool, and the integer lanes 64-bit unsigned
// integers. The scalar functions (scalar_fast.inc), pow and the accurate
// paths' first approximations use these. No operation fuses (see
// double_double.hpp), so every value computed here is the same double on
// every CPU. Not installed.
#ifndef SLANTFAC_ELEMENTARY_LANES_SCALAR_HPP
#define SLANTFAC_ELEMENTARY_LANES_SCALAR_HPP

#include <cstdint>
#include <limits>

#include "double_double.hpp"
#include "elementary_tables.hpp"
#include "multiword.hpp"

namespace slantfac::detail::cr::lanes_scalar {

using V = double;
using M = bool;
using I = std::uint64_t;

#define LANE_INLINE inline

LANE_INLINE V mul_add(V a, V b, V c) { return cr::mul_add(a, b, c); }
LANE_INLINE void two_prod(V a, V b, V& hi, V& lo) { cr::two_prod(a, b, hi, lo); }
// a b + c where that is a double and RN(a b) + c is exact
LANE_INLINE V exact_fma(V a, V b, V c) {
    V hi, lo;
    cr::two_prod(a, b, hi, lo);
    return (hi + c) + lo;
}

#include "scalar_lanes.inc"
#include "fast_paths.inc"
#include "scalar_fast.inc"

#undef LANE_INLINE

}  // namespace slantfac::detail::cr::lanes_scalar

#endif  // SLANTFAC_ELEMENTARY_LANES_SCALAR_HPP
