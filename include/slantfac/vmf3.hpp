// The Vienna Mapping Function VMF3 (Landskron and Boehm 2018), from the a
// coefficients ah and aw that the caller takes from the VMF3 data files
// (site-wise or gridded) or from GPT3.
//
// Reference:
//   Landskron, D., J. Boehm, 2018, "VMF3/GPT3: refined discrete and
//   empirical troposphere mapping functions", J. Geod. 92, 349-360,
//   doi:10.1007/s00190-017-1066-2.
#ifndef SLANTFAC_VMF3_HPP
#define SLANTFAC_VMF3_HPP

#include <cstddef>

#include <slantfac/batch.hpp>
#include <slantfac/mapping_result.hpp>

namespace slantfac {

/// VMF3 at one point, without height correction (the site-wise routine
/// vmf3 of TU Wien, 2016).
///
/// Given:
///   mjd        epoch, Modified Julian Date (days; the fraction is the time
///              of day). Used as given: TU Wien names no time scale (the
///              data files come at 0, 6, 12 and 18 h UTC); a minute either
///              way changes nothing visible.
///   elevation  elevation angle (radians).
///   latitude   ellipsoidal latitude (degrees, north positive).
///   longitude  longitude (degrees, east positive; any range).
///   ah, aw     the hydrostatic and wet a coefficients, from a VMF3
///              site-wise file (they refer to the site) or from GPT3.
/// Returned (function value):
///   the hydrostatic and the wet mapping function (dimensionless).
///
/// Notes:
/// 1. The day of year is the calendar day of the date floor(mjd) in the
///    proleptic Gregorian calendar (1 January is day 1, one more after
///    February in leap years) plus the time of day mjd - floor(mjd): 1
///    January 0 h is 1.0, 31 December 12 h is 365.5 (366.5 in a leap year).
///    No 28-day shift (unlike GMF and VMF1). Orekit's variants (the integer
///    day, or half a day less) and the old TU Wien vmf3_ht (integer day, a
///    year of 365 or 366 days) differ: docs/mapping-functions-errata.md.
/// 2. b_h, b_w, c_h, c_w are each A0 + A1 cos w + B1 sin w + A2 cos 2w + B2
///    sin 2w with w = 2 pi doy / 365.25, the 20 parameters A0 ... B2 each
///    a spherical-harmonic synthesis of degree and order 12 (unnormalised
///    Legendre functions without the Condon-Shortley phase) of the 3640
///    published coefficients, at sin and cos of the latitude and longitude
///    (converted by x 0.017453292519943295, pi/180). There is no hemisphere
///    switch and no clamping: a latitude beyond +-90 enters the harmonics as
///    it is.
/// 3. Each function is m(a, b, c) = (1 + a/(1 + b/(1 + c))) / (s + a/(s +
///    b/(s + c))) with s = sin(elevation): the hydrostatic m(ah, b_h, c_h),
///    the wet m(aw, b_w, c_w).
/// 4. At the zenith (the double nearest pi/2, whose sine is exactly 1) both
///    are exactly 1. Elevations are not clamped: 0, negative elevations and
///    those beyond pi/2 go through the formula (at elevation 0 the results
///    are finite, m = T / (a/(b/c))).
/// 5. A NaN or an infinity in mjd, elevation, latitude or longitude makes
///    both results NaN; in ah only the hydrostatic, in aw only the wet one.
/// 6. The operations follow TU Wien's vmf3.m in its order; against its
///    published outputs the results agree to 1 unit in the last place.
mapping_result vmf3(double mjd, double elevation, double latitude, double longitude, double ah,
                    double aw);

/// VMF3 with Niell's hydrostatic height correction (the routine vmf3_ht of
/// TU Wien, "to be used with the grid": grid a coefficients are valid at
/// sea level).
///
/// Given:
///   as vmf3, and
///   height     ellipsoidal height of the site (metres), not the height
///              above mean sea level: TU Wien's convention.
/// Returned (function value):
///   hydrostatic  vmf3's hydrostatic value + ((1/s - m(2.53e-5, 5.49e-3,
///                1.14e-3)) x height) / 1000, s = sin(elevation);
///   wet          vmf3's wet value, unchanged.
///
/// Notes:
/// 1. Notes 1 to 6 of vmf3 hold. At the zenith the correction is exactly 0
///    (for a finite height) and both results exactly 1. A NaN height makes
///    the hydrostatic result NaN, an infinite one infinite (elevation above
///    0); the wet result does not depend on it.
/// 2. With height 0 the results are vmf3's to the bit for every elevation
///    above 0; at elevation 0 the slope 1/s is infinite, so the hydrostatic
///    result is infinite, or NaN at height 0.
/// 3. The correction is about 2.2e-2 per kilometre at 5 degrees elevation:
///    100 m of confusion between ellipsoidal and mean-sea-level height (the
///    geoid undulation reaches about 100 m) changes the hydrostatic value
///    by 2.2e-3 there (of 10.13; 5 mm of slant delay with a zenith
///    hydrostatic delay of 2.3 m).
mapping_result vmf3_ht(double mjd, double elevation, double latitude, double longitude,
                       double height, double ah, double aw);

/// vmf3 with the derivatives of both functions with respect to the
/// elevation (per radian); the values are vmf3's to the bit. dm/de =
/// (dm/ds) cos(elevation), dm/ds in a form without division by a or b, so
/// that zero coefficients give finite derivatives for s > 0.
mapping_derivatives vmf3_derivatives(double mjd, double elevation, double latitude,
                                     double longitude, double ah, double aw);

/// vmf3_ht with the derivatives with respect to the elevation (per
/// radian); the values are vmf3_ht's to the bit. The hydrostatic derivative
/// adds (-cos e/s^2 - (dm_ht/ds) cos e) x height / 1000 for the height
/// correction.
mapping_derivatives vmf3_ht_derivatives(double mjd, double elevation, double latitude,
                                        double longitude, double height, double ah, double aw);

/// VMF3 for N points.
///
/// Given:
///   count      N.
///   mjd, elevation, latitude, longitude, ah, aw
///              series of N values each (see input_series; stride 0
///              repeats one value), in the units of vmf3. A series with a
///              null data reads NaN for every point.
///   height     ellipsoidal heights (metres) for the vmf3_ht form, or a
///              null height.data for the vmf3 form (no height correction).
///   out        where the results go; outputs left null are not written
///              (the derivatives are not computed when both are null).
///   options    threads and the stop check (see batch_options).
/// Returned (function value):
///   false when options.stop_requested stopped the batch, else true. It
///   throws nothing (a null series is read as NaN, not refused).
///
/// Notes:
/// 1. Element k of each output is, to the bit, what vmf3_ht_derivatives
///    (with a height series) or vmf3_derivatives (without) gives for the
///    inputs of point k, for every thread count.
/// 2. The 20 syntheses of a site, the most costly step, depend on the
///    latitude and longitude alone and are computed once per call for each
///    site, the seasonal factors once for each epoch, whatever the order of
///    the points. Data of a few sites or of a network cost about as much
///    as the Niell batch.
bool vmf3(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
          input_series longitude, input_series height, input_series ah, input_series aw,
          const mapping_outputs& out, const batch_options& options = {});

}  // namespace slantfac

#endif  // SLANTFAC_VMF3_HPP
