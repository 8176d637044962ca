// The batches that compute many points side by side in vector lanes give
// the single-point bits with every lane width the processor may offer
// (one, two, four and eight doubles): each width's variant is run here,
// whichever the machine would choose by itself.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

#include <slantfac/gmf.hpp>
#include <slantfac/niell.hpp>
#include <slantfac/vmf3.hpp>
#include "batch/lanes.hpp"
#include "result_bits.hpp"

namespace {

// Runs the batch forms of gmf, vmf3 and niell on one set of random points under each lane limit,
// and holds every output against the matching single-point call. The limit is state outside the
// test, so a guard object sets it for one pass of the loop and lifts it afterwards. Each batch
// writes its four outputs into one vector as consecutive runs of n, and the comparison depends on
// that order.
constexpr double RAD = 3.141592653589793 / 180.0;

// Parallel arrays: index k is the same point in each. The fixed seed repeats the same points on
// every run with the same library.
struct random_points {
    std::vector<double> mjd, elevation, latitude, longitude, height, ah, aw;
    explicit random_points(std::size_t n) {
        std::mt19937_64 rng(31);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (std::size_t k = 0; k < n; ++k) {
            mjd.push_back(40000.0 + 30000.0 * unit(rng));
            // Elevation is in radians and stays at least half a degree above the horizon, while
            // latitude and longitude stay in degrees.
            elevation.push_back((0.5 + 89.5 * unit(rng)) * RAD);
            latitude.push_back(-90.0 + 180.0 * unit(rng));
            // Covers both longitude conventions, from -180 up to 360.
            longitude.push_back(-180.0 + 540.0 * unit(rng));
            height.push_back(-100.0 + 5000.0 * unit(rng));
            ah.push_back(0.0011 + 0.0002 * unit(rng));
            aw.push_back(0.0003 + 0.0004 * unit(rng));
        }
    }
};

// Lifts the limit again however the test ends.
struct lane_limit {
    explicit lane_limit(int most) { slantfac::detail::limit_lane_width(most); }
    ~lane_limit() { slantfac::detail::limit_lane_width(0); }
};

// Reads point k from the four runs in r: with n = 1031 and k = 5 these are elements 5, 1036, 2067
// and 3098.
void expect_bits(const std::vector<double>& r, std::size_t n, std::size_t k,
                 const slantfac::mapping_derivatives& want, const char* what, int width) {
    EXPECT_EQ(bits(r[k]), bits(want.hydrostatic)) << what << " width " << width << " point " << k;
    EXPECT_EQ(bits(r[n + k]), bits(want.wet)) << what << " width " << width << " point " << k;
    EXPECT_EQ(bits(r[2 * n + k]), bits(want.hydrostatic_derivative))
        << what << " width " << width << " point " << k;
    EXPECT_EQ(bits(r[3 * n + k]), bits(want.wet_derivative))
        << what << " width " << width << " point " << k;
}

// With 1031 points, two lanes leave 1 point over, four leave 3 and eight leave 7, so partly filled
// lanes are compared as well.
TEST(LaneWidths, EveryWidthGivesTheSinglePointBits) {
    using slantfac::contiguous;
    // Not a multiple of any width: the last lanes of the last block are
    // padding.
    const std::size_t n = 1031;
    const random_points p(n);
    for (int width : {1, 2, 4, 8}) {
        // The guard needs a name: an unnamed temporary would lift the limit at the end of this
        // statement, before the batches run.
        const lane_limit limit(width);
        // At most, not equal: a processor with narrower lanes stays below the limit, and that pass
        // then repeats a smaller width.
        ASSERT_LE(slantfac::detail::lane_width(), width);
        std::vector<double> g(4 * n), v(4 * n), m(4 * n);
        // These pointers look into g, so it must not be resized while they are in use; the order
        // of the runs is the one expect_bits reads.
        const slantfac::mapping_outputs go{g.data(), g.data() + n, g.data() + 2 * n,
                                           g.data() + 3 * n};
        const slantfac::mapping_outputs vo{v.data(), v.data() + n, v.data() + 2 * n,
                                           v.data() + 3 * n};
        const slantfac::mapping_outputs mo{m.data(), m.data() + n, m.data() + 2 * n,
                                           m.data() + 3 * n};
        ASSERT_TRUE(slantfac::gmf(n, contiguous(p.mjd.data()), contiguous(p.elevation.data()),
                                  contiguous(p.latitude.data()), contiguous(p.longitude.data()),
                                  contiguous(p.height.data()), go));
        // The batch takes heights, so its single-point counterpart below is vmf3_ht_derivatives.
        ASSERT_TRUE(slantfac::vmf3(n, contiguous(p.mjd.data()), contiguous(p.elevation.data()),
                                   contiguous(p.latitude.data()), contiguous(p.longitude.data()),
                                   contiguous(p.height.data()), contiguous(p.ah.data()),
                                   contiguous(p.aw.data()), vo));
        ASSERT_TRUE(slantfac::niell(n, contiguous(p.mjd.data()), contiguous(p.elevation.data()),
                                    contiguous(p.latitude.data()), contiguous(p.height.data()),
                                    mo));
        for (std::size_t k = 0; k < n; ++k) {
            expect_bits(g, n, k,
                        slantfac::gmf_derivatives(p.mjd[k], p.elevation[k], p.latitude[k],
                                                  p.longitude[k], p.height[k]),
                        "gmf", width);
            expect_bits(v, n, k,
                        slantfac::vmf3_ht_derivatives(p.mjd[k], p.elevation[k], p.latitude[k],
                                                      p.longitude[k], p.height[k], p.ah[k],
                                                      p.aw[k]),
                        "vmf3_ht", width);
            expect_bits(m, n, k,
                        slantfac::niell_derivatives(p.mjd[k], p.elevation[k], p.latitude[k],
                                                    p.height[k]),
                        "niell", width);
            // Stops at the first point that differs, once all three models have been compared
            // there. Otherwise one fault could print up to 12 lines for each of 1031 points.
            // Returning still runs the guard's destructor.
            if (HasFailure()) {
                return;
            }
        }
    }
}

}  // namespace
