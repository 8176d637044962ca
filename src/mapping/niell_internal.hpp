// Pieces of the mapping-function evaluators that the single-point and the
// batch evaluator share: the whole-number season reference, the coefficient
// series regrouped by latitude, the continued fraction with its numerator
// formed in advance (mapping/fraction.hpp), the latitude interval, the seasonal factor, and the
// evaluation of one point once its t0 is known. Not installed: the public
// interface is <slantfac/niell.hpp>.
#ifndef SLANTFAC_MAPPING_NIELL_INTERNAL_HPP
#define SLANTFAC_MAPPING_NIELL_INTERNAL_HPP

#include <slantfac/niell.hpp>
#include <slantfac/niell_tables.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "batch/batch_runner.hpp"
#include "mapping/fraction.hpp"
#include "batch/grouping.hpp"
#include "mapping/niell_elementary.hpp"
#include "mapping/site_cache.hpp"
#include "timeconv/calendar_constants.hpp"

namespace slantfac::detail {

// Phase origin of Niell's seasonal cycle: 28 January, 0 h, of the epoch's
// calendar year.
inline constexpr double REFERENCE_MONTH = 1.0;
inline constexpr double REFERENCE_DAY = 28.0;

// The phase origin of the seasonal cycle for an epoch (MJD, days): the MJD
// of 28 January, 0 h, of the calendar year that contains the epoch, as
// mjd_to_epoch finds the year and epoch_to_mjd forms the date (a whole
// number of days). The result is that calendar round trip's to the bit for
// every input; for the years of about 4713 BC to AD 14453 it is computed in
// whole-number arithmetic instead of through the two conversions, and for
// epochs from 1 January 1800 to June 2300 it is read from a table of those
// whole-number results (a few steps, no division). A NaN or infinite time
// gives NaN.
double season_reference(double time);

// Range of the shifted day count N = floor(t + DAY_COUNT_SHIFT) (Julian Day
// Number + 68569) on which the season reference uses whole-number
// arithmetic: Julian Day Numbers 0 to 7,000,000, about 4713 BC to AD 14453.
// Within it every quantity of the calendar round trip is a whole number far
// below 2^53 and every floored double quotient lies far enough from a whole
// number that it floors like the exact rational quotient, so integer
// arithmetic gives the same numbers. The tests compare the two for every day
// count of the range.
inline constexpr double WHOLE_DAY_COUNT_MIN = 68569.0;
inline constexpr double WHOLE_DAY_COUNT_MAX = 7068569.0;

// Floor division of whole numbers, towards minus infinity.
constexpr std::int32_t floor_div(std::int32_t numerator, std::int32_t denominator) {
    const std::int32_t quotient = numerator / denominator;
    return quotient - ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)));
}

// The day number of the reference date within the March-based year that
// ends with it: January is month 13 of the year before, so epoch_to_mjd adds
// floor((13 + 1) x 30.6001) = 428 for the month and then the day.
inline constexpr double REFERENCE_MONTH_AS_COUNTED = REFERENCE_MONTH + calendar::MONTHS_PER_YEAR;
inline constexpr std::int32_t REFERENCE_MONTH_DAYS =
    static_cast<std::int32_t>((REFERENCE_MONTH_AS_COUNTED + 1.0) * calendar::MONTH_DAYS_FORWARD);
inline constexpr std::int32_t REFERENCE_DAY_OF_MONTH = static_cast<std::int32_t>(REFERENCE_DAY);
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
static_assert(WHOLE_DAY_COUNT_MIN >= 0.0 && 4.0 * WHOLE_DAY_COUNT_MAX < 2147483647.0 &&
                  4000.0 * (36525.0 + 1.0) < 2147483647.0,
              "the largest products below, 4 N and 4000 (D + 1), fit a 32-bit integer");

