// The fast paths on one double at a time: the lane type of fast_paths.inc
// is a double, a mask a bool, and the integer lanes 64-bit unsigned
// integers. The scalar functions, pow and the accurate paths' first
// approximations use these. No operation fuses (see double_double.hpp), so
// every value computed here is the same double on every CPU. Not installed.
#ifndef SLANTFAC_ELEMENTARY_LANES_SCALAR_HPP
#define SLANTFAC_ELEMENTARY_LANES_SCALAR_HPP

#include <cstdint>

#include "double_double.hpp"
#include "elementary_tables.hpp"

namespace slantfac::detail::cr::lanes_scalar {

using V = double;
using M = bool;
using I = std::uint64_t;

#define LANE_INLINE inline

LANE_INLINE V set1(double v) { return v; }
LANE_INLINE V add(V a, V b) { return a + b; }
LANE_INLINE V sub(V a, V b) { return a - b; }
LANE_INLINE V mul(V a, V b) { return a * b; }
LANE_INLINE V neg(V a) { return -a; }
LANE_INLINE V abs_value(V a) { return double_of(bits_of(a) & 0x7fffffffffffffffULL); }
LANE_INLINE V mul_add(V a, V b, V c) { return cr::mul_add(a, b, c); }
LANE_INLINE void two_prod(V a, V b, V& hi, V& lo) { cr::two_prod(a, b, hi, lo); }
// a b + c where that is a double and RN(a b) + c is exact
LANE_INLINE V exact_fma(V a, V b, V c) {
    V hi, lo;
    cr::two_prod(a, b, hi, lo);
    return (hi + c) + lo;
}
LANE_INLINE M less(V a, V b) { return a < b; }
LANE_INLINE M less_equal(V a, V b) { return a <= b; }
LANE_INLINE M equal(V a, V b) { return a == b; }
LANE_INLINE M mask_and(M a, M b) { return a && b; }
LANE_INLINE M mask_or(M a, M b) { return a || b; }
LANE_INLINE M mask_xor(M a, M b) { return a != b; }
LANE_INLINE M mask_andnot(M a, M b) { return a && !b; }
LANE_INLINE V select(M m, V a, V b) { return m ? a : b; }
LANE_INLINE V flip_sign(V v, M m) { return m ? -v : v; }
LANE_INLINE I bits(V v) { return bits_of(v); }
LANE_INLINE V from_bits(I i) { return double_of(i); }
LANE_INLINE I iset(std::uint64_t v) { return v; }
LANE_INLINE I iadd(I a, I b) { return a + b; }
LANE_INLINE I isub(I a, I b) { return a - b; }
LANE_INLINE I iand(I a, I b) { return a & b; }
LANE_INLINE I ior(I a, I b) { return a | b; }
LANE_INLINE I shr(I a, int n) { return a >> n; }
LANE_INLINE I shl(I a, int n) { return a << n; }
LANE_INLINE M ieq(I a, I b) { return a == b; }
LANE_INLINE V gather(const double* table, I i) { return table[i]; }
LANE_INLINE void table_rows(I row, V& sh, V& sl, V& ch, V& cl) {
    const double* r = cr_tables::SIN_COS + 4 * row;
    sh = r[0];
    sl = r[1];
    ch = r[2];
    cl = r[3];
}

#include "fast_paths.inc"

#undef LANE_INLINE

}  // namespace slantfac::detail::cr::lanes_scalar

#endif  // SLANTFAC_ELEMENTARY_LANES_SCALAR_HPP
