// Fixed-point numbers of 288 bits for the accurate paths of the correctly
// rounded functions: one 32-bit word before the binary point and eight
// after it, so one unit is 2^-256. Only non-negative values; the callers
// keep signs apart. Every operation is integer arithmetic (32-bit words,
// 64-bit products), so the results are the same bits on every compiler and
// CPU. Operations that cannot be exact truncate, and each says how much it
// loses, in units. Not installed.
#ifndef SLANTFAC_ELEMENTARY_MULTIWORD_HPP
#define SLANTFAC_ELEMENTARY_MULTIWORD_HPP

#include <cstdint>

namespace slantfac::detail::cr {

struct fixed {
    static constexpr int FRACTION_WORDS = 8;
    static constexpr int WORDS = FRACTION_WORDS + 1;
    // w[0] is the least significant word; w[8] the integer part.
    std::uint32_t w[WORDS];
};

constexpr fixed fixed_zero() { return fixed{}; }

constexpr fixed fixed_integer(std::uint32_t v) {
    fixed r{};
    r.w[fixed::FRACTION_WORDS] = v;
    return r;
}

constexpr fixed fixed_from_words(const std::uint32_t (&words)[fixed::WORDS]) {
    fixed r{};
    for (int i = 0; i < fixed::WORDS; ++i) {
        r.w[i] = words[i];
    }
    return r;
}

// The fixed value with only bit `bit` set: 2^(bit - 256), bit 0 the unit.
constexpr fixed fixed_bit(int bit) {
    fixed r{};
    r.w[bit / 32] = std::uint32_t{1} << (bit % 32);
    return r;
}

inline bool is_zero(const fixed& a) {
    for (std::uint32_t v : a.w) {
        if (v != 0) {
            return false;
        }
    }
    return true;
}

// -1, 0, 1 as a < b, a == b, a > b.
inline int compare(const fixed& a, const fixed& b) {
    for (int i = fixed::WORDS - 1; i >= 0; --i) {
        if (a.w[i] != b.w[i]) {
            return a.w[i] < b.w[i] ? -1 : 1;
        }
    }
    return 0;
}

// a + b, exact (the callers keep sums below 2^32).
inline fixed add(const fixed& a, const fixed& b) {
    fixed r;
    std::uint64_t carry = 0;
    for (int i = 0; i < fixed::WORDS; ++i) {
        std::uint64_t s = std::uint64_t{a.w[i]} + b.w[i] + carry;
        r.w[i] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
    return r;
}

// a - b for a >= b, exact.
inline fixed sub(const fixed& a, const fixed& b) {
    fixed r;
    std::uint64_t borrow = 0;
    for (int i = 0; i < fixed::WORDS; ++i) {
        std::uint64_t d = std::uint64_t{a.w[i]} - b.w[i] - borrow;
        r.w[i] = static_cast<std::uint32_t>(d);
        borrow = (d >> 32) & 1;
    }
    return r;
}

// |a - b|, exact; *negative tells whether a < b.
inline fixed abs_difference(const fixed& a, const fixed& b, bool* negative) {
    *negative = compare(a, b) < 0;
    return *negative ? sub(b, a) : sub(a, b);
}

// a * b truncated to the unit: loses less than 1 unit (the callers keep
// products below 2^32).
inline fixed mul(const fixed& a, const fixed& b) {
    std::uint64_t p[2 * fixed::WORDS] = {};
    for (int i = 0; i < fixed::WORDS; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < fixed::WORDS; ++j) {
            std::uint64_t t = std::uint64_t{a.w[i]} * b.w[j] + p[i + j] + carry;
            p[i + j] = t & 0xffffffffu;
            carry = t >> 32;
        }
        p[i + fixed::WORDS] = carry;
    }
    fixed r;
    for (int i = 0; i < fixed::WORDS; ++i) {
        r.w[i] = static_cast<std::uint32_t>(p[i + fixed::FRACTION_WORDS]);
    }
    return r;
}

// a * k, exact (the callers keep products below 2^32).
inline fixed mul_small(const fixed& a, std::uint32_t k) {
    fixed r;
    std::uint64_t carry = 0;
    for (int i = 0; i < fixed::WORDS; ++i) {
        std::uint64_t t = std::uint64_t{a.w[i]} * k + carry;
        r.w[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return r;
}

// a / k truncated: loses less than 1 unit.
inline fixed div_small(const fixed& a, std::uint32_t k) {
    fixed r;
    std::uint64_t rest = 0;
    for (int i = fixed::WORDS - 1; i >= 0; --i) {
        std::uint64_t t = (rest << 32) | a.w[i];
        r.w[i] = static_cast<std::uint32_t>(t / k);
        rest = t % k;
    }
    return r;
}

// a * 2^-n truncated (n >= 0): loses less than 1 unit.
inline fixed shift_right(const fixed& a, int n) {
    fixed r = fixed_zero();
    int words = n / 32, bits = n % 32;
    for (int i = 0; i + words < fixed::WORDS; ++i) {
        std::uint64_t v = a.w[i + words];
        if (i + words + 1 < fixed::WORDS) {
            v |= std::uint64_t{a.w[i + words + 1]} << 32;
        }
        r.w[i] = static_cast<std::uint32_t>(v >> bits);
    }
    return r;
}

// a * 2^n, exact (n >= 0; the callers keep the value below 2^32).
inline fixed shift_left(const fixed& a, int n) {
    fixed r = fixed_zero();
    int words = n / 32, bits = n % 32;
    for (int i = fixed::WORDS - 1; i >= words; --i) {
        std::uint64_t v = std::uint64_t{a.w[i - words]} << bits;
        if (i - words - 1 >= 0 && bits != 0) {
            v |= std::uint64_t{a.w[i - words - 1]} >> (32 - bits);
        }
        r.w[i] = static_cast<std::uint32_t>(v);
    }
    return r;
}

// The number of significant bits (0 for zero): a < 2^(n - 256).
inline int bit_length(const fixed& a) {
    for (int i = fixed::WORDS - 1; i >= 0; --i) {
        if (a.w[i] != 0) {
            int n = 0;
            for (std::uint32_t v = a.w[i]; v != 0; v >>= 1) {
                ++n;
            }
            return 32 * i + n;
        }
    }
    return 0;
}

// Bit `bit` of a (0 = the unit).
inline bool test_bit(const fixed& a, int bit) { return (a.w[bit / 32] >> (bit % 32)) & 1u; }

// a with bits `bit` and above cleared: a mod 2^(bit - 256).
inline fixed low_bits(const fixed& a, int bit) {
    fixed r = a;
    int word = bit / 32;
    if (word >= fixed::WORDS) {
        return r;
    }
    r.w[word] &= (std::uint32_t{1} << (bit % 32)) - 1u;
    for (int i = word + 1; i < fixed::WORDS; ++i) {
        r.w[i] = 0;
    }
    return r;
}

// a >> bit as an integer, for bit <= 256 + 32 and a result below 2^64.
inline std::uint64_t high_bits(const fixed& a, int bit) {
    fixed s = shift_right(a, bit);
    return (std::uint64_t{s.w[1]} << 32) | s.w[0];
}

// The fixed value of a double 0 <= x < 2^32; its bits below the unit are
// truncated (none for the arguments the accurate paths convert).
fixed fixed_from_double(double x);

// a as hi + lo, hi = the double nearest a and |a - hi - lo| <= 2^-104 a
// (plus 2^-256 for the last unit).
void fixed_to_double_double(const fixed& a, double* hi, double* lo);

// Rounds a * 2^scale to the nearest double (subnormal results and overflow
// to infinity included) when the interval [a - err, a + err] (times 2^scale)
// holds no rounding boundary of the doubles, so that every value in it has
// the same nearest double; returns false, and the nearest double of a itself
// in *out, when it does not. a is not zero.
bool round_fixed(const fixed& a, int scale, const fixed& err, double* out);

// v * 2^e, exact whenever the result is a double (also subnormal), infinity
// on overflow; for integers v <= 2^53.
double scale_by_power_of_two(double v, int e);

}  // namespace slantfac::detail::cr

#endif  // SLANTFAC_ELEMENTARY_MULTIWORD_HPP
