// Vienna Mapping Functions VMF1 (Boehm, Werl and Schuh 2006) and VMF3
// (Landskron and Boehm 2018), from the a coefficients ah and aw that the
// caller takes from the VMF data files (site-wise or gridded) or from GPT3.
//
// References:
//   Boehm, J., B. Werl, H. Schuh, 2006, "Troposphere mapping functions for
//   GPS and very long baseline interferometry from European Centre for
//   Medium-Range Weather Forecasts operational analysis data", J. Geophys.
//   Res. 111, B02406, doi:10.1029/2005JB003629 (VMF1).
//   Landskron, D., J. Boehm, 2018, "VMF3/GPT3: refined discrete and
//   empirical troposphere mapping functions", J. Geod. 92, 349-360,
//   doi:10.1007/s00190-017-1066-2 (VMF3).
#ifndef SLANTFAC_VIENNA_HPP
#define SLANTFAC_VIENNA_HPP

#include <cstddef>

#include <slantfac/batch.hpp>
#include <slantfac/mapping_result.hpp>

namespace slantfac {

/// VMF1 at one point, without height correction (the site-wise routine
/// vmf1: the a coefficients of a site-wise file already refer to the site).
///
/// Given:
///   mjd        epoch, Modified Julian Date (days).
///   elevation  elevation angle (radians).
///   latitude   ellipsoidal latitude (degrees, north positive).
///   ah, aw     the hydrostatic and wet a coefficients.
mapping_result vmf1(double mjd, double elevation, double latitude, double ah, double aw);

/// VMF1 with Niell's hydrostatic height correction at the ellipsoidal
/// height (metres), as the corrected (2012) routine vmf1_ht; for the a
/// coefficients of the grid, which refer to sea level.
mapping_result vmf1_ht(double mjd, double elevation, double latitude, double height, double ah,
                       double aw);

mapping_derivatives vmf1_derivatives(double mjd, double elevation, double latitude, double ah,
                                     double aw);
mapping_derivatives vmf1_ht_derivatives(double mjd, double elevation, double latitude,
                                        double height, double ah, double aw);

/// VMF1 for N points: with a height series the vmf1_ht form, with a null
/// height.data the vmf1 form. Bits as vmf1_ht_derivatives / vmf1_derivatives
/// point by point, for every thread count. Returns false when stopped.
bool vmf1(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
          input_series height, input_series ah, input_series aw, const mapping_outputs& out,
          const batch_options& options = {});

/// VMF3 at one point, without height correction (the site-wise routine
/// vmf3).
///
/// Given:
///   mjd        epoch, Modified Julian Date (days).
///   elevation  elevation angle (radians).
///   latitude   ellipsoidal latitude (degrees, north positive).
///   longitude  longitude (degrees, east positive; any range).
///   ah, aw     the hydrostatic and wet a coefficients.
mapping_result vmf3(double mjd, double elevation, double latitude, double longitude, double ah,
                    double aw);

/// VMF3 with Niell's hydrostatic height correction at the ellipsoidal
/// height (metres), as the routine vmf3_ht; for grid a coefficients.
mapping_result vmf3_ht(double mjd, double elevation, double latitude, double longitude,
                       double height, double ah, double aw);

mapping_derivatives vmf3_derivatives(double mjd, double elevation, double latitude,
                                     double longitude, double ah, double aw);
mapping_derivatives vmf3_ht_derivatives(double mjd, double elevation, double latitude,
                                        double longitude, double height, double ah, double aw);

/// VMF3 for N points: with a height series the vmf3_ht form, with a null
/// height.data the vmf3 form. Returns false when stopped.
bool vmf3(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
          input_series longitude, input_series height, input_series ah, input_series aw,
          const mapping_outputs& out, const batch_options& options = {});

}  // namespace slantfac

#endif  // SLANTFAC_VIENNA_HPP
