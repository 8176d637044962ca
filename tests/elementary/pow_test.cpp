// pow: the special values of C99 Annex F, the exact cases (results that are
// doubles or midpoints, ties to even), over- and underflow, and the single
// operations pow must agree with bit for bit (x*x, 1/x, sqrt x), also by
// the accurate path alone.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "test_hooks.hpp"
#include "test_support.hpp"

using namespace elementary_tests;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One row of the table: `expected` is compared through same(), and `rule` is used only as text in
// the failure message.
struct case_ {
    double x, y, expected;
    const char* rule;
};

const case_ ANNEX_F[] = {
    {NaN, 0.0, 1.0, "pow(x, +0) = 1 for any x, even NaN"},
    {NaN, -0.0, 1.0, "pow(x, -0) = 1"},
    {-INF, 0.0, 1.0, "pow(-inf, 0) = 1"},
    {1.0, NaN, 1.0, "pow(+1, y) = 1 for any y, even NaN"},
    {1.0, -INF, 1.0, "pow(+1, -inf) = 1"},
    {NaN, 1.0, NaN, "NaN in, NaN out"},
    {2.0, NaN, NaN, "NaN in, NaN out"},
    {-1.0, INF, 1.0, "pow(-1, +inf) = 1"},
    {-1.0, -INF, 1.0, "pow(-1, -inf) = 1"},
    {0.0, -3.0, INF, "pow(+0, odd y < 0) = +inf"},
    {-0.0, -3.0, -INF, "pow(-0, odd y < 0) = -inf"},
    {-0.0, -2.0, INF, "pow(-0, even y < 0) = +inf"},
    {-0.0, -0.5, INF, "pow(-0, non-integer y < 0) = +inf"},
    {0.0, -INF, INF, "pow(+0, -inf) = +inf"},
    {-0.0, -INF, INF, "pow(-0, -inf) = +inf"},
    {0.0, 3.0, 0.0, "pow(+0, odd y > 0) = +0"},
    {-0.0, 3.0, -0.0, "pow(-0, odd y > 0) = -0"},
    {-0.0, 2.0, 0.0, "pow(-0, even y > 0) = +0"},
    {-0.0, 0.5, 0.0, "pow(-0, non-integer y > 0) = +0"},
    {-0.0, INF, 0.0, "pow(-0, +inf) = +0"},
    {0.5, -INF, INF, "pow(|x| < 1, -inf) = +inf"},
    {-0.5, -INF, INF, "pow(|x| < 1, -inf) = +inf"},
    {2.0, -INF, 0.0, "pow(|x| > 1, -inf) = +0"},
    {0.5, INF, 0.0, "pow(|x| < 1, +inf) = +0"},
    {-2.0, INF, INF, "pow(|x| > 1, +inf) = +inf"},
    {-INF, -3.0, -0.0, "pow(-inf, odd y < 0) = -0"},
    {-INF, -2.0, 0.0, "pow(-inf, other y < 0) = +0"},
    {-INF, -0.5, 0.0, "pow(-inf, other y < 0) = +0"},
    {-INF, 3.0, -INF, "pow(-inf, odd y > 0) = -inf"},
    {-INF, 2.0, INF, "pow(-inf, other y > 0) = +inf"},
    {-INF, 0.5, INF, "pow(-inf, other y > 0) = +inf"},
    {INF, -0.5, 0.0, "pow(+inf, y < 0) = +0"},
    {INF, 0.5, INF, "pow(+inf, y > 0) = +inf"},
    {-2.0, 0.5, NaN, "finite x < 0, non-integer y: NaN"},
    {-2.0, -1.5, NaN, "finite x < 0, non-integer y: NaN"},
    {-2.0, 3.0, -8.0, "negative x, odd y"},
    {-2.0, -3.0, -0.125, "negative x, odd y < 0"},
    {-2.0, 4.0, 16.0, "negative x, even y"},
    {-1.0, 0x1.fffffffffffffp+1023, 1.0, "huge y is an even integer"},
    {-1.0, 0x1.0000000000001p+52, -1.0, "2^52 + 1 is odd"},
    {2.0, 1024.0, INF, "overflow"},
    {-2.0, 1025.0, -INF, "overflow keeps the sign of an odd power"},
    {2.0, -1075.0, 0.0, "2^-1075 is the midpoint of 0 and 2^-1074: ties to even"},
    {-2.0, -1075.0, -0.0, "and keeps the sign"},
    {2.0, -1074.0, 0x1p-1074, "the smallest subnormal, exactly"},
    {0x1p-537, 2.0, 0x1p-1074, "(2^-537)^2: the smallest subnormal exactly"},
    {0x1.8p-538, 2.0, 0x1p-1074, "(1.5 2^-538)^2 = 1.125 2^-1075: rounds up to 2^-1074"},
    {0x1.6a09e667f3bcdp-538, 2.0, 0x1p-1074,
     "just below (2^-1075)^(1/2) * sqrt2: above the midpoint"},
    {0x1.0000000000001p+0, 0x1p+64, INF, "|y| >= 2^64 above 1: overflow"},
    {0x1.fffffffffffffp-1, 0x1p+64, 0.0, "|y| >= 2^64 below 1: underflow"},
    {3.0, 33.0, 5559060566555523.0, "3^33 < 2^53 exactly"},
    {134217727.0, 2.0, 18014398241046528.0,
     "(2^27 - 1)^2 = 2^54 - 2^28 + 1: a midpoint, to the even neighbour"},
    {68718952449.0, 1.5, 18014192351838208.0,
     "((2^18 - 1)^2)^1.5 = (2^18 - 1)^3: a midpoint, to even"},
    {16.0, 0.25, 2.0, "16^(1/4)"},
    {0x1p-600, 0.5, 0x1p-300, "a power of two to a dyadic power"},
    {0x1.8p+0, -2.0, 0x1.c71c71c71c71cp-2, "1.5^-2 = 4/9"},
};

