// Exact transformations on doubles for the scalar paths of the correctly
// rounded functions: the bits of a double, the exact sum and product of two
// doubles as a pair. The product uses the fused multiply-add where the
// compiler targets it (aarch64, x86-64 built for FMA) and Dekker's product
// elsewhere (the 32-bit SSE2 build, plain x86-64): both give the same two
// doubles, hi = RN(a b) and lo = a b - hi exactly. Every operation rounds to
// nearest (the default mode, which the library assumes). Not installed.
#ifndef SLANTFAC_ELEMENTARY_DOUBLE_DOUBLE_HPP
#define SLANTFAC_ELEMENTARY_DOUBLE_DOUBLE_HPP

#include <cmath>
#include <cstdint>
#include <cstring>

#include "simd.hpp"

namespace slantfac::detail::cr {

inline std::uint64_t bits_of(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double double_of(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// The double nearest the integer v, rounded once. On 32-bit x86 a compiler
// converts 64-bit integers with the x87 unit, outside the SSE2 arithmetic
// the build promises: there the two 32-bit halves are converted exactly by
// SSE2's signed 32-bit conversion (shifted by 2^31 into its range) and
// joined by one rounded addition, high 2^32 being exact.
inline double double_from_integer(std::uint64_t v) {
#if defined(__i386__) || defined(_M_IX86)
    const auto half = [](std::uint32_t w) {
        return static_cast<double>(static_cast<std::int32_t>(w ^ 0x80000000u)) + 2147483648.0;
    };
    return half(static_cast<std::uint32_t>(v >> 32)) * 4294967296.0 +
           half(static_cast<std::uint32_t>(v));
#else
    return static_cast<double>(v);
#endif
}

// The whole part of x, for 0 <= x < 2^53, exactly (in SSE2 arithmetic on
// 32-bit x86 too, as double_from_integer).
inline std::uint64_t integer_from_double(double x) {
#if defined(__i386__) || defined(_M_IX86)
    const double high = std::floor(x / 4294967296.0);  // below 2^21
    const double low = x - high * 4294967296.0;          // exact, below 2^32
    const auto low_bits = static_cast<std::uint32_t>(
        static_cast<std::int32_t>(std::floor(low) - 2147483648.0)) ^ 0x80000000u;
    return (static_cast<std::uint64_t>(static_cast<std::int32_t>(high)) << 32) | low_bits;
#else
    return static_cast<std::uint64_t>(x);
#endif
}

// s + t = a + b exactly, s = RN(a + b), for any a, b (Knuth's TwoSum).
inline void two_sum(double a, double b, double& s, double& t) {
    s = a + b;
    double bb = s - a;
    t = (a - (s - bb)) + (b - bb);
}

// s + t = a + b exactly, s = RN(a + b), when a = 0 or |a| >= |b|
// (Dekker's Fast2Sum).
inline void fast_two_sum(double a, double b, double& s, double& t) {
    s = a + b;
    t = b - (s - a);
}

// hi + lo = a * b exactly, hi = RN(a * b), when a * b does not overflow
// and |a|, |b| < 2^995 (so that Veltkamp's split cannot overflow).
inline void two_prod(double a, double b, double& hi, double& lo) {
    hi = a * b;
#if SLANTFAC_SCALAR_FMA
    lo = std::fma(a, b, -hi);
#else
    constexpr double SPLIT = 134217729.0;  // 2^27 + 1, Veltkamp's splitting factor
    double ca = SPLIT * a;
    double ah = ca - (ca - a);
    double al = a - ah;
    double cb = SPLIT * b;
    double bh = cb - (cb - b);
    double bl = b - bh;
    lo = ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
#endif
}

// a * b + c as RN(RN(a b) + c): the scalar paths never fuse, so that every
// value they compute, also on the way to the accurate paths, is the same
// double on every CPU and compiler (the vector paths may fuse: they only
// deliver results that passed the rounding test, which are correctly
// rounded and so the same anyway).
inline double mul_add(double a, double b, double c) { return a * b + c; }

}  // namespace slantfac::detail::cr

#endif  // SLANTFAC_ELEMENTARY_DOUBLE_DOUBLE_HPP