// t0, the MJD of 28 January of the epoch's calendar year, for a shifted day
// count n within [WHOLE_DAY_COUNT_MIN, WHOLE_DAY_COUNT_MAX]: mjd_to_epoch's
// year and epoch_to_mjd's day number in whole numbers. The divisors of
// mjd_to_epoch are written as exact fractions: 36524.25 = 146097/4,
// 365.25025 = 1461001/4000, 365.25 = 1461/4 and 30.59 = 3059/100. All
// quantities are non-negative here and below 2^30, so 32-bit integers hold
// them (and convert without the x87 unit on 32-bit x86).
constexpr std::int32_t season_reference_of_day_count(std::int32_t n) {
    const std::int32_t century = 4 * n / 146097;
    const std::int32_t day_in_century = n - (146097 * century + 3) / 4;
    const std::int32_t year_in_century = 4000 * (day_in_century + 1) / 1461001;
    const std::int32_t day_in_year = day_in_century - 1461 * year_in_century / 4 + 31;
    const std::int32_t month_index = 100 * day_in_year / 3059;
    const std::int32_t year = (century - 49) * 100 + year_in_century + month_index / 11;

    // epoch_to_mjd for 28 January of that year, counted as a day of the
    // year before.
    const std::int32_t y = year - 1;
    return 365 * y - 679004 + floor_div(y, 400) - floor_div(y, 100) + floor_div(y, 4) +
           REFERENCE_MONTH_DAYS + REFERENCE_DAY_OF_MONTH;
}

// The shifted day counts whose t0 season_reference reads from a table:
// SEASON_BUCKET_COUNT buckets of SEASON_BUCKET_DAYS days from 1 January 1800
// (MJD -21504), to June 2300.
inline constexpr std::int32_t SEASON_BUCKET_DAYS = 256;
inline constexpr std::int32_t SEASON_BUCKET_COUNT = 714;
inline constexpr std::int32_t SEASON_TABLE_FIRST_DAY_COUNT =
    static_cast<std::int32_t>(calendar::DAY_COUNT_SHIFT) - 21504;
inline constexpr std::int32_t SEASON_TABLE_END_DAY_COUNT =
    SEASON_TABLE_FIRST_DAY_COUNT + SEASON_BUCKET_COUNT * SEASON_BUCKET_DAYS;
static_assert(SEASON_BUCKET_DAYS < 365, "a bucket is shorter than any year");
static_assert(SEASON_TABLE_FIRST_DAY_COUNT >= WHOLE_DAY_COUNT_MIN &&
                  SEASON_TABLE_END_DAY_COUNT <= WHOLE_DAY_COUNT_MAX,
              "the table lies within the whole-number range it is built from");
static_assert(SEASON_TABLE_END_DAY_COUNT > calendar::DAY_COUNT_SHIFT + 161117.0,
              "the table reaches beyond 1 January 2300 (MJD 161117)");

// season_reference without the table: the whole-number routine within its
// range, the calendar round trip outside it.
double season_reference_by_whole_days(double time);

// t0 for the day counts of the years people date observations in, by
// buckets of SEASON_BUCKET_DAYS consecutive day counts. A bucket is shorter
// than any year, so at most one 1 January falls into it: the bucket keeps
// the first day count of the later year and the two references, and a day
// count takes the later one from that day on. The buckets are filled from
// season_reference_of_day_count itself, so they hold the very numbers it
// gives; a test compares the two for every day count of the table.
struct season_bucket {
    double reference[2];     // t0 (MJD) before and from year_start on
    std::int32_t year_start; // day count of the 1 January in the bucket, or past its end
};

struct season_table {
    season_bucket bucket[SEASON_BUCKET_COUNT];
};

