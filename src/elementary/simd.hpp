// The macro layer of the vector paths: which instruction sets a build can
// carry, how a function asks the compiler for one, and the exact product of
// the scalar paths. Every source of the core is compiled with the same plain
// flags (no -mavx2, no per-file flags: the core builds by a glob, by
// setup.py and by MATLAB's mex alike), so a function that uses AVX2 or
// AVX-512 says so with a target attribute (GCC, Clang) and is called only
// after CPUID has found that instruction set; MSVC needs no attribute for
// intrinsics. Not installed.
//
//   SLANTFAC_SIMD_SSE2    2 lanes, SSE2 (baseline on x86-64; the 32-bit x86
//                         builds are SSE2 builds)
//   SLANTFAC_SIMD_AVX2    4 lanes, AVX2 and FMA, x86-64
//   SLANTFAC_SIMD_AVX512  8 lanes, AVX-512 F, DQ and VL, x86-64
//   SLANTFAC_SIMD_NEON    2 lanes, NEON with FMA, aarch64 (baseline there)
//
// MinGW-w64's GCC keeps the Windows x64 stack 16-byte aligned but spills
// 256- and 512-bit registers with aligned moves (GCC bug 54412), which
// crashes; its builds carry SSE2 only (Clang and MSVC realign and carry
// all three).
#ifndef SLANTFAC_ELEMENTARY_SIMD_HPP
#define SLANTFAC_ELEMENTARY_SIMD_HPP

#include <cfloat>

// Every exact transformation (TwoSum, Dekker's product) needs each double
// operation rounded once, to double: not the x87 unit's extended
// intermediates (32-bit x86 builds need -msse2 -mfpmath=sse, MSVC /arch:SSE2).
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0 && FLT_EVAL_METHOD != -1
#error "FLT_EVAL_METHOD is not 0: build 32-bit x86 with SSE2 arithmetic (-msse2 -mfpmath=sse)"
#endif

#if defined(__x86_64__) || defined(_M_X64)
#define SLANTFAC_X86_64 1
#else
#define SLANTFAC_X86_64 0
#endif
#if defined(__i386__) || defined(_M_IX86)
#define SLANTFAC_X86_32 1
#else
#define SLANTFAC_X86_32 0
#endif
#if defined(__aarch64__) || defined(_M_ARM64)
#define SLANTFAC_AARCH64 1
#else
#define SLANTFAC_AARCH64 0
#endif

#if SLANTFAC_X86_64 || \
    (SLANTFAC_X86_32 && (defined(__SSE2__) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)))
#define SLANTFAC_SIMD_SSE2 1
#else
#define SLANTFAC_SIMD_SSE2 0
#endif

#if SLANTFAC_X86_64 && \
    (defined(__clang__) || defined(_MSC_VER) || (defined(__GNUC__) && !defined(__MINGW32__)))
#define SLANTFAC_SIMD_AVX2 1
#define SLANTFAC_SIMD_AVX512 1
#else
#define SLANTFAC_SIMD_AVX2 0
#define SLANTFAC_SIMD_AVX512 0
#endif

#if SLANTFAC_AARCH64 && (defined(__ARM_NEON) || defined(_M_ARM64))
#define SLANTFAC_SIMD_NEON 1
#else
#define SLANTFAC_SIMD_NEON 0
#endif

// The scalar exact product uses the fused multiply-add where the compiler
// targets it anyway; Dekker's product gives the same two doubles elsewhere.
#if SLANTFAC_AARCH64 || defined(__FMA__)
#define SLANTFAC_SCALAR_FMA 1
#else
#define SLANTFAC_SCALAR_FMA 0
#endif

// Function attributes: the instruction set of a vector path (GCC, Clang;
// nothing for MSVC) and forced inlining of its small helpers, which must be
// inlined into functions of the same instruction set.
#if defined(__GNUC__) || defined(__clang__)
#define SLANTFAC_TARGET_AVX2 __attribute__((target("avx2,fma")))
#define SLANTFAC_TARGET_AVX512 __attribute__((target("avx2,fma,avx512f,avx512dq,avx512vl")))
#define SLANTFAC_FORCE_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define SLANTFAC_TARGET_AVX2
#define SLANTFAC_TARGET_AVX512
#define SLANTFAC_FORCE_INLINE __forceinline
#else
#define SLANTFAC_TARGET_AVX2
#define SLANTFAC_TARGET_AVX512
#define SLANTFAC_FORCE_INLINE inline
#endif

#endif  // SLANTFAC_ELEMENTARY_SIMD_HPP
