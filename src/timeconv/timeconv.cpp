/*
 * Converts between Modified Julian Dates and calendar fields, in floating point throughout. Both
 * directions count years from March, so that the leap day falls at the end of a year, and both can
 * carry the time of day as separate seconds beside the day.
 */
#include <slantfac/timeconv.hpp>

#include <cmath>

#include "timeconv/calendar_constants.hpp"

namespace slantfac {

using namespace calendar;

void mjd_to_epoch(const double* mjd, const double* seconds, double* epoch_out) {
    double day_count = std::floor(*mjd + DAY_COUNT_SHIFT);
    double seconds_of_day;
    if (seconds != nullptr) {
        // With seconds given, only the whole day of mjd counts. Floor also handles negative
        // seconds: 90000 becomes one day and 3600 s, -1 becomes the day before and 86399 s.
        const double whole_days = std::floor(*seconds / SECONDS_PER_DAY);
        day_count = day_count + whole_days;
        seconds_of_day = *seconds - whole_days * SECONDS_PER_DAY;
    } else {
        seconds_of_day = (*mjd + DAY_COUNT_SHIFT - day_count) * SECONDS_PER_DAY;
    }

    // MJD 58447 gives day count 2527017, century 69, day 6843 in it, year 18, day 300 and month
    // index 9: 25 November 2018.
    const double century = std::floor(day_count / CENTURY_DAYS);
    const double day_in_century = day_count - std::floor(CENTURY_DAYS * century + 0.75);
    const double year_in_century = std::floor((day_in_century + 1.0) / YEAR_DAYS_IN_CENTURY);
    const double day_in_year = day_in_century - std::floor(YEAR_DAYS * year_in_century) + 31.0;
    const double month_index = std::floor(day_in_year / MONTH_DAYS);
    // One for month indexes 11 and up, which are January and February of the next calendar year.
    const double past_december = std::floor(month_index / 11.0);

    epoch_out[EPOCH_YEAR] = (century - 49.0) * 100.0 + year_in_century + past_december;
    epoch_out[EPOCH_MONTH] = month_index - 12.0 * past_december + 2.0;
    epoch_out[EPOCH_DAY] = day_in_year - std::floor(MONTH_DAYS * month_index);

    const double hour = std::floor(seconds_of_day / SECONDS_PER_HOUR);
    const double after_hour = seconds_of_day - hour * SECONDS_PER_HOUR;
    const double minute = std::floor(after_hour / GUARDED_MINUTE);
    epoch_out[EPOCH_HOUR] = hour;
    epoch_out[EPOCH_MINUTE] = minute;
    // Subtracts the guarded length too, so 120 s after the hour gives minute 2 and second 2e-10.
    epoch_out[EPOCH_SECOND] = after_hour - minute * GUARDED_MINUTE;
}

void epoch_to_mjd(const double* calendar, double* mjd_out, double* seconds_out,
                  int field_count) {
    double year = calendar[EPOCH_YEAR];
    double month = calendar[EPOCH_MONTH];
    if (month <= LAST_MONTH_OF_PREVIOUS_YEAR) {
        year = year - 1.0;
        month = month + MONTHS_PER_YEAR;
    }
    // For 25 November 2018: 57566 + 5 - 20 + 504 + 367 + 25 = 58447.
    double day_number = 365.0 * year - MJD_OF_YEAR_ZERO;
    day_number = day_number + std::floor(year / 400.0);
    day_number = day_number - std::floor(year / 100.0);
    day_number = day_number + std::floor(year / 4.0);
    day_number = day_number + std::floor((month + 1.0) * MONTH_DAYS_FORWARD);
    day_number = day_number + calendar[EPOCH_DAY];

    // A date alone leaves seconds_out untouched and the time fields unread.
    if (field_count < 6) {
        *mjd_out = day_number;
        return;
    }
    const double hour = calendar[EPOCH_HOUR];
    const double minute = calendar[EPOCH_MINUTE];
    const double second = calendar[EPOCH_SECOND];
    // Separate seconds keep their precision; a double near MJD 58000 resolves only about 0.6
    // microseconds.
    if (seconds_out != nullptr) {
        *seconds_out = hour * SECONDS_PER_HOUR + minute * 60.0 + second;
        *mjd_out = day_number;
    } else {
        *mjd_out = hour / 24.0 + day_number + minute / 1440.0 + second / SECONDS_PER_DAY;
    }
}

}  // namespace slantfac