constexpr season_table make_season_table() {
    season_table table{};
    for (std::int32_t k = 0; k < SEASON_BUCKET_COUNT; ++k) {
        const std::int32_t first = SEASON_TABLE_FIRST_DAY_COUNT + k * SEASON_BUCKET_DAYS;
        const std::int32_t end = first + SEASON_BUCKET_DAYS;
        const std::int32_t before = season_reference_of_day_count(first);
        // t0 never falls as the day count grows: find where it rises.
        std::int32_t low = first;
        std::int32_t high = end;
        while (low < high) {
            const std::int32_t middle = low + (high - low) / 2;
            if (season_reference_of_day_count(middle) == before) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        table.bucket[k].reference[0] = before;
        table.bucket[k].reference[1] = season_reference_of_day_count(end - 1);
        table.bucket[k].year_start = low;
    }
    return table;
}

inline constexpr season_table SEASON_TABLE = make_season_table();

// What the lookup relies on: within a bucket t0 stays put, or moves on by
// one year once, on a day count inside the bucket.
constexpr bool every_bucket_holds_at_most_one_new_year() {
    for (std::int32_t k = 0; k < SEASON_BUCKET_COUNT; ++k) {
        const season_bucket& b = SEASON_TABLE.bucket[k];
        const std::int32_t first = SEASON_TABLE_FIRST_DAY_COUNT + k * SEASON_BUCKET_DAYS;
        const std::int32_t end = first + SEASON_BUCKET_DAYS;
        const double step = b.reference[1] - b.reference[0];
        const bool stays = step == 0.0 && b.year_start == end;
        const bool moves_on =
            (step == 365.0 || step == 366.0) && b.year_start > first && b.year_start < end;
        if (!stays && !moves_on) {
            return false;
        }
    }
    return true;
}
static_assert(every_bucket_holds_at_most_one_new_year(), "a bucket spans at most one new year");

// t0 read from the table when the time's day count lies within it: true,
// with *reference set; false (nothing set) for other times, NaNs and
// infinities. The day count is that of mjd_to_epoch: within the table's
// range the sum is positive, so truncation floors it, and a whole-number
// bound compares with the sum as with its floor.
inline bool season_reference_from_table(double time, double& reference) {
    const double shifted = time + calendar::DAY_COUNT_SHIFT;
    if (!(shifted >= SEASON_TABLE_FIRST_DAY_COUNT && shifted < SEASON_TABLE_END_DAY_COUNT)) {
        return false;
    }
    const auto day_count = static_cast<std::int32_t>(shifted);
    const auto offset = static_cast<std::uint32_t>(day_count - SEASON_TABLE_FIRST_DAY_COUNT);
    const season_bucket& b = SEASON_TABLE.bucket[offset / SEASON_BUCKET_DAYS];
    reference = b.reference[day_count >= b.year_start ? 1 : 0];
    return true;
}

// season_reference, with the table's lookup inline.
inline double season_reference_inline(double time) {
    double reference;
    return season_reference_from_table(time, reference) ? reference
                                                        : season_reference_by_whole_days(time);
}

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

inline constexpr const double* SERIES[COEFFICIENT_COUNT] = {
    HYDRO_AVG_A, HYDRO_AMP_A, HYDRO_AVG_B, HYDRO_AMP_B, HYDRO_AVG_C,
    HYDRO_AMP_C, WET_A,       WET_B,       WET_C};

// What the shared arithmetic assumes of the tables. The clamped ends of the
// interpolation are written as the weights 0 and 1 of the outer intervals,
// which reproduce the end values exactly only for finite values, and a zero
// weight of a non-negative value adds +0 rather than -0; the results below
// 15 degrees do not depend on the time because the amplitudes vanish there;
// and the grid is ascending.
constexpr bool every_table_value_finite_and_non_negative() {
    for (const double* series : SERIES) {
        for (int lat = 0; lat < LATITUDE_COUNT; ++lat) {
            if (!(series[lat] >= 0.0 && series[lat] < 1e308)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(every_table_value_finite_and_non_negative(),
              "every coefficient is finite and non-negative");
static_assert(HYDRO_AMP_A[0] == 0.0 && HYDRO_AMP_B[0] == 0.0 && HYDRO_AMP_C[0] == 0.0,
              "the seasonal amplitudes vanish at 15 degrees");
constexpr bool grid_ascending() {
    for (int lat = 1; lat < LATITUDE_COUNT; ++lat) {
        if (!(LATITUDE_GRID[lat - 1] < LATITUDE_GRID[lat])) {
            return false;
        }
    }
    return true;
}
static_assert(grid_ascending(), "LATITUDE_GRID ascends");

// The series regrouped by grid latitude, so that one interval and one weight
// serve all nine and the two rows needed sit side by side in memory.
struct coefficient_row {
    double value[COEFFICIENT_COUNT];
};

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

inline constexpr coefficient_table COEFFICIENTS = make_coefficient_table();

// An interpolation interval [grid[lower], grid[lower + 1]] and the weight r
// of its upper end.
struct latitude_interval {
    int lower;
    double weight;
};

// The interval of an ascending grid of `count` (2 or more) points that holds
// x, for x strictly inside the grid (or NaN): found by a linear scan from
// the bottom, never past the last interval, with the weight r of its upper
// end.
inline latitude_interval interior_interval(const double* grid, int count, double x) {
    int i = 0;
    while (i < count - 2 && grid[i + 1] <= x) {
        ++i;
    }
    return {i, (x - grid[i]) / (grid[i + 1] - grid[i])};
}

inline double from_bits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// select(condition, if_true, if_false) (batch/lanes.hpp) chooses by a mask
// rather than a branch (a conditional move of doubles tends to become a
// branch).

// The sign bit of a double.
inline constexpr std::uint64_t SIGN_BIT = std::uint64_t{1} << 63;

// The sign flip of the southern hemisphere: the sign bit for a latitude
// strictly below zero, nothing for zero of either sign, a positive or a NaN
// latitude. Applied by an exclusive or, it negates exactly as unary minus
// does (NaNs included) without a branch on the latitude's sign, which
// varied sites would mispredict.
inline std::uint64_t southern_flip(double latitude) {
    return static_cast<std::uint64_t>(latitude < 0.0) << 63;
}

inline double flip_sign(double value, std::uint64_t flip) {
    return from_bits(bits_of(value) ^ flip);
}

// Widths of the grid's intervals, formed as interp_latitude forms them.
struct interval_widths {
    double width[LATITUDE_COUNT - 1];
};

constexpr interval_widths make_interval_widths() {
    interval_widths w{};
    for (int lat = 0; lat + 1 < LATITUDE_COUNT; ++lat) {
        w.width[lat] = LATITUDE_GRID[lat + 1] - LATITUDE_GRID[lat];
    }
    return w;
}

inline constexpr interval_widths LATITUDE_INTERVAL_WIDTHS = make_interval_widths();

// The interval and weight with which interp_latitude would interpolate any
// series of the tables at x, the clamped ends written as the weights 0 and 1
// of the outer intervals: (1 - 0) v0 + v1 0 is exactly v0 and (1 - 1) v3 +
// v4 1 exactly v4 for the tables' values.
//
// Without branches: the bottom-up scan stops at the interval whose number
// is the count of interior grid latitudes at or below x (0 for a NaN). Below
// the grid that is the first interval with a weight r <= 0, above it the
// last with r >= 1, and strictly inside the grid 0 < r < 1 (rounding keeps
// x - grid[i] and the quotient within the interval), so clamping r to
// [0, 1] gives the end weights exactly where interp_latitude takes the end
// values. The clamps let a NaN through.
inline latitude_interval locate_latitude(double x) {
    int lower = 0;
    for (int lat = 1; lat + 1 < LATITUDE_COUNT; ++lat) {
        lower += LATITUDE_GRID[lat] <= x ? 1 : 0;
    }
    double r = (x - LATITUDE_GRID[lower]) / LATITUDE_INTERVAL_WIDTHS.width[lower];
    r = select(r < 0.0, 0.0, r);
    r = select(r > 1.0, 1.0, r);
    return {lower, r};
}

// The nine series interpolated at |latitude| (degrees), |latitude| formed
// as -latitude for a latitude below zero.
struct latitude_coefficients {
    double value[COEFFICIENT_COUNT];
};

inline latitude_coefficients coefficients_at(double latitude) {
    const double abs_latitude = flip_sign(latitude, southern_flip(latitude));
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

// coefficients_at (the same bits) for lanes of latitudes: the interval
// and weight of locate_latitude, and each series' two grid values chosen
// lane by lane (the count of grid latitudes at or below |latitude| grows
// with it, so a chain of selects on the comparisons picks the row that the
// count names).
template <typename T>
SLANTFAC_LANES_INLINE void coefficients_in_lanes(const T& latitude, T* value) {
    const T x = flip_sign_where(latitude < 0.0, latitude);
    const auto above_first = x >= all_lanes<T>(LATITUDE_GRID[1]);
    const auto above_second = x >= all_lanes<T>(LATITUDE_GRID[2]);
    const auto above_third = x >= all_lanes<T>(LATITUDE_GRID[3]);
    static_assert(LATITUDE_COUNT == 5, "four intervals");
    const auto pick = [&](double v0, double v1, double v2, double v3) {
        return select(above_third, all_lanes<T>(v3),
                      select(above_second, all_lanes<T>(v2),
                             select(above_first, all_lanes<T>(v1), all_lanes<T>(v0))));
    };
    const T grid = pick(LATITUDE_GRID[0], LATITUDE_GRID[1], LATITUDE_GRID[2], LATITUDE_GRID[3]);
    const T width = pick(LATITUDE_INTERVAL_WIDTHS.width[0], LATITUDE_INTERVAL_WIDTHS.width[1],
                         LATITUDE_INTERVAL_WIDTHS.width[2], LATITUDE_INTERVAL_WIDTHS.width[3]);
    T r = (x - grid) / width;
    r = select(r < 0.0, all_lanes<T>(0.0), r);
    r = select(r > 1.0, all_lanes<T>(1.0), r);
    const T lower_weight = 1.0 - r;
    const coefficient_row* row = COEFFICIENTS.row;
    for (int k = 0; k < COEFFICIENT_COUNT; ++k) {
        const T lower = pick(row[0].value[k], row[1].value[k], row[2].value[k], row[3].value[k]);
        const T upper = pick(row[1].value[k], row[2].value[k], row[3].value[k], row[4].value[k]);
        value[k] = lower_weight * lower + upper * r;
    }
}

// The seasonal factor of the northern hemisphere at epoch t (MJD), whose
// year's 28 January is t0 (MJD).
template <bool Portable = false>
inline double northern_season(double t, double t0) {
    return niell_cosine<Portable>(((t - t0) * TWO_PI) / SEASON_DAYS);
}

template <bool Portable = false>
inline double northern_season(double t) {
    return northern_season<Portable>(t, season_reference_inline(t));
}

// The seasonal factor at a latitude: the southern half-year shift negates
// it for latitudes strictly below zero.
inline double season_at(double northern, double latitude) {
    return flip_sign(northern, southern_flip(latitude));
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
    return height_corrected<height_order::product_first>(hydro, sine, height);
}

// One point, its season reference t0 already known (t0 =
// season_reference(t)): every operation of the single-point evaluator after
// the calendar step, in its order.
template <bool Portable = false>
inline niell_result niell_at_reference(double t, double t0, double elevation, double latitude,
                                       double height) {
    const double season = season_at(northern_season<Portable>(t, t0), latitude);
    const double sine = niell_sine<Portable>(elevation);
    const latitude_coefficients coefficients = coefficients_at(latitude);
    niell_result result;
    result.hydrostatic =
        hydrostatic_result(hydrostatic_fraction(coefficients, season), sine, height);
    result.wet = evaluate_fraction(wet_fraction(coefficients), sine);
    return result;
}

// Both fractions and the height correction at one elevation, with their
// derivatives: the values are those of hydrostatic_result and
// evaluate_fraction to the bit.
inline mapping_derivatives niell_fractions_with_derivatives(const prepared_fraction& hydro,
                                                            const prepared_fraction& wet,
                                                            double sine, double cosine,
                                                            double height) {
    return height_corrected_derivatives<height_order::product_first>({hydro, wet}, sine, cosine,
                                                                     true, height);
}

// niell_at_reference with the derivatives.
template <bool Portable = false>
inline mapping_derivatives niell_derivatives_at_reference(double t, double t0, double elevation,
                                                          double latitude, double height) {
    const double season = season_at(northern_season<Portable>(t, t0), latitude);
    const double sine = niell_sine<Portable>(elevation);
    const latitude_coefficients coefficients = coefficients_at(latitude);
    return niell_fractions_with_derivatives(hydrostatic_fraction(coefficients, season),
                                            wet_fraction(coefficients), sine,
                                            niell_cosine<Portable>(elevation), height);
}

// The points of a batch: four strided input series (point k reads element
// k x stride) and the outputs (point k writes element k; each may be null,
// and is then not computed).
struct batch_points {
    const double* time;
    std::size_t time_stride;
    const double* elevation;
    std::size_t elevation_stride;
    const double* latitude;
    std::size_t latitude_stride;
    const double* height;
    std::size_t height_stride;
    double* hydrostatic_out;
    double* wet_out;
    double* hydrostatic_derivative_out = nullptr;
    double* wet_derivative_out = nullptr;
    // Sines and cosines correctly rounded (the portable form) rather than
    // the C library's.
    bool portable = false;
};

// Evaluates the points begin to end - 1 on the calling thread, with caches
// of its own that start empty.
void evaluate_batch_range(const batch_points& points, std::size_t begin, std::size_t end);

// Evaluates the points 0 to count - 1 in chunks of chunk_points consecutive
// points (the last one shorter), each through evaluate_batch_range, on the
// calling thread and up to threads - 1 kept threads (threads 0 counts as
// 1); every chunk has been evaluated when it returns. A thread that cannot
// be started leaves its share to the others.
void evaluate_batch_in_chunks(const batch_points& points, std::size_t count, unsigned threads,
                              std::size_t chunk_points);

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_NIELL_INTERNAL_HPP
