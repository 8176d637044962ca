#include "mapping/mapping.hpp"

#include <cmath>
#include <cstdint>

#include "timeconv/timeconv.hpp"

namespace slantfac {

namespace {

// The continued fraction for a given sine of the elevation, so that one
// sine serves the three fractions and the height-correction slope of a call.
inline double fraction_of_sine(double sine, double a, double b, double c) {
    const double numerator = 1.0 + a / (1.0 + b / (1.0 + c));
    const double denominator = sine + a / (sine + b / (sine + c));
    return numerator / denominator;
}

// Numerator of the height-correction fraction: it has constant coefficients.
constexpr double HEIGHT_NUMERATOR = 1.0 + A_HT / (1.0 + B_HT / (1.0 + C_HT));

// The nine coefficient series, in the order in which they are interpolated.
enum coefficient : int {
    AVG_A,
    AMP_A,
    AVG_B,
    AMP_B,
    AVG_C,
    AMP_C,
    WET_COEFF_A,
    WET_COEFF_B,
    WET_COEFF_C,
    COEFFICIENT_COUNT
};

// The series regrouped by grid latitude, so that one interval and one weight
// serve all nine and the two rows needed sit side by side in memory.
struct coefficient_row {
    double value[COEFFICIENT_COUNT];
};

constexpr const double* SERIES[COEFFICIENT_COUNT] = {
    HYDRO_AVG_A, HYDRO_AMP_A, HYDRO_AVG_B, HYDRO_AMP_B, HYDRO_AVG_C,
    HYDRO_AMP_C, WET_A,       WET_B,       WET_C};

struct coefficient_table {
    coefficient_row row[LATITUDE_COUNT];
};

constexpr coefficient_table make_coefficient_table() {
    coefficient_table table{};
    for (int lat = 0; lat < LATITUDE_COUNT; ++lat) {
        for (int k = 0; k < COEFFICIENT_COUNT; ++k) {
            table.row[lat].value[k] = SERIES[k][lat];
        }
    }
    return table;
}

constexpr coefficient_table COEFFICIENTS = make_coefficient_table();

// An interpolation interval [grid[lower], grid[lower + 1]] and the weight r
// of its upper end.
struct latitude_interval {
    int lower;
    double weight;
};

// The interval and weight with which interp_latitude would interpolate any
// series at x. The clamped ends are expressed as the weights 0 and 1 of the
// outer intervals: with the tables' finite, non-negative values, (1 - 0) v0 +
// v1 0 is exactly v0 and (1 - 1) v3 + v4 1 exactly v4, so every series can
// go through the same arithmetic.
inline latitude_interval locate_latitude(double x) {
    constexpr int last = LATITUDE_COUNT - 1;
    if (x <= LATITUDE_GRID[0]) {
        return {0, 0.0};
    }
    if (x >= LATITUDE_GRID[last]) {
        return {last - 1, 1.0};
    }
    int i = 0;
    while (i < last - 1 && LATITUDE_GRID[i + 1] <= x) {
        ++i;
    }
    return {i, (x - LATITUDE_GRID[i]) / (LATITUDE_GRID[i + 1] - LATITUDE_GRID[i])};
}

// Floor division of whole numbers, towards minus infinity.
constexpr std::int32_t floor_div(std::int32_t numerator, std::int32_t denominator) {
    const std::int32_t quotient = numerator / denominator;
    return quotient - ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)));
}

// Range of the shifted day count N = floor(t + 2468570) (Julian Day Number
// + 68569) on which season_reference uses whole-number arithmetic: Julian
// Day Numbers 0 to 7,000,000, about 4713 BC to AD 14453. Within it every
// quantity of the calendar round trip is a whole number far below 2^53 and
// every floored double quotient lies far enough from a whole number that it
// floors like the exact rational quotient, so integer arithmetic gives the
// same numbers. The tests compare the two for every day count of the range.
constexpr double FAST_DAY_COUNT_MIN = 68569.0;
constexpr double FAST_DAY_COUNT_MAX = 7068569.0;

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
    const double day_count = std::floor(time + 2468570.0);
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

    // epoch_to_mjd for 28 January of that year: January is month 13 of the
    // year before, and floor(14 x 30.6001) = 428.
    const std::int32_t y = year - 1;
    const std::int32_t day_number = 365 * y - 679004 + floor_div(y, 400) - floor_div(y, 100) +
                                    floor_div(y, 4) + 428 + 28;
    return static_cast<double>(day_number);
}

double interp_latitude(const double* grid, const double* values, int count, double x) {
    if (x <= grid[0]) {
        return values[0];
    }
    if (x >= grid[count - 1]) {
        return values[count - 1];
    }
    int i = 0;
    while (i < count - 2 && grid[i + 1] <= x) {
        ++i;
    }
    const double r = (x - grid[i]) / (grid[i + 1] - grid[i]);
    return (1.0 - r) * values[i] + values[i + 1] * r;
}

double continued_fraction(double elevation, double a, double b, double c) {
    return fraction_of_sine(std::sin(elevation), a, b, c);
}

void evaluate_mapping(const double* time, const double* direction, const double* position,
                      double* hydrostatic_out, double* wet_out) {
    const double t = time[0];
    const double elevation = direction[1];
    const double latitude = position[0];
    const double height = position[2];

    double season = std::cos(((t - season_reference(t)) * TWO_PI) / SEASON_DAYS);
    if (latitude < 0.0) {
        season = -season;
    }
    const double abs_latitude = latitude < 0.0 ? -latitude : latitude;

    const latitude_interval at = locate_latitude(abs_latitude);
    const coefficient_row& lower = COEFFICIENTS.row[at.lower];
    const coefficient_row& upper = COEFFICIENTS.row[at.lower + 1];
    const double lower_weight = 1.0 - at.weight;
    double coeff[COEFFICIENT_COUNT];
    for (int k = 0; k < COEFFICIENT_COUNT; ++k) {
        coeff[k] = lower_weight * lower.value[k] + upper.value[k] * at.weight;
    }

    const double hydro_a = coeff[AVG_A] - coeff[AMP_A] * season;
    const double hydro_b = coeff[AVG_B] - coeff[AMP_B] * season;
    const double hydro_c = coeff[AVG_C] - coeff[AMP_C] * season;

    const double sine = std::sin(elevation);
    const double height_slope =
        1.0 / sine - HEIGHT_NUMERATOR / (sine + A_HT / (sine + B_HT / (sine + C_HT)));

    *hydrostatic_out = fraction_of_sine(sine, hydro_a, hydro_b, hydro_c) +
                       (height_slope * height) / METRES_PER_KILOMETRE;
    *wet_out = fraction_of_sine(sine, coeff[WET_COEFF_A], coeff[WET_COEFF_B], coeff[WET_COEFF_C]);
}

}  // namespace slantfac
