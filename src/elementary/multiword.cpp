// Conversions between doubles and the fixed-point numbers of the accurate
// paths, and the rounding of a fixed-point result to the nearest double.

#include "multiword.hpp"

#include "double_double.hpp"

namespace slantfac::detail::cr {

fixed fixed_from_double(double x) {
    if (x == 0.0) {
        return fixed_zero();
    }
    std::uint64_t b = bits_of(x);
    int biased = static_cast<int>((b >> 52) & 0x7ff);
    std::uint64_t m = b & 0xfffffffffffffULL;
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
    } else {
        biased = 1;
    }
    // x = m * 2^(biased - 1075) = m * 2^shift units
    int shift = biased - 1075 + 256;
    fixed r = fixed_zero();
    r.w[0] = static_cast<std::uint32_t>(m);
    r.w[1] = static_cast<std::uint32_t>(m >> 32);
    return shift >= 0 ? shift_left(r, shift) : shift_right(r, -shift);
}

double scale_by_power_of_two(double v, int e) {
    // Steps of 2^1000 keep every factor a normal double; a first step that
    // overflows means the result does, and below 2^-1000 an integer v
    // (1 <= v <= 2^53) stays normal until the last, single rounding.
    while (e > 1000) {
        v *= double_of(std::uint64_t{1000 + 1023} << 52);
        e -= 1000;
    }
    while (e < -1000) {
        v *= double_of(std::uint64_t{-1000 + 1023} << 52);
        e += 1000;
    }
    return v * double_of(static_cast<std::uint64_t>(e + 1023) << 52);
}

void fixed_to_double_double(const fixed& a, double* hi, double* lo) {
    int n = bit_length(a);
    if (n == 0) {
        *hi = 0.0;
        *lo = 0.0;
        return;
    }
    // The top 128 bits as two 64-bit integers, a ~ (A 2^64 + B) 2^(n-128-256).
    fixed t = n >= 128 ? shift_right(a, n - 128) : shift_left(a, 128 - n);
    std::uint64_t top = (std::uint64_t{t.w[3]} << 32) | t.w[2];
    std::uint64_t next = (std::uint64_t{t.w[1]} << 32) | t.w[0];
    int e = n - 128 - 256;
    // The top 53 bits exactly, then the next 75 bits with two roundings of
    // at most 2^-53 of themselves (2^-105 of a), then one exact Fast2Sum.
    double h = scale_by_power_of_two(double_from_integer(top >> 11), e + 75);
    double l = scale_by_power_of_two(double_from_integer(top & 0x7ff), e + 64) +
               scale_by_power_of_two(double_from_integer(next), e);
    fast_two_sum(h, l, *hi, *lo);
}

bool round_fixed(const fixed& a, int scale, const fixed& err, double* out) {
    int n = bit_length(a);
    // Bit p of a is the last bit the double keeps: its 53rd significant bit,
    // or the bit of weight 2^-1074 for subnormal results.
    int p = n - 53;
    int subnormal_p = 256 - 1074 - scale;
    if (subnormal_p > p) {
        p = subnormal_p;
    }
    if (p >= 32 * fixed::WORDS) {
        // below 2^-1075 by far (a < 2^288 units, half the last place is larger)
        *out = 0.0;
        return compare(add(a, err), fixed_bit(32 * fixed::WORDS - 1)) < 0;
    }
    if (p < 2) {
        // Only reached for values with fewer than 55 significant bits above
        // the unit, which the accurate paths never produce; give the exact
        // conversion of a and call it undecided.
        *out = scale_by_power_of_two(double_from_integer(high_bits(a, 0)), scale - 256);
        return false;
    }
    fixed rest = low_bits(a, p);
    fixed half = fixed_bit(p - 1);
    bool negative;
    fixed distance = abs_difference(rest, half, &negative);
    bool decided = compare(distance, err) > 0;
    std::uint64_t m = high_bits(a, p);
    int c = compare(rest, half);
    if (c > 0 || (c == 0 && (m & 1))) {
        ++m;
    }
    *out = scale_by_power_of_two(double_from_integer(m), p + scale - 256);
    return decided;
}

}  // namespace slantfac::detail::cr
