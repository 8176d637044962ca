// The published values of GMF, VMF1, the gradient mapping function and the
// Niell derivatives (tests/data/mapping_cases), GMF's intermediate values
// and coefficient tables, and the zenith of every model.
#include <slantfac/gmf.hpp>
#include <slantfac/gradient.hpp>
#include <slantfac/niell.hpp>
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "mapping/gmf_internal.hpp"
#include "mapping_cases.hpp"

namespace {

using namespace slantfac;

constexpr double ZENITH = 1.5707963267948966;  // the double nearest pi/2

// An expectation of a table: checked unless the table says nan.
void expect_close(double got, double want, double tolerance, const std::string& what,
                  const std::string& note) {
    if (std::isnan(want)) {
        return;
    }
    EXPECT_NEAR(got, want, tolerance) << what << ":" << note;
    if (tolerance == 0.0) {
        EXPECT_EQ(got, want) << what << ":" << note;
    }
}

TEST(GmfCases, PublishedValuesAndDerivatives) {
    const mapping_case_table t = mapping_cases("gmf");
    for (const mapping_case& c : t.rows) {
        const auto v = [&](const char* name) { return c.values[t.column(name)]; };
        const double tolerance = v("tolerance");
        const mapping_derivatives d =
            gmf_derivatives(v("mjd"), v("elevation"), v("latitude"), v("longitude"), v("height"));
        const mapping_result r =
            gmf(v("mjd"), v("elevation"), v("latitude"), v("longitude"), v("height"));
        EXPECT_EQ(r.hydrostatic, d.hydrostatic) << c.note;
        EXPECT_EQ(r.wet, d.wet) << c.note;
        expect_close(r.hydrostatic, v("hydrostatic"), tolerance, "hydrostatic", c.note);
        expect_close(r.wet, v("wet"), tolerance, "wet", c.note);
        expect_close(d.hydrostatic_derivative, v("hydrostatic_derivative"), tolerance,
                     "hydrostatic derivative", c.note);
        expect_close(d.wet_derivative, v("wet_derivative"), tolerance, "wet derivative", c.note);
    }
}

// The intermediate values published for GMF.F's own test (Green Bank), to
// the digits given: a fault in one step shows where it is.
TEST(GmfCases, IntermediateValuesOfGreenBank) {
    const double latitude = 0.6708665767 * 180.0 / 3.141592653589793;
    const double longitude = -1.393397187 * 180.0 / 3.141592653589793;
    EXPECT_EQ(detail::empirical_day_count(55055.0), 10789.0);
    EXPECT_NEAR(detail::empirical_phase(55055.0), 185.596950798523, 1e-12);
    const detail::gmf_site site = detail::gmf_site_at(latitude, longitude);
    const detail::empirical_season season = detail::empirical_season_at(55055.0);
    EXPECT_NEAR(site.ah_mean, 1.252808063484306e-03, 1e-18);
    EXPECT_NEAR(site.ah_amplitude, -2.078741683355655e-05, 1e-20);
    EXPECT_NEAR(detail::gmf_a_h(site, season), 1.272984835185018e-03, 1e-18);
    EXPECT_NEAR(detail::gmf_a_w(site, season), 5.748914059978884e-04, 1e-18);
    EXPECT_NEAR(detail::empirical_c_h(season, site.latitude), 6.223263228221874e-02, 1e-16);
    const double sine = detail::sine(ZENITH - 1.278564131);
    EXPECT_NEAR(sine, 0.288090498871415, 1e-15);
    const detail::fraction_pair f = detail::gmf_fractions(site, season);
    EXPECT_NEAR(detail::evaluate_fraction(f.hydrostatic, sine), 3.424480958601594, 1e-14);
}

// The 8 x 55 coefficients against the published column sums (a check of the
// transcription) and the structure of the table: no b term where m = 0.
TEST(GmfCases, CoefficientTablesMatchThePublishedColumnSums) {
    using namespace slantfac::detail;
    static_assert(GMF_TERMS == 55, "GMF has 55 terms");
    const struct {
        const double* column;
        double sum;
        const char* name;
    } columns[] = {{GMF_AH_MEAN, 119.2294264529, "ah_mean"}, {GMF_BH_MEAN, 0.0917268319, "bh_mean"},
                   {GMF_AH_AMP, -3.5188621686, "ah_amp"},    {GMF_BH_AMP, -0.3472855609, "bh_amp"},
                   {GMF_AW_MEAN, 56.4694792643, "aw_mean"},  {GMF_BW_MEAN, -0.3989723548, "bw_mean"},
                   {GMF_AW_AMP, -0.1520136428, "aw_amp"},    {GMF_BW_AMP, -0.3708784012, "bw_amp"}};
    for (const auto& c : columns) {
        long double sum = 0.0L;
        for (int i = 0; i < GMF_TERMS; ++i) {
            sum += c.column[i];
        }
        // The sums are published to 10 decimals.
        EXPECT_NEAR(static_cast<double>(sum), c.sum, 6e-11) << c.name;
    }
    for (int n = 0; n <= 9; ++n) {
        const int zonal = harmonic_index(n, 0);
        EXPECT_EQ(GMF_BH_MEAN[zonal], 0.0);
        EXPECT_EQ(GMF_BH_AMP[zonal], 0.0);
        EXPECT_EQ(GMF_BW_MEAN[zonal], 0.0);
        EXPECT_EQ(GMF_BW_AMP[zonal], 0.0);
    }
}

TEST(Vmf1Cases, PublishedValuesOfTheSiteAndGridForms) {
    const mapping_case_table t = mapping_cases("vmf1");
    for (const mapping_case& c : t.rows) {
        const auto v = [&](const char* name) { return c.values[t.column(name)]; };
        const double height = v("height");
        const mapping_result r =
            std::isnan(height) ? vmf1(v("mjd"), v("elevation"), v("latitude"), v("ah"), v("aw"))
                               : vmf1_ht(v("mjd"), v("elevation"), v("latitude"), height,
                                         v("ah"), v("aw"));
        expect_close(r.hydrostatic, v("hydrostatic"), v("tolerance"), "hydrostatic", c.note);
        expect_close(r.wet, v("wet"), v("tolerance"), "wet", c.note);
    }
}

TEST(GradientCases, PublishedSizesAndTheAprioriGradientDelay) {
    const mapping_case_table t = mapping_cases("gradient");
    for (const mapping_case& c : t.rows) {
        const auto v = [&](const char* name) { return c.values[t.column(name)]; };
        const gradient_result g = gradient(v("azimuth"), v("elevation"), v("c"));
        const double delay = (v("north") * g.north + v("east") * g.east) / 1000.0;
        EXPECT_NEAR(delay, v("delay"), v("tolerance")) << c.note;
        EXPECT_EQ(gradient_mapping(v("elevation"), v("c")), g.mapping) << c.note;
    }
    // The default constant is Chen and Herring's.
    EXPECT_EQ(gradient_mapping(0.1), gradient_mapping(0.1, CHEN_HERRING_C));
}

TEST(NiellCases, ElevationDerivatives) {
    const mapping_case_table t = mapping_cases("niell");
    for (const mapping_case& c : t.rows) {
        const auto v = [&](const char* name) { return c.values[t.column(name)]; };
        const mapping_derivatives d =
            niell_derivatives(v("mjd"), v("elevation"), v("latitude"), v("height"));
        const niell_result r = niell(v("mjd"), v("elevation"), v("latitude"), v("height"));
        EXPECT_EQ(d.hydrostatic, r.hydrostatic) << c.note;
        EXPECT_EQ(d.wet, r.wet) << c.note;
        EXPECT_NEAR(d.hydrostatic_derivative, v("hydrostatic_derivative"), v("tolerance"))
            << c.note;
        EXPECT_NEAR(d.wet_derivative, v("wet_derivative"), v("tolerance")) << c.note;
    }
}

// Latitude 0 is northern whatever its sign (GMF.F's latitude < 0): -0 and
// +0 give the same bits, and a latitude just south of the equator takes the
// southern c_h, whose hemisphere term is multiplied by 1 - cos(lat), so the
// switch is continuous there.
TEST(Hemisphere, ZeroOfEitherSignIsNorthernAndTheSwitchIsContinuous) {
    const double e = 0.0872664625997165;
    for (double t : {51544.5, 55055.0, 58447.25}) {
        const mapping_derivatives plus = gmf_derivatives(t, e, 0.0, 33.0, 150.0);
        const mapping_derivatives minus = gmf_derivatives(t, e, -0.0, 33.0, 150.0);
        EXPECT_EQ(plus.hydrostatic, minus.hydrostatic);
        EXPECT_EQ(plus.wet, minus.wet);
        EXPECT_EQ(plus.hydrostatic_derivative, minus.hydrostatic_derivative);
        const mapping_result v_plus = vmf1_ht(t, e, 0.0, 150.0, 0.0012, 0.0005);
        const mapping_result v_minus = vmf1_ht(t, e, -0.0, 150.0, 0.0012, 0.0005);
        EXPECT_EQ(v_plus.hydrostatic, v_minus.hydrostatic);
        EXPECT_EQ(v_plus.wet, v_minus.wet);
        const double south = vmf1(t, e, -1e-6, 0.0012, 0.0005).hydrostatic;
        const double north = vmf1(t, e, 1e-6, 0.0012, 0.0005).hydrostatic;
        EXPECT_NEAR(south, north, 1e-12);
    }
    // Away from the equator the hemispheres' c_h differ: the southern
    // branch is taken (VMF1 with the same a at 40 S and 40 N).
    EXPECT_GT(std::fabs(vmf1(55055.0, e, -40.0, 0.0012, 0.0005).hydrostatic -
                        vmf1(55055.0, e, 40.0, 0.0012, 0.0005).hydrostatic),
              1e-3);
}

// At the zenith every model gives exactly 1 for both functions, for any
// finite site, epoch, height and a coefficients.
TEST(Zenith, EveryModelGivesExactlyOne) {
    std::mt19937_64 rng(14);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0);
    std::uniform_real_distribution<double> longitude(-180.0, 360.0);
    std::uniform_real_distribution<double> mjd(30000.0, 80000.0);
    std::uniform_real_distribution<double> height(-400.0, 9000.0);
    std::uniform_real_distribution<double> a(5e-4, 2e-3);
    for (int i = 0; i < 2000; ++i) {
        const double lat = i < 4 ? (i % 2 == 0 ? 90.0 : -90.0) * (i < 2 ? 1.0 : 0.0)
                                 : latitude(rng);
        const double lon = longitude(rng), t = mjd(rng), h = height(rng);
        const double ah = a(rng), aw = a(rng) / 2;
        const mapping_result results[] = {
            niell(t, ZENITH, lat, h), gmf(t, ZENITH, lat, lon, h),
            vmf1(t, ZENITH, lat, ah, aw), vmf1_ht(t, ZENITH, lat, h, ah, aw)};
        for (const mapping_result& r : results) {
            ASSERT_EQ(r.hydrostatic, 1.0) << lat << " " << lon << " " << t << " " << h;
            ASSERT_EQ(r.wet, 1.0) << lat << " " << lon << " " << t << " " << h;
        }
        const mapping_derivatives d[] = {niell_derivatives(t, ZENITH, lat, h),
                                         gmf_derivatives(t, ZENITH, lat, lon, h),
                                         vmf1_ht_derivatives(t, ZENITH, lat, h, ah, aw)};
        for (const mapping_derivatives& r : d) {
            ASSERT_EQ(r.hydrostatic, 1.0);
            ASSERT_EQ(r.wet, 1.0);
            // cos e is 6e-17 at the double nearest pi/2: the slopes vanish
            // to that size.
            ASSERT_LT(std::fabs(r.hydrostatic_derivative), 1e-15);
            ASSERT_LT(std::fabs(r.wet_derivative), 1e-15);
        }
    }
}

}  // namespace
