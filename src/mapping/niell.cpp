/*
 * Evaluates the Niell mapping functions, hydrostatic and wet, and their derivatives for one point.
 * An evaluation first derives the reference epoch of the season from the time, then passes both to
 * niell_at_reference or niell_derivatives_at_reference. The reference comes from whole-day
 * arithmetic where the day count allows it and from a calendar round trip elsewhere.
 */
#include <slantfac/niell.hpp>
#include <slantfac/niell_tables.hpp>

#include <slantfac/timeconv.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

#include "mapping/niell_internal.hpp"

namespace slantfac {

using namespace detail;

namespace {

// The calendar round trip done with the library's own routines, for day
// counts outside the whole-number range (and for non-finite times).
double season_reference_by_calendar(double t) {
    // The time is split into calendar fields, month and day are overwritten, and the fields are
    // turned back into a day number, so the year of t is what carries over.
    epoch calendar;
    mjd_to_epoch(&t, nullptr, calendar);
    calendar[EPOCH_MONTH] = REFERENCE_MONTH;
    calendar[EPOCH_DAY] = REFERENCE_DAY;
    double reference = 0.0;
    epoch_to_mjd(calendar, &reference, nullptr, 3);
    return reference;
}

// Where evaluate_mapping reads its values: the layout of the MEX call's
// arguments t, azel = [azimuth elevation] and pos = [latitude longitude
// height].
constexpr int TIME_EPOCH = 0;
constexpr int AZEL_ELEVATION = 1;
constexpr int POS_LATITUDE = 0;
constexpr int POS_HEIGHT = 2;

}  // namespace

double detail::season_reference_by_whole_days(double time) {
    // The date part of mjd_to_epoch depends on the time only through this
    // day count; it must be formed exactly as there.
    const double day_count = std::floor(time + calendar::DAY_COUNT_SHIFT);
    // Written as a negated test so that a NaN, which fails both comparisons, takes the calendar
    // path too. It must come before the cast: converting a double that does not fit to int32_t is
    // undefined.
    if (!(day_count >= WHOLE_DAY_COUNT_MIN && day_count <= WHOLE_DAY_COUNT_MAX)) {
        return season_reference_by_calendar(time);
    }
    return season_reference_of_day_count(static_cast<std::int32_t>(day_count));
}

double detail::season_reference(double time) {
    return season_reference_inline(time);
}

double interp_latitude(const double* grid, const double* values, int count, double x) {
    if (count < 1) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Outside the grid the end values are held, with no extrapolation. The grid must ascend.
    if (count == 1 || x <= grid[0]) {
        return values[0];
    }
    if (x >= grid[count - 1]) {
        return values[count - 1];
    }
    const latitude_interval at = interior_interval(grid, count, x);
    // With weight 0.25 between values 2 and 4 this gives 0.75 * 2 + 4 * 0.25 = 2.5.
    return (1.0 - at.weight) * values[at.lower] + values[at.lower + 1] * at.weight;
}

double continued_fraction(double elevation, double a, double b, double c) {
    return evaluate_fraction(prepare_fraction(a, b, c), niell_sine(elevation));
}

niell_result niell(double mjd, double elevation, double latitude, double height) {
    return niell_at_reference(mjd, season_reference_inline(mjd), elevation, latitude, height);
}

mapping_derivatives niell_derivatives(double mjd, double elevation, double latitude,
                                      double height) {
    return niell_derivatives_at_reference(mjd, season_reference_inline(mjd), elevation, latitude,
                                          height);
}

niell_result niell(double mjd, double elevation, double latitude, double height,
                   niell_form form) {
    // The portable form is a separate template instantiation; other values of form fall through to
    // the overload without one.
    if (form == niell_form::portable) {
        return niell_at_reference<true>(mjd, season_reference_inline(mjd), elevation, latitude,
                                        height);
    }
    return niell(mjd, elevation, latitude, height);
}

mapping_derivatives niell_derivatives(double mjd, double elevation, double latitude,
                                      double height, niell_form form) {
    if (form == niell_form::portable) {
        return niell_derivatives_at_reference<true>(mjd, season_reference_inline(mjd), elevation,
                                                    latitude, height);
    }
    return niell_derivatives(mjd, elevation, latitude, height);
}

void evaluate_mapping(const double* time, const double* direction, const double* position,
                      double* hydrostatic_out, double* wet_out) {
    // The azimuth and the longitude are never read. Both outputs are written unconditionally, so
    // neither pointer may be null.
    const niell_result result = niell(time[TIME_EPOCH], direction[AZEL_ELEVATION],
                                      position[POS_LATITUDE], position[POS_HEIGHT]);
    *hydrostatic_out = result.hydrostatic;
    *wet_out = result.wet;
}

}  // namespace slantfac
