// The array forms of each vector path, for array_dispatch.cpp to choose
// from; each lanes_*.cpp defines its table when the build carries its
// instruction set (simd.hpp). Not installed.
#ifndef SLANTFAC_ELEMENTARY_LANE_ARRAYS_HPP
#define SLANTFAC_ELEMENTARY_LANE_ARRAYS_HPP

#include <cstddef>

#include "simd.hpp"

namespace slantfac::detail::cr {

struct lane_functions {
    void (*sin)(const double* in, double* out, std::size_t n);
    void (*cos)(const double* in, double* out, std::size_t n);
    void (*sin_cos)(const double* in, double* sin_out, double* cos_out, std::size_t n);
    void (*exp)(const double* in, double* out, std::size_t n);
    void (*log)(const double* in, double* out, std::size_t n);
    void (*pow)(const double* x, const double* y, double* out, std::size_t n);
};

// The scalar forms' fast paths (scalar_fast.inc), each true when its rounding
// test passed (pow: 1).
struct scalar_fast_functions {
    bool (*sin_cos)(double x, int offset, double* out);
    bool (*exp)(double x, double* out);
    bool (*log)(double x, double* out);
    int (*pow)(double ax, double y, double* out);
};

// The scalar fast paths with the fused multiply-add (lanes_avx2.cpp) when
// the vector path in use is avx2 or avx512 (whose CPUs have it), else null:
// the scalar forms then use their portable fast paths.
const scalar_fast_functions* fused_scalar_functions();

#if SLANTFAC_SIMD_AVX2
extern const scalar_fast_functions FUSED_SCALAR;
#endif

#if SLANTFAC_SIMD_SSE2
extern const lane_functions SSE2_LANES;
#endif
#if SLANTFAC_SIMD_AVX2
extern const lane_functions AVX2_LANES;
#endif
#if SLANTFAC_SIMD_AVX512
extern const lane_functions AVX512_LANES;
#endif
#if SLANTFAC_SIMD_NEON
extern const lane_functions NEON_LANES;
#endif

}  // namespace slantfac::detail::cr

#endif  // SLANTFAC_ELEMENTARY_LANE_ARRAYS_HPP
