#include <slantfac/mapping.hpp>

#include <slantfac/timeconv.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

#include "mapping/mapping_internal.hpp"
#include "timeconv/calendar_constants.hpp"

namespace slantfac {

using namespace detail;

namespace {

// Floor division of whole numbers, towards minus infinity.
constexpr std::int32_t floor_div(std::int32_t numerator, std::int32_t denominator) {
    const std::int32_t quotient = numerator / denominator;
    return quotient - ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)));
}

// Range of the shifted day count N = floor(t + DAY_COUNT_SHIFT) (Julian Day
// Number + 68569) on which season_reference uses whole-number arithmetic:
// Julian Day Numbers 0 to 7,000,000, about 4713 BC to AD 14453. Within it
// every quantity of the calendar round trip is a whole number far below 2^53
// and every floored double quotient lies far enough from a whole number that
// it floors like the exact rational quotient, so integer arithmetic gives
// the same numbers. The tests compare the two for every day count of the
// range.
constexpr double FAST_DAY_COUNT_MIN = 68569.0;
constexpr double FAST_DAY_COUNT_MAX = 7068569.0;

// The day number of the reference date within the March-based year that
// ends with it: January is month 13 of the year before, so epoch_to_mjd adds
// floor((13 + 1) x 30.6001) = 428 for the month and then the day.
constexpr double REFERENCE_MONTH_AS_COUNTED = REFERENCE_MONTH + calendar::MONTHS_PER_YEAR;
constexpr std::int32_t REFERENCE_MONTH_DAYS =
    static_cast<std::int32_t>((REFERENCE_MONTH_AS_COUNTED + 1.0) * calendar::MONTH_DAYS_FORWARD);
constexpr std::int32_t REFERENCE_DAY_OF_MONTH = static_cast<std::int32_t>(REFERENCE_DAY);
static_assert(REFERENCE_MONTH == 1.0 && REFERENCE_MONTH <= calendar::LAST_MONTH_OF_PREVIOUS_YEAR,
              "the reference month is January, counted in the year before");
static_assert(REFERENCE_MONTH_DAYS == 428 && REFERENCE_DAY_OF_MONTH == 28 &&
                  REFERENCE_DAY_OF_MONTH == REFERENCE_DAY,
              "28 January adds 428 + 28 to the day number of the year before");
// The exact fractions of the whole-number year computation.
static_assert(calendar::CENTURY_DAYS == 146097.0 / 4.0 && calendar::YEAR_DAYS == 1461.0 / 4.0 &&
                  calendar::YEAR_DAYS_IN_CENTURY == 1461001.0 / 4000.0 &&
                  calendar::MONTH_DAYS == 3059.0 / 100.0,
              "the calendar's mean lengths are the fractions written below");
static_assert(FAST_DAY_COUNT_MIN >= 0.0 && 4.0 * FAST_DAY_COUNT_MAX < 2147483647.0 &&
                  4000.0 * (36525.0 + 1.0) < 2147483647.0,
              "the largest products below, 4 N and 4000 (D + 1), fit a 32-bit integer");

// The calendar round trip done with the library's own routines, for day
// counts outside the whole-number range (and for non-finite times).
double season_reference_by_calendar(double t) {
    epoch calendar;
    mjd_to_epoch(&t, nullptr, calendar);
    calendar[EPOCH_MONTH] = REFERENCE_MONTH;
    calendar[EPOCH_DAY] = REFERENCE_DAY;
    double reference = 0.0;
    epoch_to_mjd(calendar, &reference, nullptr, 3);
    return reference;
}

}  // namespace

double season_reference(double time) {
    // The date part of mjd_to_epoch depends on the time only through this
    // day count; it must be formed exactly as there.
    const double day_count = std::floor(time + calendar::DAY_COUNT_SHIFT);
    if (!(day_count >= FAST_DAY_COUNT_MIN && day_count <= FAST_DAY_COUNT_MAX)) {
        return season_reference_by_calendar(time);
    }
    // mjd_to_epoch's year, with its divisors written as exact fractions:
    // 36524.25 = 146097/4, 365.25025 = 1461001/4000, 365.25 = 1461/4 and
    // 30.59 = 3059/100. All quantities are non-negative here and below 2^30,
    // so 32-bit integers hold them (and convert without the x87 unit on
    // 32-bit x86).
    const auto n = static_cast<std::int32_t>(day_count);
    const std::int32_t century = 4 * n / 146097;
    const std::int32_t day_in_century = n - (146097 * century + 3) / 4;
    const std::int32_t year_in_century = 4000 * (day_in_century + 1) / 1461001;
    const std::int32_t day_in_year = day_in_century - 1461 * year_in_century / 4 + 31;
    const std::int32_t month_index = 100 * day_in_year / 3059;
    const std::int32_t year = (century - 49) * 100 + year_in_century + month_index / 11;

    // epoch_to_mjd for 28 January of that year, counted as a day of the
    // year before.
    const std::int32_t y = year - 1;
    const std::int32_t day_number = 365 * y - 679004 + floor_div(y, 400) - floor_div(y, 100) +
                                    floor_div(y, 4) + REFERENCE_MONTH_DAYS +
                                    REFERENCE_DAY_OF_MONTH;
    return static_cast<double>(day_number);
}

double interp_latitude(const double* grid, const double* values, int count, double x) {
    if (count < 1) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (count == 1 || x <= grid[0]) {
        return values[0];
    }
    if (x >= grid[count - 1]) {
        return values[count - 1];
    }
    const latitude_interval at = interior_interval(grid, count, x);
    return (1.0 - at.weight) * values[at.lower] + values[at.lower + 1] * at.weight;
}

double continued_fraction(double elevation, double a, double b, double c) {
    return evaluate_fraction(prepare_fraction(a, b, c), std::sin(elevation));
}

niell_result niell(double mjd, double elevation, double latitude, double height) {
    const double season = season_at(northern_season(mjd), latitude);
    const latitude_coefficients coefficients = coefficients_at(latitude);
    const double sine = std::sin(elevation);
    niell_result result;
    result.hydrostatic =
        hydrostatic_result(hydrostatic_fraction(coefficients, season), sine, height);
    result.wet = evaluate_fraction(wet_fraction(coefficients), sine);
    return result;
}

void evaluate_mapping(const double* time, const double* direction, const double* position,
                      double* hydrostatic_out, double* wet_out) {
    const niell_result result = niell(time[TIME_EPOCH], direction[AZEL_ELEVATION],
                                      position[POS_LATITUDE], position[POS_HEIGHT]);
    *hydrostatic_out = result.hydrostatic;
    *wet_out = result.wet;
}

}  // namespace slantfac
