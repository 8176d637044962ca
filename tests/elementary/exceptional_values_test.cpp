// Exceptional values of sin, cos, exp and log, the limits below which a
// function returns its argument (or 1), and the symmetries that correct
// rounding makes exact; each through the scalar form and every vector path.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "argument_ranges.hpp"
#include "test_support.hpp"

using namespace elementary_tests;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// NaN is unequal to itself, and +0 equals -0 under ==, so results are compared by same and not by
// EXPECT_EQ.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// 2^-1074, the smallest positive double; half of it is no longer representable.
constexpr double MIN_SUBNORMAL = 0x1p-1074;
constexpr double MAX = 0x1.fffffffffffffp+1023;

// One argument is enough, since pow has no rows here. The text in why appears only in failure
// messages.
struct exceptional_case {
    function f;
    double x;
    double expected;
    const char* why;
};

// Values that follow from the definitions (IEEE 754, C99 Annex F) and from
// the tiny-argument limits: no reference needed.
const exceptional_case EXCEPTIONAL_CASES[] = {
    {function::sin, 0.0, 0.0, "sin +0"},
    {function::sin, -0.0, -0.0, "sin -0 keeps the sign"},
    {function::sin, MIN_SUBNORMAL, MIN_SUBNORMAL, "sin x = x for subnormals"},
    {function::sin, -MIN_SUBNORMAL, -MIN_SUBNORMAL, "and negative ones"},
    {function::sin, 0x1p-1022, 0x1p-1022, "smallest normal"},
    {function::sin, 0x1.fffffffffffffp-27, 0x1.fffffffffffffp-27, "just below 2^-26"},
    {function::sin, -0x1.fffffffffffffp-27, -0x1.fffffffffffffp-27, "just above -2^-26"},
    {function::sin, INF, NaN, "sin inf"},
    {function::sin, -INF, NaN, "sin -inf"},
    {function::sin, NaN, NaN, "sin NaN"},
    {function::cos, 0.0, 1.0, "cos +0"},
    {function::cos, -0.0, 1.0, "cos -0"},
    {function::cos, MIN_SUBNORMAL, 1.0, "cos of a subnormal"},
    {function::cos, 0x1.fffffffffffffp-28, 1.0, "just below 2^-27"},
    {function::cos, -0x1.fffffffffffffp-28, 1.0, "just above -2^-27"},
    {function::cos, INF, NaN, "cos inf"},
    {function::cos, -INF, NaN, "cos -inf"},
    {function::cos, NaN, NaN, "cos NaN"},
    {function::exp, 0.0, 1.0, "exp +0"},
    {function::exp, -0.0, 1.0, "exp -0"},
    {function::exp, MIN_SUBNORMAL, 1.0, "exp of a subnormal"},
    {function::exp, -MIN_SUBNORMAL, 1.0, "exp of a negative subnormal"},
    {function::exp, 0x1.fffffffffffffp-55, 1.0, "just below 2^-54"},
    {function::exp, -0x1.fffffffffffffp-55, 1.0, "just above -2^-54"},
    {function::exp, INF, INF, "exp inf"},
    {function::exp, -INF, 0.0, "exp -inf is +0"},
    {function::exp, NaN, NaN, "exp NaN"},
    {function::exp, 710.0, INF, "e^710 > 2^1024"},
    {function::exp, MAX, INF, "largest double"},
    {function::exp, -746.0, 0.0, "e^-746 < 2^-1076"},
    {function::exp, -MAX, 0.0, "most negative double"},
    {function::log, 1.0, 0.0, "log 1 is +0"},
    {function::log, 0.0, -INF, "log +0"},
    {function::log, -0.0, -INF, "log -0"},
    {function::log, -MIN_SUBNORMAL, NaN, "negative subnormal"},
    {function::log, -1.0, NaN, "negative"},
    {function::log, -INF, NaN, "log -inf"},
    {function::log, INF, INF, "log inf"},
    {function::log, NaN, NaN, "log NaN"},
};

