// The building blocks of the Niell (1996) mapping functions, for callers
// who reproduce or inspect them: the tabulated coefficients (Niell 1996,
// Table 3), the height-correction coefficients (eq. 4), the latitude
// interpolation and the normalised continued fraction. niell.hpp computes
// the mapping functions and does not need this header.
//
// Reference:
//   Niell, A. E., 1996, "Global mapping functions for the atmosphere delay
//   at radio wavelengths", J. Geophys. Res. 101(B2), 3227-3246.
#ifndef SLANTFAC_NIELL_TABLES_HPP
#define SLANTFAC_NIELL_TABLES_HPP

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

/// Piecewise-linear interpolation in a tabulated series, clamped at its ends.
///
/// Given:
///   grid    `count` abscissae, ascending.
///   values  `count` ordinates, values[i] belonging to grid[i].
///   count   number of points (2 or more for an interpolation).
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
/// 3. With count 1 the series is the constant values[0], for every x (NaN
///    included); with count 0 or less nothing is read and the result is NaN.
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

}  // namespace slantfac

#endif  // SLANTFAC_NIELL_TABLES_HPP
