// The mapping functions FCULa and FCULb of Mendes et al. (2002) for
// optical wavelengths, the ones of the IERS Conventions (2010), section
// 9.1, for laser ranging: one function scales the whole Mendes-Pavlis
// zenith delay (mendes_pavlis.hpp) to the elevation, d = m(e) d_z (TN36 eq.
// 9.8).
//
//   m(e) = [1 + a1 / (1 + a2 / (1 + a3))] / [sin e + a1 / (sin e + a2 / (sin e + a3))]
//
// (TN36 eq. 9.9, the three-term continued fraction of Marini, 1 at the
// zenith) with, for FCULa, the coefficients of latitude, height and
// surface temperature (TN36 eq. 9.10 and Table 9.1)
//
//   a_i = a_i0 + a_i1 t_s + a_i2 cos phi + a_i3 H,      t_s in degrees Celsius,
//
// and, for FCULb, of latitude, height and the day of the year, for sites
// without a temperature (Mendes et al. 2002, eq. 6 and Table 1)
//
//   a_i = a_i0 + (a_i1 + a_i2 phi^2) cos(2 pi (doy - 28) / 365.25) + a_i3 H + a_i4 cos phi,
//
// phi^2 the latitude in degrees squared, doy + 365.25 / 2 south of the
// equator. Both are valid above 3 degrees of elevation and from 0.355 to
// 1.064 micrometres, the wavelength not entering them (TN36); they ignore
// horizontal gradients, which reach 5 cm at low elevations (TN36 9.1.3).
//
// Conventions: elevation in radians (as every mapping function of
// slantfac), latitude in degrees, height in metres (the geodetic height of
// TN36: see docs/mapping-functions-errata.md for the routines' "mean sea
// level"), temperature in kelvin as FCUL_A.F takes it.
//
// References:
//   Mendes, V. B., G. Prates, E. C. Pavlis, D. E. Pavlis, R. B. Langley,
//   2002, "Improved mapping functions for atmospheric refraction
//   correction in SLR", Geophys. Res. Lett. 29(10), 1414,
//   doi:10.1029/2001GL014394.
//   Petit, G., B. Luzum (eds.), 2010, IERS Conventions (2010), IERS
//   Technical Note 36, section 9.1, and its routines FCUL_A.F, FCUL_B.F.
#ifndef SLANTFAC_FCUL_HPP
#define SLANTFAC_FCUL_HPP

#include <cstddef>

#include <slantfac/batch.hpp>
#include <slantfac/surface_meteorology.hpp>

namespace slantfac {

/// An optical mapping function with its derivative with respect to the
/// elevation.
struct fcul_derivative {
    double mapping;     ///< m(e), dimensionless: the plain form's value to the bit
    double derivative;  ///< dm/de, per radian
};

/// FCULa at one point.
///
/// Given:
///   elevation    elevation angle (radians).
///   latitude     geodetic latitude (degrees).
///   height       geodetic height (metres).
///   temperature  surface temperature (K; the coefficients take t_s =
///                temperature - 273.15 degrees Celsius).
/// Returned (function value):
///   the mapping function (dimensionless).
///
/// Throws:
///   input_domain_error for a temperature outside LOWEST_TEMPERATURE to
///   HIGHEST_TEMPERATURE (a temperature in degrees Celsius, say).
///
/// Notes:
/// 1. FCUL_A.F's test case (30.67166667 degrees, 2075 m, 300.15 K, 15
///    degrees) gives 3.800243667312344, the routine's printed
///    3.800243667312344087, to 0.0 in double.
/// 2. At the zenith (the double nearest pi/2, whose sine is exactly 1) the
///    value is exactly 1. It is about 3.8 at 15 degrees, 10.1 at 5 and 14.6
///    at 3; below 3 degrees it is outside its fit.
/// 3. A NaN input gives NaN and is not refused; latitude, height and
///    elevation are not checked.
double fcula(double elevation, double latitude, double height, double temperature);

/// fcula with its derivative dm/de = dm/ds cos e, per radian.
fcul_derivative fcula_derivative(double elevation, double latitude, double height,
                                 double temperature);

/// FCULb at one point.
///
/// Given:
///   mjd        epoch, Modified Julian Date (days; the day of year is the
///              calendar one of the day plus the time of day, 1 January 0 h
///              being 1.0, as GPT3 counts it).
///   elevation  elevation angle (radians).
///   latitude   geodetic latitude (degrees; below 0 the season is shifted by
///              365.25 / 2 days).
///   height     geodetic height (metres).
/// Returned (function value):
///   the mapping function (dimensionless).
///
/// Notes:
/// 1. FCUL_B.F's test case (30.67166667 degrees, 2075 m, day 224 = 12
///    August 2009 0 h = MJD 55055, 15 degrees) gives 3.800758725284346, the
///    routine's printed 3.800758725284345996, to 0.0 in double.
/// 2. Latitude 0 (and -0) is northern, as in Mendes' fculb (the C++ port
///    of FCUL_B.F counts 0 as southern: 9.5e-4 apart at 10 degrees on day
///    100, up to 2.9e-3 at 10 and 1.6e-2 at 5 degrees over the year; see
///    docs/mapping-functions-errata.md).
/// 3. At the zenith the value is exactly 1. A NaN input gives NaN; nothing
///    is refused.
double fculb(double mjd, double elevation, double latitude, double height);

/// fculb with its derivative dm/de, per radian.
fcul_derivative fculb_derivative(double mjd, double elevation, double latitude, double height);

/// Where an FCUL batch writes: N doubles each, or null for a result not
/// wanted (the derivative is computed only when wanted).
struct fcul_outputs {
    double* mapping = nullptr;
    double* derivative = nullptr;
};

/// fcula for N points, element k to the bit what fcula_derivative gives for
/// point k, for every thread count. The inputs are checked first:
/// std::invalid_argument when count > 0 and an input series is null (each
/// is needed), then an input_domain_error naming the first temperature
/// refused; no output is written then. Returns false when stopped.
bool fcula(std::size_t count, input_series elevation, input_series latitude,
           input_series height, input_series temperature, const fcul_outputs& out,
           const batch_options& options = {});

/// fculb for N points, element k to the bit what fculb_derivative gives for
/// point k, for every thread count. Throws std::invalid_argument, before it
/// writes anything, when count > 0 and an input series is null. Returns
/// false when stopped.
bool fculb(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
           input_series height, const fcul_outputs& out, const batch_options& options = {});

}  // namespace slantfac

#endif  // SLANTFAC_FCUL_HPP
