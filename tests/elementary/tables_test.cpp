// The checked-in tables: the reference values (data/reference_values.txt,
// every input of data/inputs.txt with MPFR's result) and the hard cases
// (data/hard_cases.txt), through the scalar form, the accurate path alone
// and every vector path; and the constants of elementary_tables.hpp checked
// against each other, so that a wrong word shows without MPFR (the test
// elementary_tables_current regenerates them with MPFR).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "elementary_tables.hpp"
#include "multiword.hpp"
#include "test_hooks.hpp"
#include "test_support.hpp"

using namespace elementary_tests;
namespace tables = slantfac::detail::cr_tables;

namespace {

void check_table(const char* name) {
    std::string path = data_file(name);
    std::vector<call> calls = read_calls(path, true);
    ASSERT_GT(calls.size(), 100u) << path;
    path_guard guard;
    long accurate = 0;
    for (const call& c : calls) {
        std::string where = path + ":" + std::to_string(c.line) + " " + name_of(c.f) + " " +
                            hex(c.x) + (c.f == function::pow ? " " + hex(c.y) : "") + " (" +
                            c.note + ")";
        cr::evaluation how;
        double got = evaluate_traced(c.f, c.x, c.y, false, &how);
        accurate += how.accurate_path;
        EXPECT_TRUE(same(got, c.expected))
            << where << ": got " << hex(got) << ", want " << hex(c.expected);
        double slow = evaluate_traced(c.f, c.x, c.y, true, &how);
        EXPECT_TRUE(same(slow, c.expected) && how.decided)
            << where << ": accurate path " << hex(slow);
        for (cr::simd_path p : available_paths()) {
            cr::force_simd_path(p);
            double xs[13], ys[13], out[13];
            std::fill(xs, xs + 13, c.x);
            std::fill(ys, ys + 13, c.y);
            array_form(c.f, xs, ys, out, 13);
            for (double v : out) {
                EXPECT_TRUE(same(v, c.expected))
                    << where << ": " << cr::simd_path_name(p) << " " << hex(v);
            }
        }
    }
    std::printf("%s: %zu calls, %ld by the accurate path\n", name, calls.size(), accurate);
}

TEST(Tables, ReferenceValues) { check_table("reference_values.txt"); }

TEST(Tables, HardCases) { check_table("hard_cases.txt"); }

cr::fixed fixed_of(double v) { return cr::fixed_from_double(v); }

// a + v for a signed double v (the result stays positive)
cr::fixed plus(const cr::fixed& a, double v) {
    return v < 0 ? cr::sub(a, cr::fixed_from_double(-v)) : cr::add(a, cr::fixed_from_double(v));
}

// |a - b| < 2^(bits - 256)
bool within(const cr::fixed& a, const cr::fixed& b, int bits) {
    bool negative;
    cr::fixed d = cr::abs_difference(a, b, &negative);
    return cr::bit_length(d) <= bits;
}

TEST(Tables, ConstantsAgreeWithEachOther) {
    const cr::fixed half_pi = cr::fixed_from_words(tables::FIXED_PI_2);
    const cr::fixed ln2 = cr::fixed_from_words(tables::FIXED_LN2);
    const cr::fixed inv_ln2 = cr::fixed_from_words(tables::FIXED_INV_LN2);
    const cr::fixed one = cr::fixed_integer(1);

    // the three-part pi/2 of the Cody-Waite reduction (to 2^-163.6) and the
    // fixed-point pi/2 (to 2^-256) agree to 2^-160
    cr::fixed sum = plus(plus(fixed_of(tables::PIO2_1), tables::PIO2_2), tables::PIO2_3);
    EXPECT_TRUE(within(sum, half_pi, 256 - 160));

    // the first 256 bits of 2/pi times pi/2 give 1 (within the cuts)
    cr::fixed two_over_pi = cr::fixed_zero();
    for (int i = 0; i < 8; ++i) {
        two_over_pi.w[7 - i] = tables::TWO_OVER_PI_WORDS[i];
    }
    EXPECT_TRUE(within(cr::mul(two_over_pi, half_pi), one, 3));
    // and the double nearest 2/pi is those bits rounded
    double h, l;
    cr::fixed_to_double_double(two_over_pi, &h, &l);
    EXPECT_EQ(h, tables::TWO_OVER_PI);

    // ln 2 and 1/ln 2 in fixed point, ln 2 in two doubles (2^-102) and ln2/256 in three (2^-152,
    // times 256)
    EXPECT_TRUE(within(cr::mul(ln2, inv_ln2), one, 3));
    EXPECT_TRUE(within(plus(fixed_of(tables::LN2_HI), tables::LN2_LO), ln2, 256 - 101));
    cr::fixed l256 = plus(plus(fixed_of(tables::LN2_256_1), tables::LN2_256_2), tables::LN2_256_3);
    EXPECT_TRUE(within(cr::mul_small(l256, 256), ln2, 256 - 143));
    // the leading parts' bits: 42 (e LN2_HI exact for |e| < 2^11), 34 (k LN2_256_1 for |k| < 2^19)
    EXPECT_EQ(tables::LN2_HI, std::ldexp(std::nearbyint(std::ldexp(tables::LN2_HI, 42)), -42));
    EXPECT_EQ(tables::LN2_256_1,
              std::ldexp(std::nearbyint(std::ldexp(tables::LN2_256_1, 42)), -42));
}

// Rows of the sine and cosine table: S^2 + C^2 = 1 in double-double.
TEST(Tables, SineCosineRowsLieOnTheCircle) {
    for (int k = 0; k < tables::SIN_COS_ROWS; ++k) {
        const double* row = tables::SIN_COS + 4 * k;
        cr::fixed s = plus(fixed_of(row[0]), row[1]);
        cr::fixed c = plus(fixed_of(row[2]), row[3]);
        EXPECT_TRUE(within(cr::add(cr::mul(s, s), cr::mul(c, c)), cr::fixed_integer(1), 256 - 104))
            << k;
    }
}

// Rows of 2^(i/256): T_i T_(256-i) = 2.
TEST(Tables, PowersOfTwoPairUp) {
    for (int i = 1; i < 256; ++i) {
        auto value = [](int k) { return plus(fixed_of(tables::EXP2_HI[k]), tables::EXP2_LO[k]); };
        EXPECT_TRUE(within(cr::mul(value(i), value(256 - i)), cr::fixed_integer(2), 256 - 103))
            << i;
    }
}

// The logarithm table's 1/m: a multiple of 2^-9 that keeps |m c - 1| <= 2^-8
// on its interval, and 1 and 1/2 at the ends (where log x = log1p(x - 1)).
TEST(Tables, LogarithmRowsCoverTheirIntervals) {
    auto c_of = [](int i) { return tables::LOG_ROWS[4 * i]; };
    auto t_of = [](int i) { return tables::LOG_ROWS[4 * i + 1]; };
    EXPECT_EQ(c_of(0), 1.0);
    EXPECT_EQ(c_of(255), 0.5);
    EXPECT_EQ(t_of(0), 0.0);
    EXPECT_EQ(t_of(255), 0.0);
    for (int i = 0; i < 256; ++i) {
        double c = c_of(i);
        EXPECT_EQ(c, std::ldexp(std::nearbyint(std::ldexp(c, 9)), -9)) << i;
        for (double m : {1.0 + i / 256.0, 1.0 + (i + 1) / 256.0 - 0x1p-52}) {
            EXPECT_LE(std::fabs(m * c - 1.0), 0x1p-8) << i;
        }
        // -log(c) (minus ln 2 from the split on) has the sign of -log(c)
        if (i > 0 && i < 255) {
            EXPECT_EQ(t_of(i) > 0, i < tables::LOG_SPLIT) << i;
        }
        EXPECT_EQ(tables::LOG_ROWS[4 * i + 3], 0.0);
    }
}

}  // namespace
