#include "timeconv/timeconv.hpp"

#include <cmath>

namespace slantfac {

namespace {

// MJD + 2400000.5 is the Julian Date and a further 0.5 starts days at
// midnight; 68569 more give the day count from which the century, year and
// month are split off (the Fliegel and Van Flandern decomposition, whose
// years start on 1 March).
constexpr double MJD_SHIFT = 2468570.0;

constexpr double SECONDS_PER_DAY = 86400.0;
constexpr double SECONDS_PER_HOUR = 3600.0;

// Length of a minute used to split the remainder after the hour. Slightly
// short of 60 s so that times computed from whole seconds, which may land a
// few 1e-11 s below a whole minute, round up to that minute.
constexpr double GUARDED_MINUTE = 59.9999999999;

// Mean lengths (days) of a Gregorian century, of a year within the century,
// and of a month in the March-based year.
constexpr double CENTURY_DAYS = 36524.25;
constexpr double YEAR_DAYS = 365.25;
constexpr double YEAR_DAYS_IN_CENTURY = 365.25025;
constexpr double MONTH_DAYS = 30.59;

// Offset that puts the day count of the March-based year on the MJD scale.
constexpr double MJD_OF_YEAR_ZERO = 679004.0;
constexpr double MONTH_DAYS_FORWARD = 30.6001;

}  // namespace

void mjd_to_epoch(const double* mjd, const double* seconds, double* epoch_out) {
    double day_count = std::floor(*mjd + MJD_SHIFT);
    double seconds_of_day;
    if (seconds != nullptr) {
        const double whole_days = std::floor(*seconds / SECONDS_PER_DAY);
        day_count = day_count + whole_days;
        seconds_of_day = *seconds - whole_days * SECONDS_PER_DAY;
    } else {
        seconds_of_day = (*mjd + MJD_SHIFT - day_count) * SECONDS_PER_DAY;
    }

    const double century = std::floor(day_count / CENTURY_DAYS);
    const double day_in_century = day_count - std::floor(CENTURY_DAYS * century + 0.75);
    const double year_in_century = std::floor((day_in_century + 1.0) / YEAR_DAYS_IN_CENTURY);
    const double day_in_year = day_in_century - std::floor(YEAR_DAYS * year_in_century) + 31.0;
    const double month_index = std::floor(day_in_year / MONTH_DAYS);
    const double past_december = std::floor(month_index / 11.0);

    epoch_out[EPOCH_YEAR] = (century - 49.0) * 100.0 + year_in_century + past_december;
    epoch_out[EPOCH_MONTH] = month_index - 12.0 * past_december + 2.0;
    epoch_out[EPOCH_DAY] = day_in_year - std::floor(MONTH_DAYS * month_index);

    const double hour = std::floor(seconds_of_day / SECONDS_PER_HOUR);
    const double after_hour = seconds_of_day - hour * SECONDS_PER_HOUR;
    const double minute = std::floor(after_hour / GUARDED_MINUTE);
    epoch_out[EPOCH_HOUR] = hour;
    epoch_out[EPOCH_MINUTE] = minute;
    epoch_out[EPOCH_SECOND] = after_hour - minute * GUARDED_MINUTE;
}

void epoch_to_mjd(const double* calendar, double* mjd_out, double* seconds_out,
                  int field_count) {
    double year = calendar[EPOCH_YEAR];
    double month = calendar[EPOCH_MONTH];
    if (month <= 2.0) {
        year = year - 1.0;
        month = month + 12.0;
    }
    double day_number = 365.0 * year - MJD_OF_YEAR_ZERO;
    day_number = day_number + std::floor(year / 400.0);
    day_number = day_number - std::floor(year / 100.0);
    day_number = day_number + std::floor(year / 4.0);
    day_number = day_number + std::floor((month + 1.0) * MONTH_DAYS_FORWARD);
    day_number = day_number + calendar[EPOCH_DAY];

    if (field_count < 6) {
        *mjd_out = day_number;
        return;
    }
    const double hour = calendar[EPOCH_HOUR];
    const double minute = calendar[EPOCH_MINUTE];
    const double second = calendar[EPOCH_SECOND];
    if (seconds_out != nullptr) {
        *seconds_out = hour * SECONDS_PER_HOUR + minute * 60.0 + second;
        *mjd_out = day_number;
    } else {
        *mjd_out = hour / 24.0 + day_number + minute / 1440.0 + second / SECONDS_PER_DAY;
    }
}

}  // namespace slantfac
