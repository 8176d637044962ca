// pow(x, y): the special values of C99 Annex F, then one fixed algorithm
// for |x|^y: a double-double log|x| (more accurate than log's own fast
// path, since y multiplies its error), the product with y, the fast exp of
// that double-double, and the rounding test; failing that, the exact cases
// (x^y a double or a midpoint, recognised by integer arithmetic), failing
// that the 256-bit accurate path. See correctly_rounded.hpp for what that
// guarantees.

#include <cmath>
#include <cstdint>
#include <limits>

#include "accurate_paths.hpp"
#include "correctly_rounded.hpp"
#include "lane_arrays.hpp"
#include "lanes_scalar.hpp"
#include "test_hooks.hpp"

namespace slantfac::detail::cr {

namespace {

namespace lanes = lanes_scalar;
namespace tables = slantfac::detail::cr_tables;

constexpr double INF = std::numeric_limits<double>::infinity();

// What kind of number a finite, non-zero y is.
enum class integer_kind { none, odd, even };

integer_kind kind_of(double y) {
    std::uint64_t b = bits_of(y) & 0x7fffffffffffffffULL;
    int exponent = static_cast<int>(b >> 52) - 1023;
    if (exponent < 0) {
        return integer_kind::none;  // 0 < |y| < 1
    }
    if (exponent > 52) {
        return integer_kind::even;  // a multiple of 2
    }
    std::uint64_t mantissa = (b & 0x000fffffffffffffULL) | (std::uint64_t{1} << 52);
    int fraction_bits = 52 - exponent;
    if (fraction_bits > 0 && (mantissa & ((std::uint64_t{1} << fraction_bits) - 1)) != 0) {
        return integer_kind::none;
    }
    return ((mantissa >> fraction_bits) & 1) ? integer_kind::odd : integer_kind::even;
}

// a = m 2^e with m odd, for finite a > 0.
void odd_and_exponent(double a, std::uint64_t* m, int* e) {
    std::uint64_t b = bits_of(a);
    int biased = static_cast<int>((b >> 52) & 0x7ff);
    std::uint64_t f = b & 0x000fffffffffffffULL;
    if (biased == 0) {
        *m = f;
        *e = -1074;
    } else {
        *m = f | (std::uint64_t{1} << 52);
        *e = biased - 1075;
    }
    while ((*m & 1) == 0) {
        *m >>= 1;
        ++*e;
    }
}

int bit_length(std::uint64_t v) {
    int n = 0;
    for (; v != 0; v >>= 1) {
        ++n;
    }
    return n;
}

// p 2^g rounded to the nearest double, ties to even, for 0 < p < 2^64.
double round_integer_times_power(std::uint64_t p, long long g) {
    int length = bit_length(p);
    if (g + length - 1 > 1023) {
        return INF;
    }
    long long drop = length - 53;
    if (-1074 - g > drop) {
        drop = -1074 - g;  // subnormal: keep the bits from 2^-1074 on
    }
    if (drop <= 0) {
        return scale_by_power_of_two(double_from_integer(p), static_cast<int>(g));
    }
    if (drop > length) {
        return 0.0;  // below half of 2^-1074 (or exactly half: the even neighbour 0)
    }
    std::uint64_t m, rest, half;
    if (drop == 64) {
        m = 0;
        rest = p;
        half = std::uint64_t{1} << 63;
    } else {
        m = p >> drop;
        rest = p & ((std::uint64_t{1} << drop) - 1);
        half = std::uint64_t{1} << (drop - 1);
    }
    if (rest > half || (rest == half && (m & 1))) {
        ++m;
    }
    return scale_by_power_of_two(double_from_integer(m), static_cast<int>(g + drop));
}

// floor(sqrt(a)) for a < 2^53.
std::uint64_t integer_sqrt(std::uint64_t a) {
    std::uint64_t r = integer_from_double(std::sqrt(double_from_integer(a)));
    while (r * r > a) {
        --r;
    }
    while ((r + 1) * (r + 1) <= a) {
        ++r;
    }
    return r;
}

// b^n, or false when it reaches 2^64.
bool integer_power(std::uint64_t b, std::uint64_t n, std::uint64_t* result) {
    std::uint64_t p = 1;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (p > std::numeric_limits<std::uint64_t>::max() / b) {
            return false;
        }
        p *= b;
    }
    *result = p;
    return true;
}

// ax^y when it is a dyadic number p 2^g with p < 2^64, rounded to nearest
// into *out (which covers every double and every midpoint of two doubles:
// their odd parts have at most 54 bits); false otherwise. ax > 0 finite,
// ax != 1, y finite and non-zero.
//
// With ax = M 2^E (M odd) and |y| = N 2^F (N odd): for an integer y, M^y
// is dyadic only for M = 1 or y > 0; for y = N/2^k (k >= 1), ax^y is
// rational only when M is a 2^k-th power A^(2^k) and 2^k divides E (N is
// odd), and then it is A^N 2^(E N / 2^k), dyadic for A = 1 or y > 0.
bool exact_power(double ax, double y, double* out) {
    std::uint64_t m, n;
    int e, f;
    odd_and_exponent(ax, &m, &e);
    odd_and_exponent(y < 0 ? -y : y, &n, &f);
    bool y_negative = y < 0;
    std::uint64_t base = m;    // A
    long long e_per_unit = e;  // E / 2^k
    std::uint64_t power;       // the integer |y|, or N
    constexpr std::uint64_t LARGE = std::uint64_t{1} << 21;
    if (f >= 0) {
        // |y| = N 2^f, capped at 2^21 (beyond, a power of two over- or
        // underflows, since E != 0, and anything else exceeds 2^64)
        power = bit_length(n) + f > 22 ? LARGE : n << f;
    } else {
        int k = -f;
        if (k > 11) {
            return false;  // 2^k does not divide 0 < |E| <= 1074
        }
        long long d = 1LL << k;
        if (e % d != 0) {
            return false;
        }
        for (int i = 0; i < k; ++i) {
            std::uint64_t r = integer_sqrt(base);
            if (r * r != base) {
                return false;
            }
            base = r;
        }
        e_per_unit = e / d;
        power = n < LARGE ? n : LARGE;
    }
    if (base == 1) {
        // (2^e_per_unit)^(+-power), e_per_unit != 0
        if (power >= LARGE) {
            *out = ((e_per_unit > 0) != y_negative) ? INF : 0.0;
            return true;
        }
        long long g = e_per_unit * static_cast<long long>(power);
        *out = round_integer_times_power(1, y_negative ? -g : g);
        return true;
    }
    if (y_negative || power > 64) {
        return false;  // not dyadic, or at least 3^65 > 2^64
    }
    std::uint64_t p;
    if (!integer_power(base, power, &p)) {
        return false;
    }
    *out = round_integer_times_power(p, e_per_unit * static_cast<long long>(power));
    return true;
}

// y log(ax) as a fixed-point value: log_fixed's value times the integer
// mantissa of y (exact), then shifted by y's exponent (cut: 1 unit).
// False when the product reaches 2^32 (then e^product over- or underflows).
bool times_y(const signed_fixed& log_ax, double y, signed_fixed* product) {
    std::uint64_t b = bits_of(y) & 0x7fffffffffffffffULL;
    int biased = static_cast<int>(b >> 52);
    std::uint64_t n = b & 0x000fffffffffffffULL;
    if (biased != 0) {
        n |= std::uint64_t{1} << 52;
    } else {
        biased = 1;
    }
    int f = biased - 1075;  // |y| = n 2^f
    product->negative = log_ax.negative != (y < 0);
    constexpr int WORDS = fixed::WORDS + 2;
    std::uint32_t p[WORDS] = {};
    const std::uint32_t n_words[2] = {static_cast<std::uint32_t>(n),
                                      static_cast<std::uint32_t>(n >> 32)};
    for (int i = 0; i < fixed::WORDS; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < 2; ++j) {
            std::uint64_t t = std::uint64_t{log_ax.magnitude.w[i]} * n_words[j] + p[i + j] + carry;
            p[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        p[i + 2] = static_cast<std::uint32_t>(carry);
    }
    // p 2^f, as 9 words
    int length = 0;
    for (int i = WORDS - 1; i >= 0 && length == 0; --i) {
        for (int bit = 31; bit >= 0; --bit) {
            if ((p[i] >> bit) & 1) {
                length = 32 * i + bit + 1;
                break;
            }
        }
    }
    if (length + f > 32 * fixed::WORDS) {
        return false;
    }
    fixed r = fixed_zero();
    for (int i = 0; i < fixed::WORDS; ++i) {
        // bits [32 i - f, 32 i - f + 32) of p
        for (int bit = 0; bit < 32; ++bit) {
            int source = 32 * i + bit - f;
            if (source >= 0 && source < 32 * WORDS && ((p[source / 32] >> (source % 32)) & 1)) {
                r.w[i] |= std::uint32_t{1} << bit;
            }
        }
    }
    product->magnitude = r;
    product->error_units = lanes::abs_value(y) * log_ax.error_units * (1.0 + 0x1p-40) + 1.0;
    return true;
}

// |x|^y rounded by the accurate path.
bool pow_accurate(double ax, double y, double* out) {
    signed_fixed product;
    if (!times_y(log_fixed(ax), y, &product) ||
        product.magnitude.w[fixed::FRACTION_WORDS] >= 1000) {
        *out = product.negative ? 0.0 : INF;
        return true;
    }
    return exp_fixed_rounded(product, out);
}

template <bool ACCURATE_ONLY>
double power(double x, double y, evaluation* how) {
    if (y == 0.0 || x == 1.0) {
        return 1.0;
    }
    if (x != x || y != y) {
        return x + y;
    }
    double ax = lanes::abs_value(x), ay = lanes::abs_value(y);
    if (ay == INF) {
        if (ax == 1.0) {
            return 1.0;
        }
        return (ax < 1.0) == (y > 0) ? 0.0 : INF;
    }
    integer_kind kind = kind_of(y);
    if (ax == 0.0) {
        if (y < 0) {
            return kind == integer_kind::odd ? std::copysign(INF, x) : INF;  // the sign of -0 too
        }
        return kind == integer_kind::odd ? x : 0.0;
    }
    if (ax == INF) {
        bool odd_negative = x < 0 && kind == integer_kind::odd;
        if (y < 0) {
            return odd_negative ? -0.0 : 0.0;
        }
        return odd_negative ? -INF : INF;
    }
    if (x < 0 && kind == integer_kind::none) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    bool negative = x < 0 && kind == integer_kind::odd;
    if (ax == 1.0) {
        return negative ? -1.0 : 1.0;
    }
    if (ay >= 0x1p64) {
        // |y log|x|| >= 2^64 |log(1 +- 2^-53)| > 2^10: overflow or
        // underflow (y is even here, the result positive)
        return (ax > 1.0) == (y > 0) ? INF : 0.0;
    }
    if (!ACCURATE_ONLY) {
        // correctly rounded single operations
        if (y == 1.0) {
            return x;
        }
        if (y == 2.0) {
            return x * x;
        }
        if (y == -1.0) {
            return 1.0 / x;
        }
        if (y == 0.5) {
            return std::sqrt(x);
        }
    }

    double out;
    if (!ACCURATE_ONLY) {
        const scalar_fast_functions* fused = fused_scalar_functions();
        if (fused ? fused->pow(ax, y, &out) : lanes::pow_fast(ax, y, &out)) {
            return negative ? -out : out;
        }
    }
    how->accurate_path = true;
    if (!exact_power(ax, y, &out)) {
        how->decided = pow_accurate(ax, y, &out);
    }
    return negative ? -out : out;
}

}  // namespace

double pow(double x, double y) {
    evaluation how;
    return power<false>(x, y, &how);
}

double pow_traced(double x, double y, bool accurate_only, evaluation* how) {
    *how = evaluation{};
    return accurate_only ? power<true>(x, y, how) : power<false>(x, y, how);
}

}  // namespace slantfac::detail::cr
