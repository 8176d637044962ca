// The Vienna Mapping Function VMF1 (Boehm, Werl and Schuh 2006), from the a
// coefficients ah and aw that the caller takes from the VMF1 data files
// (site-wise or gridded).
//
// Reference:
//   Boehm, J., B. Werl, H. Schuh, 2006, "Troposphere mapping functions for
//   GPS and very long baseline interferometry from European Centre for
//   Medium-Range Weather Forecasts operational analysis data", J. Geophys.
//   Res. 111, B02406, doi:10.1029/2005JB003629. The algorithm is that of
//   the IERS Conventions (2010) routines vmf1.f and vmf1_ht.f (corrected
//   2012).
#ifndef SLANTFAC_VMF1_HPP
#define SLANTFAC_VMF1_HPP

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
/// Returned (function value):
///   the hydrostatic and wet mapping functions (dimensionless).
///
/// Notes:
/// 1. b and c as GMF (vmf1.f): b_h = 0.0029, c_h = 0.062 + ((cos(omega +
///    psi) + 1) c11h / 2 + c10h)(1 - cos(lat)) with omega = (doy / 365.25)
///    2 pi on the continuous day count doy = mjd - 44239 + 1 - 28 and the
///    southern psi = pi, c11h = 0.007, c10h = 0.002 for latitude < 0 (north:
///    0, 0.005, 0.001); b_w = 0.00146, c_w = 0.04391. Not the c table of the
///    online paper, which TU Wien marks as wrong.
/// 2. At the zenith (the double nearest pi/2) both results are exactly 1.
///    NaNs and infinities in any input propagate to the results that use
///    it (ah to the hydrostatic, aw to the wet one).
/// 3. The IERS test (corrected 2012) is reproduced to 0.0 in double.
mapping_result vmf1(double mjd, double elevation, double latitude, double ah, double aw);

/// VMF1 with Niell's hydrostatic height correction at the ellipsoidal
/// height (metres), as the corrected (2012) routine vmf1_ht; for the a
/// coefficients of the grid, which refer to sea level.
///
/// Notes:
/// 1. hydrostatic = vmf1's + (1/s - m(2.53e-5, 5.49e-3, 1.14e-3)) H with
///    H = height / 1000 (km); the wet result is vmf1's.
/// 2. Height: ellipsoidal. 100 m of datum confusion (an orthometric height
///    given instead) changes the hydrostatic result by 2.2e-3 at 5 degrees.
/// 3. The height term is exactly 0 at the zenith. The corrected IERS test
///    (HT 824.17 m) is reproduced to 0.0; the pre-2012 routine's expected
///    value is 1.6e-3 off.
mapping_result vmf1_ht(double mjd, double elevation, double latitude, double height, double ah,
                       double aw);

/// vmf1 and vmf1_ht with the derivatives with respect to the elevation
/// (per radian); the values are those of vmf1 and vmf1_ht to the bit.
mapping_derivatives vmf1_derivatives(double mjd, double elevation, double latitude, double ah,
                                     double aw);
mapping_derivatives vmf1_ht_derivatives(double mjd, double elevation, double latitude,
                                        double height, double ah, double aw);

/// VMF1 for N points: with a height series the vmf1_ht form, with a null
/// height.data the vmf1 form. Bits as vmf1_ht_derivatives / vmf1_derivatives
/// point by point, for every thread count and chunking; the season of an
/// epoch and the terms of a latitude are computed once per call, whatever
/// the order of the points. Outputs not
/// wanted are null. Returns false when stopped. Throws
/// std::invalid_argument, before it writes anything, when count > 0 and
/// mjd, elevation, latitude, ah or aw is null; nothing else.
bool vmf1(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
          input_series height, input_series ah, input_series aw, const mapping_outputs& out,
          const batch_options& options = {});

}  // namespace slantfac

#endif  // SLANTFAC_VMF1_HPP
