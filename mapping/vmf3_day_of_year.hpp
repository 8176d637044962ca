// The day of year of the Vienna models VMF3 and GPT3 (Landskron and Boehm
// 2018, TU Wien's vmf3.m and gpt3_5_fast.m of 2016 to 2018): the calendar
// day of the year of the date floor(mjd) in the proleptic Gregorian
// calendar, 1 January being day 1, plus the time of day mjd - floor(mjd).
// So 1 January 0 h is 1.0, 25 November 2018 0 h (MJD 58447) is 329.0 and
// 31 December 12 h is 365.5, or 366.5 in a leap year. Unlike GMF and VMF1
// there is no 28-day shift and no continuous day count. Internal to the
// core.
#ifndef SLANTFAC_MAPPING_VMF3_DAY_OF_YEAR_HPP
#define SLANTFAC_MAPPING_VMF3_DAY_OF_YEAR_HPP

#include <cmath>
#include <cstdint>

namespace slantfac::detail {

// The Gregorian calendar repeats every 400 years, which are 146097 days; so
// the day of year of a day number depends on it modulo 146097 alone, and
// fmod gives that remainder exactly for every finite double.
inline constexpr double GREGORIAN_CYCLE_DAYS = 146097.0;
// MJD 0 (17 November 1858) counted from 1 March of the year 0 (= 2000 modulo
// 400), the start of a 400-year cycle in which the leap day closes each
// March-based year.
inline constexpr std::int32_t MJD_ZERO_FROM_CYCLE_START = 678881;

// The calendar day of the year (1 to 366) of the whole day number `day`
// (MJD, a whole number; NaN and infinities excluded), in whole-number
// arithmetic on the day's place in its 400-year cycle.
inline int calendar_day_of_year(double day) {
    const auto remainder = static_cast<std::int32_t>(std::fmod(day, GREGORIAN_CYCLE_DAYS));
    std::int32_t in_cycle = (remainder + MJD_ZERO_FROM_CYCLE_START) % 146097;
    if (in_cycle < 0) {
        in_cycle += 146097;
    }
    // March-based years of the cycle: 365 days, one more every fourth, none
    // at the end of a century but the fourth.
    const std::int32_t year =
        (in_cycle - in_cycle / 1460 + in_cycle / 36524 - in_cycle / 146096) / 365;
    const std::int32_t from_march = in_cycle - (365 * year + year / 4 - year / 100);
    // 1 March to 31 December are days 60 to 365 of a common year, 61 to 366
    // of a leap year (the March-based year starts in the calendar year
    // `year`); January and February close the March-based year.
    constexpr std::int32_t MARCH_TO_DECEMBER_DAYS = 306;
    constexpr std::int32_t JANUARY_FEBRUARY_DAYS = 59;
    if (from_march >= MARCH_TO_DECEMBER_DAYS) {
        return from_march - MARCH_TO_DECEMBER_DAYS + 1;
    }
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return from_march + JANUARY_FEBRUARY_DAYS + 1 + (leap ? 1 : 0);
}

// The VMF3 day of year of the epoch `mjd` (Modified Julian Date, days): the
// calendar day of year of floor(mjd) plus the fraction mjd - floor(mjd),
// which is exact, so that the one rounding is that of the sum. A NaN or
// infinite mjd gives NaN.
inline double vmf3_day_of_year(double mjd) {
    const double day = std::floor(mjd);
    const double fraction = mjd - day;
    if (!(fraction == fraction)) {
        return fraction;
    }
    return static_cast<double>(calendar_day_of_year(day)) + fraction;
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_VMF3_DAY_OF_YEAR_HPP
