// The pieces the empirical models share: the spherical harmonics of GMF and
// VMF3, and the continued fraction and height correction with their
// derivatives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mapping/fraction.hpp"
#include "mapping/spherical_harmonics.hpp"

namespace {

using namespace slantfac::detail;

constexpr double DEG = 0.017453292519943295;

// P_nm(t) by the explicit sum of Heiskanen and Moritz (1967, eq. 1-62),
// without the Condon-Shortley phase, in long double.
long double legendre_by_sum(int n, int m, long double t) {
    auto factorial = [](int k) {
        long double f = 1.0L;
        for (int i = 2; i <= k; ++i) {
            f *= i;
        }
        return f;
    };
    long double sum = 0.0L;
    for (int k = 0; k <= (n - m) / 2; ++k) {
        const long double sign = (k % 2 == 0) ? 1.0L : -1.0L;
        sum += sign * factorial(2 * n - 2 * k) /
               (factorial(k) * factorial(n - k) * factorial(n - m - 2 * k)) *
               std::pow(t, static_cast<long double>(n - m - 2 * k));
    }
    return std::ldexp(1.0L, -n) * std::pow(1.0L - t * t, m / 2.0L) * sum;
}

// The closed forms of the lowest degrees (GMF's checks), at longitude 0
// where V_nm is P_nm(t) itself and W_nm is zero.
TEST(SphericalHarmonics, LowestDegreesAreTheClosedForms) {
    for (double latitude : {-90.0, -61.5, -12.25, 0.0, 8.0, 38.0, 73.0, 90.0}) {
        const unit_vector u = unit_vector_of(latitude * DEG, 0.0);
        const spherical_harmonics<2> h = harmonics_at<2>(u);
        const double t = u.z;
        const double root = std::sqrt(1.0 - t * t);
        const double want[6] = {1.0, t, root, (3.0 * t * t - 1.0) / 2.0, 3.0 * t * root,
                                3.0 * (1.0 - t * t)};
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(h.v[i], want[i], 4e-16 * 3.0) << "term " << i << " lat " << latitude;
            EXPECT_EQ(h.w[i], 0.0) << "term " << i << " lat " << latitude;
        }
        EXPECT_EQ(h.v[0], 1.0);
        EXPECT_EQ(h.v[1], t);
    }
}

// Every term to degree 12 (VMF3's), at points of every quadrant and at the
// poles, against the explicit sum times cos(m lon) and sin(m lon); the
// tolerance is relative to the largest term of the degree, whose size
// grows as (2n - 1)!!.
TEST(SphericalHarmonics, MatchTheExplicitSumTimesCosAndSinToDegreeTwelve) {
    const double points[][2] = {{37.5, 277.5}, {-41.0, -73.25}, {0.0, 180.0}, {89.9, 12.0},
                                {-90.0, 45.0}, {90.0, -100.0},  {5.0, 360.0}, {-23.0, -180.0}};
    for (const auto& p : points) {
        const unit_vector u = unit_vector_of(p[0] * DEG, p[1] * DEG);
        const spherical_harmonics<12> h = harmonics_at<12>(u);
        const long double t = std::sin(static_cast<long double>(p[0] * DEG));
        for (int n = 0; n <= 12; ++n) {
            long double scale = 1.0L;
            for (int m = 0; m <= n; ++m) {
                scale = std::fmax(scale, std::fabs(legendre_by_sum(n, m, 0.0L)));
                scale = std::fmax(scale, std::fabs(legendre_by_sum(n, m, 1.0L)));
            }
            for (int m = 0; m <= n; ++m) {
                const long double lon = static_cast<long double>(p[1] * DEG);
                const long double pnm = legendre_by_sum(n, m, t);
                const int i = harmonic_index(n, m);
                const double tolerance = static_cast<double>(scale) * 2e-14 + 1e-15;
                EXPECT_NEAR(h.v[i], static_cast<double>(pnm * std::cos(m * lon)), tolerance)
                    << "n " << n << " m " << m << " at " << p[0] << ", " << p[1];
                EXPECT_NEAR(h.w[i], static_cast<double>(pnm * std::sin(m * lon)), tolerance)
                    << "n " << n << " m " << m << " at " << p[0] << ", " << p[1];
                if (m == 0) {
                    EXPECT_EQ(std::signbit(h.w[i]), false);
                    EXPECT_EQ(h.w[i], 0.0);
                }
            }
        }
    }
}

