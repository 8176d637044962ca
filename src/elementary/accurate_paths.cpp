// The accurate paths: argument reduction and Taylor series in 256-bit fixed
// point (multiword.hpp), each with its error bound in units of 2^-256, and
// the rounding of the result. Speed matters little here (a few lanes in a
// hundred thousand come this way); every bound is kept simple.

#include "accurate_paths.hpp"

#include <cstdint>

#include "double_double.hpp"
#include "elementary_tables.hpp"
#include "lanes_scalar.hpp"

namespace slantfac::detail::cr {

namespace {

namespace tables = slantfac::detail::cr_tables;

constexpr fixed ONE = fixed_integer(1);
constexpr fixed HALF_PI = fixed_from_words(tables::FIXED_PI_2);
constexpr fixed LN2 = fixed_from_words(tables::FIXED_LN2);
constexpr fixed INV_LN2 = fixed_from_words(tables::FIXED_INV_LN2);

// A bound of `units` units as a fixed value (rounded up).
fixed error_bound(double units) {
    return add(fixed_from_double(scale_by_power_of_two(units, -256)), fixed_bit(0));
}

// sin r for 0 <= r <= pi/4 (1 + 2^-29) given with an error of at most 4
// units: Horner's form of the Taylor series through r^57 (the rest is
// below 2^-270). With e_j the error of the j-th Horner value p_j (p_j <= 1,
// r^2 <= 0.62 computed with an error below 1 + 2 r 4 <= 8 units): e_j <=
// (8 + 0.62 e_(j+1) + 1)/6 + 1, so e_j < 1.6; sin r = r p_1 then errs by
// at most 1 + 0.8 e_1 + 4 < 7 units. SIN_ERROR has room to spare.
fixed sin_series(const fixed& r) {
    fixed r2 = mul(r, r);
    fixed p = ONE;
    for (std::uint32_t j = 28; j >= 1; --j) {
        p = sub(ONE, div_small(mul(r2, p), (2 * j) * (2 * j + 1)));
    }
    return mul(r, p);
}

// cos r likewise through r^56: e_1 <= (8 + 0.62 e_2 + 1)/2 + 1 with e_2 <
// 1.9, so e_1 < 6.1, and the 4 units of r add at most 4 sin r < 3.
fixed cos_series(const fixed& r) {
    fixed r2 = mul(r, r);
    fixed p = ONE;
    for (std::uint32_t j = 28; j >= 1; --j) {
        p = sub(ONE, div_small(mul(r2, p), (2 * j - 1) * (2 * j)));
    }
    return p;
}

constexpr double SIN_COS_ERROR = 16.0;

// exp r for 0 <= r < 0.7 given with an error of delta units: Horner's
// form through r^56 (the rest is below 2^-277); with p_j <= 2, e_j <= 2 +
// 2 delta + 0.7 e_(j+1), so the result errs by at most (2 + 2 delta)/0.3 <
// 7 (1 + delta) units.
fixed exp_series(const fixed& r) {
    fixed p = ONE;
    for (std::uint32_t j = 56; j >= 1; --j) {
        p = add(ONE, div_small(mul(r, p), j));
    }
    return p;
}

double exp_series_error(double delta) { return 7.0 * (1.0 + delta); }

// exp(+-x) = mantissa 2^exponent, mantissa in [1, 2], for 0 <= x < 1000
// given with an error of x_error units; *error bounds the mantissa's.
fixed exp_of_fixed(const fixed& x, bool negative, double x_error, int* exponent, double* error) {
    // k = floor(x/ln2) from x (1/ln2) (which may be one too large), then
    // r = x - k LN2 in [0, ln2). LN2 lies below ln2 by less than a unit,
    // so r lies above x - k ln2 by less than k units.
    std::uint32_t k = mul(x, INV_LN2).w[fixed::FRACTION_WORDS];
    fixed k_ln2 = mul_small(LN2, k);
    if (compare(x, k_ln2) < 0) {
        --k;
        k_ln2 = mul_small(LN2, k);
    }
    fixed r = sub(x, k_ln2);
    while (compare(r, LN2) >= 0) {
        r = sub(r, LN2);
        ++k;
    }
    if (negative) {
        // exp(-x) = 2^(-k-1) exp(ln2 - r), ln2 - r in (0, ln2]
        r = sub(LN2, r);
        *exponent = -static_cast<int>(k) - 1;
    } else {
        *exponent = static_cast<int>(k);
    }
    // x's own error moves the mantissa (at most 2) by at most 2.1 x_error.
    *error = exp_series_error(static_cast<double>(k) + 1.0) + 2.1 * x_error;
    return exp_series(r);
}

// (a_negative ? -a : a) + (b_negative ? -b : b), exact.
fixed signed_add(const fixed& a, bool a_negative, const fixed& b, bool b_negative, bool* negative) {
    if (a_negative == b_negative) {
        *negative = a_negative;
        return add(a, b);
    }
    bool b_larger;
    fixed d = abs_difference(a, b, &b_larger);
    *negative = b_larger ? b_negative : a_negative;
    return d;
}

}  // namespace

reduced_argument reduce_half_pi(double ax) {
    // ax = m 2^e with m a 53-bit integer. Word i of 2/pi has weight
    // 2^(-32 (i+1)); it adds multiples of 4 (whole turns) to ax 2/pi when
    // e - 32 (i+1) >= 2, so the words from i0 = floor((e-2)/32) on count.
    // Eleven words give ax 2/pi to within m 2^(e - 32 (i0 + 11)) < 2^-266
    // (in quarter turns), and the 256-bit cut below adds less than 2^-256.
    constexpr int WINDOW = 11;
    std::uint64_t b = bits_of(ax);
    std::uint64_t m = (b & 0x000fffffffffffffULL) | (std::uint64_t{1} << 52);
    int e = static_cast<int>((b >> 52) & 0x7ff) - 1075;
    int i0 = e >= 2 ? (e - 2) / 32 : 0;

    // P = m times the window, least significant limb first.
    std::uint32_t p[WINDOW + 2] = {};
    const std::uint32_t m_limbs[2] = {static_cast<std::uint32_t>(m),
                                      static_cast<std::uint32_t>(m >> 32)};
    for (int j = 0; j < WINDOW; ++j) {
        std::uint64_t word = tables::TWO_OVER_PI_WORDS[i0 + WINDOW - 1 - j];
        std::uint64_t carry = 0;
        for (int h = 0; h < 2; ++h) {
            std::uint64_t t = word * m_limbs[h] + p[j + h] + carry;
            p[j + h] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        for (int h = j + 2; carry != 0 && h < WINDOW + 2; ++h) {
            std::uint64_t t = std::uint64_t{p[h]} + carry;
            p[h] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
    // ax 2/pi = P 2^-s: keep 256 fraction bits and the integer part mod 4.
    int s = 32 * (i0 + WINDOW) - e - 256;
    fixed y;
    for (int i = 0; i < fixed::WORDS; ++i) {
        int word = (s + 32 * i) / 32, bit = (s + 32 * i) % 32;
        std::uint64_t v = word < WINDOW + 2 ? p[word] : 0;
        if (word + 1 < WINDOW + 2) {
            v |= std::uint64_t{p[word + 1]} << 32;
        }
        y.w[i] = static_cast<std::uint32_t>(v >> bit);
    }
    reduced_argument red;
    red.quadrant = static_cast<int>(y.w[fixed::FRACTION_WORDS] & 3);
    y.w[fixed::FRACTION_WORDS] = 0;
    red.r_negative = false;
    if (test_bit(y, 255)) {
        // a fraction of at least one half: the next quadrant, rho negative
        red.quadrant = (red.quadrant + 1) & 3;
        y = sub(ONE, y);
        red.r_negative = true;
    }
    // r = y pi/2: y's error (below 2^-256 + 2^-266) times pi/2, pi/2's (a
    // unit times y <= 1/2) and the product's cut stay below 4 units.
    red.r = mul(y, HALF_PI);
    return red;
}

bool sin_cos_accurate(const reduced_argument& red, int offset, bool x_negative, double* out) {
    int q = (red.quadrant + offset) & 3;
    bool use_cos = (q & 1) != 0;
    bool negative = (q & 2) != 0;
    if (!use_cos) {
        negative = negative != red.r_negative;
    }
    if (offset == 0) {
        negative = negative != x_negative;
    }
    fixed v = use_cos ? cos_series(red.r) : sin_series(red.r);
    double d;
    bool decided = round_fixed(v, 0, error_bound(SIN_COS_ERROR), &d);
    *out = negative ? -d : d;
    return decided;
}

namespace {

reduced_argument reduce(double ax) {
    if (ax <= 0x1.921fb54442d18p-1) {  // RN(pi/4) < pi/4: r = ax exactly
        reduced_argument red;
        red.r = fixed_from_double(ax);
        red.r_negative = false;
        red.quadrant = 0;
        return red;
    }
    return reduce_half_pi(ax);
}

}  // namespace

bool sin_accurate(double x, double* out) {
    return sin_cos_accurate(reduce(x < 0 ? -x : x), 0, x < 0, out);
}

bool cos_accurate(double x, double* out) {
    return sin_cos_accurate(reduce(x < 0 ? -x : x), 1, false, out);
}

bool exp_accurate(double x, double* out) {
    int exponent;
    double error;
    fixed m = exp_of_fixed(fixed_from_double(x < 0 ? -x : x), x < 0, 0.0, &exponent, &error);
    return round_fixed(m, exponent, error_bound(error), out);
}

bool exp_fixed_rounded(const signed_fixed& v, double* out) {
    int exponent;
    double error;
    fixed m = exp_of_fixed(v.magnitude, v.negative, v.error_units, &exponent, &error);
    return round_fixed(m, exponent, error_bound(error), out);
}

signed_fixed log_fixed(double ax) {
    int e = 0;
    if (ax < 0x1p-1022) {
        ax *= 0x1p54;
        e = -54;
    }
    std::uint64_t b = bits_of(ax);
    e += static_cast<int>((b >> 52) & 0x7ff) - 1023;
    double m = double_of((b & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);

    // y, within 2^-60 of log m in [0, ln2), from the fast path; then one
    // Newton step on exp: log m = y + log(m exp(-y)) exactly for any y,
    // and w = m exp(-y) - 1 is tiny. exp(-y) = exp(ln2 - y)/2 keeps the
    // series' argument positive.
    double h, l, err;
    lanes_scalar::log_core(m, h, l, err);
    fixed y = fixed_from_double(h);
    y = l >= 0 ? add(y, fixed_from_double(l)) : sub(y, fixed_from_double(-l));
    const fixed fm = fixed_from_double(m);
    fixed log_m = fixed_zero();
    bool log_m_negative = false;
    for (int step = 0; step < 4; ++step) {
        // exp(ln2 - y) errs by at most 7 (1 + 1) units (ln2 - LN2 is one
        // more); m times it by 1 + 2 14, halved plus the cut: 16 units.
        fixed v = shift_right(mul(fm, exp_series(sub(LN2, y))), 1);
        bool w_negative;
        fixed w = abs_difference(v, ONE, &w_negative);
        if (bit_length(w) > 256 - 50) {
            // far from log m (not reached from the fast path's y): move
            // y by w first
            y = w_negative ? sub(y, w) : add(y, w);
            continue;
        }
        // log1p(w) through w^5 (the rest is below 2^-300): w's 16 units
        // and the cuts (5) make at most 22.
        fixed w2 = mul(w, w), w3 = mul(w2, w), w4 = mul(w3, w), w5 = mul(w4, w);
        fixed even = add(shift_right(w2, 1), shift_right(w4, 2));
        fixed odd = add(w, add(div_small(w3, 3), div_small(w5, 5)));
        fixed log1p_w;
        bool log1p_negative;
        if (w_negative) {
            log1p_w = add(odd, even);
            log1p_negative = true;
        } else {
            log1p_w = sub(odd, even);
            log1p_negative = false;
        }
        log_m = signed_add(y, false, log1p_w, log1p_negative, &log_m_negative);
        break;
    }
    // log ax = e ln2 + log m; e LN2 errs by |e| units.
    std::uint32_t ae = static_cast<std::uint32_t>(e < 0 ? -e : e);
    signed_fixed result;
    result.magnitude =
        signed_add(mul_small(LN2, ae), e < 0, log_m, log_m_negative, &result.negative);
    result.error_units = static_cast<double>(ae) + 40.0;
    return result;
}

bool log_accurate(double x, double* out) {
    signed_fixed v = log_fixed(x);
    double d;
    bool decided = round_fixed(v.magnitude, 0, error_bound(v.error_units), &d);
    *out = v.negative ? -d : d;
    return decided;
}

}  // namespace slantfac::detail::cr
