// The AVX2 path: four lanes of fast_paths.inc with the fused multiply-add,
// for x86-64 CPUs with AVX2 and FMA (chosen by array_dispatch.cpp after
// CPUID); and the scalar forms' fast paths with the fused multiply-add on
// one double (scalar_fast.inc), for the same CPUs. Every function carries
// the target attribute, so the file builds with the core's plain flags.

#include "simd.hpp"

#if SLANTFAC_SIMD_AVX2

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <limits>

#include "correctly_rounded.hpp"
#include "double_double.hpp"
#include "elementary_tables.hpp"
#include "lane_arrays.hpp"
#include "multiword.hpp"

namespace slantfac::detail::cr {

namespace lanes_avx2 {

using V = __m256d;
using M = __m256d;  // all-ones lanes
using I = __m256i;

// Both macros are undefined again after the includes, because scalar_fused below gives LANE_INLINE
// its own definition.
#define LANE_INLINE SLANTFAC_TARGET_AVX2 SLANTFAC_FORCE_INLINE
#define LANE_FN SLANTFAC_TARGET_AVX2
constexpr int LANES = 4;

LANE_INLINE V set1(double v) { return _mm256_set1_pd(v); }
LANE_INLINE V add(V a, V b) { return _mm256_add_pd(a, b); }
LANE_INLINE V sub(V a, V b) { return _mm256_sub_pd(a, b); }
LANE_INLINE V mul(V a, V b) { return _mm256_mul_pd(a, b); }
// XOR with -0.0 flips the sign bit alone, so +0 becomes -0, which 0 - a would not give.
LANE_INLINE V neg(V a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }
// The intrinsic complements its first operand, so this keeps every bit of a except the sign.
LANE_INLINE V abs_value(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
LANE_INLINE V mul_add(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
LANE_INLINE void two_prod(V a, V b, V& hi, V& lo) {
    hi = _mm256_mul_pd(a, b);
    // a * b - hi is rounded once, so lo is the exact error of hi as long as nothing overflows or
    // underflows.
    lo = _mm256_fmsub_pd(a, b, hi);
}
LANE_INLINE V exact_fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
// The comparisons are ordered: a lane holding NaN compares false, here and in less_equal and
// equal.
LANE_INLINE M less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
LANE_INLINE M less_equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
LANE_INLINE M equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
LANE_INLINE M mask_and(M a, M b) { return _mm256_and_pd(a, b); }
LANE_INLINE M mask_or(M a, M b) { return _mm256_or_pd(a, b); }
LANE_INLINE M mask_xor(M a, M b) { return _mm256_xor_pd(a, b); }
// a and not b: the operands are swapped because the intrinsic complements its first one.
LANE_INLINE M mask_andnot(M a, M b) { return _mm256_andnot_pd(b, a); }
// m ? a : b in each lane. The blend takes its second operand where the mask's sign bit is set,
// hence b before a.
LANE_INLINE V select(M m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
LANE_INLINE V flip_sign(V v, M m) {
    return _mm256_xor_pd(v, _mm256_and_pd(m, _mm256_set1_pd(-0.0)));
}
LANE_INLINE I bits(V v) { return _mm256_castpd_si256(v); }
LANE_INLINE V from_bits(I i) { return _mm256_castsi256_pd(i); }
LANE_INLINE I iset(std::uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
LANE_INLINE I iadd(I a, I b) { return _mm256_add_epi64(a, b); }
LANE_INLINE I isub(I a, I b) { return _mm256_sub_epi64(a, b); }
LANE_INLINE I iand(I a, I b) { return _mm256_and_si256(a, b); }
LANE_INLINE I ior(I a, I b) { return _mm256_or_si256(a, b); }
// The count is a template parameter so that it reaches the intrinsic as a constant; zeros are
// shifted in, whatever the top bit.
template <int N>
LANE_INLINE I shr(I a) {
    return _mm256_srli_epi64(a, N);
}
template <int N>
LANE_INLINE I shl(I a) {
    return _mm256_slli_epi64(a, N);
}
LANE_INLINE M ieq(I a, I b) { return _mm256_castsi256_pd(_mm256_cmpeq_epi64(a, b)); }
LANE_INLINE V gather(const double* table, I i) { return _mm256_i64gather_pd(table, i, 8); }
LANE_INLINE void table_rows(const double* table, I row, V& a, V& b, V& c, V& d) {
    // A row holds four consecutive doubles, so row 3 becomes index 12 and the gathers read
    // table[12] to table[15] into a, b, c and d.
    I i = _mm256_slli_epi64(row, 2);
    a = _mm256_i64gather_pd(table, i, 8);
    b = _mm256_i64gather_pd(table + 1, i, 8);
    c = _mm256_i64gather_pd(table + 2, i, 8);
    d = _mm256_i64gather_pd(table + 3, i, 8);
}
LANE_INLINE V load(const double* p) { return _mm256_loadu_pd(p); }
LANE_INLINE void store(double* p, V v) { _mm256_storeu_pd(p, v); }
// Bit k is the sign bit of lane k: lanes 0 and 2 set give 5, all four give 15.
LANE_INLINE unsigned mask_bits(M m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }

#include "fast_paths.inc"
#include "lane_blocks.inc"

#undef LANE_INLINE
#undef LANE_FN

}  // namespace lanes_avx2

// The initializers are positional and several fields share one type, so a swapped pair would still
// compile; keep the order of lane_functions.
const lane_functions AVX2_LANES = {lanes_avx2::sin_lanes,     lanes_avx2::cos_lanes,
                                   lanes_avx2::sin_cos_lanes, lanes_avx2::exp_lanes,
                                   lanes_avx2::log_lanes,     lanes_avx2::pow_lanes};

namespace scalar_fused {

using V = double;
using M = bool;
using I = std::uint64_t;

#define LANE_INLINE SLANTFAC_TARGET_AVX2 SLANTFAC_FORCE_INLINE

// a b + c with one rounding: VFMADD on one double (GCC and Clang inline
// the builtin under the target attribute; MSVC's intrinsic on the low lane)
LANE_INLINE V mul_add(V a, V b, V c) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_fma(a, b, c);
#else
    return _mm_cvtsd_f64(_mm_fmadd_sd(_mm_set_sd(a), _mm_set_sd(b), _mm_set_sd(c)));
#endif
}
LANE_INLINE void two_prod(V a, V b, V& hi, V& lo) {
    hi = a * b;
    // Subtracting hi inside the single rounding leaves the exact error of the product, as in the
    // vector form.
    lo = mul_add(a, b, -hi);
}
LANE_INLINE V exact_fma(V a, V b, V c) { return mul_add(a, b, c); }

#include "scalar_lanes.inc"
#include "fast_paths.inc"
#include "scalar_fast.inc"

#undef LANE_INLINE

// A plain function whose address can go in the table below. Offset 0 asks for the sine and 1 for
// the cosine; on false the caller goes on to the accurate path.
SLANTFAC_TARGET_AVX2 bool sin_cos(double x, int offset, double* out) {
    return sin_cos_fast(x, offset, out);
}
// exponential() calls this only for -707 < x < 710 with |x| >= 2^-54, having dealt with the other
// arguments itself.
SLANTFAC_TARGET_AVX2 bool exp(double x, double* out) { return exp_fast<false>(x, 0.0, 0.0, out); }
// logarithm() passes only positive, finite, normal x other than 1.
SLANTFAC_TARGET_AVX2 bool log(double x, double* out) { return log_fast(x, out); }
SLANTFAC_TARGET_AVX2 int pow(double ax, double y, double* out) { return pow_fast(ax, y, out); }

}  // namespace scalar_fused

// These run AVX2 and FMA instructions, so they may be reached only on CPUs that have both;
// fused_scalar_functions() returns null otherwise.
const scalar_fast_functions FUSED_SCALAR = {scalar_fused::sin_cos, scalar_fused::exp,
                                            scalar_fused::log, scalar_fused::pow};

}  // namespace slantfac::detail::cr

#endif  // SLANTFAC_SIMD_AVX2
