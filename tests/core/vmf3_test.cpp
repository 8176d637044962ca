// VMF3 (Landskron and Boehm 2018): the published cases, the seasonal
// parameters at Orekit's site, the zenith, the derivatives, and the batch
// against the single-point functions bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>
#include "batch/batch_runner.hpp"
#include "mapping/vmf3_internal.hpp"
#include "mapping_cases.hpp"
#include "result_bits.hpp"

namespace {

using namespace slantfac;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double ZENITH = 1.5707963267948966;  // the double nearest pi/2: sin gives exactly 1
constexpr double PI = 3.141592653589793;

// Every row of the shared case table: vmf3_ht at the row's height, or vmf3
// for a height of nan.
TEST(Vmf3, CaseTable) {
    const mapping_case_table table = mapping_cases("vmf3");
    const std::size_t mjd = table.column("mjd"), el = table.column("elevation"),
                      lat = table.column("latitude"), lon = table.column("longitude"),
                      h = table.column("height"), ah = table.column("ah"), aw = table.column("aw"),
                      hydro = table.column("hydrostatic"), wet = table.column("wet"),
                      tol = table.column("tolerance");
    for (const mapping_case& c : table.rows) {
        const std::vector<double>& v = c.values;
        const mapping_result r =
            std::isnan(v[h]) ? vmf3(v[mjd], v[el], v[lat], v[lon], v[ah], v[aw])
                             : vmf3_ht(v[mjd], v[el], v[lat], v[lon], v[h], v[ah], v[aw]);
        EXPECT_NEAR(r.hydrostatic, v[hydro], v[tol]) << c.note;
        EXPECT_NEAR(r.wet, v[wet], v[tol]) << c.note;
    }
}

struct reference_row {
    double mjd, latitude, longitude, height, zenith_distance, ah, aw;
    double hydrostatic, wet;
};

// A published set as it was published: inputs `mjd lat lon h zd ah aw`
// (radians) in <name>.in, results `mfh mfw` in <name>.expected.
std::vector<reference_row> reference_set(const std::string& name) {
    const std::string base = std::string(SLANTFAC_TROPOSPHERE_DATA) + "/" + name;
    std::ifstream inputs(base + ".in");
    std::ifstream expected(base + ".expected");
    EXPECT_TRUE(inputs && expected) << "cannot open " << base << ".in/.expected";
    std::vector<reference_row> rows;
    std::string line;
    while (std::getline(inputs, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        reference_row r{};
        std::istringstream fields(line);
        fields >> r.mjd >> r.latitude >> r.longitude >> r.height >> r.zenith_distance >> r.ah >>
            r.aw;
        EXPECT_TRUE(expected >> r.hydrostatic >> r.wet) << base << ".expected ends early";
        EXPECT_TRUE(fields) << line;
        rows.push_back(r);
    }
    EXPECT_FALSE(rows.empty());
    return rows;
}

// The published inputs converted as a caller would: elevation pi/2 - ZD,
// degrees x 180 / pi.
double degrees(double radians) { return radians * 180.0 / PI; }

// Orekit's three cases, printed to 6 decimals, are the site-wise vmf3 (the
// height of 824 m in the input file is not applied there): within half a
// unit of the sixth decimal.
TEST(Vmf3, OrekitCasesAsPrinted) {
    for (const reference_row& r : reference_set("orekit_vmf3_cases")) {
        const mapping_result m = vmf3(r.mjd, PI / 2 - r.zenith_distance, degrees(r.latitude),
                                      degrees(r.longitude), r.ah, r.aw);
        EXPECT_NEAR(m.hydrostatic, r.hydrostatic, 5e-7) << "ZD " << r.zenith_distance;
        EXPECT_NEAR(m.wet, r.wet, 5e-7) << "ZD " << r.zenith_distance;
    }
}

// TU Wien's vmf3_ht.m on ten random cases, with the inputs converted from
// radians by x 180 / pi: within 1e-13 still.
TEST(Vmf3, TuWienTenCasesFromRadians) {
    for (const reference_row& r : reference_set("iers2010_vmf3_ht_10")) {
        const mapping_result m =
            vmf3_ht(r.mjd, PI / 2 - r.zenith_distance, degrees(r.latitude),
                    degrees(r.longitude), r.height, r.ah, r.aw);
        EXPECT_NEAR(m.hydrostatic, r.hydrostatic, 1e-13) << "MJD " << r.mjd;
        EXPECT_NEAR(m.wet, r.wet, 1e-13) << "MJD " << r.mjd;
    }
}

// The seasonal parameters and b, c at Orekit's site (37.5 N, 277.5 E) on
// MJD 58447.0 (day of year 329), against a 40-digit evaluation and an
// independent double implementation: within 1e-15 relative.
TEST(Vmf3, SeasonalParametersAtOrekitsSite) {
    using namespace slantfac::detail;
    const vmf3_site site = vmf3_site_at(37.5, 277.5);
    struct part {
        int parameter;
        double expected;
    };
    const part parts[] = {
        {5 * VMF3_BH + VMF3_A0, 2.7224136109586819e-3},
        {5 * VMF3_BH + VMF3_A1, -1.7661174669564727e-5},
        {5 * VMF3_BH + VMF3_B1, -7.5336080401423048e-6},
        {5 * VMF3_BH + VMF3_A2, 1.2069013474716556e-6},
        {5 * VMF3_BH + VMF3_B2, 4.0385928243073521e-6},
        {5 * VMF3_CH + VMF3_A0, 5.7182198074343473e-2},
        {5 * VMF3_CH + VMF3_A1, 1.4941857736910754e-4},
        {5 * VMF3_CH + VMF3_B1, 2.2896649285342959e-4},
        {5 * VMF3_CH + VMF3_A2, -2.8109671349118614e-5},
        {5 * VMF3_CH + VMF3_B2, 1.3656610937314529e-5},
        {5 * VMF3_BW + VMF3_A0, 1.3681261282178278e-3},
        {5 * VMF3_CW + VMF3_A0, 3.9352109678611727e-2},
    };
    for (const part& p : parts) {
        EXPECT_NEAR(site.parameter[p.parameter], p.expected, 1e-15 * std::fabs(p.expected))
            << "parameter " << p.parameter;
    }
    EXPECT_EQ(calendar_day_of_year(58447.0), 329.0);
    const vmf3_bc bc = vmf3_bc_at(site, vienna_season_at(58447.0));
    EXPECT_NEAR(bc.bh, 0.0027090305789281705, 1e-15 * 0.0027090305789281705);
    EXPECT_NEAR(bc.bw, 0.0013756642126736688, 1e-15 * 0.0013756642126736688);
    EXPECT_NEAR(bc.ch, 0.057147902425433016, 1e-15 * 0.057147902425433016);
    EXPECT_NEAR(bc.cw, 0.039743406808628597, 1e-15 * 0.039743406808628597);
}

// The 20 syntheses side by side give the bits of synthesis() parameter by
// parameter, at random sites and special ones.
TEST(Vmf3, SeasonalParametersAreTheSynthesisBits) {
    using namespace slantfac::detail;
    std::mt19937_64 rng(12);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0);
    std::uniform_real_distribution<double> longitude(-180.0, 360.0);
    std::vector<std::pair<double, double>> sites = {{90, 0}, {-90, 0}, {0, 180}, {NaN, 0}, {0, INF}};
    for (int k = 0; k < 200; ++k) {
        sites.emplace_back(latitude(rng), longitude(rng));
    }
    for (const auto& s : sites) {
        const spherical_harmonics<VMF3_DEGREE> h = vmf3_harmonics_at(s.first, s.second);
        const vmf3_site site = vmf3_site_at(s.first, s.second);
        for (int p = 0; p < VMF3_PARAMETERS; ++p) {
            const double one_by_one =
                synthesis(h, &VMF3_ANM[0][p], &VMF3_BNM[0][p], VMF3_PARAMETERS);
            ASSERT_EQ(bits(site.parameter[p]), bits(one_by_one))
                << s.first << " " << s.second << " parameter " << p;
        }
    }
}

// At the zenith both functions of every form are exactly 1 and the height
// correction exactly 0, wherever and whenever; the derivatives there are
// those of the formula (cos e is not exactly 0 at the double nearest pi/2).
TEST(Vmf3, ExactlyOneAtTheZenith) {
    const double sites[][2] = {{37.5, 277.5}, {90, 0}, {-90, 180}, {0, -180}, {-0.0, 360}};
    const double heights[] = {0.0, -100.0, 824.0, 9000.0};
    for (const auto& s : sites) {
        for (double height : heights) {
            const mapping_derivatives d =
                vmf3_ht_derivatives(58447.25, ZENITH, s[0], s[1], height, 0.0012, 0.0005);
            EXPECT_EQ(d.hydrostatic, 1.0) << s[0] << " " << s[1] << " " << height;
            EXPECT_EQ(d.wet, 1.0);
            EXPECT_TRUE(std::isfinite(d.hydrostatic_derivative) && std::isfinite(d.wet_derivative));
            const mapping_result plain = vmf3(58447.25, ZENITH, s[0], s[1], 0.0012, 0.0005);
            EXPECT_EQ(plain.hydrostatic, 1.0);
            EXPECT_EQ(plain.wet, 1.0);
        }
    }
}

// Derivatives against central differences with the step 1e-4 e: the
// truncation error is about (step/e)^2 = 1e-8 of the derivative, the
// rounding about 1e-16 |m| / step, so 1e-7 relative holds with room. A zero
// a coefficient gives a finite derivative too.
TEST(Vmf3, DerivativesMatchCentralDifferences) {
    struct point {
        double mjd, elevation, latitude, longitude, height, ah, aw;
    };
    const point points[] = {
        {58447.0, 0.6632251157578453, 37.5, 277.5, 824.0, 0.00123462, 0.00047101},
        {58447.0, 0.05, 37.5, 277.5, 824.0, 0.00123462, 0.00047101},
        {49910.7, 0.2, -57.7, -72.8, 2000.0, 0.0036, 0.0003},
        {60309.9, 1.2, 89.9, 10.0, -100.0, 0.0189, 0.0014},
        {51544.5, 0.4, 0.0, 0.0, 0.0, 0.0, 0.0},
    };
    for (const point& p : points) {
        const double step = 1e-4 * p.elevation;
        for (bool with_height : {false, true}) {
            const auto value = [&](double e) {
                return with_height ? vmf3_ht(p.mjd, e, p.latitude, p.longitude, p.height, p.ah, p.aw)
                                   : vmf3(p.mjd, e, p.latitude, p.longitude, p.ah, p.aw);
            };
            const mapping_derivatives d =
                with_height ? vmf3_ht_derivatives(p.mjd, p.elevation, p.latitude, p.longitude,
                                                  p.height, p.ah, p.aw)
                            : vmf3_derivatives(p.mjd, p.elevation, p.latitude, p.longitude, p.ah,
                                               p.aw);
            const mapping_result up = value(p.elevation + step);
            const mapping_result down = value(p.elevation - step);
            const double dh = (up.hydrostatic - down.hydrostatic) / (2 * step);
            const double dw = (up.wet - down.wet) / (2 * step);
            EXPECT_NEAR(d.hydrostatic_derivative, dh, 1e-7 * std::fabs(dh))
                << "e " << p.elevation << " height " << with_height;
            EXPECT_NEAR(d.wet_derivative, dw, 1e-7 * std::fabs(dw)) << "e " << p.elevation;
            const mapping_result at = value(p.elevation);
            EXPECT_EQ(bits(d.hydrostatic), bits(at.hydrostatic));
            EXPECT_EQ(bits(d.wet), bits(at.wet));
        }
    }
}

// ---------------------------------------------------------------- batch

struct series {
    std::vector<double> mjd, elevation, latitude, longitude, height, ah, aw;
    std::size_t size() const { return mjd.size(); }
    void add(double t, double e, double lat, double lon, double h, double a, double b) {
        mjd.push_back(t);
        elevation.push_back(e);
        latitude.push_back(lat);
        longitude.push_back(lon);
        height.push_back(h);
        ah.push_back(a);
        aw.push_back(b);
    }
};

// Observation-shaped stretches (30 s epochs, 5 sites of 8 points each, so
// that the caches hit), random points (they miss), and special values of
// every input mixed in: NaN, infinities, the poles, the equator, longitudes
// -180/180/360, elevations +-0, the zenith and beyond, zero a coefficients.
series mixed_points(std::uint64_t seed, int epochs) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double site[5][3] = {
        {48.2, 16.4, 200}, {-37.5, 277.5, 824}, {0.0, -180.0, 0}, {90.0, 360.0, 4}, {-0.0, 180, -20}};
    series p;
    double t = 58447.0;
    for (int epoch = 0; epoch < epochs; ++epoch, t += 30.0 / 86400.0) {
        for (const auto& s : site) {
            for (int sat = 0; sat < 8; ++sat) {
                p.add(t, 0.03 + 1.55 * unit(rng), s[0], s[1], s[2], 0.0012 + 0.001 * unit(rng),
                      0.0005 * unit(rng));
            }
        }
        if (epoch % 7 == 3) {
            for (int k = 0; k < 30; ++k) {
                p.add(40000 + 30000 * unit(rng), -0.1 + 1.8 * unit(rng), -95 + 190 * unit(rng),
                      -400 + 800 * unit(rng), -500 + 9000 * unit(rng), 0.02 * unit(rng),
                      0.002 * unit(rng));
            }
        }
    }
    const double specials[] = {NaN, INF, -INF, 0.0, -0.0};
    for (double x : specials) {
        p.add(x, 0.5, 10, 20, 100, 0.0012, 0.0005);
        p.add(58447.5, x, 10, 20, 100, 0.0012, 0.0005);
        p.add(58447.5, 0.5, x, 20, 100, 0.0012, 0.0005);
        p.add(58447.5, 0.5, 10, x, 100, 0.0012, 0.0005);
        p.add(58447.5, 0.5, 10, 20, x, 0.0012, 0.0005);
        p.add(58447.5, 0.5, 10, 20, 100, x, 0.0005);
        p.add(58447.5, 0.5, 10, 20, 100, 0.0012, x);
    }
    for (double lat : {90.0, -90.0, 0.0, -0.0}) {
        for (double lon : {-180.0, 180.0, 360.0, 0.0, -0.0, 720.5}) {
            for (double e : {0.0, -0.0, ZENITH, 1e-300, PI, -0.2}) {
                p.add(58447.0, e, lat, lon, 824, 0.00123462, 0.00047101);
            }
        }
    }
    p.add(1e300, 0.3, 45, 45, 0, 0.001, 0.0005);
    p.add(-1e300, 0.3, 45, 45, 0, 0.001, 0.0005);
    return p;
}

