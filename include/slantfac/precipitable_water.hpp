// Precipitable water vapour from a radio zenith wet delay, as GNSS
// meteorology forms it (Bevis et al. 1992, 1994):
//
//   PWV = Pi ZWD,   Pi = 1e6 / (rho_w R_v (k3 / Tm + k2'))
//
// with the refractivity constants of Bevis et al. (1994), k2' = 22.1 K/hPa
// and k3 = 3.739e5 K^2/hPa (0.221 K/Pa and 3739 K^2/Pa in the form above),
// the density of liquid water rho_w = 1000 kg/m^3, the specific gas
// constant of water vapour R_v = 461.5 J/(kg K), and Tm the mean
// temperature of the water vapour above the site, weighted by its density.
// Pi is dimensionless (about 0.15), so PWV has the unit of ZWD; the
// integrated water vapour is rho_w PWV (kg/m^2, numerically PWV in mm).
//
// Only radio zenith wet delays convert so (GNSS, VLBI; zenith_wet_delay of
// zenith_delay.hpp, or an estimated one): the non-hydrostatic delay at
// optical wavelengths of mendes_pavlis.hpp is some 70 times smaller per hPa
// of water vapour and must not be converted with Pi. Tm comes from GPT3
// (gpt3_result::mean_temperature), from a weather model or radiosondes, or
// from the surface temperature with Bevis' regression
// (bevis_mean_temperature), which depends on the site and the season.
//
// A ZWD estimated with other refractivity constants (Askne and Nordius'
// with Thayer's, as zenith_wet_delay computes it) converts with these
// constants to a PWV about 0.6 % larger than with its own
// (docs/mapping-functions-errata.md).
//
// References:
//   Bevis, M., S. Businger, T. A. Herring, C. Rocken, R. A. Anthes, R. H.
//   Ware, 1992, "GPS meteorology: remote sensing of atmospheric water vapor
//   using the Global Positioning System", J. Geophys. Res. 97(D14),
//   15787-15801.
//   Bevis, M., S. Businger, S. Chiswell, T. A. Herring, R. A. Anthes, C.
//   Rocken, R. H. Ware, 1994, "GPS meteorology: mapping zenith wet delays
//   onto precipitable water", J. Appl. Meteorol. 33, 379-386.
#ifndef SLANTFAC_PRECIPITABLE_WATER_HPP
#define SLANTFAC_PRECIPITABLE_WATER_HPP

#include <cstddef>

#include <slantfac/batch.hpp>
#include <slantfac/surface_meteorology.hpp>

namespace slantfac {

/// The conversion factor Pi from zenith wet delay to precipitable water.
///
/// Given:
///   mean_temperature  Tm (K).
/// Returned (function value):
///   Pi = 1e6 / (rho_w R_v (k3 / Tm + k2')), dimensionless.
///
/// Throws:
///   input_domain_error for a Tm outside LOWEST_TEMPERATURE to
///   HIGHEST_TEMPERATURE (a Tm in degrees Celsius, say).
///
/// Notes:
/// 1. Pi is 0.15401410337376992 at 270 K; 0.1427718, 0.1483962,
///    0.1596255 and 0.1652303 at 250, 260, 280 and 290 K.
/// 2. NaN gives NaN.
double water_vapour_factor(double mean_temperature);

/// The precipitable water vapour of a radio zenith wet delay.
///
/// Given:
///   zenith_wet_delay  ZWD (metres, or any length unit).
///   mean_temperature  Tm (K).
/// Returned (function value):
///   PWV = water_vapour_factor(Tm) ZWD, in the unit of ZWD.
///
/// Throws:
///   input_domain_error for Tm as water_vapour_factor.
///
/// Notes:
/// 1. ZWD 0.2 m at 270 K gives 0.030802820674753983 m (30.8 mm).
/// 2. The delay is not checked: an estimated ZWD slightly below 0 gives a
///    PWV below 0 in proportion. NaN gives NaN.
double precipitable_water(double zenith_wet_delay, double mean_temperature);

/// The mean temperature of the water vapour from the surface temperature,
/// Tm = 70.2 + 0.72 Ts (K), the regression of Bevis et al. (1992).
///
/// Notes:
/// 1. 288.15 K gives 277.668 K (Pi 0.1583175), 273.15 K 266.868 K (Pi
///    0.1522553).
/// 2. The relation between Tm and Ts depends on the site and the season
///    (Ross and Rosenfeld 1997, as Klein Baltink et al. 2002 note); 1 K of
///    Tm is about 0.36 % of Pi at 270 K. GPT3's Tm, which varies with place
///    and season, serves where no measured Tm is.
/// 3. Throws input_domain_error for a surface temperature outside
///    LOWEST_TEMPERATURE to HIGHEST_TEMPERATURE; NaN gives NaN.
double bevis_mean_temperature(double surface_temperature);

/// precipitable_water for N points into pwv_out (N doubles), element k to
/// the bit what precipitable_water gives for point k, for every thread
/// count. The inputs are checked first: std::invalid_argument when count >
/// 0 and a series or pwv_out is null, then an input_domain_error naming the
/// first Tm refused; nothing is written then. Returns false when stopped.
bool precipitable_water(std::size_t count, input_series zenith_wet_delay,
                        input_series mean_temperature, double* pwv_out,
                        const batch_options& options = {});

/// bevis_mean_temperature for N points into tm_out, checked the same way
/// (the series and tm_out, then the temperatures).
bool bevis_mean_temperature(std::size_t count, input_series surface_temperature,
                            double* tm_out, const batch_options& options = {});

}  // namespace slantfac

#endif  // SLANTFAC_PRECIPITABLE_WATER_HPP
