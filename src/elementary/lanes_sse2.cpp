// The SSE2 path: two lanes of fast_paths.inc, for every x86-64 CPU and
// the 32-bit x86 builds (which are SSE2 builds). SSE2 has no fused
// multiply-add: the exact product is Dekker's, with Veltkamp's split, and
// table rows are loaded one lane at a time.

#include "simd.hpp"

#if SLANTFAC_SIMD_SSE2

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "correctly_rounded.hpp"
#include "elementary_tables.hpp"
#include "lane_arrays.hpp"

namespace slantfac::detail::cr {

namespace lanes_sse2 {

using V = __m128d;
using M = __m128d;  // all-ones lanes
using I = __m128i;

// LANE_FN stays empty because SSE2 is part of the baseline of each build that compiles this code,
// so no target attribute is needed.
#define LANE_INLINE SLANTFAC_FORCE_INLINE
#define LANE_FN
constexpr int LANES = 2;

LANE_INLINE V set1(double v) { return _mm_set1_pd(v); }
LANE_INLINE V add(V a, V b) { return _mm_add_pd(a, b); }
LANE_INLINE V sub(V a, V b) { return _mm_sub_pd(a, b); }
LANE_INLINE V mul(V a, V b) { return _mm_mul_pd(a, b); }
// Flipping the sign bit also turns 0.0 into -0.0, which 0.0 - a would not do.
LANE_INLINE V neg(V a) { return _mm_xor_pd(a, _mm_set1_pd(-0.0)); }
LANE_INLINE V abs_value(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
LANE_INLINE V mul_add(V a, V b, V c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
// Veltkamp's split cuts each factor into halves short enough that the four partial products are
// exact, so lo is the rounding error of hi. For a = b = 2^27 + 1 the halves are 2^27 and 1, hi =
// 2^54 + 2^28 and lo = 1. Factors near the overflow limit do not work, since split * a must stay
// finite.
LANE_INLINE void two_prod(V a, V b, V& hi, V& lo) {
    const V split = _mm_set1_pd(134217729.0);  // 2^27 + 1
    hi = _mm_mul_pd(a, b);
    V ca = _mm_mul_pd(split, a);
    V ah = _mm_sub_pd(ca, _mm_sub_pd(ca, a));
    V al = _mm_sub_pd(a, ah);
    V cb = _mm_mul_pd(split, b);
    V bh = _mm_sub_pd(cb, _mm_sub_pd(cb, b));
    V bl = _mm_sub_pd(b, bh);
    // The order matters: hi cancels against the largest partial product first. In the example the
    // running sum is -2^28, -2^27, 0, then 1.
    lo = _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_sub_pd(_mm_mul_pd(ah, bh), hi), _mm_mul_pd(ah, bl)),
                               _mm_mul_pd(al, bh)),
                    _mm_mul_pd(al, bl));
}
// a b + c where that is a double and RN(a b) + c is exact
LANE_INLINE V exact_fma(V a, V b, V c) {
    V hi, lo;
    two_prod(a, b, hi, lo);
    // c must meet hi first, in the sum that is exact; hi + lo would round straight back to hi and
    // lose lo.
    return _mm_add_pd(_mm_add_pd(hi, c), lo);
}
// A lane holding a NaN compares false here and in the next two.
LANE_INLINE M less(V a, V b) { return _mm_cmplt_pd(a, b); }
LANE_INLINE M less_equal(V a, V b) { return _mm_cmple_pd(a, b); }
LANE_INLINE M equal(V a, V b) { return _mm_cmpeq_pd(a, b); }
LANE_INLINE M mask_and(M a, M b) { return _mm_and_pd(a, b); }
LANE_INLINE M mask_or(M a, M b) { return _mm_or_pd(a, b); }
LANE_INLINE M mask_xor(M a, M b) { return _mm_xor_pd(a, b); }
// This is a and not b; the intrinsic inverts its first operand, hence the swap.
LANE_INLINE M mask_andnot(M a, M b) { return _mm_andnot_pd(b, a); }
// A bitwise blend, so each lane of m must be all ones or all zeros.
LANE_INLINE V select(M m, V a, V b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
LANE_INLINE V flip_sign(V v, M m) { return _mm_xor_pd(v, _mm_and_pd(m, _mm_set1_pd(-0.0))); }
LANE_INLINE I bits(V v) { return _mm_castpd_si128(v); }
LANE_INLINE V from_bits(I i) { return _mm_castsi128_pd(i); }
LANE_INLINE I iset(std::uint64_t v) { return _mm_set1_epi64x(static_cast<long long>(v)); }
LANE_INLINE I iadd(I a, I b) { return _mm_add_epi64(a, b); }
LANE_INLINE I isub(I a, I b) { return _mm_sub_epi64(a, b); }
LANE_INLINE I iand(I a, I b) { return _mm_and_si128(a, b); }
LANE_INLINE I ior(I a, I b) { return _mm_or_si128(a, b); }
template <int N>
LANE_INLINE I shr(I a) {
    return _mm_srli_epi64(a, N);
}
template <int N>
LANE_INLINE I shl(I a) {
    return _mm_slli_epi64(a, N);
}
// 64-bit equality from the 32-bit one: both halves equal
LANE_INLINE M ieq(I a, I b) {
    I e = _mm_cmpeq_epi32(a, b);
    // 0xb1 swaps the 32-bit halves within each lane, so a lane where only the low halves match
    // ends as zero throughout.
    return _mm_castsi128_pd(_mm_and_si128(e, _mm_shuffle_epi32(e, 0xb1)));
}
LANE_INLINE V gather(const double* table, I i) {
    alignas(16) std::uint64_t index[2];
    _mm_store_si128(reinterpret_cast<I*>(index), i);
    // _mm_set_pd takes the upper lane first.
    return _mm_set_pd(table[index[1]], table[index[0]]);
}
// Each row is four consecutive doubles, so row 3 starts at table[12]; the unpacks transpose two
// rows into four vectors, with lane 0 from r[0].
LANE_INLINE void table_rows(const double* table, I row, V& sh, V& sl, V& ch, V& cl) {
    alignas(16) std::uint64_t r[2];
    _mm_store_si128(reinterpret_cast<I*>(r), row);
    const double* t0 = table + 4 * r[0];
    const double* t1 = table + 4 * r[1];
    V s0 = _mm_loadu_pd(t0), s1 = _mm_loadu_pd(t1), c0 = _mm_loadu_pd(t0 + 2),
      c1 = _mm_loadu_pd(t1 + 2);
    sh = _mm_unpacklo_pd(s0, s1);
    sl = _mm_unpackhi_pd(s0, s1);
    ch = _mm_unpacklo_pd(c0, c1);
    cl = _mm_unpackhi_pd(c0, c1);
}
LANE_INLINE V load(const double* p) { return _mm_loadu_pd(p); }
LANE_INLINE void store(double* p, V v) { _mm_storeu_pd(p, v); }
// Bit 0 is lane 0, so 3 means both lanes are set.
LANE_INLINE unsigned mask_bits(M m) { return static_cast<unsigned>(_mm_movemask_pd(m)); }

#include "fast_paths.inc"
#include "lane_blocks.inc"

#undef LANE_INLINE
#undef LANE_FN

}  // namespace lanes_sse2

// The initializers are positional and must follow the order lane_functions expects.
const lane_functions SSE2_LANES = {lanes_sse2::sin_lanes,     lanes_sse2::cos_lanes,
                                   lanes_sse2::sin_cos_lanes, lanes_sse2::exp_lanes,
                                   lanes_sse2::log_lanes,     lanes_sse2::pow_lanes};

}  // namespace slantfac::detail::cr

#endif  // SLANTFAC_SIMD_SSE2