struct results {
    std::vector<double> h, w, dh, dw;
    explicit results(std::size_t n) : h(n, -1.0), w(n, -1.0), dh(n, -1.0), dw(n, -1.0) {}
    mapping_outputs outputs(bool derivatives) {
        return {h.data(), w.data(), derivatives ? dh.data() : nullptr,
                derivatives ? dw.data() : nullptr};
    }
};

void expect_single_point_bits(const series& p, results& r, bool with_height, bool derivatives,
                              const std::string& what) {
    int mismatches = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        mapping_derivatives e =
            with_height ? vmf3_ht_derivatives(p.mjd[k], p.elevation[k], p.latitude[k],
                                              p.longitude[k], p.height[k], p.ah[k], p.aw[k])
                        : vmf3_derivatives(p.mjd[k], p.elevation[k], p.latitude[k],
                                           p.longitude[k], p.ah[k], p.aw[k]);
        const bool same = bits(r.h[k]) == bits(e.hydrostatic) && bits(r.w[k]) == bits(e.wet) &&
                          (!derivatives || (bits(r.dh[k]) == bits(e.hydrostatic_derivative) &&
                                            bits(r.dw[k]) == bits(e.wet_derivative)));
        if (!same && ++mismatches <= 3) {
            ADD_FAILURE() << what << ": point " << k << " (lat " << p.latitude[k] << ", lon "
                          << p.longitude[k] << ", e " << p.elevation[k] << "): " << r.h[k] << " "
                          << r.w[k] << " against " << e.hydrostatic << " " << e.wet;
        }
    }
    EXPECT_EQ(mismatches, 0) << what;
}

