// Niell (1996) tropospheric mapping functions.
//
// A mapping function is the dimensionless ratio by which a zenith
// tropospheric delay is scaled to the slant delay at a given elevation. The
// hydrostatic function depends on the elevation, the site's latitude, the
// time of year and the site's height; the wet function on the elevation and
// the latitude only.
//
// Reference:
//   Niell, A. E., 1996, "Global mapping functions for the atmosphere delay
//   at radio wavelengths", J. Geophys. Res. 101(B2), 3227-3246 (Table 3 for
//   the coefficients, eq. 4 for the height correction).
//
// Every result is the double that the stated order of operations gives with
// each operation rounded to nearest; nothing is held at a wider precision.
// No routine fails: infinities and NaNs propagate by IEEE arithmetic.
#ifndef SLANTFAC_MAPPING_MAPPING_HPP
#define SLANTFAC_MAPPING_MAPPING_HPP

#include <cstddef>

namespace slantfac {

/// Number of tabulation latitudes.
inline constexpr int LATITUDE_COUNT = 5;

/// Tabulation latitudes of the coefficient series (degrees), ascending.
inline constexpr double LATITUDE_GRID[LATITUDE_COUNT] = {15.0, 30.0, 45.0, 60.0, 75.0};

// Coefficient series, one value per latitude of LATITUDE_GRID, at the eight
// significant figures of Niell (1996), Table 3.

/// Hydrostatic a, b, c: annual averages.
inline constexpr double HYDRO_AVG_A[LATITUDE_COUNT] = {
    1.2769934e-3, 1.2683230e-3, 1.2465397e-3, 1.2196049e-3, 1.2045996e-3};
inline constexpr double HYDRO_AVG_B[LATITUDE_COUNT] = {
    2.9153695e-3, 2.9152299e-3, 2.9288445e-3, 2.9022565e-3, 2.9024912e-3};
inline constexpr double HYDRO_AVG_C[LATITUDE_COUNT] = {
    62.610505e-3, 62.837393e-3, 63.721774e-3, 63.824265e-3, 64.258455e-3};

/// Hydrostatic a, b, c: seasonal amplitudes (zero at 15 degrees).
inline constexpr double HYDRO_AMP_A[LATITUDE_COUNT] = {
    0.0, 1.2709626e-5, 2.6523662e-5, 3.4000452e-5, 4.1202191e-5};
inline constexpr double HYDRO_AMP_B[LATITUDE_COUNT] = {
    0.0, 2.1414979e-5, 3.0160779e-5, 7.2562722e-5, 11.723375e-5};
inline constexpr double HYDRO_AMP_C[LATITUDE_COUNT] = {
    0.0, 9.0128400e-5, 4.3497037e-5, 84.795348e-5, 170.37206e-5};

/// Wet a, b, c (no seasonal term).
inline constexpr double WET_A[LATITUDE_COUNT] = {
    5.8021897e-4, 5.6794847e-4, 5.8118019e-4, 5.9727542e-4, 6.1641693e-4};
inline constexpr double WET_B[LATITUDE_COUNT] = {
    1.4275268e-3, 1.5138625e-3, 1.4572752e-3, 1.5007428e-3, 1.7599082e-3};
inline constexpr double WET_C[LATITUDE_COUNT] = {
    4.3472961e-2, 4.6729510e-2, 4.3908931e-2, 4.4626982e-2, 5.4736038e-2};

/// Coefficients a, b, c of the hydrostatic height correction.
inline constexpr double A_HT = 2.53e-5;
inline constexpr double B_HT = 5.49e-3;
inline constexpr double C_HT = 1.14e-3;

/// Length of the seasonal cycle (days).
inline constexpr double SEASON_DAYS = 365.25;
/// 2 pi, as the double the seasonal phase is computed with.
inline constexpr double TWO_PI = 6.283185307179586;
/// Phase origin of the seasonal cycle: 28 January, 0 h, of the epoch's year.
inline constexpr double REFERENCE_MONTH = 1.0;
inline constexpr double REFERENCE_DAY = 28.0;
/// Metres per kilometre: the height correction's slope is per kilometre.
inline constexpr double METRES_PER_KILOMETRE = 1000.0;

/// Piecewise-linear interpolation in a tabulated series, clamped at its ends.
///
/// Given:
///   grid    `count` abscissae, ascending.
///   values  `count` ordinates, values[i] belonging to grid[i].
///   count   number of points, at least 2.
///   x       abscissa at which to interpolate.
/// Returned (function value):
///   values[0] when x <= grid[0], values[count - 1] when x >= grid[count - 1],
///   otherwise (1 - r) x values[i] + values[i + 1] x r with grid[i] <= x <
///   grid[i + 1] and r = (x - grid[i]) / (grid[i + 1] - grid[i]).
///
/// Notes:
/// 1. There is no extrapolation. An x exactly on an interior grid point
///    selects the interval that starts there (r = 0) and returns that
///    point's value; +0 and -0 compare alike.
/// 2. A NaN x passes both end tests and, every comparison with NaN being
///    false, selects the first interval; the result is NaN and nothing past
///    the grid is read.
double interp_latitude(const double* grid, const double* values, int count, double x);

/// Normalised three-term continued fraction in the sine of the elevation.
///
/// Given:
///   elevation  elevation angle (radians).
///   a, b, c    the coefficients.
/// Returned (function value):
///   (1 + a / (1 + b / (1 + c))) / (s + a / (s + b / (s + c))), s =
///   sin(elevation). Dimensionless.
///
/// Notes:
/// 1. At the zenith (the double nearest pi/2, whose sine is exactly 1) the
///    numerator and the denominator are the same computation and the result
///    is exactly 1.
/// 2. At elevation +-0 the result is finite (the denominator is a / (b / c)
///    with the sign of the zero only inside). A NaN or infinite elevation
///    gives NaN.
double continued_fraction(double elevation, double a, double b, double c);

/// Phase origin of the seasonal cycle for an epoch.
///
/// Given:
///   time  epoch as a Modified Julian Date (days).
/// Returned (function value):
///   the MJD of 28 January, 0 h, of the calendar year that contains the
///   epoch, as mjd_to_epoch finds the year and epoch_to_mjd forms the date
///   (days, a whole number).
///
/// Notes:
/// 1. The result is the one of that calendar round trip to the bit, for
///    every input; for the years of about 4713 BC to AD 14453 it is computed
///    in whole-number arithmetic instead of through the two conversions.
/// 2. A NaN or infinite time gives NaN.
double season_reference(double time);

/// Niell (1996) hydrostatic (with height correction) and wet mapping
/// functions for one epoch, one elevation and one site.
///
/// Given:
///   time       time[0]: epoch as a Modified Julian Date (days; the fraction
///              is the time of day).
///   direction  direction[1]: elevation angle (radians). direction[0], the
///              azimuth, is not read.
///   position   position[0]: geodetic latitude (degrees, north positive);
///              position[2]: height (metres). position[1], the longitude, is
///              not read.
/// Returned:
///   hydrostatic_out  the hydrostatic mapping function including the height
///                    correction (dimensionless); stored first.
///   wet_out          the wet mapping function (dimensionless).
///
/// Notes:
/// 1. Season: t0 is the MJD of 28 January, 0 h, of the epoch's own calendar
///    year (through mjd_to_epoch and epoch_to_mjd), and the seasonal factor
///    is s = cos(((t - t0) x TWO_PI) / SEASON_DAYS), negated for latitudes
///    strictly below zero (the southern half-year shift). Since t0 follows
///    the calendar year, s jumps at every 1 January 0 h, where t - t0 = -27
///    days.
/// 2. Coefficients: the nine series are interpolated at |latitude| by
///    interp_latitude over LATITUDE_GRID, so |latitude| <= 15 takes the 15
///    degree values and |latitude| >= 75 the 75 degree values. The
///    hydrostatic coefficients are average - amplitude x s; the wet ones are
///    the interpolated values.
/// 3. Results, with e the elevation: dm = 1 / sin(e) -
///    continued_fraction(e, A_HT, B_HT, C_HT); hydrostatic =
///    continued_fraction(e, a, b, c) + (dm x height) / 1000; wet =
///    continued_fraction(e, wet a, wet b, wet c).
/// 4. At the zenith (e the double nearest pi/2) both results are exactly 1
///    for any finite time, latitude and height.
/// 5. Latitude 0 of either sign counts as northern; -0 and +0 give the same
///    results. A latitude of +-infinity takes the 75 degree values (-infinity
///    with s negated); a NaN latitude makes both results NaN.
/// 6. At elevation +0, 1/sin(e) is +infinity: the hydrostatic result is
///    +infinity for a positive height, -infinity for a negative one and NaN
///    at height 0; at -0 the infinities change sign. The wet result stays
///    finite. A NaN or infinite elevation makes both results NaN.
/// 7. A NaN or infinite time makes the hydrostatic result NaN, at the
///    zenith too. A NaN height makes it NaN; an infinite height makes it an
///    infinity of the sign of height x dm (dm is positive for elevations in
///    (0, pi/2)), and NaN at the zenith, where dm is 0. Neither the time nor
///    the height touches the wet result.
/// 8. No pointer or array length is checked; the caller guarantees at least
///    one, two and three readable doubles and two writable ones.
void evaluate_mapping(const double* time, const double* direction, const double* position,
                      double* hydrostatic_out, double* wet_out);

/// The mapping functions of evaluate_mapping for many points at once.
///
/// Given:
///   count      number of points N.
///   time       epochs, Modified Julian Dates (days): point k reads
///              time[k x time_stride].
///   elevation  elevation angles (radians), likewise with elevation_stride.
///   latitude   geodetic latitudes (degrees, north positive), likewise.
///   height     heights (metres), likewise.
///   *_stride   distance between the values of consecutive points, in
///              doubles: 1 for a contiguous series, 0 for one value that
///              serves every point.
/// Returned:
///   hydrostatic_out  N doubles: the hydrostatic mapping functions with the
///                    height correction.
///   wet_out          null, or N doubles: the wet mapping functions. With a
///                    null pointer they are not computed.
///
/// Notes:
/// 1. Element k of each result is, to the bit, what evaluate_mapping gives
///    for time[k x time_stride], elevation[k x elevation_stride],
///    latitude[k x latitude_stride] and height[k x height_stride], including
///    every special value; the results do not depend on the order of the
///    points.
/// 2. Work that depends only on the latitude, or on the latitude and the
///    epoch, is kept for a few recent latitudes and reused for points with
///    the very same input values (compared bit for bit), so data ordered by
///    epoch with a handful of sites costs little more than one sine per
///    point. Nothing is allocated.
/// 3. The outputs must not overlap the inputs.
void evaluate_mapping_batch(std::size_t count, const double* time, std::size_t time_stride,
                            const double* elevation, std::size_t elevation_stride,
                            const double* latitude, std::size_t latitude_stride,
                            const double* height, std::size_t height_stride,
                            double* hydrostatic_out, double* wet_out);

}  // namespace slantfac

#endif  // SLANTFAC_MAPPING_MAPPING_HPP
