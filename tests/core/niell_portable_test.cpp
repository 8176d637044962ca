// Niell's two forms: the default with the C library's sine and cosine, the
// portable one with the correctly rounded ones. They differ only through
// those two functions, and each form's batch gives its single points' bits.
#include <slantfac/niell.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "elementary/correctly_rounded.hpp"
#include "mapping/niell_internal.hpp"

namespace {

using namespace slantfac;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double ZENITH = 1.5707963267948966;  // the double nearest pi/2

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Equal bits, or both NaN (a NaN's sign and payload are left open).
bool same(double a, double b) { return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b)); }

bool same(const mapping_derivatives& a, const mapping_derivatives& b) {
    return same(a.hydrostatic, b.hydrostatic) && same(a.wet, b.wet) &&
           same(a.hydrostatic_derivative, b.hydrostatic_derivative) &&
           same(a.wet_derivative, b.wet_derivative);
}

struct points {
    std::vector<double> t, elevation, latitude, height;
    std::size_t size() const { return t.size(); }
};

// Random points in every range, then points as observations come (a few
// sites, epochs in order), with the edge values among them.
points test_points() {
    points p;
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> t(15020.0, 88069.0), e(-0.2, 1.8),
        lat(-95.0, 95.0), h(-500.0, 9000.0);
    for (int k = 0; k < 20000; ++k) {
        p.t.push_back(t(random));
        p.elevation.push_back(e(random));
        p.latitude.push_back(lat(random));
        p.height.push_back(h(random));
    }
    const double sites[][2] = {{48.1, 600.0}, {-33.9, 20.0}, {64.8, 150.0}, {-0.0, 0.0}};
    const double edges[] = {0.0, -0.0, ZENITH, 3.141592653589793, 1e-300, NaN, INF};
    for (int epoch = 0; epoch < 500; ++epoch) {
        for (const auto& site : sites) {
            for (int k = 0; k < 6; ++k) {
                p.t.push_back(60310.0 + epoch * 30.0 / 86400.0);
                p.elevation.push_back(k == 0 ? edges[epoch % 7] : e(random));
                p.latitude.push_back(site[0]);
                p.height.push_back(site[1]);
            }
        }
    }
    return p;
}

TEST(NiellForms, DifferOnlyWhereTheCLibrarysSineOrCosineIsNotCorrectlyRounded) {
    const points p = test_points();
    int differing_functions = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const double t = p.t[k], e = p.elevation[k], lat = p.latitude[k], h = p.height[k];
        const mapping_derivatives c_library = niell_derivatives(t, e, lat, h);
        const mapping_derivatives portable = niell_derivatives(t, e, lat, h, niell_form::portable);
        // The default form of each function is the plain one.
        ASSERT_TRUE(same(c_library, niell_derivatives(t, e, lat, h, niell_form::c_library)));
        const niell_result values = niell(t, e, lat, h, niell_form::portable);
        ASSERT_TRUE(same(values.hydrostatic, portable.hydrostatic) &&
                    same(values.wet, portable.wet))
            << "point " << k;

        const double phase =
            ((t - detail::season_reference(t)) * detail::TWO_PI) / detail::SEASON_DAYS;
        const bool same_functions = same(std::sin(e), detail::cr::sin(e)) &&
                                    same(std::cos(e), detail::cr::cos(e)) &&
                                    same(std::cos(phase), detail::cr::cos(phase));
        if (same_functions) {
            ASSERT_TRUE(same(c_library, portable)) << "point " << k;
            continue;
        }
        ++differing_functions;
        // The wet function depends on the sine alone: the portable one is
        // the fraction at the correctly rounded sine.
        const double wet = detail::evaluate_fraction(
            detail::wet_fraction(detail::coefficients_at(lat)), detail::cr::sin(e));
        ASSERT_TRUE(same(portable.wet, wet)) << "point " << k;
    }
    // glibc's sin and cos are not correctly rounded on about 0.1% of
    // arguments: among these points there are such, so the branch above ran.
#if defined(__GLIBC__)
    EXPECT_GT(differing_functions, 0);
#endif
}

TEST(NiellForms, EachBatchGivesItsSinglePointBitsForEveryLayoutAndThreadCount) {
    const points p = test_points();
    const std::size_t n = p.size();
    for (const niell_form form : {niell_form::c_library, niell_form::portable}) {
        for (const bool derivatives : {false, true}) {
            for (const unsigned threads : {1u, 4u}) {
                std::vector<double> hydro(n, -1.0), wet(n, -1.0), dhydro(n, -1.0),
                    dwet(n, -1.0);
                mapping_outputs out{hydro.data(), wet.data(), nullptr, nullptr};
                if (derivatives) {
                    out.hydrostatic_derivative = dhydro.data();
                    out.wet_derivative = dwet.data();
                }
                batch_options options;
                options.threads = threads;
                ASSERT_TRUE(niell(n, {p.t.data(), 1}, {p.elevation.data(), 1},
                                  {p.latitude.data(), 1}, {p.height.data(), 1}, out, options,
                                  form));
                for (std::size_t k = 0; k < n; ++k) {
                    const mapping_derivatives want =
                        niell_derivatives(p.t[k], p.elevation[k], p.latitude[k], p.height[k], form);
                    ASSERT_TRUE(same(hydro[k], want.hydrostatic) && same(wet[k], want.wet))
                        << "point " << k << ", portable " << (form == niell_form::portable)
                        << ", threads " << threads;
                    if (derivatives) {
                        ASSERT_TRUE(same(dhydro[k], want.hydrostatic_derivative) &&
                                    same(dwet[k], want.wet_derivative))
                            << "point " << k;
                    }
                }
            }
        }
        // One value for every point (stride 0) and the default overload.
        std::vector<double> hydro(3), wet(3);
        const double t = 60310.25, e = 0.3, lat = -45.0, h = 250.0;
        ASSERT_TRUE(niell(3, {&t, 0}, {&e, 0}, {&lat, 0}, {&h, 0},
                          {hydro.data(), wet.data(), nullptr, nullptr}, {}, form));
        const niell_result want = niell(t, e, lat, h, form);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_TRUE(same(hydro[k], want.hydrostatic) && same(wet[k], want.wet));
        }
    }
}

TEST(NiellForms, ThePortableFormKeepsTheDocumentedExceptionalValues) {
    const niell_result zenith = niell(60310.5, ZENITH, 45.0, 1000.0, niell_form::portable);
    EXPECT_EQ(zenith.hydrostatic, 1.0);
    EXPECT_EQ(zenith.wet, 1.0);
    const niell_result horizon = niell(60310.5, 0.0, 45.0, 100.0, niell_form::portable);
    EXPECT_EQ(horizon.hydrostatic, INF);
    EXPECT_TRUE(std::isfinite(horizon.wet));
    EXPECT_EQ(niell(60310.5, -0.0, 45.0, 100.0, niell_form::portable).hydrostatic, -INF);
    EXPECT_TRUE(std::isnan(niell(NaN, 0.3, 45.0, 0.0, niell_form::portable).hydrostatic));
    EXPECT_TRUE(std::isnan(niell(60310.5, INF, 45.0, 0.0, niell_form::portable).wet));
}

TEST(NiellForms, BatchRefusesNullSeriesInEitherForm) {
    double out = 0.0;
    const double v = 1.0;
    EXPECT_THROW(niell(1, {nullptr, 1}, {&v, 1}, {&v, 1}, {&v, 1}, {&out, &out, nullptr, nullptr},
                       {}, niell_form::portable),
                 std::invalid_argument);
}

}  // namespace
