// The per-call baselines of the benchmarks (tests/reference/literal_models)
// compute the models the library computes: the same values to a few units
// in the last digits at random points, so that the benchmarks time the same
// work.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include <slantfac/gmf.hpp>
#include <slantfac/gpt3.hpp>
#include <slantfac/vmf3.hpp>
#include "data_files.hpp"
#include "literal_models.hpp"

namespace {

constexpr double RAD = 3.141592653589793 / 180.0;

// The allowed error scales with want: 2.0 at 1e-12 allows 2e-12. The added 1e-300 keeps the bound
// above zero when want is 0, and a NaN on either side fails.
void expect_close(double want, double got, double relative, const char* what, int k) {
    EXPECT_NEAR(got, want, relative * std::fabs(want) + 1e-300) << what << " at point " << k;
}

TEST(LiteralModels, AgreeWithTheLibraryAtRandomPoints) {
    const slantfac::gpt3_grid grid = slantfac::load_gpt3_grid(gpt3_grid_file());
    const std::vector<double> values = slantfac::gpt3_grid_values(grid);
    // The seed is fixed, so a failing point comes back on the next run with the same standard
    // library. Each point takes its draws in a set order; adding or moving one changes the points
    // that follow.
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 200; ++k) {
        const double t = 44000.0 + 25000.0 * unit(rng);
        // Elevation runs from 3 to 90 degrees and is passed in radians, which keeps it off the
        // horizon; latitude and longitude stay in degrees.
        const double e = (3.0 + 87.0 * unit(rng)) * RAD;
        const double lat = -89.5 + 179.0 * unit(rng);
        const double lon = -180.0 + 360.0 * unit(rng);
        const double h = 3000.0 * unit(rng);
        const double ah = 0.0011 + 0.0002 * unit(rng), aw = 0.0004 + 0.0002 * unit(rng);
        double mh = 0.0, mw = 0.0;
        slantfac_reference::literal_gmf(t, e, lat, lon, h, &mh, &mw);
        const slantfac::mapping_result g = slantfac::gmf(t, e, lat, lon, h);
        expect_close(g.hydrostatic, mh, 1e-12, "gmf hydrostatic", k);
        expect_close(g.wet, mw, 1e-12, "gmf wet", k);
        // This call reuses mh and mw, so the gmf comparisons have to come before it.
        slantfac_reference::literal_vmf3_ht(t, e, lat, lon, h, ah, aw, &mh, &mw);
        const slantfac::mapping_result v = slantfac::vmf3_ht(t, e, lat, lon, h, ah, aw);
        expect_close(v.hydrostatic, mh, 1e-12, "vmf3_ht hydrostatic", k);
        expect_close(v.wet, mw, 1e-12, "vmf3_ht wet", k);
        double q[13];
        slantfac_reference::literal_gpt3(values, t, lat, lon, h, q);
        const slantfac::gpt3_result r = slantfac::gpt3(grid, t, lat, lon, h);
        // Listed in the order in which literal_gpt3 fills q, since the two arrays are compared
        // index by index.
        const double want[13] = {r.pressure, r.temperature, r.temperature_lapse_rate,
                                 r.mean_temperature, r.water_vapour_pressure, r.ah, r.aw,
                                 r.water_vapour_decrease, r.undulation, r.gn_h, r.ge_h, r.gn_w,
                                 r.ge_w};
        for (int j = 0; j < 13; ++j) {
            // The number reported here is the index into want, so 3 means the mean temperature.
            expect_close(want[j], q[j], 1e-11, "gpt3 quantity", j);
        }
    }
}

}  // namespace
