// Whole-day calendar arithmetic on the Modified Julian Date scale, for the
// parts of the library that need the calendar day of year of an epoch
// (GPT3's seasons) or the MJD of a calendar date (the epochs in the Vienna
// data files). Internal to the core.
#ifndef SLANTFAC_TIMECONV_DAY_COUNT_HPP
#define SLANTFAC_TIMECONV_DAY_COUNT_HPP

#include <cmath>
#include <cstdint>

namespace slantfac::detail {

// The MJD of 0 h of a proleptic Gregorian date (month 1..12, day 1..31),
// in whole-number arithmetic (days from 1 March of year 0, as the civil
// calendar algorithms count them).
constexpr std::int64_t mjd_of_date(std::int64_t year, std::int64_t month, std::int64_t day) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t year_of_era = y - era * 400;
    const std::int64_t march_month = month > 2 ? month - 3 : month + 9;
    const std::int64_t day_of_year = (153 * march_month + 2) / 5 + day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 678881: the MJD of 1 March of year 0 (day 0 of era 0).
    return era * 146097 + day_of_era - 678881;
}

// The proleptic Gregorian date of the day that starts at the whole MJD
// `day`.
struct civil_date {
    std::int64_t year;
    std::int64_t month;
    std::int64_t day;
};

constexpr civil_date date_of_day(std::int64_t day) {
    const std::int64_t z = day + 678881;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t day_of_era = z - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t march_day = day_of_era - (365 * year_of_era + year_of_era / 4 -
                                                 year_of_era / 100);
    const std::int64_t march_month = (5 * march_day + 2) / 153;
    const std::int64_t month = march_month < 10 ? march_month + 3 : march_month - 9;
    return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month,
            march_day - (153 * march_month + 2) / 5 + 1};
}

// The calendar day of year (1 for 1 January) of the day that starts at the
// whole MJD `day`.
constexpr int day_of_year_of(std::int64_t day) {
    return static_cast<int>(day - mjd_of_date(date_of_day(day).year, 1, 1) + 1);
}

// Epochs whose day count fits a 32-bit integer with room to spare (about
// 2.7 million years either side of 1858). Doubles are converted to and
// from 32-bit integers only: on 32-bit x86, SSE2 converts no 64-bit
// integer, and the x87 unit would.
inline constexpr double LARGEST_DAY_COUNT = 1e9;

// The whole MJD `day` (|day| <= LARGEST_DAY_COUNT, a whole number) as an
// integer, and a whole day count back as a double.
inline std::int64_t day_count_of(double day) {
    return static_cast<std::int64_t>(static_cast<std::int32_t>(day));
}
inline double day_count_value(std::int64_t day) {
    return static_cast<double>(static_cast<std::int32_t>(day));
}

// The Gregorian calendar repeats every 400 years, which are 146097 days; so
// the day of year of a day number depends on it modulo 146097 alone, and
// fmod gives that remainder exactly for every finite double.
inline constexpr double GREGORIAN_CYCLE_DAYS = 146097.0;
// The calendar day of the year (1 to 366) of the whole day number `day`
// (MJD, a whole number; NaN and infinities excluded), for every finite
// double: that of the day's remainder in its 400-year cycle.
inline int day_of_year_in_cycle(double day) {
    return day_of_year_of(day_count_of(std::fmod(day, GREGORIAN_CYCLE_DAYS)));
}

// The day of year as VMF3 and GPT3 use it (Landskron and Boehm 2018, TU
// Wien's vmf3.m and gpt3_5_fast.m of 2016 to 2018): the calendar day of
// year of floor(mjd) plus the fraction mjd - floor(mjd), which is exact, so
// that the one rounding is that of the sum. 1 January 0 h is 1.0, 25
// November 2018 0 h (MJD 58447) is 329.0, 31 December 12 h is 365.5 (366.5
// in a leap year); no 28-day shift, no continuous day count. A NaN or
// infinite mjd gives NaN.
inline double calendar_day_of_year(double mjd) {
    const double day = std::floor(mjd);
    const double fraction = mjd - day;
    if (!(fraction == fraction)) {
        return fraction;
    }
    return static_cast<double>(day_of_year_in_cycle(day)) + fraction;
}

static_assert(mjd_of_date(1858, 11, 17) == 0, "the MJD origin");
static_assert(mjd_of_date(2018, 11, 25) == 58447, "a data-file epoch");
static_assert(day_of_year_of(58447) == 329, "25 November 2018");
static_assert(date_of_day(58447).month == 11 && date_of_day(58447).day == 25, "a date");
static_assert(day_of_year_of(mjd_of_date(2020, 12, 31)) == 366, "a leap year's last day");
static_assert(day_of_year_of(mjd_of_date(1900, 3, 1)) == 60, "1900 is no leap year");
static_assert(day_of_year_of(mjd_of_date(2000, 3, 1)) == 61, "2000 is a leap year");
static_assert(day_of_year_of(mjd_of_date(-4713, 1, 1)) == 1, "a year before year 0");

}  // namespace slantfac::detail

#endif  // SLANTFAC_TIMECONV_DAY_COUNT_HPP
