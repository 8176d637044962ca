// The parts of the optical models that their single-point functions, their
// batches and the optical slant delay share: the checks of the inputs'
// domains, the Mendes-Pavlis dispersion and zenith delays, and the FCUL
// coefficients as a prepared continued fraction. Internal to the core.
//
// The formulas here depend on nothing above the mapping functions and the
// zenith delays (common/, timeconv/, mapping/, zenith/); only the optical
// slant delay reads GPT3.
#ifndef SLANTFAC_OPTICAL_OPTICAL_INTERNAL_HPP
#define SLANTFAC_OPTICAL_OPTICAL_INTERNAL_HPP

#include <slantfac/batch.hpp>
#include <slantfac/mendes_pavlis.hpp>
#include <slantfac/surface_meteorology.hpp>

#include <cstddef>

#include "mapping/fraction.hpp"

namespace slantfac::detail {

// --- the domains -------------------------------------------------------------

// Each check throws input_domain_error (function, argument, point) for a
// number outside the domain; NaN passes, as a missing value.
void check_temperature(const char* function, const char* argument, double temperature,
                       std::size_t point);
void check_wavelength(const char* function, double wavelength, std::size_t point);
void check_relative_humidity(const char* function, double relative_humidity, std::size_t point);
// e from 0 to the saturation pressure f(p, T) e_sv(T) at the point's
// pressure and (checked) temperature.
void check_water_vapour_pressure(const char* function, double water_vapour_pressure,
                                 double temperature, double pressure, std::size_t point);

// Every point of a batch through check(k), on the calling thread, before
// anything is computed: a refused point is found in the order of the
// points, and no thread of the batch ever throws.
template <typename Check>
void check_points(std::size_t count, Check&& check) {
    for (std::size_t k = 0; k < count; ++k) {
        check(k);
    }
}

// CIPM-81/91 in hPa and K, unchecked: the saturation pressure over water
// and the enhancement factor at a pressure.
double saturation_vapour_pressure_of(double temperature);
double enhancement_factor_of(double pressure, double temperature);

// --- Mendes-Pavlis -----------------------------------------------------------

// f_h(lambda) and f_nh(lambda), the dispersion of the hydrostatic and
// non-hydrostatic refractivity (dimensionless, about 1 at 0.532
// micrometres).
struct optical_dispersion {
    double hydrostatic;
    double non_hydrostatic;
};

optical_dispersion optical_dispersion_at(double wavelength);

// The zenith delays for a dispersion, the pressure and water-vapour
// pressure (hPa) and the column gravity f_s (column_gravity of zenith/).
mendes_pavlis_result mendes_pavlis_zenith(const optical_dispersion& dispersion, double pressure,
                                          double water_vapour_pressure, double column_gravity);

// --- FCULa, FCULb -------------------------------------------------------------

// The FCULa fraction of a site: its temperature in degrees Celsius, the
// cosine of its latitude and its height (m).
prepared_fraction fcula_fraction(double temperature_celsius, double cos_latitude, double height);

// The FCULb fraction of a site at an epoch: latitude in degrees, its
// cosine, the height (m).
prepared_fraction fculb_fraction(double mjd, double latitude, double cos_latitude, double height);

// The Celsius temperature FCULa takes from kelvin.
inline constexpr double KELVIN_AT_ZERO_CELSIUS = 273.15;

}  // namespace slantfac::detail

#endif  // SLANTFAC_OPTICAL_OPTICAL_INTERNAL_HPP
