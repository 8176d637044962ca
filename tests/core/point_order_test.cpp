// The batches that keep values per site, epoch or site and epoch give each
// point the same bits whatever the order of the points and the number of
// threads: a network's observations as they come (epoch by epoch), in the
// reverse order and shuffled, on 1, 2 and as many threads as the hardware
// has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <slantfac/batch.hpp>
#include <slantfac/gmf.hpp>
#include <slantfac/gpt3.hpp>
#include <slantfac/niell.hpp>
#include <slantfac/slant_delay.hpp>
#include <slantfac/vienna_data.hpp>
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>
#include "data_files.hpp"
#include "environment.hpp"
#include "result_bits.hpp"

namespace {

using slantfac::contiguous;
using slantfac::input_series;

// Compares unequal to itself, which is how the VMF3 grid batch further down finds the point that
// has no time.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Azimuths and elevations go in as radians, latitudes and longitudes as degrees; an elevation of 3
// degrees is thus about 0.0524.
constexpr double RAD = 3.141592653589793 / 180.0;

// The inputs of every point, one series per quantity.
struct points {
    // Parallel series: index k in each vector belongs to the same point, so all eight must grow
    // together. size() looks at mjd alone and relies on that.
    std::vector<double> mjd, azimuth, elevation, latitude, longitude, height, ah, aw;
    std::size_t size() const { return mjd.size(); }

