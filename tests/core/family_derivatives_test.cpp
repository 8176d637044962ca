// Every model's elevation derivatives against central differences of its
// own values, on a table of points from 2 degrees to near the zenith, both
// hemispheres, heights below sea level to 5 km.
#include <slantfac/gmf.hpp>
#include <slantfac/gradient.hpp>
#include <slantfac/niell.hpp>
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace slantfac;

struct derivative_point {
    double mjd, elevation, latitude, longitude, height, ah, aw;
};

constexpr derivative_point POINTS[] = {
    {55055.0, 0.035, 38.4, -79.8, 844.7, 0.00127683, 0.00060955},
    {51544.5, 0.0872664625997165, -37.5, 147.3, 100.0, 0.0012, 0.0005},
    {58447.0, 0.2, 62.0, 277.5, 4800.0, 0.00118, 0.00041},
    {60000.75, 0.5235987755982988, -71.0, -10.0, -150.0, 0.00125, 0.0007},
    {45000.0, 1.0, 0.0, 180.0, 0.0, 0.0013, 0.0006},
    {49000.3, 1.5, -0.0, 360.0, 2000.0, 0.0011, 0.0003},
    {52000.1, 0.01, 89.0, 45.0, 300.0, 0.0012, 0.0005},
};

// A central difference with a step of 1e-5 e: the functions vary on the
// scale of e, so the truncation error is near (1e-5)^2 relative and the
// rounding error near 1e-16 / 1e-5 relative; the tolerance is 1e-8
// relative with an absolute floor for the slopes near zero.
void expect_derivative(const std::function<double(double)>& f, double analytic, double e,
                       const char* what) {
    const double step = 1e-5 * e;
    const double numeric = (f(e + step) - f(e - step)) / (2.0 * step);
    EXPECT_NEAR(analytic, numeric, 1e-8 * std::fabs(numeric) + 1e-9)
        << what << " at elevation " << e;
}

TEST(FamilyDerivatives, MatchCentralDifferences) {
    for (const derivative_point& p : POINTS) {
        const double e = p.elevation;
        const mapping_derivatives niell_d = niell_derivatives(p.mjd, e, p.latitude, p.height);
        expect_derivative([&](double x) { return niell(p.mjd, x, p.latitude, p.height).hydrostatic; },
                          niell_d.hydrostatic_derivative, e, "niell hydrostatic");
        expect_derivative([&](double x) { return niell(p.mjd, x, p.latitude, p.height).wet; },
                          niell_d.wet_derivative, e, "niell wet");

        const mapping_derivatives gmf_d =
            gmf_derivatives(p.mjd, e, p.latitude, p.longitude, p.height);
        expect_derivative(
            [&](double x) { return gmf(p.mjd, x, p.latitude, p.longitude, p.height).hydrostatic; },
            gmf_d.hydrostatic_derivative, e, "gmf hydrostatic");
        expect_derivative(
            [&](double x) { return gmf(p.mjd, x, p.latitude, p.longitude, p.height).wet; },
            gmf_d.wet_derivative, e, "gmf wet");

        const mapping_derivatives v_d = vmf1_derivatives(p.mjd, e, p.latitude, p.ah, p.aw);
        expect_derivative(
            [&](double x) { return vmf1(p.mjd, x, p.latitude, p.ah, p.aw).hydrostatic; },
            v_d.hydrostatic_derivative, e, "vmf1 hydrostatic");
        expect_derivative([&](double x) { return vmf1(p.mjd, x, p.latitude, p.ah, p.aw).wet; },
                          v_d.wet_derivative, e, "vmf1 wet");

        const mapping_derivatives vh_d =
            vmf1_ht_derivatives(p.mjd, e, p.latitude, p.height, p.ah, p.aw);
        expect_derivative(
            [&](double x) {
                return vmf1_ht(p.mjd, x, p.latitude, p.height, p.ah, p.aw).hydrostatic;
            },
            vh_d.hydrostatic_derivative, e, "vmf1_ht hydrostatic");
        EXPECT_EQ(vh_d.wet_derivative, v_d.wet_derivative);

        for (double c : {CHEN_HERRING_C, APG_GRADIENT_C}) {
            const gradient_result g = gradient(0.7, e, c);
            expect_derivative([&](double x) { return gradient_mapping(x, c); }, g.derivative, e,
                              "gradient");
            EXPECT_EQ(g.north, g.mapping * std::cos(0.7));
            EXPECT_EQ(g.east, g.mapping * std::sin(0.7));
        }
    }
}

}  // namespace
