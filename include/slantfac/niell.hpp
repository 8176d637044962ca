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
#ifndef SLANTFAC_NIELL_HPP
#define SLANTFAC_NIELL_HPP

#include <cstddef>

#include <slantfac/batch.hpp>
#include <slantfac/mapping_result.hpp>

namespace slantfac {

/// Niell (1996) hydrostatic (with height correction) and wet mapping
/// functions for one epoch, one elevation and one site.
///
/// Given:
///   time       time[0]: epoch as a Modified Julian Date (days; the
///              fraction is the time of day).
///   direction  direction[1]: elevation angle (radians). direction[0] (the
///              azimuth) is not read.
///   position   position[0]: geodetic latitude (degrees, north positive);
///              position[2]: height (metres). position[1] (the longitude)
///              is not read. The three arrays are laid out as the MEX
///              call's arguments t, azel and pos.
/// Returned:
///   hydrostatic_out  the hydrostatic mapping function including the height
///                    correction (dimensionless); stored first.
///   wet_out          the wet mapping function (dimensionless).
///
/// Notes:
/// 1. Season: t0 is the MJD of 28 January, 0 h, of the epoch's own calendar
///    year (through mjd_to_epoch and epoch_to_mjd), and the seasonal factor
///    is s = cos(((t - t0) x 2 pi) / 365.25), 2 pi as the double
///    6.283185307179586, negated for latitudes
///    strictly below zero (the southern half-year shift). Since t0 follows
///    the calendar year, s jumps at every 1 January 0 h, where t - t0 = -27
///    days.
/// 2. Coefficients: the nine series are interpolated at |latitude| by
///    interp_latitude over LATITUDE_GRID (<slantfac/niell_tables.hpp> has
///    the tables), so |latitude| <= 15 takes the 15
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
/// 9. niell() below is the same computation with plain values.
void evaluate_mapping(const double* time, const double* direction, const double* position,
                      double* hydrostatic_out, double* wet_out);

/// The two Niell mapping functions of one point: hydrostatic (with the
/// height correction) and wet.
using niell_result = mapping_result;

/// Niell (1996) mapping functions of one point, from plain values.
///
/// Given:
///   mjd        epoch as a Modified Julian Date (days; the fraction is the
///              time of day).
///   elevation  elevation angle (radians).
///   latitude   geodetic latitude (degrees, north positive).
///   height     height above the ellipsoid (metres).
/// Returned (function value):
///   the hydrostatic mapping function with its height correction, and the
///   wet mapping function: to the bit what evaluate_mapping gives for the
///   same values, with every note there (zenith, clamping, NaN and
///   infinities) holding alike.
niell_result niell(double mjd, double elevation, double latitude, double height);

/// Which sine and cosine Niell's functions are evaluated with.
///  c_library  the C library's sin and cos, as Niell's definition names
///             them (the default everywhere): the results are those of the
///             platform, and may differ in the last bits between C
///             libraries (Windows' and Linux', for example).
///  portable   the library's own correctly rounded sine and cosine, which
///             every other model uses: the same bits on every build and
///             CPU. Otherwise the same computation, with every note of
///             evaluate_mapping holding alike.
enum class niell_form { c_library, portable };

/// niell in the form chosen: with niell_form::c_library to the bit what
/// niell(mjd, elevation, latitude, height) gives.
niell_result niell(double mjd, double elevation, double latitude, double height,
                   niell_form form);

/// niell with the derivatives of both functions with respect to the
/// elevation (per radian); the values are those of niell to the bit.
///
/// Notes:
/// 1. d(hydrostatic)/de = dm_h/ds cos e + ((-cos e/s^2 - dm_ht/ds cos e) x
///    height) / 1000, d(wet)/de = dm_w/ds cos e, s = sin e, with dm/ds of
///    the continued fraction in a form that divides by none of a, b.
/// 2. At the zenith the derivatives are of the size of cos e there (6e-17
///    times the slope), not exactly 0. Special values propagate as in
///    niell.
mapping_derivatives niell_derivatives(double mjd, double elevation, double latitude,
                                      double height);

/// niell_derivatives in the form chosen (see niell_form); the values are
/// those of niell in the same form to the bit.
mapping_derivatives niell_derivatives(double mjd, double elevation, double latitude,
                                      double height, niell_form form);

/// Niell (1996) mapping functions, and on request their elevation
/// derivatives, for N points given as input_series; the outputs not wanted
/// are null. Element k of each output is, to the bit, what
/// niell_derivatives gives for point k, for every thread count and
/// chunking; the derivatives are computed only when one of them is wanted,
/// and without them the values are those of evaluate_mapping_batch. Per-site
/// and per-epoch work is kept as there. Returns false when
/// options.stop_requested stopped it, else true. Throws
/// std::invalid_argument, before it writes anything, when count > 0 and any
/// input series is null (each is needed); nothing else.
bool niell(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
           input_series height, const mapping_outputs& out, const batch_options& options = {});

/// The batch above in the form chosen (see niell_form): element k of each
/// output is, to the bit, what niell_derivatives gives for point k in the
/// same form; with niell_form::c_library it is the batch above.
bool niell(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
           input_series height, const mapping_outputs& out, const batch_options& options,
           niell_form form);

/// The mapping functions of evaluate_mapping for many points at once, on
/// one thread or several.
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
///   threads    the most threads to use: 1 evaluates on the calling thread
///              alone, 0 allows as many as the hardware has
///              (std::thread::hardware_concurrency()).
/// Returned:
///   hydrostatic_out  N doubles: the hydrostatic mapping functions with the
///                    height correction.
///   wet_out          null, or N doubles: the wet mapping functions. With a
///                    null pointer they are not computed.
///
/// Notes:
/// 1. Element k of each result is, to the bit, what evaluate_mapping gives
///    for time[k x time_stride], elevation[k x elevation_stride],
///    latitude[k x latitude_stride] and height[k x height_stride], whatever
///    the order of the points and the number of threads. That holds for
///    every result that is not a NaN; where one gives a NaN the other gives
///    a NaN too, but its sign and payload may differ (IEEE arithmetic leaves
///    open which of two NaN operands an operation passes on, and the batch
///    may form a sum in another grouping of the same operations).
/// 2. Work that depends only on the latitude, or on the latitude and the
///    epoch, is kept for a few recent latitudes and reused for points with
///    the very same input values (compared bit for bit), so data ordered by
///    epoch with a handful of sites costs little more than one sine per
///    point. Where nearly every point brings a new latitude and a new epoch
///    (random points), the kept values are not consulted for a while and
///    the points cost what evaluate_mapping costs.
/// 3. Thread count: the batch uses `threads` threads (for 0 the hardware's
///    count), the calling thread among them, but no more than one per
///    BATCH_POINTS_PER_THREAD points; so a batch of fewer than twice that
///    many points is evaluated on the calling thread alone. The points are
///    cut into contiguous chunks, a few per thread, which the threads take
///    in turn; each chunk starts with values kept of its own, so the results
///    do not depend on the chunks or on which thread evaluates them.
/// 4. The threads besides the calling one are kept between calls (see
///    release_threads in <slantfac/batch.hpp>, which ends them); every
///    chunk has been evaluated when the function returns. The threads only
///    compute: they call back into no host. If a thread cannot be started
///    (the system refuses one, or memory runs short), the threads there, or
///    the calling thread alone, take its share: every point is evaluated in
///    any case.
/// 5. On the calling thread alone nothing is allocated; with more threads,
///    only the threads kept and their bookkeeping, once.
/// 6. The outputs must not overlap the inputs. Calls on several threads at
///    once are independent of each other.
/// 7. The form with batch_options also takes a stop check; it returns false
///    when that check stopped the batch (some outputs are then not
///    written), else true.
/// 8. Throws std::invalid_argument, naming the function and the argument,
///    when count > 0 and time, elevation, latitude, height or
///    hydrostatic_out is null, before anything is written; nothing else.
void evaluate_mapping_batch(std::size_t count, const double* time, std::size_t time_stride,
                            const double* elevation, std::size_t elevation_stride,
                            const double* latitude, std::size_t latitude_stride,
                            const double* height, std::size_t height_stride,
                            double* hydrostatic_out, double* wet_out, unsigned threads = 1);
bool evaluate_mapping_batch(std::size_t count, const double* time, std::size_t time_stride,
                            const double* elevation, std::size_t elevation_stride,
                            const double* latitude, std::size_t latitude_stride,
                            const double* height, std::size_t height_stride,
                            double* hydrostatic_out, double* wet_out,
                            const batch_options& options);

/// Niell (1996) mapping functions of N points held in contiguous arrays.
///
/// Given:
///   count      number of points N.
///   mjd        N epochs, Modified Julian Dates (days).
///   elevation  N elevation angles (radians).
///   latitude   N geodetic latitudes (degrees, north positive).
///   height     N heights (metres).
///   threads    the most threads to use (1: the calling thread alone; 0:
///              as many as the hardware has).
/// Returned:
///   hydrostatic_out  N hydrostatic mapping functions.
///   wet_out          null, or N wet mapping functions.
///
/// Notes:
/// 1. evaluate_mapping_batch with every stride 1: element k is niell(mjd[k],
///    elevation[k], latitude[k], height[k]), with the notes there (on the
///    thread count and the errors among them).
void niell(std::size_t count, const double* mjd, const double* elevation, const double* latitude,
           const double* height, double* hydrostatic_out, double* wet_out, unsigned threads = 1);

}  // namespace slantfac

#endif  // SLANTFAC_NIELL_HPP
