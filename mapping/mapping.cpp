#include "mapping/mapping.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "timeconv/timeconv.hpp"

namespace slantfac {

namespace {

// A continued fraction with its numerator formed in advance: the numerator
// depends on the coefficients alone, so one serves every elevation.
struct prepared_fraction {
    double numerator;
    double a;
    double b;
    double c;
};

constexpr prepared_fraction prepare_fraction(double a, double b, double c) {
    return {1.0 + a / (1.0 + b / (1.0 + c)), a, b, c};
}

// The continued fraction for a given sine of the elevation, so that one
// sine serves the three fractions and the height-correction slope.
inline double evaluate_fraction(const prepared_fraction& f, double sine) {
    return f.numerator / (sine + f.a / (sine + f.b / (sine + f.c)));
}

constexpr prepared_fraction HEIGHT_FRACTION = prepare_fraction(A_HT, B_HT, C_HT);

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

// The interval of an ascending grid of `count` points that holds x, for x
// strictly inside the grid (or NaN): found by a linear scan from the
// bottom, never past the last interval, with the weight r of its upper end.
inline latitude_interval interior_interval(const double* grid, int count, double x) {
    int i = 0;
    while (i < count - 2 && grid[i + 1] <= x) {
        ++i;
    }
    return {i, (x - grid[i]) / (grid[i + 1] - grid[i])};
}

// The interval and weight with which interp_latitude would interpolate any
// series of the tables at x. The clamped ends are expressed as the weights 0
// and 1 of the outer intervals: with the tables' finite, non-negative values,
// (1 - 0) v0 + v1 0 is exactly v0 and (1 - 1) v3 + v4 1 exactly v4, so every
// series can go through the same arithmetic.
inline latitude_interval locate_latitude(double x) {
    constexpr int last = LATITUDE_COUNT - 1;
    if (x <= LATITUDE_GRID[0]) {
        return {0, 0.0};
    }
    if (x >= LATITUDE_GRID[last]) {
        return {last - 1, 1.0};
    }
    return interior_interval(LATITUDE_GRID, LATITUDE_COUNT, x);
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
    const latitude_interval at = interior_interval(grid, count, x);
    return (1.0 - at.weight) * values[at.lower] + values[at.lower + 1] * at.weight;
}

double continued_fraction(double elevation, double a, double b, double c) {
    return evaluate_fraction(prepare_fraction(a, b, c), std::sin(elevation));
}

namespace {

// The nine series interpolated at |latitude| (degrees).
struct latitude_coefficients {
    double value[COEFFICIENT_COUNT];
};

inline latitude_coefficients coefficients_at(double latitude) {
    const double abs_latitude = latitude < 0.0 ? -latitude : latitude;
    const latitude_interval at = locate_latitude(abs_latitude);
    const coefficient_row& lower = COEFFICIENTS.row[at.lower];
    const coefficient_row& upper = COEFFICIENTS.row[at.lower + 1];
    const double lower_weight = 1.0 - at.weight;
    latitude_coefficients interpolated;
    for (int k = 0; k < COEFFICIENT_COUNT; ++k) {
        interpolated.value[k] = lower_weight * lower.value[k] + upper.value[k] * at.weight;
    }
    return interpolated;
}

// The seasonal factor of the northern hemisphere at epoch t (MJD).
inline double northern_season(double t) {
    return std::cos(((t - season_reference(t)) * TWO_PI) / SEASON_DAYS);
}

// The seasonal factor at a latitude: the southern half-year shift negates
// it for latitudes strictly below zero.
inline double season_at(double northern, double latitude) {
    return latitude < 0.0 ? -northern : northern;
}

inline prepared_fraction hydrostatic_fraction(const latitude_coefficients& k, double season) {
    return prepare_fraction(k.value[AVG_A] - k.value[AMP_A] * season,
                            k.value[AVG_B] - k.value[AMP_B] * season,
                            k.value[AVG_C] - k.value[AMP_C] * season);
}

inline prepared_fraction wet_fraction(const latitude_coefficients& k) {
    return prepare_fraction(k.value[WET_COEFF_A], k.value[WET_COEFF_B], k.value[WET_COEFF_C]);
}

// The hydrostatic result, with the height correction, at one elevation.
inline double hydrostatic_result(const prepared_fraction& hydro, double sine, double height) {
    const double height_slope = 1.0 / sine - evaluate_fraction(HEIGHT_FRACTION, sine);
    return evaluate_fraction(hydro, sine) + (height_slope * height) / METRES_PER_KILOMETRE;
}

std::uint64_t bits_of(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What the batch evaluator keeps for one latitude: its coefficients and the
// hydrostatic fraction of the last epoch seen there. Keys are bit patterns,
// so a kept value is reused only for the very same input and every result
// is the one the single-point evaluator gives.
struct site_entry {
    std::uint64_t latitude_bits;
    std::uint64_t time_bits;
    bool has_time;
    latitude_coefficients coefficients;
    prepared_fraction wet;
    prepared_fraction hydro;
};

// Latitudes kept at once: a handful of sites observed together.
constexpr int SITE_ENTRIES = 8;

}  // namespace

void evaluate_mapping(const double* time, const double* direction, const double* position,
                      double* hydrostatic_out, double* wet_out) {
    const double t = time[0];
    const double elevation = direction[1];
    const double latitude = position[0];
    const double height = position[2];

    const double season = season_at(northern_season(t), latitude);
    const latitude_coefficients coefficients = coefficients_at(latitude);
    const double sine = std::sin(elevation);
    *hydrostatic_out = hydrostatic_result(hydrostatic_fraction(coefficients, season), sine, height);
    *wet_out = evaluate_fraction(wet_fraction(coefficients), sine);
}

void evaluate_mapping_batch(std::size_t count, const double* time, std::size_t time_stride,
                            const double* elevation, std::size_t elevation_stride,
                            const double* latitude, std::size_t latitude_stride,
                            const double* height, std::size_t height_stride,
                            double* hydrostatic_out, double* wet_out) {
    site_entry sites[SITE_ENTRIES];
    int sites_used = 0;
    int next_replaced = 0;
    int last_site = 0;
    // The northern seasonal factor of the last epoch computed: in data
    // ordered by time, points in a row share their epoch.
    std::uint64_t season_time_bits = 0;
    bool has_season = false;
    double season = 0.0;

    for (std::size_t k = 0; k < count; ++k) {
        const double t = time[k * time_stride];
        const double lat = latitude[k * latitude_stride];
        const std::uint64_t lat_bits = bits_of(lat);

        int found = -1;
        if (sites_used > 0 && sites[last_site].latitude_bits == lat_bits) {
            found = last_site;
        } else {
            for (int i = 0; i < sites_used; ++i) {
                if (sites[i].latitude_bits == lat_bits) {
                    found = i;
                    break;
                }
            }
        }
        if (found < 0) {
            if (sites_used < SITE_ENTRIES) {
                found = sites_used++;
            } else {
                found = next_replaced;
                next_replaced = (next_replaced + 1) % SITE_ENTRIES;
            }
            site_entry& fresh = sites[found];
            fresh.latitude_bits = lat_bits;
            fresh.has_time = false;
            fresh.coefficients = coefficients_at(lat);
            fresh.wet = wet_fraction(fresh.coefficients);
        }
        last_site = found;
        site_entry& site = sites[found];

        const std::uint64_t t_bits = bits_of(t);
        if (!site.has_time || site.time_bits != t_bits) {
            if (!has_season || season_time_bits != t_bits) {
                season = northern_season(t);
                season_time_bits = t_bits;
                has_season = true;
            }
            site.hydro = hydrostatic_fraction(site.coefficients, season_at(season, lat));
            site.time_bits = t_bits;
            site.has_time = true;
        }

        const double sine = std::sin(elevation[k * elevation_stride]);
        hydrostatic_out[k] = hydrostatic_result(site.hydro, sine, height[k * height_stride]);
        if (wet_out != nullptr) {
            wet_out[k] = evaluate_fraction(site.wet, sine);
        }
    }
}

}  // namespace slantfac
