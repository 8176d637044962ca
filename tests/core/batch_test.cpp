/*
 * Checks that one call over many points gives, bit for bit, what evaluate_mapping gives for each
 * point alone. A seeded generator builds parallel input series, the batch fills the output arrays,
 * and a helper walks them with the same strides and recomputes each point singly. Repeated epochs
 * and latitudes offer the batch values to reuse, while random and shuffled inputs take that away,
 * so a stale value shows as a differing result. Stride 0, a null wet output and an empty call are
 * covered too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include <slantfac/niell.hpp>
#include "result_bits.hpp"

namespace {

using slantfac::evaluate_mapping;
using slantfac::evaluate_mapping_batch;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Point k is entry k of all four vectors, so they must keep equal lengths; size() reads time
// alone.
struct points {
    std::vector<double> time, elevation, latitude, height;
    std::size_t size() const { return time.size(); }
};

// Epochs in time order with several sites and satellites per epoch (more
// sites than the evaluator keeps, so kept latitudes are also replaced),
// special values mixed in.
points observation_like(std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    // 0.0 and -0.0 are neighbours here: they compare equal but differ in the sign bit, so a lookup
    // of latitudes by == would take one for the other.
    const double site_latitudes[] = {49.1, -42.8, 0.0, -0.0, 15.0, 75.0, 37.5, 60.2,
                                     -89.0, 5.0, 80.0, 45.0};
    const double site_heights[] = {666, 41, 0, 10, -30, 2900, 120, 500, 2835, 12, 30, 100};
    std::uniform_real_distribution<double> elevation(0.03, 1.5707963267948966);
    points p;
    double t = 51543.99;  // across 1 January 2000
    // A step is 97 * 30 s = 2910 s, about 0.0337 days, so the second epoch (51544.024) is already
    // past midnight. 200 epochs of 12 * 3 points give 7200 points.
    for (int epoch = 0; epoch < 200; ++epoch, t += 30.0 / 86400.0 * 97) {
        for (int site = 0; site < 12; ++site) {
            for (int satellite = 0; satellite < 3; ++satellite) {
                p.time.push_back(t);
                p.elevation.push_back(elevation(rng));
                p.latitude.push_back(site_latitudes[site]);
                p.height.push_back(site_heights[site]);
            }
        }
    }
    const double specials[] = {NaN, INF, -INF, 0.0, -0.0};
    for (double v : specials) {
        // Overwrites single entries in place, so the lengths do not change. 5 values * 4 series *
        // 2 repeats make 40 writes; a later one may hit an index already used.
        for (std::vector<double>* series : {&p.time, &p.elevation, &p.latitude, &p.height}) {
            for (int repeat = 0; repeat < 2; ++repeat) {
                const auto k = static_cast<std::size_t>(rng() % p.size());
                (*series)[k] = v;
            }
        }
    }
    // Set after the specials so that none of them can replace it. The distribution's upper bound
    // is exclusive, so this value is not left to the draws.
    p.elevation[7] = 1.5707963267948966;
    return p;
}

void expect_same_as_single_points(const points& p, const std::vector<double>& hydro,
                                  const std::vector<double>& wet, std::size_t time_stride,
                                  std::size_t elevation_stride, std::size_t latitude_stride,
                                  std::size_t height_stride, const char* what) {
    int failures = 0;
    // The outputs set the number of points, as the input series may be longer: a series with
    // stride 0 is read at index 0 throughout, one with stride 1 at k. Five mismatches end the
    // loop.
    for (std::size_t k = 0; k < hydro.size() && failures < 5; ++k) {
        const double t = p.time[k * time_stride];
        const double direction[2] = {0.0, p.elevation[k * elevation_stride]};
        const double position[3] = {p.latitude[k * latitude_stride], 0.0,
                                    p.height[k * height_stride]};
        double want_hydro;
        double want_wet;
        evaluate_mapping(&t, direction, position, &want_hydro, &want_wet);
        // Compares bits because == would reject every NaN result and accept 0.0 for -0.0. An empty
        // wet limits the check to the hydrostatic values.
        if (bits(hydro[k]) != bits(want_hydro) || (!wet.empty() && bits(wet[k]) != bits(want_wet))) {
            ADD_FAILURE() << what << ", point " << k << ": " << hydro[k] << " "
                          << (wet.empty() ? 0.0 : wet[k]) << " vs " << want_hydro << " "
                          << want_wet;
            ++failures;
        }
    }
}

TEST(EvaluateMappingBatch, EqualsTheSinglePointEvaluatorBitForBit) {
    const points p = observation_like(7);
    const std::size_t n = p.size();
    std::vector<double> hydro(n, -1.0);
    std::vector<double> wet(n, -1.0);
    evaluate_mapping_batch(n, p.time.data(), 1, p.elevation.data(), 1, p.latitude.data(), 1,
                           p.height.data(), 1, hydro.data(), wet.data());
    expect_same_as_single_points(p, hydro, wet, 1, 1, 1, 1, "contiguous");

    // Random latitudes and epochs: nothing is reused.
    std::mt19937_64 rng(11);
    // The copy keeps the elevations and heights with their special values; the loop below replaces
    // every latitude and epoch, special ones included.
    points r = p;
    std::uniform_real_distribution<double> latitude(-95.0, 95.0);
    std::uniform_real_distribution<double> time(40000.0, 70000.0);
    for (std::size_t k = 0; k < n; ++k) {
        r.latitude[k] = latitude(rng);
        r.time[k] = time(rng);
    }
    evaluate_mapping_batch(n, r.time.data(), 1, r.elevation.data(), 1, r.latitude.data(), 1,
                           r.height.data(), 1, hydro.data(), wet.data());
    expect_same_as_single_points(r, hydro, wet, 1, 1, 1, 1, "random");
}

// The same points in another order give the same result for each point.
TEST(EvaluateMappingBatch, ResultsDoNotDependOnTheOrderOfThePoints) {
    const points p = observation_like(8);
    const std::size_t n = p.size();
    std::vector<double> hydro(n);
    std::vector<double> wet(n);
    evaluate_mapping_batch(n, p.time.data(), 1, p.elevation.data(), 1, p.latitude.data(), 1,
                           p.height.data(), 1, hydro.data(), wet.data());

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::shuffle(order.begin(), order.end(), std::mt19937_64(9));
    points shuffled;
    // order[j] is the old index of new point j: if order[0] is 5, shuffled point 0 is point 5 and
    // its result must equal hydro[5].
    for (std::size_t k : order) {
        shuffled.time.push_back(p.time[k]);
        shuffled.elevation.push_back(p.elevation[k]);
        shuffled.latitude.push_back(p.latitude[k]);
        shuffled.height.push_back(p.height[k]);
    }
    std::vector<double> hydro_shuffled(n);
    std::vector<double> wet_shuffled(n);
    evaluate_mapping_batch(n, shuffled.time.data(), 1, shuffled.elevation.data(), 1,
                           shuffled.latitude.data(), 1, shuffled.height.data(), 1,
                           hydro_shuffled.data(), wet_shuffled.data());
    for (std::size_t j = 0; j < n; ++j) {
        ASSERT_EQ(bits(hydro_shuffled[j]), bits(hydro[order[j]])) << j;
        ASSERT_EQ(bits(wet_shuffled[j]), bits(wet[order[j]])) << j;
    }
}

// Stride 0 repeats one value for every point; a null wet output skips the
// wet function and leaves the hydrostatic one as it is.
TEST(EvaluateMappingBatch, BroadcastsStrideZeroAndSkipsAMissingWetOutput) {
    const points p = observation_like(10);
    const std::size_t n = 500;
    std::vector<double> hydro(n);
    std::vector<double> wet(n);
    // The fourth case repeats point 0 for all 500 outputs; the last varies the elevation alone.
    const struct {
        std::size_t time, elevation, latitude, height;
    } strides[] = {{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}};
    for (const auto& s : strides) {
        evaluate_mapping_batch(n, p.time.data(), s.time, p.elevation.data(), s.elevation,
                               p.latitude.data(), s.latitude, p.height.data(), s.height,
                               hydro.data(), wet.data());
        expect_same_as_single_points(p, hydro, wet, s.time, s.elevation, s.latitude, s.height,
                                     "broadcast");
        std::vector<double> hydro_alone(n);
        evaluate_mapping_batch(n, p.time.data(), s.time, p.elevation.data(), s.elevation,
                               p.latitude.data(), s.latitude, p.height.data(), s.height,
                               hydro_alone.data(), nullptr);
        for (std::size_t k = 0; k < n; ++k) {
            ASSERT_EQ(bits(hydro_alone[k]), bits(hydro[k])) << k;
        }
    }
}

// With a count of 0 the null inputs must not be read and both outputs must keep their values.
TEST(EvaluateMappingBatch, NoPointsWritesNothing) {
    double untouched[2] = {42.0, 43.0};
    evaluate_mapping_batch(0, nullptr, 1, nullptr, 1, nullptr, 1, nullptr, 1, &untouched[0],
                           &untouched[1]);
    EXPECT_EQ(untouched[0], 42.0);
    EXPECT_EQ(untouched[1], 43.0);
}

}  // namespace
