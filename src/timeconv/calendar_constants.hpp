// Constants of the calendar conversion that other parts of the library
// repeat in their own arithmetic (the season reference of the mapping
// functions finds the year of an epoch as mjd_to_epoch does). Not installed:
// the conversions themselves are the interface.
#ifndef SLANTFAC_TIMECONV_CALENDAR_CONSTANTS_HPP
#define SLANTFAC_TIMECONV_CALENDAR_CONSTANTS_HPP

namespace slantfac::calendar {

// MJD + 2400000.5 is the Julian Date and a further 0.5 starts days at
// midnight; 68569 more give the day count N = floor(MJD + DAY_COUNT_SHIFT)
// from which the century, year and month are split off (the Fliegel and Van
// Flandern decomposition, whose years start on 1 March).
inline constexpr double DAY_COUNT_SHIFT = 2468570.0;

inline constexpr double SECONDS_PER_DAY = 86400.0;
inline constexpr double SECONDS_PER_HOUR = 3600.0;

// Length of a minute used to split the remainder after the hour. Slightly
// short of 60 s so that times computed from whole seconds, which may land a
// few 1e-11 s below a whole minute, round up to that minute.
inline constexpr double GUARDED_MINUTE = 59.9999999999;

// Mean lengths (days) of a Gregorian century, of a year, of a year within
// the century, and of a month in the March-based year. Each is an exact
// fraction of small whole numbers, which the whole-number form of the year
// computation relies on.
inline constexpr double CENTURY_DAYS = 36524.25;           // 146097 / 4
inline constexpr double YEAR_DAYS = 365.25;                // 1461 / 4
inline constexpr double YEAR_DAYS_IN_CENTURY = 365.25025;  // 1461001 / 4000 (nearest double)
inline constexpr double MONTH_DAYS = 30.59;                // 3059 / 100 (nearest double)

// Offset that puts the day count of the March-based year on the MJD scale,
// and the mean month length of the day-number formula.
inline constexpr double MJD_OF_YEAR_ZERO = 679004.0;
inline constexpr double MONTH_DAYS_FORWARD = 30.6001;

// Months 1 and 2 count as months 13 and 14 of the year before.
inline constexpr double MONTHS_PER_YEAR = 12.0;
inline constexpr double LAST_MONTH_OF_PREVIOUS_YEAR = 2.0;

static_assert(CENTURY_DAYS * 4.0 == 146097.0 && YEAR_DAYS * 4.0 == 1461.0,
              "the century and year lengths are exact quarters");

}  // namespace slantfac::calendar

#endif  // SLANTFAC_TIMECONV_CALENDAR_CONSTANTS_HPP
