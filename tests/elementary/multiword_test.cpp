// The fixed-point arithmetic of the accurate paths and its rounding to a
// double: values next to a rounding boundary by a known number of units,
// ties, subnormal results, overflow, and the conversions.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "multiword.hpp"
#include "test_support.hpp"

using namespace elementary_tests;

namespace {

cr::fixed units(std::uint32_t n) {
    cr::fixed f = cr::fixed_zero();
    f.w[0] = n;
    return f;
}

// The double m (in [1, 2)) plus or minus half its ulp, moved by `shift` units.
cr::fixed near_midpoint(double m, bool above_m, long shift) {
    cr::fixed half_ulp = cr::fixed_bit(256 - 53);  // 2^-53
    cr::fixed v = above_m ? cr::add(cr::fixed_from_double(m), half_ulp)
                          : cr::sub(cr::fixed_from_double(m), half_ulp);
    return shift >= 0 ? cr::add(v, units(static_cast<std::uint32_t>(shift)))
                      : cr::sub(v, units(static_cast<std::uint32_t>(-shift)));
}

TEST(Multiword, RoundingDecidesOnlyClearOfAMidpoint) {
    const double m = 1.5;
    const double up = 0x1.8000000000001p+0;
    struct row {
        long shift;
        std::uint32_t err;
        bool decided;
        double result;
    } rows[] = {
        {1000, 999, true, up},                      // above the midpoint, the interval stays above
        {1000, 1000, false, up},                    // touches it
        {-1000, 999, true, m},                      // below
        {-1000, 1000, false, m}, {0, 0, false, m},  // on it: ties to even (1.5's last bit is 0)
        {1, 0, true, up},        {-1, 0, true, m},
    };
    for (const row& r : rows) {
        double out;
        bool decided = cr::round_fixed(near_midpoint(m, true, r.shift), 0, units(r.err), &out);
        EXPECT_EQ(decided, r.decided) << r.shift << " " << r.err;
        EXPECT_EQ(out, r.result) << r.shift << " " << r.err;
    }
    // a tie with an odd last bit rounds up
    double out;
    EXPECT_FALSE(cr::round_fixed(near_midpoint(up, true, 0), 0, units(0), &out));
    EXPECT_EQ(out, 0x1.8000000000002p+0);
    // scale: the same bits times 2^-1000, and across a power of two
    EXPECT_TRUE(cr::round_fixed(near_midpoint(m, true, 5), -1000, units(4), &out));
    EXPECT_EQ(out, std::ldexp(up, -1000));
    EXPECT_TRUE(cr::round_fixed(near_midpoint(0x1.fffffffffffffp+0, true, 5), 0, units(4), &out));
    EXPECT_EQ(out, 2.0);
}

TEST(Multiword, SubnormalAndOverflowResults) {
    double out;
    // 1.5 2^-1074: the midpoint of 2^-1074 and 2^-1073; a unit above rounds up
    cr::fixed v = cr::add(cr::fixed_from_double(1.5), units(1));
    EXPECT_TRUE(cr::round_fixed(v, -1074, units(0), &out));
    EXPECT_EQ(out, 0x1p-1073);
    EXPECT_FALSE(cr::round_fixed(cr::fixed_from_double(1.5), -1074, units(0), &out));
    EXPECT_EQ(out, 0x1p-1073);  // tie to the even 2 2^-1074
    // 0.75 2^-1074 rounds to 2^-1074, 0.25 2^-1074 to 0, 0.5 2^-1074 is the tie (to 0)
    EXPECT_TRUE(cr::round_fixed(cr::fixed_from_double(1.5), -1075, units(8), &out));
    EXPECT_EQ(out, 0x1p-1074);
    EXPECT_TRUE(cr::round_fixed(cr::fixed_from_double(1.0), -1076, units(8), &out));
    EXPECT_EQ(out, 0.0);
    EXPECT_FALSE(cr::round_fixed(cr::fixed_from_double(1.0), -1075, units(8), &out));
    EXPECT_EQ(out, 0.0);
    // far below: zero
    EXPECT_TRUE(cr::round_fixed(cr::fixed_from_double(1.0), -1300, units(8), &out));
    EXPECT_EQ(out, 0.0);
    // a subnormal with many bits: 2^-1050 (1 + 2^-30) keeps 24 bits, rounds to 2^-1050
    cr::fixed w = cr::add(cr::fixed_from_double(1.0), cr::fixed_bit(256 - 30));
    EXPECT_TRUE(cr::round_fixed(w, -1050, units(8), &out));
    EXPECT_EQ(out, 0x1p-1050);
    // overflow: just below 2 2^1023 rounds to infinity above the midpoint
    EXPECT_TRUE(
        cr::round_fixed(near_midpoint(0x1.fffffffffffffp+0, true, 10), 1023, units(4), &out));
    EXPECT_EQ(out, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(
        cr::round_fixed(near_midpoint(0x1.fffffffffffffp+0, true, -10), 1023, units(4), &out));
    EXPECT_EQ(out, 0x1.fffffffffffffp+1023);
}

TEST(Multiword, ArithmeticAgreesWithDoubles) {
    std::mt19937_64 random(41);
    for (int i = 0; i < 2000; ++i) {
        // values whose products and quotients are exact in doubles
        double a = std::ldexp(static_cast<double>(random() >> 40), -20);  // 24 bits
        double b = std::ldexp(static_cast<double>(random() >> 40), -22);
        std::uint32_t k = static_cast<std::uint32_t>(random() % 1000 + 1);
        cr::fixed fa = cr::fixed_from_double(a), fb = cr::fixed_from_double(b);
        double h, l;
        cr::fixed_to_double_double(cr::mul(fa, fb), &h, &l);
        ASSERT_EQ(h, a * b);
        ASSERT_EQ(l, 0.0);
        cr::fixed_to_double_double(cr::add(fa, fb), &h, &l);
        ASSERT_EQ(h, a + b);
        cr::fixed_to_double_double(cr::mul_small(fa, k), &h, &l);
        ASSERT_EQ(h, a * k);
        // (a k) / k is a again: the division loses nothing here
        ASSERT_EQ(cr::compare(cr::div_small(cr::mul_small(fa, k), k), fa), 0);
        ASSERT_EQ(cr::compare(cr::shift_right(cr::shift_left(fa, 7), 7), fa), 0);
        bool negative;
        cr::fixed d = cr::abs_difference(fa, fb, &negative);
        cr::fixed_to_double_double(d, &h, &l);
        ASSERT_EQ(h, std::fabs(a - b));
        ASSERT_EQ(negative, a < b);
    }
    // a double-double of a value with more than 106 bits: hi the nearest
    // double, lo the rest to 2^-104
    cr::fixed third = cr::div_small(cr::fixed_integer(1), 3);
    double h, l;
    cr::fixed_to_double_double(third, &h, &l);
    EXPECT_EQ(h, 1.0 / 3.0);
    EXPECT_NEAR(l, 0x1.5555555555555p-56, 0x1p-108);
}

}  // namespace