// A degree's table is the first terms of every higher degree's, bit for bit
// (the recursion of a term never looks at higher degrees), and the
// synthesis sums in term order.
TEST(SphericalHarmonics, LowerDegreeIsAPrefixAndSynthesisSumsInOrder) {
    const unit_vector u = unit_vector_of(-33.3 * DEG, 151.2 * DEG);
    const spherical_harmonics<9> low = harmonics_at<9>(u);
    const spherical_harmonics<12> high = harmonics_at<12>(u);
    for (int i = 0; i < spherical_harmonics<9>::TERMS; ++i) {
        EXPECT_EQ(low.v[i], high.v[i]) << i;
        EXPECT_EQ(low.w[i], high.w[i]) << i;
    }
    double a[55];
    double b[110];
    double want = 0.0;
    for (int i = 0; i < 55; ++i) {
        a[i] = 1.0 + i;
        b[2 * i] = 0.5 - i;
        b[2 * i + 1] = 1e300;  // never read with stride 2
        want += a[i] * low.v[i] + b[2 * i] * low.w[i];
    }
    double a_strided[110];
    for (int i = 0; i < 55; ++i) {
        a_strided[2 * i] = a[i];
        a_strided[2 * i + 1] = -1e300;
    }
    EXPECT_EQ(synthesis(low, a_strided, b, 2), want);
    EXPECT_EQ(spherical_harmonics<9>::TERMS, 55);
    EXPECT_EQ(spherical_harmonics<12>::TERMS, 91);
}

// The value of the fraction with its slope is evaluate_fraction's to the
// bit; the slope agrees with a central difference, and stays finite where
// a or b is zero (the published form divides by both). A step of 1e-5 s
// leaves truncation and rounding errors near 1e-10 relative (the fraction
// varies on the scale of s).
TEST(ContinuedFraction, SlopeMatchesCentralDifferenceAndSurvivesZeroCoefficients) {
    const prepared_fraction cases[] = {
        prepare_fraction(1.2e-3, 2.9e-3, 6.2e-2), prepare_fraction(5.8e-4, 1.46e-3, 4.391e-2),
        prepare_fraction(0.0, 2.9e-3, 6.2e-2),    prepare_fraction(1.2e-3, 0.0, 6.2e-2),
        prepare_fraction(1.2e-3, 2.9e-3, 0.0),    prepare_fraction(0.0, 0.0, 0.0)};
    for (const prepared_fraction& f : cases) {
        for (double s : {0.0, 0.01, 0.0871557427476582, 0.5, 0.93, 1.0}) {
            // With a zero coefficient, s = 0 is a pole of the fraction or of
            // one of its terms (elevation 0 with a zero coefficient is no
            // model's case).
            if (s == 0.0 && (f.a == 0.0 || f.b == 0.0 || f.c == 0.0)) {
                continue;
            }
            const fraction_with_slope r = evaluate_fraction_with_slope(f, s);
            EXPECT_EQ(r.value, evaluate_fraction(f, s));
            ASSERT_TRUE(std::isfinite(r.per_sine)) << f.a << " " << f.b << " " << s;
            const double step = s > 0.0 ? 1e-5 * s : 1e-6;
            const double numeric =
                (evaluate_fraction(f, s + step) - evaluate_fraction(f, s - step)) / (2 * step);
            EXPECT_NEAR(r.per_sine, numeric, 1e-8 * std::fabs(numeric) + 1e-9)
                << f.a << " " << f.b << " " << f.c << " at s " << s;
        }
    }
}

TEST(HeightCorrection, ZeroAtTheZenithAndSlopeMatchesCentralDifference) {
    EXPECT_EQ(height_correction_per_km(1.0), 0.0);
    for (double e : {0.05, 0.0872664625997165, 0.3, 0.8, 1.3, 1.55}) {
        const height_correction_with_slope h =
            height_correction_with_derivative(std::sin(e), std::cos(e));
        EXPECT_EQ(h.per_km, height_correction_per_km(std::sin(e)));
        const double step = 1e-6;
        const double numeric = (height_correction_per_km(std::sin(e + step)) -
                                height_correction_per_km(std::sin(e - step))) /
                               (2 * step);
        EXPECT_NEAR(h.per_km_per_radian, numeric, 1e-7 * std::fabs(numeric) + 4e-10) << e;
    }
}

}  // namespace
