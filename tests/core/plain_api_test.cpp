// The plain C++ interface (niell) against the MEX-shaped pointer forms it
// sits beside.
#include <slantfac/slantfac.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "result_bits.hpp"
#include "worked_examples.hpp"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// The pointer form, fed through arrays laid out as the MEX arguments (azel =
// [azimuth elevation], pos = [latitude longitude height]), with NaNs in the
// slots that must not be read.
slantfac::niell_result through_arrays(double t, double elevation, double latitude, double height) {
    const double azel[2] = {NaN, elevation};
    const double pos[3] = {latitude, NaN, height};
    slantfac::niell_result r{};
    slantfac::evaluate_mapping(&t, azel, pos, &r.hydrostatic, &r.wet);
    return r;
}

TEST(PlainApi, SinglePointEqualsThePointerFormAndTheWorkedExamples) {
    for (const worked_example& c : worked_examples()) {
        const slantfac::niell_result r = slantfac::niell(c.t, c.elevation, c.latitude, c.height);
        EXPECT_TRUE(agrees_to_nine_digits(r.hydrostatic, c.hydrostatic)) << c.note;
        EXPECT_TRUE(agrees_to_nine_digits(r.wet, c.wet)) << c.note;
    }
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> time(40000.0, 70000.0);
    std::uniform_real_distribution<double> elevation(-0.1, 1.6);
    std::uniform_real_distribution<double> latitude(-95.0, 95.0);
    std::uniform_real_distribution<double> height(-500.0, 9000.0);
    for (int k = 0; k < 20000; ++k) {
        const double t = k % 97 == 0 ? NaN : time(rng);
        const double e = k % 89 == 0 ? 0.0 : elevation(rng);
        const double lat = k % 83 == 0 ? -INF : latitude(rng);
        const double h = height(rng);
        const slantfac::niell_result plain = slantfac::niell(t, e, lat, h);
        const slantfac::niell_result pointers = through_arrays(t, e, lat, h);
        ASSERT_EQ(bits(plain.hydrostatic), bits(pointers.hydrostatic)) << t << " " << e << " " << lat;
        ASSERT_EQ(bits(plain.wet), bits(pointers.wet)) << t << " " << e << " " << lat;
    }
}

TEST(PlainApi, ContiguousBatchEqualsThePointsOneByOne) {
    std::mt19937_64 rng(4);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const std::size_t n = 5000;
    std::vector<double> t(n), e(n), lat(n), h(n);
    for (std::size_t k = 0; k < n; ++k) {
        t[k] = 51544.0 + static_cast<double>(k / 40) * 30.0 / 86400.0;
        e[k] = 0.05 + 1.5 * unit(rng);
        lat[k] = k % 5 == 0 ? -42.8 : 49.1 + static_cast<double>(k % 3);
        h[k] = 3000.0 * unit(rng);
    }
    e[17] = INF;
    lat[23] = NaN;
    std::vector<double> hydro(n), wet(n), hydro_alone(n);
    slantfac::niell(n, t.data(), e.data(), lat.data(), h.data(), hydro.data(), wet.data());
    slantfac::niell(n, t.data(), e.data(), lat.data(), h.data(), hydro_alone.data(), nullptr);
    for (std::size_t k = 0; k < n; ++k) {
        const slantfac::niell_result want = slantfac::niell(t[k], e[k], lat[k], h[k]);
        ASSERT_EQ(bits(hydro[k]), bits(want.hydrostatic)) << k;
        ASSERT_EQ(bits(wet[k]), bits(want.wet)) << k;
        ASSERT_EQ(bits(hydro_alone[k]), bits(want.hydrostatic)) << k;
    }
}

// What holds between the batch and the single point where a result is NaN:
// both are NaN, though the sign may differ (here the hydrostatic fraction is
// NaN from the infinite epoch and the height term NaN from the height; which
// NaN an addition passes on is not fixed).
TEST(PlainApi, BatchAndSinglePointAgreeOnWhereResultsAreNaN) {
    const double t = -INF;
    const double e = 0.0668;
    const double lat = 55.4;
    const double h = NaN;
    const slantfac::niell_result one = slantfac::niell(t, e, lat, h);
    double hydro = 0.0;
    double wet = 0.0;
    slantfac::evaluate_mapping_batch(1, &t, 0, &e, 0, &lat, 0, &h, 0, &hydro, &wet);
    EXPECT_TRUE(std::isnan(one.hydrostatic));
    EXPECT_TRUE(std::isnan(hydro));
    EXPECT_EQ(bits(one.wet), bits(wet));
    EXPECT_FALSE(std::isnan(wet));
}

}  // namespace
