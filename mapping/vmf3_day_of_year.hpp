// The day of year of the Vienna models VMF3 and GPT3: the calendar day of
// the year of floor(mjd) plus the time of day, written once in
// timeconv/day_count.hpp (calendar_day_of_year), where GPT3 takes it too.
// Internal to the core.
#ifndef SLANTFAC_MAPPING_VMF3_DAY_OF_YEAR_HPP
#define SLANTFAC_MAPPING_VMF3_DAY_OF_YEAR_HPP

#include "timeconv/day_count.hpp"

namespace slantfac::detail {

// The VMF3 day of year of the epoch `mjd` (Modified Julian Date, days).
inline double vmf3_day_of_year(double mjd) {
    return calendar_day_of_year(mjd);
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_VMF3_DAY_OF_YEAR_HPP