    // Position j of the copy holds point order[j] of this object: with the order {2, 0, 1}, point
    // 2 comes first. A result at position j must therefore be compared with the reference at
    // order[j].
    points permuted(const std::vector<std::size_t>& order) const {
        points p;
        for (std::size_t k : order) {
            p.mjd.push_back(mjd[k]);
            p.azimuth.push_back(azimuth[k]);
            p.elevation.push_back(elevation[k]);
            p.latitude.push_back(latitude[k]);
            p.longitude.push_back(longitude[k]);
            p.height.push_back(height[k]);
            p.ah.push_back(ah[k]);
            p.aw.push_back(aw[k]);
        }
        return p;
    }
};

// A network: SITES sites, epochs 30 s apart, SATELLITES observations of
// each site at each epoch, laid out epoch by epoch; every site is met again
// at every epoch, more sites than any last-few-sites cache holds. Then a
// stretch of points each of its own site and epoch, and a few special
// values. Over twice BATCH_POINTS_PER_THREAD points, so that the batches
// spread over the threads they are given.
points network(double first_epoch, std::uint64_t seed) {
    // One epoch is 97 * 7 = 679 points, and a given site returns 679 points later in the order as
    // given.
    constexpr int SITES = 97, SATELLITES = 7;
    // The fixed seed makes the points repeatable, so a failure reported with a point's index can
    // be looked up again.
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> site_latitude, site_longitude, site_height;
    for (int s = 0; s < SITES; ++s) {
        site_latitude.push_back(-89.0 + 178.0 * unit(rng));
        // Runs from -180 to 360 degrees, so western sites turn up both as negative longitudes and
        // as longitudes above 180.
        site_longitude.push_back(-180.0 + 540.0 * unit(rng));  // beyond 180 too
        site_height.push_back(-50.0 + 4000.0 * unit(rng));
    }
    points p;
    // Takes time and place from the caller and draws the rest: azimuth over the full circle,
    // elevation from 3 to 90 degrees, and a coefficients in a narrow band. Satellites of one site
    // and epoch thus share time and place bit for bit but differ in direction, which is the
    // pattern that lets a batch reuse values.
    auto add = [&](double mjd, double lat, double lon, double h) {
        p.mjd.push_back(mjd);
        p.azimuth.push_back(2.0 * 3.141592653589793 * unit(rng));
        p.elevation.push_back((3.0 + 87.0 * unit(rng)) * RAD);
        p.latitude.push_back(lat);
        p.longitude.push_back(lon);
        p.height.push_back(h);
        p.ah.push_back(0.00115 + 0.0001 * unit(rng));
        p.aw.push_back(0.0004 + 0.0002 * unit(rng));
    };
    // The loop below stops at a whole epoch with at least 2 * BATCH_POINTS_PER_THREAD + 1000
    // points; the 3000 single points and the five special ones follow. The overshoot is at most
    // 678 points, one less than an epoch.
    const std::size_t wanted = 2 * slantfac::BATCH_POINTS_PER_THREAD + 4000;
    double mjd = first_epoch;
    while (p.size() + 3000 < wanted) {
        for (std::size_t s = 0; s < site_latitude.size(); ++s) {
            for (int sat = 0; sat < SATELLITES; ++sat) {
                add(mjd, site_latitude[s], site_longitude[s], site_height[s]);
            }
        }
        // The step is 30 s in days. Adding it once per epoch, outside the site loops, gives all
        // 679 points of the epoch an identical time.
        mjd += 30.0 / 86400.0;
    }
    // Places all over the globe and times within six hours of the first epoch, drawn anew for each
    // point, so that values kept from the point before are of no use here.
    for (int k = 0; k < 3000; ++k) {
        add(first_epoch + 0.25 * unit(rng), -90.0 + 180.0 * unit(rng), 360.0 * unit(rng),
            3000.0 * unit(rng));
    }
    // One input at a time is NaN, in turn the time, the latitude and the longitude. As NaN is
    // unequal to itself, a comparison of keys with == cannot recognise such a point, and its
    // result must still not depend on its neighbours.
    add(NaN, 10.0, 20.0, 0.0);
    add(first_epoch, NaN, 20.0, 0.0);
    add(first_epoch, 10.0, NaN, 0.0);
    // The poles themselves lie outside the range of the network's sites, which stop at 89 degrees.
    add(first_epoch, 90.0, 0.0, 0.0);
    // Minus zero compares equal to zero but has a different sign bit, so a value reused on the
    // strength of == could come out with other bits.
    add(first_epoch, -90.0, -0.0, -0.0);
    return p;
}

// A batch function under test: it fills its outputs (several series, one
// after the other) for the points on the given thread count.
typedef std::function<std::vector<double>(const points&, unsigned threads)> batch_call;

// Lays how_many series of n values end to end: the value of series c for point k is at c * n + k.
// Both tests index results by this rule.
std::vector<double> columns(std::size_t n, int how_many) {
    return std::vector<double>(n * static_cast<std::size_t>(how_many), 0.0);
}

// Needs at least 4 * n values in r, and r must not be resized while the pointers are in use. The
// fields are filled by position; the last test reads the first three as hydrostatic, wet and
// hydrostatic derivative.
slantfac::mapping_outputs mapping_columns(std::vector<double>& r, std::size_t n) {
    return {r.data(), r.data() + n, r.data() + 2 * n, r.data() + 3 * n};
}

// Needs at least 10 * n values in r. The column numbers matter outside this function: the last
// test reads total at column 0 and zenith_hydrostatic at column 4.
slantfac::slant_delay_outputs delay_columns(std::vector<double>& r, std::size_t n) {
    slantfac::slant_delay_outputs o;
    double* c = r.data();
    o.total = c;
    o.hydrostatic = c + n;
    o.wet = c + 2 * n;
    o.gradient = c + 3 * n;
    o.zenith_hydrostatic = c + 4 * n;
    o.zenith_wet = c + 5 * n;
    o.hydrostatic_mapping = c + 6 * n;
    o.wet_mapping = c + 7 * n;
    o.gradient_north = c + 8 * n;
    o.gradient_east = c + 9 * n;
    return o;
}

const slantfac::vienna_data& vmf3_grid() {
    // Loaded at the first call and kept until the program ends, so the files are read once however
    // many runs use the grid.
    static const slantfac::vienna_data data = slantfac::load_vienna(
        {sample_file("VMF3_20181125.H00_5x5")}, sample_file("orography_ell_5x5"));
    return data;
}

struct named_batch {
    const char* name;
    double first_epoch;  // where its points start (a Vienna grid's epoch)
    batch_call call;
};

// Wraps each batch in one common signature, so that the test can run them alike and learn the
// number of output series from the size of what comes back. A new batch needs an entry here that
// allocates its columns, points its outputs into them and returns them.
std::vector<named_batch> batches() {
    using slantfac::batch_options;
    std::vector<named_batch> all;
    all.push_back({"niell", 58000.3, [](const points& p, unsigned threads) {
                       std::vector<double> r = columns(p.size(), 4);
                       // EXPECT_TRUE rather than ASSERT_TRUE, since ASSERT_TRUE returns from the
                       // function without a value and these lambdas must return the results.
                       EXPECT_TRUE(slantfac::niell(p.size(), contiguous(p.mjd.data()),
                                                   contiguous(p.elevation.data()),
                                                   contiguous(p.latitude.data()),
                                                   contiguous(p.height.data()),
                                                   mapping_columns(r, p.size()), {threads}));
                       return r;
                   }});
    all.push_back({"gmf", 58000.3, [](const points& p, unsigned threads) {
                       std::vector<double> r = columns(p.size(), 4);
                       EXPECT_TRUE(slantfac::gmf(
                           p.size(), contiguous(p.mjd.data()), contiguous(p.elevation.data()),
                           contiguous(p.latitude.data()), contiguous(p.longitude.data()),
                           contiguous(p.height.data()), mapping_columns(r, p.size()),
                           {threads}));
                       return r;
                   }});
    // Both forms are made from one lambda. The flag is captured by value because the lambda is
    // called long after this loop variable is gone.
    for (bool with_height : {true, false}) {
        all.push_back({with_height ? "vmf1_ht" : "vmf1", 58000.3,
                       [with_height](const points& p, unsigned threads) {
                           std::vector<double> r = columns(p.size(), 4);
                           // A default input_series in place of the heights selects the form
                           // without them.
                           const input_series height =
                               with_height ? contiguous(p.height.data()) : input_series{};
                           EXPECT_TRUE(slantfac::vmf1(
                               p.size(), contiguous(p.mjd.data()),
                               contiguous(p.elevation.data()), contiguous(p.latitude.data()),
                               height, contiguous(p.ah.data()), contiguous(p.aw.data()),
                               mapping_columns(r, p.size()), {threads}));
                           return r;
                       }});
        // Differs from the VMF1 entry in that VMF3 takes the longitude too.
        all.push_back({with_height ? "vmf3_ht" : "vmf3", 58000.3,
                       [with_height](const points& p, unsigned threads) {
                           std::vector<double> r = columns(p.size(), 4);
                           const input_series height =
                               with_height ? contiguous(p.height.data()) : input_series{};
                           EXPECT_TRUE(slantfac::vmf3(
                               p.size(), contiguous(p.mjd.data()),
                               contiguous(p.elevation.data()), contiguous(p.latitude.data()),
                               contiguous(p.longitude.data()), height, contiguous(p.ah.data()),
                               contiguous(p.aw.data()), mapping_columns(r, p.size()),
                               {threads}));
                           return r;
                       }});
    }
    all.push_back({"gpt3", 58000.3, [](const points& p, unsigned threads) {
                       // The 13 must equal the number of fields listed below, or the last fields
                       // would point past the end of r.
                       std::vector<double> r = columns(p.size(), 13);
                       const std::size_t n = p.size();
                       slantfac::gpt3_outputs o;
                       double* c = r.data();
                       // Pointers to the output members themselves, so that the loop can hand each
                       // one the next column: pressure starts at 0, temperature at n, and so on up
                       // to ge_w at 12 * n.
                       double** fields[] = {&o.pressure, &o.temperature,
                                            &o.temperature_lapse_rate, &o.mean_temperature,
                                            &o.water_vapour_pressure, &o.ah, &o.aw,
                                            &o.water_vapour_decrease, &o.undulation, &o.gn_h,
                                            &o.ge_h, &o.gn_w, &o.ge_w};
                       for (double** f : fields) {
                           *f = c;
                           c += n;
                       }
                       EXPECT_TRUE(slantfac::gpt3(
                           slantfac::default_gpt3_grid(), n, contiguous(p.mjd.data()),
                           contiguous(p.latitude.data()), contiguous(p.longitude.data()),
                           contiguous(p.height.data()), false, o, {threads}));
                       return r;
                   }});
    // The conversion takes no time and has a single output, so the NaN time among the points does
    // not reach it.
    all.push_back({"gpt3_ellipsoidal_heights", 58000.3, [](const points& p, unsigned threads) {
                       std::vector<double> r = columns(p.size(), 1);
                       EXPECT_TRUE(slantfac::gpt3_ellipsoidal_heights(
                           slantfac::default_gpt3_grid(), p.size(),
                           contiguous(p.latitude.data()), contiguous(p.longitude.data()),
                           contiguous(p.height.data()), r.data(), {threads}));
                       return r;
                   }});
    // The slant delays: GPT3 with each mapping function that keeps values
    // per site, and the VMF3 grid (at its one epoch: the network's epochs
    // all fall within its hour of validity).
    const slantfac::mapping_choice gpt3_mappings[] = {
        slantfac::mapping_choice::gmf, slantfac::mapping_choice::vmf3_ht,
        slantfac::mapping_choice::vmf1, slantfac::mapping_choice::niell};
    // The mapping is captured by value, as the lambda outlives the loop.
    for (slantfac::mapping_choice m : gpt3_mappings) {
        all.push_back(
            {"slant_delay gpt3", 58000.3, [m](const points& p, unsigned threads) {
                 std::vector<double> r = columns(p.size(), 10);
                 slantfac::slant_delay_options options;
                 options.mapping = m;
                 EXPECT_TRUE(slantfac::slant_delay(
                     p.size(), contiguous(p.mjd.data()), contiguous(p.azimuth.data()),
                     contiguous(p.elevation.data()), contiguous(p.latitude.data()),
                     contiguous(p.longitude.data()), contiguous(p.height.data()),
                     slantfac::delay_source(), options, delay_columns(r, p.size()), {threads}));
                 return r;
             }});
    }
    all.push_back(
        {"slant_delay vmf3 grid", 58447.0, [](const points& p, unsigned threads) {
             std::vector<double> r = columns(p.size(), 10);
             // The grid's epoch for every point but the NaN one.
             std::vector<double> mjd(p.size(), 58447.0);
             for (std::size_t k = 0; k < p.size(); ++k) {
                 // True for NaN alone. The test runs on the permuted points, so the NaN moves
                 // along with its point and the reference stays comparable.
                 if (p.mjd[k] != p.mjd[k]) {
                     mjd[k] = NaN;
                 }
             }
             EXPECT_TRUE(slantfac::slant_delay(
                 p.size(), contiguous(mjd.data()), contiguous(p.azimuth.data()),
                 contiguous(p.elevation.data()), contiguous(p.latitude.data()),
                 contiguous(p.longitude.data()), contiguous(p.height.data()),
                 slantfac::delay_source::vienna(vmf3_grid()), {}, delay_columns(r, p.size()),
                 {threads}));
             return r;
         }});
    return all;
}

TEST(PointOrder, EveryOrderAndThreadCountGivesEachPointTheSameBits) {
    // The default source reads the grid SLANTFAC_GPT3_GRID names.
    set_environment(slantfac::GPT3_GRID_VARIABLE, gpt3_grid_file().c_str());
    // hardware_concurrency() may return 0 when the number is unknown; the maximum turns that into
    // 1. On a machine with one or two threads a count is merely run twice or skipped twice below.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const unsigned thread_counts[] = {1u, 2u, hardware};
    for (const named_batch& batch : batches()) {
        SCOPED_TRACE(batch.name);
        const points p = network(batch.first_epoch, 23);
        const std::size_t n = p.size();
        // The vectors are sized beforehand because iota and reverse_copy write into existing
        // elements.
        std::vector<std::size_t> as_given(n), reversed(n), shuffled(n);
        std::iota(as_given.begin(), as_given.end(), std::size_t{0});
        std::reverse_copy(as_given.begin(), as_given.end(), reversed.begin());
        shuffled = as_given;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937_64(7));
        // The reference for all other runs: points as given, on one thread.
        const std::vector<double> want = batch.call(p, 1);
        // Gives the number of series without a table: 4 for a mapping function, 13 for gpt3, 10
        // for a slant delay, 1 for the heights.
        const std::size_t outputs = want.size() / n;
        // Results to compare: the points in range give numbers.
        const std::size_t finite = static_cast<std::size_t>(
            std::count_if(want.begin(), want.end(), [](double v) { return std::isfinite(v); }));
        // bits() treats all NaNs as one value, so a batch that returned nothing but NaN would
        // match itself in every order. More than nine tenths of the values must be finite for the
        // comparison to mean something.
        EXPECT_GT(finite, want.size() * 9 / 10);
        const std::vector<std::size_t>* orders[] = {&as_given, &reversed, &shuffled};
        const char* order_names[] = {"as given", "reversed", "shuffled"};
        for (int o = 0; o < 3; ++o) {
            const points q = p.permuted(*orders[o]);
            for (unsigned threads : thread_counts) {
                if (o == 0 && threads == 1) {
                    continue;  // the reference itself
                }
                const std::vector<double> got = batch.call(q, threads);
                std::size_t differing = 0, first = n;
                for (std::size_t j = 0; j < n; ++j) {
                    // The index of this point in the reference. With n = 5 and the reversed order,
                    // j = 0 gives k = 4, and series c = 2 compares got[10] with want[14].
                    const std::size_t k = (*orders[o])[j];
                    for (std::size_t c = 0; c < outputs; ++c) {
                        if (bits(got[c * n + j]) != bits(want[c * n + k])) {
                            ++differing;
                            // Keeps the lowest index in the network's own order, so the message
                            // names the same point whatever the permutation; n means that none
                            // differed.
                            first = std::min(first, k);
                        }
                    }
                }
                // One check per run on the count, as a check per value could print a message for
                // each of a great many differences. The count is of values, not of points.
                EXPECT_EQ(differing, 0u) << order_names[o] << ", " << threads
                                         << " threads; first point " << first;
            }
        }
    }
}

