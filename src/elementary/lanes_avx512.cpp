// The AVX-512 path: eight lanes of fast_paths.inc (AVX-512 F, DQ and VL,
// with the fused multiply-add), for x86-64 CPUs that have them (chosen by
// array_dispatch.cpp after CPUID). Masks are the mask registers. Every
// function carries the target attribute, so the file builds with the
// core's plain flags.

#include "simd.hpp"

#if SLANTFAC_SIMD_AVX512

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "correctly_rounded.hpp"
#include "elementary_tables.hpp"
#include "lane_arrays.hpp"

namespace slantfac::detail::cr {

namespace lanes_avx512 {

using V = __m512d;
using M = __mmask8;
using I = __m512i;

#define LANE_INLINE SLANTFAC_TARGET_AVX512 SLANTFAC_FORCE_INLINE
#define LANE_FN SLANTFAC_TARGET_AVX512
constexpr int LANES = 8;

LANE_INLINE I iset(std::uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }
LANE_INLINE I bits(V v) { return _mm512_castpd_si512(v); }
LANE_INLINE V from_bits(I i) { return _mm512_castsi512_pd(i); }
LANE_INLINE V set1(double v) { return _mm512_set1_pd(v); }
LANE_INLINE V add(V a, V b) { return _mm512_add_pd(a, b); }
LANE_INLINE V sub(V a, V b) { return _mm512_sub_pd(a, b); }
LANE_INLINE V mul(V a, V b) { return _mm512_mul_pd(a, b); }
LANE_INLINE V neg(V a) { return from_bits(_mm512_xor_si512(bits(a), iset(0x8000000000000000ULL))); }
LANE_INLINE V abs_value(V a) {
    return from_bits(_mm512_and_si512(bits(a), iset(0x7fffffffffffffffULL)));
}
LANE_INLINE V mul_add(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
LANE_INLINE void two_prod(V a, V b, V& hi, V& lo) {
    hi = _mm512_mul_pd(a, b);
    lo = _mm512_fmsub_pd(a, b, hi);
}
LANE_INLINE V exact_fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
LANE_INLINE M less(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
LANE_INLINE M less_equal(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
LANE_INLINE M equal(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
LANE_INLINE M mask_and(M a, M b) { return static_cast<M>(a & b); }
LANE_INLINE M mask_or(M a, M b) { return static_cast<M>(a | b); }
LANE_INLINE M mask_xor(M a, M b) { return static_cast<M>(a ^ b); }
LANE_INLINE M mask_andnot(M a, M b) { return static_cast<M>(a & ~b); }
LANE_INLINE V select(M m, V a, V b) { return _mm512_mask_blend_pd(m, b, a); }
LANE_INLINE V flip_sign(V v, M m) {
    return from_bits(_mm512_mask_xor_epi64(bits(v), m, bits(v), iset(0x8000000000000000ULL)));
}
LANE_INLINE I iadd(I a, I b) { return _mm512_add_epi64(a, b); }
LANE_INLINE I isub(I a, I b) { return _mm512_sub_epi64(a, b); }
LANE_INLINE I iand(I a, I b) { return _mm512_and_si512(a, b); }
LANE_INLINE I ior(I a, I b) { return _mm512_or_si512(a, b); }
// The zero-masked forms: GCC 12 warns about the undefined source operand
// of the plain ones (and of the plain gather) under -Wall.
template <int N>
LANE_INLINE I shr(I a) {
    return _mm512_maskz_srli_epi64(0xff, a, N);
}
template <int N>
LANE_INLINE I shl(I a) {
    return _mm512_maskz_slli_epi64(0xff, a, N);
}
LANE_INLINE M ieq(I a, I b) { return _mm512_cmpeq_epi64_mask(a, b); }
LANE_INLINE V gather(const double* table, I i) {
    return _mm512_mask_i64gather_pd(_mm512_setzero_pd(), 0xff, i, table, 8);
}
// Eight rows of four doubles, loaded whole and transposed (Zen 4's
// eight-lane gathers cost more than the loads and shuffles); the zero-masked
// forms for GCC 12, as above.
LANE_INLINE void table_rows(const double* t, I row, V& sh, V& sl, V& ch, V& cl) {
    alignas(64) std::uint64_t r[8];
    _mm512_store_si512(r, row);
    // (no lambda: it would not inherit the target attribute)
    V z01 = _mm512_maskz_insertf64x4(0xff, _mm512_castpd256_pd512(_mm256_loadu_pd(t + 4 * r[0])),
                                     _mm256_loadu_pd(t + 4 * r[1]), 1);
    V z23 = _mm512_maskz_insertf64x4(0xff, _mm512_castpd256_pd512(_mm256_loadu_pd(t + 4 * r[2])),
                                     _mm256_loadu_pd(t + 4 * r[3]), 1);
    V z45 = _mm512_maskz_insertf64x4(0xff, _mm512_castpd256_pd512(_mm256_loadu_pd(t + 4 * r[4])),
                                     _mm256_loadu_pd(t + 4 * r[5]), 1);
    V z67 = _mm512_maskz_insertf64x4(0xff, _mm512_castpd256_pd512(_mm256_loadu_pd(t + 4 * r[6])),
                                     _mm256_loadu_pd(t + 4 * r[7]), 1);
    // [sh0..sh3 sl0..sl3] and [ch0..ch3 cl0..cl3] from rows 0-3, likewise 4-7
    const I lo = _mm512_set_epi64(13, 9, 5, 1, 12, 8, 4, 0),
            hi = _mm512_set_epi64(15, 11, 7, 3, 14, 10, 6, 2);
    V a = _mm512_permutex2var_pd(z01, lo, z23), b = _mm512_permutex2var_pd(z01, hi, z23);
    V c = _mm512_permutex2var_pd(z45, lo, z67), d = _mm512_permutex2var_pd(z45, hi, z67);
    sh = _mm512_maskz_shuffle_f64x2(0xff, a, c, 0x44);
    sl = _mm512_maskz_shuffle_f64x2(0xff, a, c, 0xee);
    ch = _mm512_maskz_shuffle_f64x2(0xff, b, d, 0x44);
    cl = _mm512_maskz_shuffle_f64x2(0xff, b, d, 0xee);
}
LANE_INLINE V load(const double* p) { return _mm512_loadu_pd(p); }
LANE_INLINE void store(double* p, V v) { _mm512_storeu_pd(p, v); }
LANE_INLINE unsigned mask_bits(M m) { return static_cast<unsigned>(m); }

#include "fast_paths.inc"
#include "lane_blocks.inc"

#undef LANE_INLINE
#undef LANE_FN

}  // namespace lanes_avx512

const lane_functions AVX512_LANES = {lanes_avx512::sin_lanes,     lanes_avx512::cos_lanes,
                                     lanes_avx512::sin_cos_lanes, lanes_avx512::exp_lanes,
                                     lanes_avx512::log_lanes,     lanes_avx512::pow_lanes};

}  // namespace slantfac::detail::cr

#endif  // SLANTFAC_SIMD_AVX512