// The forced path outlives the inner loop, so from the second row on the scalar evaluation runs
// under the path forced last for the row before.
TEST(ExceptionalValues, ScalarAndEveryPath) {
    path_guard guard;
    for (const exceptional_case& s : EXCEPTIONAL_CASES) {
        EXPECT_TRUE(same(evaluate(s.f, s.x, 0.0), s.expected))
            << name_of(s.f) << "(" << hex(s.x) << "): " << s.why << ", got "
            << hex(evaluate(s.f, s.x, 0.0));
        for (cr::simd_path p : available_paths()) {
            cr::force_simd_path(p);
            // alone (the scalar tail) and inside full blocks (the lanes)
            std::vector<double> x(19, s.x), out(19);
            // There is no second argument to pass; a row for pow would need a real array here.
            array_form(s.f, x.data(), nullptr, out.data(), x.size());
            for (std::size_t i = 0; i < out.size(); ++i) {
                EXPECT_TRUE(same(out[i], s.expected))
                    << cr::simd_path_name(p) << " " << name_of(s.f) << "(" << hex(s.x)
                    << ") element " << i << ": " << s.why;
            }
        }
    }
}

// This shows agreement only: the joint function is compared with the separate ones, whose own
// values are checked elsewhere.
TEST(ExceptionalValues, SinCosGivesTheBitsOfSinAndCos) {
    // A fixed seed, different in each test, so a failure comes back with the same argument on the
    // next run.
    argument_source source(11);
    for (int i = 0; i < 60000; ++i) {
        double x = source.next(function::sin, i % argument_source::kinds(function::sin)).x;
        cr::sin_cos_result r = cr::sin_cos(x);
        // ASSERT ends the test at the first difference instead of printing up to 60000 of them;
        // the short table below uses EXPECT so that each failing row is shown.
        ASSERT_TRUE(same(r.sin, cr::sin(x)) && same(r.cos, cr::cos(x))) << hex(x);
    }
    for (const exceptional_case& s : EXCEPTIONAL_CASES) {
        if (s.f == function::sin || s.f == function::cos) {
            cr::sin_cos_result r = cr::sin_cos(s.x);
            EXPECT_TRUE(same(r.sin, cr::sin(s.x)) && same(r.cos, cr::cos(s.x))) << hex(s.x);
        }
    }
}

// Correct rounding makes these exact: RN(-v) = -RN(v).
TEST(ExceptionalValues, SinIsOddCosIsEven) {
    argument_source source(12);
    for (int i = 0; i < 60000; ++i) {
        double x = source.next(function::sin, i % argument_source::kinds(function::sin)).x;
        // The negation flips the sign bit of a zero too, so for x = +0 this demands that sin(-0)
        // is -0.
        ASSERT_TRUE(same(cr::sin(-x), -cr::sin(x))) << hex(x);
        ASSERT_TRUE(same(cr::cos(-x), cr::cos(x))) << hex(x);
    }
}

// Results stay inside the ranges their functions have: |sin|, |cos| <= 1,
// exp > 0 (or +0), log of x in [1, 2) in [0, ln 2).
TEST(ExceptionalValues, ResultsStayInTheirRanges) {
    argument_source source(13);
    for (int i = 0; i < 60000; ++i) {
        double x = source.next(function::sin, i % 6).x;
        double s = cr::sin(x), c = cr::cos(x);
        // The sine and cosine of an infinity or NaN are NaN, which would fail any comparison, so
        // those arguments are skipped.
        if (std::isfinite(x)) {
            ASSERT_LE(std::fabs(s), 1.0) << hex(x);
            ASSERT_LE(std::fabs(c), 1.0) << hex(x);
        }
        double e = source.next(function::exp, i % 6).x;
        // False only for NaN. Infinite arguments stay in, since exp gives +0 or infinity for them
        // and both pass.
        if (e == e) {
            ASSERT_GE(cr::exp(e), 0.0) << hex(e);
        }
        // Steps of 2^-16 from 1 up to 1 + 59999/65536, about 1.9155, each an exact double. The
        // first step is m = 1, whose logarithm is 0, so the lower limit has to be inclusive.
        double m = 1.0 + std::ldexp(static_cast<double>(i), -16);
        double l = cr::log(m);
        ASSERT_TRUE(l >= 0.0 && l < 0.6931471805599453) << hex(m);
    }
}

}  // namespace