// Uses EXPECT rather than ASSERT, so one failing row does not hide the ones after it.
TEST(Pow, AnnexFAndExactCases) {
    for (const case_& c : ANNEX_F) {
        double got = cr::pow(c.x, c.y);
        // EXPECT_EQ would not do here: NaN never equals itself, and -0.0 == 0.0 holds although the
        // table lists them as different results.
        EXPECT_TRUE(same(got, c.expected))
            << "pow(" << hex(c.x) << ", " << hex(c.y) << ") = " << hex(got) << ": " << c.rule;
        cr::evaluation how;
        double slow = cr::pow_traced(c.x, c.y, true, &how);
        // The value alone is not enough: the accurate path must also report its rounding as
        // decided, even on midpoint rows such as (2, -1075).
        EXPECT_TRUE(same(slow, c.expected) && how.decided)
            << "accurate path: pow(" << hex(c.x) << ", " << hex(c.y) << ") = " << hex(slow) << ": "
            << c.rule;
    }
}

// pow with y = 2, -1, 1/2, 1 must be x*x, 1/x, sqrt x, x (each correctly
// rounded by IEEE): the fast path takes them directly, the accurate path
// (with the exact-case test for squares that are midpoints) must agree.
TEST(Pow, AgreesWithTheSingleOperations) {
    // The fixed seed makes the engine's sequence repeatable, but the standard leaves the
    // distributions' algorithms open, so cases 0 and 2 can draw other values with another standard
    // library.
    std::mt19937_64 random(31);
    for (int i = 0; i < 20000; ++i) {
        double x;
        switch (i % 4) {
            case 0:
                x = std::uniform_real_distribution<double>(-10.0, 10.0)(random);
                break;
            case 1:  // odd integers of 20 to 30 bits: squares near or on midpoints
                // i is odd here, so the shift is 35, 37, 39, 41 or 43 and leaves at most 29 down
                // to 21 bits. Setting the low bit keeps the square odd, so a square of exactly 54
                // bits is a midpoint of two doubles.
                x = static_cast<double>((random() >> (34 + i % 10)) | 1);
                break;
            case 2:
                // Exponents run from -1000 to 999, so many squares overflow to infinity or
                // underflow to zero, and pow has to follow x*x there too.
                x = std::ldexp(std::uniform_real_distribution<double>(1.0, 2.0)(random),
                               static_cast<int>(random() % 2000) - 1000);
                break;
            default:
                // Clearing the sign bit gives any non-negative bit pattern, subnormals, infinities
                // and NaNs included; the check below drops the non-finite ones.
                x = from_bits(random() & 0x7fffffffffffffffULL);
                break;
        }
        // Zeros and non-finite inputs belong to the table above. A skipped draw is not replaced,
        // so slightly fewer than 20000 values are compared.
        if (!std::isfinite(x) || x == 0) {
            continue;
        }
        cr::evaluation how;
        ASSERT_TRUE(same(cr::pow_traced(x, 2.0, true, &how), x * x)) << hex(x);
        ASSERT_TRUE(same(cr::pow_traced(x, -1.0, true, &how), 1.0 / x)) << hex(x);
        ASSERT_TRUE(same(cr::pow_traced(x, 1.0, true, &how), x)) << hex(x);
        // Only case 0 yields negative x; a negative base with a non-integer exponent is covered by
        // the NaN rows of the table.
        if (x > 0) {
            ASSERT_TRUE(same(cr::pow_traced(x, 0.5, true, &how), std::sqrt(x))) << hex(x);
        }
        ASSERT_TRUE(same(cr::pow(x, 2.0), x * x)) << hex(x);
    }
}

// Small integers to small powers are exact whenever they fit: the fast
// path and the accurate path both give them.
TEST(Pow, ExactIntegerPowers) {
    for (int b = 2; b < 200; ++b) {
        double exact = 1.0;
        for (int n = 1; n < 40; ++n) {
            exact *= b;  // exact while below 2^53
            // The previous product was below 2^53 and b is below 2^8, so this one cannot overflow,
            // and rounding cannot bring it back under the limit. For b = 3 the loop leaves at n =
            // 34, for b = 199 at n = 7; b = 2 runs through to n = 39.
            if (exact >= 0x1p53) {
                break;
            }
            cr::evaluation how;
            ASSERT_EQ(cr::pow(b, n), exact) << b << "^" << n;
            ASSERT_EQ(cr::pow_traced(b, n, true, &how), exact) << b << "^" << n;
            // A negative base gives the same magnitude, with the sign following the parity of n:
            // (-3)^3 = -27, (-3)^4 = 81.
            ASSERT_EQ(cr::pow(-b, n), n % 2 ? -exact : exact) << -b << "^" << n;
        }
    }
}

}  // namespace