// The reference run itself is what the single-point functions give: the
// order test above would pass for a batch that is wrong the same way in
// every order.
TEST(PointOrder, TheReferenceRunIsTheSinglePointFunctions) {
    // The default source and GMF's place in the slant delay are not told of a grid here, so the
    // variable must be set before the calls.
    set_environment(slantfac::GPT3_GRID_VARIABLE, gpt3_grid_file().c_str());
    const points p = network(58000.3, 5);
    const std::size_t n = p.size();
    std::vector<double> g = columns(n, 4);
    ASSERT_TRUE(slantfac::gmf(n, contiguous(p.mjd.data()), contiguous(p.elevation.data()),
                              contiguous(p.latitude.data()), contiguous(p.longitude.data()),
                              contiguous(p.height.data()), mapping_columns(g, n)));
    std::vector<double> d = columns(n, 10);
    ASSERT_TRUE(slantfac::slant_delay(
        n, contiguous(p.mjd.data()), contiguous(p.azimuth.data()), contiguous(p.elevation.data()),
        contiguous(p.latitude.data()), contiguous(p.longitude.data()), contiguous(p.height.data()),
        slantfac::delay_source(), {}, delay_columns(d, n)));
    // Compares points 0, 97, 194 and so on. An epoch has 679 = 7 * 97 points, so each epoch of the
    // network part contributes seven of them.
    for (std::size_t k = 0; k < n; k += 97) {
        const slantfac::mapping_derivatives m = slantfac::gmf_derivatives(
            p.mjd[k], p.elevation[k], p.latitude[k], p.longitude[k], p.height[k]);
        ASSERT_EQ(bits(g[k]), bits(m.hydrostatic)) << k;
        // Column 1 of the layout made by mapping_columns; column 2 follows as the hydrostatic
        // derivative.
        ASSERT_EQ(bits(g[n + k]), bits(m.wet)) << k;
        ASSERT_EQ(bits(g[2 * n + k]), bits(m.hydrostatic_derivative)) << k;
        const slantfac::slant_delay_result s =
            slantfac::slant_delay(p.mjd[k], p.azimuth[k], p.elevation[k], p.latitude[k],
                                  p.longitude[k], p.height[k]);
        ASSERT_EQ(bits(d[k]), bits(s.total)) << k;
        // Column 4 is where delay_columns put the zenith hydrostatic delay.
        ASSERT_EQ(bits(d[4 * n + k]), bits(s.zenith_hydrostatic)) << k;
    }
}

}  // namespace
