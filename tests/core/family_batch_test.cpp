// Single point and batch give the same bits, for every model, thread count
// and chunking, on observation-shaped points mixed with random points and
// special values.
#include <slantfac/gmf.hpp>
#include <slantfac/gradient.hpp>
#include <slantfac/niell.hpp>
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "mapping/gmf_internal.hpp"
#include "mapping/gradient_internal.hpp"
#include "mapping/niell_internal.hpp"
#include "mapping/vmf1_internal.hpp"
#include "result_bits.hpp"

namespace {

using namespace slantfac;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
// The double nearest to pi/2 lies slightly below it, so its cosine is about 6e-17 and not 0.
constexpr double ZENITH = 1.5707963267948966;

// One entry per point in eight parallel vectors. add() appends to all of them at once, which keeps
// their lengths equal to size().
struct family_points {
    std::vector<double> mjd, elevation, azimuth, latitude, longitude, height, ah, aw;
    std::size_t size() const { return mjd.size(); }
    void add(double t, double e, double az, double lat, double lon, double h, double a_h,
             double a_w) {
        mjd.push_back(t);
        elevation.push_back(e);
        azimuth.push_back(az);
        latitude.push_back(lat);
        longitude.push_back(lon);
        height.push_back(h);
        ah.push_back(a_h);
        aw.push_back(a_w);
    }
};

// Epochs 30 s apart, 5 sites of 8 points each, then random points, then
// each special value in each input among ordinary ones, then observations
// again: the caches are filled, missed, and refilled.
family_points make_points() {
    std::mt19937_64 rng(2006);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    family_points p;
    // Sites 2 and 3 have latitudes that compare equal but differ in the sign bit, and site 4 is at
    // the pole. Longitudes 180 and -180 are one meridian written in two ways.
    const double site_lat[5] = {38.4, -42.8, 0.0, -0.0, 90.0};
    const double site_lon[5] = {-79.8, 147.4, 360.0, -180.0, 180.0};
    const double site_h[5] = {844.7, 41.0, 0.0, -20.0, 2900.0};
    // The 40 points of an epoch share the same double for the time, and the 8 points of a site
    // within it differ only in elevation and azimuth.
    auto observations = [&](double t, int epochs) {
        for (int epoch = 0; epoch < epochs; ++epoch, t += 30.0 / 86400.0) {
            for (int s = 0; s < 5; ++s) {
                // The coefficients depend on the site alone, so they change every 8 points: 0.0012
                // and 0.0005 at site 0, 0.00124 and 0.00054 at site 4.
                const double ah = 0.0012 + 1e-5 * s, aw = 0.0005 + 1e-5 * s;
                for (int k = 0; k < 8; ++k) {
                    p.add(t, 0.03 + 1.54 * unit(rng), 6.28 * unit(rng), site_lat[s], site_lon[s],
                          site_h[s], ah, aw);
                }
            }
        }
    };
    // 30 * 5 * 8 = 1200 points. With 700 random ones, 40 with a special value, 80 edge cases and
    // 1000 closing observations the function returns 3020.
    observations(58000.25, 30);
    for (int i = 0; i < 700; ++i) {
        // The ranges go past the physical ones: elevations from -0.1 to 1.6, latitudes to 95
        // either way, longitudes to 400. C++ leaves open the order in which these arguments draw
        // from rng, so the points may differ between compilers; expected values must be computed
        // from points(), not stored as numbers.
        p.add(40000 + 40000 * unit(rng), -0.1 + 1.7 * unit(rng), -4 + 12 * unit(rng),
              -95 + 190 * unit(rng), -400 + 800 * unit(rng), -500 + 9000 * unit(rng),
              0.001 + 0.001 * unit(rng), 0.0002 + 0.0008 * unit(rng));
    }
    const double specials[] = {NaN, INF, -INF, 0.0, -0.0};
    for (double s : specials) {
        const double base[8] = {55055.0, 0.3, 1.0, 38.4, -79.8, 844.7, 0.0012, 0.0005};
        // Replaces one input of the base point at a time: with s = NaN and input = 1 only the
        // elevation is NaN. The order in base must match the parameters of add().
        for (int input = 0; input < 8; ++input) {
            double v[8];
            for (int j = 0; j < 8; ++j) {
                v[j] = base[j];
            }
            v[input] = s;
            p.add(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        }
    }
    for (double lat : {90.0, -90.0, 0.0, -0.0}) {
        for (double lon : {-180.0, 180.0, 360.0, 0.0}) {
            // 4 * 4 * 5 = 80 points. 1e-300 is a positive elevation whose square underflows to 0,
            // and -0.2 is below the horizon.
            for (double e : {0.0, -0.0, ZENITH, 1e-300, -0.2}) {
                p.add(51544.5, e, 0.5, lat, lon, 100.0, 0.0012, 0.0005);
            }
        }
    }
    observations(58400.0, 25);
    return p;
}

const family_points& points() {
    // Built on first use and shared by the tests, so expected and batch results come from the same
    // points, and pointers into these vectors stay valid between calls.
    static const family_points p = make_points();
    return p;
}

// Output arrays prefilled with -7.0, which marks entries that no call has written. outputs() hands
// out pointers into the vectors, so the object must outlive the call that writes through them;
// without derivatives the last two pointers stay null.
struct four {
    std::vector<double> h, w, dh, dw;
    explicit four(std::size_t n) : h(n, -7.0), w(n, -7.0), dh(n, -7.0), dw(n, -7.0) {}
    mapping_outputs outputs(bool derivatives) {
        mapping_outputs o{h.data(), w.data(), nullptr, nullptr};
        if (derivatives) {
            o.hydrostatic_derivative = dh.data();
            o.wet_derivative = dw.data();
        }
        return o;
    }
};

// A failing ASSERT leaves this function alone, so the calling test goes on. With derivatives
// false, dh and dw are not compared.
void expect_same(const four& got, const four& want, bool derivatives, const char* what) {
    for (std::size_t k = 0; k < got.h.size(); ++k) {
        ASSERT_EQ(bits(got.h[k]), bits(want.h[k])) << what << " hydrostatic, point " << k;
        ASSERT_EQ(bits(got.w[k]), bits(want.w[k])) << what << " wet, point " << k;
        if (derivatives) {
            ASSERT_EQ(bits(got.dh[k]), bits(want.dh[k])) << what << " d hydrostatic, point " << k;
            ASSERT_EQ(bits(got.dw[k]), bits(want.dw[k])) << what << " d wet, point " << k;
        }
    }
}

// The single-point results: the derivative form, whose values must be the
// plain form's to the bit.
template <typename Plain, typename Derivative>
four single_points(Plain plain, Derivative derivative) {
    const family_points& p = points();
    four want(p.size());
    for (std::size_t k = 0; k < p.size(); ++k) {
        const mapping_result r = plain(k);
        const mapping_derivatives d = derivative(k);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_EQ(bits(r.hydrostatic), bits(d.hydrostatic)) << "point " << k;
        EXPECT_EQ(bits(r.wet), bits(d.wet)) << "point " << k;
        want.h[k] = d.hydrostatic;
        want.w[k] = d.wet;
        want.dh[k] = d.hydrostatic_derivative;
        want.dw[k] = d.wet_derivative;
    }
    return want;
}

constexpr unsigned THREADS[] = {1, 2, 3, 7};
// A site's run is 8 points and an epoch's 40, so chunks of 40 end on epoch boundaries in the first
// observations, while 5 and 97 cut through sites. 1000 splits the 3020 points into three full
// chunks and one of 20, fewer chunks than 7 threads. A length of 0 must give the same bits too.
constexpr std::size_t CHUNKS[] = {1, 5, 40, 97, 1000, 0};

// Runs batch(outputs, threads, chunk) for every thread count, chunk length
// and output choice, against the single points.
template <typename Batch>
void expect_batch_matches(const four& want, Batch batch) {
    const std::size_t n = points().size();
    for (unsigned threads : THREADS) {
        for (std::size_t chunk : CHUNKS) {
            for (bool derivatives : {false, true}) {
                // Fresh arrays for each of the 4 * 6 * 2 = 48 runs, so that results of an earlier
                // run cannot hide a point this one missed.
                four got(n);
                batch(got.outputs(derivatives), threads, chunk);
                expect_same(got, want, derivatives, derivatives ? "with derivatives" : "values");
            }
        }
    }
    // Outputs not wanted are not written.
    four got(n);
    // Even the two values may be left out: the wet derivative alone must have the same bits as
    // when everything is asked for.
    mapping_outputs wet_slope_only{nullptr, nullptr, nullptr, got.dw.data()};
    batch(wet_slope_only, 3, 97);
    for (std::size_t k = 0; k < n; ++k) {
        ASSERT_EQ(got.h[k], -7.0);
        ASSERT_EQ(got.w[k], -7.0);
        ASSERT_EQ(got.dh[k], -7.0);
        ASSERT_EQ(bits(got.dw[k]), bits(want.dw[k])) << k;
    }
}

// Passes on a bare pointer without a length, so v must stay alive and keep its size while the
// series is in use, and the count is given separately.
input_series of(const std::vector<double>& v) { return contiguous(v.data()); }

TEST(FamilyBatch, NiellSameBitsAsSinglePoints) {
    const family_points& p = points();
    const four want = single_points(
        [&](std::size_t k) {
            return niell(p.mjd[k], p.elevation[k], p.latitude[k], p.height[k]);
        },
        [&](std::size_t k) {
            return niell_derivatives(p.mjd[k], p.elevation[k], p.latitude[k], p.height[k]);
        });
    expect_batch_matches(want, [&](const mapping_outputs& o, unsigned threads,
                                   std::size_t chunk) {
        detail::batch_points b{p.mjd.data(),    1, p.elevation.data(), 1, p.latitude.data(), 1,
                               p.height.data(), 1, o.hydrostatic,      o.wet};
        // Null when expect_batch_matches asks for the values alone.
        b.hydrostatic_derivative_out = o.hydrostatic_derivative;
        b.wet_derivative_out = o.wet_derivative;
        detail::evaluate_batch_in_chunks(b, p.size(), threads, chunk);
    });
    // The public batch over series, one of them repeated.
    four got(p.size());
    // Takes the place of every point's own height, so want does not apply here and the expected
    // results are computed anew.
    const double height = 321.0;
    four want_repeated(p.size());
    for (std::size_t k = 0; k < p.size(); ++k) {
        const mapping_derivatives d =
            niell_derivatives(p.mjd[k], p.elevation[k], p.latitude[k], height);
        want_repeated.h[k] = d.hydrostatic;
        want_repeated.w[k] = d.wet;
        want_repeated.dh[k] = d.hydrostatic_derivative;
        want_repeated.dw[k] = d.wet_derivative;
    }
    batch_options options;
    options.threads = 3;
    EXPECT_TRUE(niell(p.size(), of(p.mjd), of(p.elevation), of(p.latitude), repeated(height),
                      got.outputs(true), options));
    expect_same(got, want_repeated, true, "public batch");
}

TEST(FamilyBatch, GmfSameBitsAsSinglePoints) {
    const family_points& p = points();
    const four want = single_points(
        [&](std::size_t k) {
            return gmf(p.mjd[k], p.elevation[k], p.latitude[k], p.longitude[k], p.height[k]);
        },
        [&](std::size_t k) {
            return gmf_derivatives(p.mjd[k], p.elevation[k], p.latitude[k], p.longitude[k],
                                   p.height[k]);
        });
    expect_batch_matches(want, [&](const mapping_outputs& o, unsigned threads,
                                   std::size_t chunk) {
        detail::gmf_in_chunks(p.size(), of(p.mjd), of(p.elevation), of(p.latitude),
                              of(p.longitude), of(p.height), o, threads, chunk);
    });
    four got(p.size());
    batch_options options;
    options.threads = 0;
    EXPECT_TRUE(gmf(p.size(), of(p.mjd), of(p.elevation), of(p.latitude), of(p.longitude),
                    of(p.height), got.outputs(true), options));
    expect_same(got, want, true, "public batch");
}

TEST(FamilyBatch, Vmf1WithAndWithoutHeightSameBitsAsSinglePoints) {
    const family_points& p = points();
    const four want_ht = single_points(
        [&](std::size_t k) {
            return vmf1_ht(p.mjd[k], p.elevation[k], p.latitude[k], p.height[k], p.ah[k],
                           p.aw[k]);
        },
        [&](std::size_t k) {
            return vmf1_ht_derivatives(p.mjd[k], p.elevation[k], p.latitude[k], p.height[k],
                                       p.ah[k], p.aw[k]);
        });
    expect_batch_matches(want_ht, [&](const mapping_outputs& o, unsigned threads,
                                      std::size_t chunk) {
        detail::vmf1_in_chunks(p.size(), of(p.mjd), of(p.elevation), of(p.latitude),
                               of(p.height), of(p.ah), of(p.aw), o, threads, chunk);
    });
    const four want_site = single_points(
        [&](std::size_t k) {
            return vmf1(p.mjd[k], p.elevation[k], p.latitude[k], p.ah[k], p.aw[k]);
        },
        [&](std::size_t k) {
            return vmf1_derivatives(p.mjd[k], p.elevation[k], p.latitude[k], p.ah[k], p.aw[k]);
        });
    expect_batch_matches(want_site, [&](const mapping_outputs& o, unsigned threads,
                                        std::size_t chunk) {
        // The empty series in the place of the heights selects the form without a height, so the
        // results must match vmf1 and not vmf1_ht.
        detail::vmf1_in_chunks(p.size(), of(p.mjd), of(p.elevation), of(p.latitude),
                               input_series{}, of(p.ah), of(p.aw), o, threads, chunk);
    });
}

TEST(FamilyBatch, GradientSameBitsAsSinglePoints) {
    const family_points& p = points();
    const std::size_t n = p.size();
    // The gradient's outputs do not fit the arrays of four, so this test has its own loop over
    // THREADS and CHUNKS, 24 runs for each constant.
    for (double c : {CHEN_HERRING_C, APG_GRADIENT_C}) {
        std::vector<gradient_result> want(n);
        for (std::size_t k = 0; k < n; ++k) {
            want[k] = gradient(p.azimuth[k], p.elevation[k], c);
            ASSERT_EQ(bits(gradient_mapping(p.elevation[k], c)), bits(want[k].mapping)) << k;
        }
        for (unsigned threads : THREADS) {
            for (std::size_t chunk : CHUNKS) {
                std::vector<double> m(n, -7), north(n, -7), east(n, -7), d(n, -7);
                detail::gradient_in_chunks(n, of(p.azimuth), of(p.elevation), c,
                                           {m.data(), north.data(), east.data(), d.data()},
                                           threads, chunk);
                for (std::size_t k = 0; k < n; ++k) {
                    ASSERT_EQ(bits(m[k]), bits(want[k].mapping)) << k;
                    ASSERT_EQ(bits(north[k]), bits(want[k].north)) << k;
                    ASSERT_EQ(bits(east[k]), bits(want[k].east)) << k;
                    ASSERT_EQ(bits(d[k]), bits(want[k].derivative)) << k;
                }
            }
        }
        // Without the azimuth, only m_g and its derivative.
        std::vector<double> m(n, -7), d(n, -7);
        // North and east depend on the azimuth, so their pointers are null when its series is
        // empty.
        EXPECT_TRUE(gradient(n, input_series{}, of(p.elevation), c,
                             {m.data(), nullptr, nullptr, d.data()}));
        for (std::size_t k = 0; k < n; ++k) {
            ASSERT_EQ(bits(m[k]), bits(want[k].mapping)) << k;
            ASSERT_EQ(bits(d[k]), bits(want[k].derivative)) << k;
        }
    }
    // A C per point.
    std::vector<double> c(n), m(n, -7), north(n, -7), east(n, -7), d(n, -7);
    // Neighbouring points get different constants, so a C carried over from the point before would
    // show.
    for (std::size_t k = 0; k < n; ++k) {
        c[k] = k % 2 == 0 ? CHEN_HERRING_C : APG_GRADIENT_C;
    }
    EXPECT_TRUE(gradient(n, of(p.azimuth), of(p.elevation), of(c),
                         {m.data(), north.data(), east.data(), d.data()}, {0}));
    for (std::size_t k = 0; k < n; ++k) {
        const gradient_result want = gradient(p.azimuth[k], p.elevation[k], c[k]);
        ASSERT_EQ(bits(m[k]), bits(want.mapping)) << k;
        ASSERT_EQ(bits(north[k]), bits(want.north)) << k;
        ASSERT_EQ(bits(east[k]), bits(want.east)) << k;
        ASSERT_EQ(bits(d[k]), bits(want.derivative)) << k;
    }
}

}  // namespace
