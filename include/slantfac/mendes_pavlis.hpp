// The zenith delay at optical wavelengths of Mendes and Pavlis (2004), the
// model of the IERS Conventions (2010), section 9.1, for satellite and
// lunar laser ranging: hydrostatic and non-hydrostatic parts from surface
// pressure, water-vapour pressure, wavelength, latitude and height, as the
// IERS routine FCUL_ZD_HPA.F computes them.
//
//   d_h  = 0.002416579 f_h(lambda) p / f_s(phi, H)
//   d_nh = 1e-4 (5.316 f_nh(lambda) - 3.759 f_h(lambda)) e / f_s(phi, H)
//   f_s  = 1 - 0.00266 cos 2phi - 0.00000028 H
//   f_h  = 1e-2 [k1* (k0 + s^2) / (k0 - s^2)^2 + k3* (k2 + s^2) / (k2 - s^2)^2] C_CO2
//   f_nh = 0.003101 (w0 + 3 w1 s^2 + 5 w2 s^4 + 7 w3 s^6),  s = 1 / lambda
//
// (TN36 eqs. 9.3 to 9.7) with C_CO2 = 1 + 0.534e-6 (x_c - 450), x_c = 375
// ppm of CO2. The total d_h + d_nh is mapped to the elevation with one
// mapping function, FCULa or FCULb (fcul.hpp); the non-hydrostatic part is
// no radio zenith wet delay (about 0.16 mm per hPa of e, some 70 times
// less) and the precipitable water (precipitable_water.hpp) does not apply
// to it.
//
// References:
//   Mendes, V. B., E. C. Pavlis, 2004, "High-accuracy zenith delay
//   prediction at optical wavelengths", Geophys. Res. Lett. 31, L14602,
//   doi:10.1029/2004GL020308.
//   Petit, G., B. Luzum (eds.), 2010, IERS Conventions (2010), IERS
//   Technical Note 36, section 9.1, and its routine FCUL_ZD_HPA.F.
#ifndef SLANTFAC_MENDES_PAVLIS_HPP
#define SLANTFAC_MENDES_PAVLIS_HPP

#include <cstddef>

#include <slantfac/batch.hpp>
#include <slantfac/surface_meteorology.hpp>

namespace slantfac {

/// The wavelengths (micrometres) the model is valid for (TN36): from the
/// 355 nm of tripled Nd:YAG to the 1064 nm of its fundamental.
inline constexpr double SHORTEST_OPTICAL_WAVELENGTH = 0.355;
inline constexpr double LONGEST_OPTICAL_WAVELENGTH = 1.064;

/// The zenith delays of one point, metres.
struct mendes_pavlis_result {
    double hydrostatic;      ///< d_h
    double non_hydrostatic;  ///< d_nh
    double total;            ///< d_h + d_nh, the zenith delay the mapping function scales
};

/// The Mendes-Pavlis zenith delays at one site.
///
/// Given:
///   pressure               surface pressure (hPa).
///   temperature            surface temperature (K); see note 2.
///   water_vapour_pressure  surface water-vapour pressure e (hPa); from a
///                          relative humidity with water_vapour_pressure()
///                          of surface_meteorology.hpp.
///   wavelength             laser wavelength (micrometres), 0.355 to 1.064.
///   latitude               geodetic latitude (degrees).
///   height                 geodetic (ellipsoidal) height (metres).
/// Returned (function value):
///   the hydrostatic, non-hydrostatic and total zenith delays (m).
///
/// Throws:
///   input_domain_error for a wavelength outside 0.355 to 1.064
///   micrometres, a temperature outside LOWEST_TEMPERATURE to
///   HIGHEST_TEMPERATURE, or a water-vapour pressure below 0 or above the
///   saturation pressure at the temperature (relative humidity above 100 %,
///   note 2).
///
/// Notes:
/// 1. The IERS routine's test case (McDonald Observatory, 30.67166667
///    degrees, 798.4188 hPa, e = 14.322 hPa, 0.532 micrometres) prints ZTD
///    1.935225924846803 m, which its equations give at 2003.344 m, not at the
///    2010.344 m printed beside it: at 2010.344 m they give 1.9352297249679733
///    m (3.8 micrometres more). The routine writes 0.00266 and 3.759 as
///    single-precision constants; slantfac uses the doubles TN36 prints,
///    which moves ZTD by less than 1e-10 m (docs/mapping-functions-errata.md).
/// 2. The temperature does not enter the formulas; it bounds the
///    water-vapour pressure, which must not exceed f e_sv(T), the
///    saturation pressure of CIPM-81/91 with its enhancement factor at the
///    pressure: that is 100 % relative humidity (35.5 hPa at 300 K and
///    1013.25 hPa); a relative humidity in per cent given as e is refused
///    unless the air could hold that much vapour (40 hPa needs 28.9 degrees
///    Celsius).
/// 3. The height is the geodetic one (TN36; the routine says "above
///    ellipsoid"); f_s is the Saastamoinen column gravity that
///    zenith_hydrostatic_delay uses as well. 100 m of height change ZTD by
///    0.28e-4 relative, about 65 micrometres.
/// 4. Sizes at 0.532 micrometres: f_h = 1.0000000020, f_nh = 0.99996; at
///    0.355 micrometres the hydrostatic delay is 8.4 % larger, at 1.064 4.5 %
///    smaller. TN36 gives overall rms errors below 1 mm for the total.
/// 5. A NaN input gives NaN results and is not refused (a NaN temperature
///    too: without it e cannot be checked); nothing else is checked (the
///    pressure is not).
mendes_pavlis_result mendes_pavlis(double pressure, double temperature,
                                   double water_vapour_pressure, double wavelength,
                                   double latitude, double height);

/// Where a Mendes-Pavlis batch writes: N doubles each, or null for a result
/// not wanted.
struct mendes_pavlis_outputs {
    double* hydrostatic = nullptr;
    double* non_hydrostatic = nullptr;
    double* total = nullptr;
};

/// mendes_pavlis for N points, element k to the bit what mendes_pavlis
/// gives for point k, for every thread count. The inputs are checked first,
/// all of them: std::invalid_argument when count > 0 and an input series is
/// null (each is needed), then an input_domain_error naming the first point
/// refused (point()); no output is written then. Returns false when
/// options.stop_requested stopped it, else true.
bool mendes_pavlis(std::size_t count, input_series pressure, input_series temperature,
                   input_series water_vapour_pressure, input_series wavelength,
                   input_series latitude, input_series height,
                   const mendes_pavlis_outputs& out, const batch_options& options = {});

}  // namespace slantfac

#endif  // SLANTFAC_MENDES_PAVLIS_HPP
