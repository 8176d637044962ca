/*
 * Computes the zenith delay of an optical signal from surface pressure, water vapour pressure,
 * wavelength and site, split into a hydrostatic and a non-hydrostatic part. The wavelength is
 * first turned into two dispersion factors, which then scale the pressures, and both parts are
 * divided by the column gravity of the site. Single-point and batch calls share one check and one
 * computation, and the check has to come first because the computation does not repeat it.
 * Temperature serves only to judge the humidity and does not enter the formulas.
 */
#include <slantfac/mendes_pavlis.hpp>

#include <cmath>
#include <limits>

#include "batch/batch_runner.hpp"
#include "optical/optical_internal.hpp"
#include "zenith/column_gravity.hpp"

namespace slantfac {

namespace {

// TN36 eqs. 9.3 to 9.7 (Mendes and Pavlis 2004, eqs. 20, 26, 32, 38), the
// same digits in FCUL_ZD_HPA.F. The constants of the dispersion (TN36's
// table under eq. 9.7): k0, k2 in micrometres^-2, k1*, k3* (the
// numerators) in micrometres^-2, w1, w2, w3 in micrometres^2, ^4, ^6.
constexpr double K0 = 238.0185;
constexpr double K1 = 19990.975;
constexpr double K2 = 57.362;
constexpr double K3 = 579.55174;
constexpr double W0 = 295.235;
constexpr double W1 = 2.6422;
constexpr double W2 = -0.032380;
constexpr double W3 = 0.004028;

// The CO2 content (ppm) of the conventions, and the correction of the
// hydrostatic dispersion for it, 1 + 0.534e-6 (x_c - 450) = 0.99995995.
constexpr double CO2_PPM = 375.0;
constexpr double CO2_CORRECTION = 1.0 + 0.534e-6 * (CO2_PPM - 450.0);

// The hydrostatic delay per hPa of pressure (m/hPa), and the factors of
// the non-hydrostatic one (per hPa of e, with 1e-4 m/hPa).
constexpr double HYDROSTATIC_FACTOR = 0.002416579;
constexpr double NON_HYDROSTATIC_UNIT = 1e-4;
constexpr double NON_HYDROSTATIC_WET = 5.316;
constexpr double NON_HYDROSTATIC_DRY = 3.759;
constexpr double DISPERSION_UNIT = 1e-2;
constexpr double NON_HYDROSTATIC_DISPERSION = 0.003101;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One point whose inputs have been checked.
mendes_pavlis_result mendes_pavlis_at(double pressure, double temperature,
                                      double water_vapour_pressure, double wavelength,
                                      double latitude, double height) {
    // Without this test a missing temperature would go unnoticed: the formulas do not use it, so
    // they would return ordinary numbers from a vapour pressure that was never held against its
    // saturation limit.
    if (std::isnan(temperature)) {
        // The humidity cannot be checked without it: a missing value.
        return {NaN, NaN, NaN};
    }
    return detail::mendes_pavlis_zenith(detail::optical_dispersion_at(wavelength), pressure,
                                        water_vapour_pressure,
                                        detail::column_gravity(latitude, height));
}

// The wavelength is checked first, so it is the one reported when both inputs are out of range.
// Note that the humidity check takes temperature before pressure, the reverse of the order here;
// both are doubles, so a swap would compile.
void check_point(const char* function, double pressure, double temperature,
                 double water_vapour_pressure, double wavelength, std::size_t point) {
    detail::check_wavelength(function, wavelength, point);
    detail::check_water_vapour_pressure(function, water_vapour_pressure, temperature, pressure,
                                        point);
}

}  // namespace

namespace detail {

optical_dispersion optical_dispersion_at(double wavelength) {
    const double sigma = 1.0 / wavelength;
    const double s2 = sigma * sigma;
    // These differences are squared and used as divisors below. They vanish where s2 equals K0 or
    // K2, at wavelengths near 0.065 and 0.132 micrometres.
    const double k0 = K0 - s2;
    const double k2 = K2 - s2;
    // The form (K + s2) / (K - s2)^2 is the derivative of sigma / (K - s2) by sigma, which makes
    // this a group and not a phase refractivity. At 0.532 micrometres s2 is 3.5333 and the two
    // terms are 87.824 and 12.180, so the result is 1.00004 before the CO2 correction and about
    // 1.0000 after it.
    const double hydrostatic =
        DISPERSION_UNIT * (K1 * (K0 + s2) / (k0 * k0) + K3 * (K2 + s2) / (k2 * k2)) *
        CO2_CORRECTION;
    // The factors 3, 5 and 7 come from the same derivative, taken of sigma times each even power
    // of sigma. At 0.532 micrometres the sum is 322.464 and the result about 0.99996.
    const double non_hydrostatic =
        NON_HYDROSTATIC_DISPERSION *
        (W0 + 3.0 * W1 * s2 + 5.0 * W2 * s2 * s2 + 7.0 * W3 * s2 * s2 * s2);
    return {hydrostatic, non_hydrostatic};
}

mendes_pavlis_result mendes_pavlis_zenith(const optical_dispersion& dispersion, double pressure,
                                          double water_vapour_pressure, double column_gravity) {
    // With a dispersion and a column gravity of 1, a pressure of 1013.25 hPa gives 2.4486 m.
    const double hydrostatic = HYDROSTATIC_FACTOR * dispersion.hydrostatic * pressure /
                               column_gravity;
    // Both dispersions enter, the hydrostatic one with a minus sign, so this part is a difference
    // of two larger terms. With both at 1 it is 5.316 - 3.759 = 1.557, and a vapour pressure of 10
    // hPa adds about 1.6 mm. It is zero in dry air.
    const double non_hydrostatic =
        NON_HYDROSTATIC_UNIT *
        (NON_HYDROSTATIC_WET * dispersion.non_hydrostatic -
         NON_HYDROSTATIC_DRY * dispersion.hydrostatic) *
        water_vapour_pressure / column_gravity;
    return {hydrostatic, non_hydrostatic, hydrostatic + non_hydrostatic};
}

}  // namespace detail

mendes_pavlis_result mendes_pavlis(double pressure, double temperature,
                                   double water_vapour_pressure, double wavelength,
                                   double latitude, double height) {
    // Throws before anything is computed if the wavelength or the vapour pressure is out of its
    // domain.
    check_point("mendes_pavlis", pressure, temperature, water_vapour_pressure, wavelength,
                input_domain_error::NO_POINT);
    return mendes_pavlis_at(pressure, temperature, water_vapour_pressure, wavelength, latitude,
                            height);
}

bool mendes_pavlis(std::size_t count, input_series pressure, input_series temperature,
                   input_series water_vapour_pressure, input_series wavelength,
                   input_series latitude, input_series height,
                   const mendes_pavlis_outputs& out, const batch_options& options) {
    using detail::value_at;
    const char* const function = "mendes_pavlis";
    detail::require_series(function, "pressure", pressure, count);
    detail::require_series(function, "temperature", temperature, count);
    detail::require_series(function, "water_vapour_pressure", water_vapour_pressure, count);
    detail::require_series(function, "wavelength", wavelength, count);
    detail::require_series(function, "latitude", latitude, count);
    detail::require_series(function, "height", height, count);
    // Must follow the require_series calls, since it reads four of the series, and precede
    // run_batch, whose points are computed unchecked.
    detail::check_points(count, [&](std::size_t k) {
        check_point("mendes_pavlis", value_at(pressure, k), value_at(temperature, k),
                    value_at(water_vapour_pressure, k), value_at(wavelength, k), k);
    });
    return detail::run_batch(count, options, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            // The dispersion is formed anew for every point, because the wavelength is a series
            // and may change from one point to the next.
            const mendes_pavlis_result r = mendes_pavlis_at(
                value_at(pressure, k), value_at(temperature, k), value_at(water_vapour_pressure, k),
                value_at(wavelength, k), value_at(latitude, k), value_at(height, k));
            // Each output is optional by itself. All three values are computed in any case, so
            // leaving one out changes nothing in the others.
            if (out.hydrostatic != nullptr) {
                out.hydrostatic[k] = r.hydrostatic;
            }
            if (out.non_hydrostatic != nullptr) {
                out.non_hydrostatic[k] = r.non_hydrostatic;
            }
            if (out.total != nullptr) {
                out.total[k] = r.total;
            }
        }
    });
}

}  // namespace slantfac
