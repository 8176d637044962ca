// Pieces of the mapping-function evaluators that the single-point and the
// batch evaluator share: the coefficient series regrouped by latitude, the
// continued fraction with its numerator formed in advance, the latitude
// interval, and the seasonal factor. Not installed: the public interface is
// <slantfac/mapping.hpp>.
#ifndef SLANTFAC_MAPPING_MAPPING_INTERNAL_HPP
#define SLANTFAC_MAPPING_MAPPING_INTERNAL_HPP

#include <slantfac/mapping.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace slantfac::detail {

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

inline constexpr prepared_fraction HEIGHT_FRACTION = prepare_fraction(A_HT, B_HT, C_HT);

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

// The interval and weight with which interp_latitude would interpolate any
// series of the tables at x, the clamped ends written as the weights 0 and 1
// of the outer intervals: (1 - 0) v0 + v1 0 is exactly v0 and (1 - 1) v3 +
// v4 1 exactly v4 for the tables' values.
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

inline std::uint64_t bits_of(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_MAPPING_INTERNAL_HPP