TEST(Vmf3Batch, EveryThreadCountAndChunkLengthGivesTheSinglePointBits) {
    const series p = mixed_points(14, 60);
    for (bool with_height : {false, true}) {
        for (bool derivatives : {false, true}) {
            for (unsigned threads : {1u, 2u, 3u, 7u}) {
                for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{333},
                                          std::size_t{0}}) {
                    results r(p.size());
                    const mapping_outputs out = r.outputs(derivatives);
                    detail::run_in_chunks(p.size(), threads, chunk, [&](std::size_t b, std::size_t e) {
                        detail::vmf3_batch_range(
                            b, e, contiguous(p.mjd.data()), contiguous(p.elevation.data()),
                            contiguous(p.latitude.data()), contiguous(p.longitude.data()),
                            with_height ? contiguous(p.height.data()) : input_series{},
                            contiguous(p.ah.data()), contiguous(p.aw.data()), out);
                    });
                    expect_single_point_bits(p, r, with_height, derivatives,
                                             "height " + std::to_string(with_height) +
                                                 " derivatives " + std::to_string(derivatives) +
                                                 " threads " + std::to_string(threads) +
                                                 " chunk " + std::to_string(chunk));
                }
            }
        }
    }
}

// The public batch on enough points to run on several threads, with series
// of stride 0 and 2 among them, and outputs left out.
TEST(Vmf3Batch, PublicBatchWithStridesAndOutputsLeftOut) {
    series p = mixed_points(3, 1500);
    ASSERT_GT(p.size(), 2 * BATCH_POINTS_PER_THREAD);
    const double one_epoch = 58447.25;
    std::vector<double> interleaved_ah(2 * p.size());
    for (std::size_t k = 0; k < p.size(); ++k) {
        interleaved_ah[2 * k] = p.ah[k];
        interleaved_ah[2 * k + 1] = NaN;
        p.mjd[k] = one_epoch;
    }
    std::vector<double> h(p.size(), -1.0);
    std::vector<double> dw(p.size(), -1.0);
    mapping_outputs out;
    out.hydrostatic = h.data();
    out.wet_derivative = dw.data();
    batch_options options;
    options.threads = 0;
    ASSERT_TRUE(vmf3(p.size(), repeated(one_epoch), contiguous(p.elevation.data()),
                     contiguous(p.latitude.data()), contiguous(p.longitude.data()),
                     contiguous(p.height.data()), {interleaved_ah.data(), 2},
                     contiguous(p.aw.data()), out, options));
    int mismatches = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const mapping_derivatives e = vmf3_ht_derivatives(
            one_epoch, p.elevation[k], p.latitude[k], p.longitude[k], p.height[k], p.ah[k], p.aw[k]);
        if ((bits(h[k]) != bits(e.hydrostatic) || bits(dw[k]) != bits(e.wet_derivative)) &&
            ++mismatches <= 3) {
            ADD_FAILURE() << "point " << k;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// With a height of 0 the height-corrected form gives the site-wise bits at
// every elevation above 0 (the correction is +0 there).
TEST(Vmf3, HeightZeroIsTheSiteWiseForm) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 2000; ++k) {
        const double t = 44239 + 20000 * unit(rng), e = 1e-3 + 1.57 * unit(rng),
                     lat = -90 + 180 * unit(rng), lon = -180 + 540 * unit(rng),
                     ah = 0.02 * unit(rng), aw = 0.002 * unit(rng);
        const mapping_result with = vmf3_ht(t, e, lat, lon, 0.0, ah, aw);
        const mapping_result without = vmf3(t, e, lat, lon, ah, aw);
        ASSERT_EQ(bits(with.hydrostatic), bits(without.hydrostatic)) << k;
        ASSERT_EQ(bits(with.wet), bits(without.wet)) << k;
    }
}

}  // namespace
