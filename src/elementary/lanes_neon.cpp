// The NEON path: two lanes of fast_paths.inc with the fused multiply-add,
// for aarch64 (where NEON is baseline); table rows are loaded one lane at
// a time.

#include "simd.hpp"

#if SLANTFAC_SIMD_NEON

#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

#include "correctly_rounded.hpp"
#include "elementary_tables.hpp"
#include "lane_arrays.hpp"

namespace slantfac::detail::cr {

namespace lanes_neon {

using V = float64x2_t;
using M = uint64x2_t;  // all-ones lanes
using I = uint64x2_t;

// No target attribute is needed here, unlike on x86, since NEON belongs to the aarch64 baseline.
#define LANE_INLINE SLANTFAC_FORCE_INLINE
#define LANE_FN
constexpr int LANES = 2;

LANE_INLINE V set1(double v) { return vdupq_n_f64(v); }
LANE_INLINE V add(V a, V b) { return vaddq_f64(a, b); }
LANE_INLINE V sub(V a, V b) { return vsubq_f64(a, b); }
LANE_INLINE V mul(V a, V b) { return vmulq_f64(a, b); }
LANE_INLINE V neg(V a) { return vnegq_f64(a); }
LANE_INLINE V abs_value(V a) { return vabsq_f64(a); }
// The intrinsic takes the addend first: c + a * b, rounded once.
LANE_INLINE V mul_add(V a, V b, V c) { return vfmaq_f64(c, a, b); }
LANE_INLINE void two_prod(V a, V b, V& hi, V& lo) {
    hi = vmulq_f64(a, b);
    // -hi + a * b with one rounding, which is the exact error of hi barring overflow and
    // underflow.
    lo = vfmaq_f64(vnegq_f64(hi), a, b);
}
LANE_INLINE V exact_fma(V a, V b, V c) { return vfmaq_f64(c, a, b); }
// A NaN in either operand gives an all-zeros lane, here and in the two comparisons below.
LANE_INLINE M less(V a, V b) { return vcltq_f64(a, b); }
LANE_INLINE M less_equal(V a, V b) { return vcleq_f64(a, b); }
LANE_INLINE M equal(V a, V b) { return vceqq_f64(a, b); }
LANE_INLINE M mask_and(M a, M b) { return vandq_u64(a, b); }
LANE_INLINE M mask_or(M a, M b) { return vorrq_u64(a, b); }
LANE_INLINE M mask_xor(M a, M b) { return veorq_u64(a, b); }
// vbicq computes a and not b in this very order, so the operands are not swapped as they are for
// AVX2.
LANE_INLINE M mask_andnot(M a, M b) { return vbicq_u64(a, b); }
// The choice is made bit by bit, so each mask lane must be all ones or all zeros; a partly set
// lane would mix the bits of a and b.
LANE_INLINE V select(M m, V a, V b) { return vbslq_f64(m, a, b); }
LANE_INLINE V flip_sign(V v, M m) {
    // The mask is cut down to the sign bit, so unselected lanes are XORed with zero and keep their
    // value.
    return vreinterpretq_f64_u64(
        veorq_u64(vreinterpretq_u64_f64(v), vandq_u64(m, vdupq_n_u64(0x8000000000000000ULL))));
}
LANE_INLINE I bits(V v) { return vreinterpretq_u64_f64(v); }
LANE_INLINE V from_bits(I i) { return vreinterpretq_f64_u64(i); }
LANE_INLINE I iset(std::uint64_t v) { return vdupq_n_u64(v); }
LANE_INLINE I iadd(I a, I b) { return vaddq_u64(a, b); }
LANE_INLINE I isub(I a, I b) { return vsubq_u64(a, b); }
LANE_INLINE I iand(I a, I b) { return vandq_u64(a, b); }
LANE_INLINE I ior(I a, I b) { return vorrq_u64(a, b); }
template <int N>
LANE_INLINE I shr(I a) {
    // The intrinsic accepts constant counts from 1 to 64 only, so N = 0 does not compile; the left
    // shift below takes 0 to 63.
    return vshrq_n_u64(a, N);
}
template <int N>
LANE_INLINE I shl(I a) {
    return vshlq_n_u64(a, N);
}
LANE_INLINE M ieq(I a, I b) { return vceqq_u64(a, b); }
LANE_INLINE V gather(const double* table, I i) {
    // Lane 0's entry fills both lanes, then lane 1 is overwritten: indices 5 and 9 give {table[5],
    // table[9]}.
    V r = vdupq_n_f64(table[vgetq_lane_u64(i, 0)]);
    return vsetq_lane_f64(table[vgetq_lane_u64(i, 1)], r, 1);
}
LANE_INLINE void table_rows(const double* table, I row, V& sh, V& sl, V& ch, V& cl) {
    const double* t0 = table + 4 * vgetq_lane_u64(row, 0);
    const double* t1 = table + 4 * vgetq_lane_u64(row, 1);
    // Each row is read as two pairs, then the zips transpose them: rows {1, 2, 3, 4} and {5, 6, 7,
    // 8} give sh = {1, 5}, sl = {2, 6}, ch = {3, 7}, cl = {4, 8}.
    V s0 = vld1q_f64(t0), s1 = vld1q_f64(t1), c0 = vld1q_f64(t0 + 2), c1 = vld1q_f64(t1 + 2);
    sh = vzip1q_f64(s0, s1);
    sl = vzip2q_f64(s0, s1);
    ch = vzip1q_f64(c0, c1);
    cl = vzip2q_f64(c0, c1);
}
LANE_INLINE V load(const double* p) { return vld1q_f64(p); }
LANE_INLINE void store(double* p, V v) { vst1q_f64(p, v); }
LANE_INLINE unsigned mask_bits(M m) {
    // The low bit of each lane stands for the whole lane, which holds for all-ones masks; only
    // lane 1 set gives 2, both give 3.
    return static_cast<unsigned>((vgetq_lane_u64(m, 0) & 1) | ((vgetq_lane_u64(m, 1) & 1) << 1));
}

#include "fast_paths.inc"
#include "lane_blocks.inc"

#undef LANE_INLINE
#undef LANE_FN

}  // namespace lanes_neon

// Filled by position, so the order must stay that of the fields in lane_functions.
const lane_functions NEON_LANES = {lanes_neon::sin_lanes,     lanes_neon::cos_lanes,
                                   lanes_neon::sin_cos_lanes, lanes_neon::exp_lanes,
                                   lanes_neon::log_lanes,     lanes_neon::pow_lanes};

}  // namespace slantfac::detail::cr

#endif  // SLANTFAC_SIMD_NEON
