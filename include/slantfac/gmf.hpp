// Global Mapping Function (GMF) of Boehm, Niell, Tregoning and Schuh (2006).
//
// Reference:
//   Boehm, J., A. E. Niell, P. Tregoning, H. Schuh, 2006, "Global Mapping
//   Functions (GMF): A new empirical mapping function based on numerical
//   weather model data", Geophys. Res. Lett. 33, L07304,
//   doi:10.1029/2005GL025545. The algorithm is that of the IERS Conventions
//   (2010) routine GMF.F.
#ifndef SLANTFAC_GMF_HPP
#define SLANTFAC_GMF_HPP

#include <cstddef>

#include <slantfac/batch.hpp>
#include <slantfac/mapping_result.hpp>

namespace slantfac {

/// GMF hydrostatic (with Niell's height correction) and wet mapping
/// functions at one point.
///
/// Given:
///   mjd        epoch, Modified Julian Date (days; the fraction is the time
///              of day).
///   elevation  elevation angle (radians).
///   latitude   geodetic latitude (degrees, north positive).
///   longitude  longitude (degrees, east positive; any range).
///   height     height above mean sea level, as GMF.F expects (metres).
/// Returned (function value):
///   hydrostatic  the hydrostatic mapping function with Niell's height
///                correction (dimensionless).
///   wet          the wet mapping function (dimensionless).
///
/// Notes:
/// 1. The algorithm of GMF.F: the continuous day count doy = mjd - 44239 +
///    1 - 28 (not a day of the year) and omega = (doy / 365.25) 2 pi; the a
///    coefficients from the degree-9 spherical-harmonic syntheses (55 terms,
///    units 1e-5) of mean + amplitude cos(omega); b_h = 0.0029, c_h = 0.062
///    + ((cos(omega + psi) + 1) c11h / 2 + c10h)(1 - cos(lat)) with the
///    southern psi, c11h, c10h for latitude < 0 (0 and -0 are northern);
///    b_w = 0.00146, c_w = 0.04391; hydrostatic = m(a_h, b_h, c_h) + (1/s -
///    m(2.53e-5, 5.49e-3, 1.14e-3)) H, H = height / 1000 (km), s = sin e.
/// 2. Height: GMF.F takes the height above mean sea level; programs that
///    pass the ellipsoidal height differ by the geoid undulation, and 100 m
///    of such datum confusion changes the hydrostatic result by 2.2e-3 at 5
///    degrees elevation.
/// 3. At the zenith (the double nearest pi/2, whose sine is exactly 1) both
///    results are exactly 1 for any finite inputs.
/// 4. Latitude and longitude are in degrees, converted with pi/180 =
///    0.017453292519943295; any longitude range (360 and 0 agree to
///    rounding, not to the bit). A NaN latitude, longitude or time makes
///    both results NaN; infinities likewise. A NaN or infinite height
///    touches only the hydrostatic result (NaN, or an infinity, and NaN at
///    the zenith). At elevation +-0 the height term is infinite (NaN at
///    height 0); a NaN or infinite elevation gives NaN.
/// 5. GMF.F's own test (Green Bank) is reproduced to 0.0 in double;
///    docs/mapping-functions-errata.md lists where other programs differ.
mapping_result gmf(double mjd, double elevation, double latitude, double longitude, double height);

/// gmf with the derivatives with respect to the elevation (per radian):
/// dm/de = dm/ds cos e for each fraction, plus (-cos e/s^2 - dm_ht/ds
/// cos e) H for the height term; the values are gmf's to the bit. A
/// derivative with respect to the zenith distance is the negative.
mapping_derivatives gmf_derivatives(double mjd, double elevation, double latitude,
                                    double longitude, double height);

/// gmf for N points. Each input is a series (see input_series); the outputs
/// not wanted are null (the derivatives are computed only when one of them
/// is wanted). Element k of each output is, to the bit, what
/// gmf_derivatives gives for the inputs of point k, for every thread count
/// and chunking. The syntheses of a site (latitude and longitude, compared
/// bit for bit) and the seasonal factors of an epoch are computed once per
/// call whatever the order of the points, so data of a few sites or of a
/// network cost about what the Niell batch costs per point. Returns false when options.stop_requested
/// stopped it, else true. Throws std::invalid_argument, before it writes
/// anything, when count > 0 and any input series is null (each is needed);
/// nothing else.
bool gmf(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
         input_series longitude, input_series height, const mapping_outputs& out,
         const batch_options& options = {});

}  // namespace slantfac

#endif  // SLANTFAC_GMF_HPP
