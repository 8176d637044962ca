#include <slantfac/niell.hpp>
#include <slantfac/niell_tables.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "literal_mapping.hpp"
#include "mapping/niell_internal.hpp"
#include "result_bits.hpp"
#include "worked_examples.hpp"

namespace {

using namespace slantfac;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double ZENITH = 1.5707963267948966;  // the double nearest pi/2
constexpr double DEG = 3.141592653589793 / 180.0;

struct mapping_result {
    double hydro;
    double wet;
};

mapping_result evaluate(double t, double elevation, double latitude, double height) {
    const double direction[2] = {0.25, elevation};
    const double position[3] = {latitude, -1.5, height};
    mapping_result r{NaN, NaN};
    evaluate_mapping(&t, direction, position, &r.hydro, &r.wet);
    return r;
}

TEST(InterpLatitude, ClampsInterpolatesAndSelectsTheIntervalStartingAtANode) {
    const double grid[3] = {0.0, 1.0, 3.0};
    const double values[3] = {10.0, 20.0, 60.0};
    const struct {
        double x;
        double want;
    } cases[] = {
        {-5.0, 10.0}, {-0.0, 10.0}, {0.0, 10.0}, {0.25, 12.5}, {1.0, 20.0},
        {2.0, 40.0},  {3.0, 60.0},  {7.0, 60.0}, {-INF, 10.0}, {INF, 60.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(interp_latitude(grid, values, 3, c.x), c.want) << c.x;
    }
    EXPECT_TRUE(std::isnan(interp_latitude(grid, values, 3, NaN)));
    // Two points: a single interval.
    EXPECT_EQ(interp_latitude(grid, values, 2, 0.5), 15.0);
}

// Fewer than two points: one point is a constant series, none gives NaN;
// neither reads past what it is given (a NaN x once scanned past a
// one-point grid).
TEST(InterpLatitude, FewerThanTwoPointsHaveADefinedResult) {
    const double one_grid[1] = {30.0};
    const double one_value[1] = {7.0};
    for (double x : {-INF, 0.0, 30.0, 45.0, INF, NaN}) {
        EXPECT_EQ(interp_latitude(one_grid, one_value, 1, x), 7.0) << x;
    }
    for (int count : {0, -1, -100}) {
        EXPECT_TRUE(std::isnan(interp_latitude(nullptr, nullptr, count, 30.0))) << count;
    }
}

// On the tables: 37.5 degrees lies halfway, so every series gives the mean
// of its 30 and 45 degree values (halving is exact, so the mean is exact
// too).
TEST(InterpLatitude, MidpointOfTheTablesIsTheMean) {
    for (const double* series : {HYDRO_AVG_A, HYDRO_AVG_B, HYDRO_AVG_C, HYDRO_AMP_A, HYDRO_AMP_B,
                                 HYDRO_AMP_C, WET_A, WET_B, WET_C}) {
        EXPECT_EQ(interp_latitude(LATITUDE_GRID, series, LATITUDE_COUNT, 37.5),
                  (series[1] + series[2]) / 2.0);
    }
}

TEST(ContinuedFraction, IsExactlyOneAtTheZenith) {
    for (double a : {0.0, 1.2769934e-3, 5.0, 1e10}) {
        for (double b : {0.0, 2.9e-3, 0.5}) {
            for (double c : {0.0, 62.6e-3, 3.0}) {
                EXPECT_EQ(continued_fraction(ZENITH, a, b, c), 1.0) << a << " " << b << " " << c;
            }
        }
    }
    EXPECT_TRUE(std::isnan(continued_fraction(NaN, 1e-3, 3e-3, 6e-2)));
    EXPECT_TRUE(std::isnan(continued_fraction(INF, 1e-3, 3e-3, 6e-2)));
}

// The date part of the calendar round trip depends on the time only through
// floor(t + 2468570), so comparing every whole day of the whole-number range
// (and a margin around it) covers every time that maps into it.
TEST(SeasonReference, EqualsTheCalendarRoundTripOnEveryDay) {
    long failures = 0;
    for (double day = -2468570.0 + 68569.0 - 1000.0; day <= -2468570.0 + 7068569.0 + 1000.0;
         day += 1.0) {
        const double want = slantfac_reference::literal_season_reference(day);
        const double got = detail::season_reference(day);
        if (bits(got) != bits(want) && ++failures <= 5) {
            ADD_FAILURE() << "MJD " << day << ": " << got << " vs " << want;
        }
    }
    EXPECT_EQ(failures, 0);
}

// The table of day-count buckets against the routine it was built from, on
// every day count it covers and a margin on either side (where the table
// must decline): at the start of each day, at noon, and at the last double
// before the next day.
TEST(SeasonReference, TableEqualsTheWholeNumberRoutineOnEveryDayItCovers) {
    using namespace slantfac::detail;
    const double shift = slantfac::calendar::DAY_COUNT_SHIFT;
    long failures = 0;
    long from_table = 0;
    for (std::int32_t n = SEASON_TABLE_FIRST_DAY_COUNT - 800; n < SEASON_TABLE_END_DAY_COUNT + 800;
         ++n) {
        const double day = static_cast<double>(n) - shift;  // MJD of day count n, 0 h
        const bool inside = n >= SEASON_TABLE_FIRST_DAY_COUNT && n < SEASON_TABLE_END_DAY_COUNT;
        for (double t : {day, day + 0.5, std::nextafter(day + 1.0, day)}) {
            double looked_up = NaN;
            const bool found = season_reference_from_table(t, looked_up);
            const double want = season_reference_by_whole_days(t);
            from_table += found ? 1 : 0;
            const bool fault = (t != std::nextafter(day + 1.0, day) && found != inside) ||
                               (found && bits(looked_up) != bits(want)) ||
                               bits(detail::season_reference(t)) != bits(want);
            if (fault && ++failures <= 5) {
                ADD_FAILURE() << "day count " << n << ", MJD " << std::hexfloat << t << ": "
                              << (found ? "table " : "no table ") << looked_up << " vs " << want;
            }
        }
    }
    EXPECT_EQ(failures, 0);
    // Every day of the table was read from it at least at 0 h and noon.
    EXPECT_GE(from_table, 2L * (SEASON_TABLE_END_DAY_COUNT - SEASON_TABLE_FIRST_DAY_COUNT));
}

TEST(SeasonReference, FollowsTheRoundTripAtDayEdgesAndOutsideTheRange) {
    const double max = std::numeric_limits<double>::max();
    const double edge = 51543.99999999999;  // rounds to the next day once shifted
    for (double t : {edge, std::nextafter(51544.0, 0.0), 51544.0, 51543.99999, 59580.25,
                     -2400001.0, -2400000.5, -2399999.9, 4600000.0, 4600000.7, -1e7, 1e8,
                     -1e300, 1e300, max, -max, NaN, INF, -INF}) {
        EXPECT_EQ(bits(detail::season_reference(t)), bits(slantfac_reference::literal_season_reference(t)))
            << std::hexfloat << t;
    }
    EXPECT_EQ(detail::season_reference(51544.5), 51571.0);
    EXPECT_EQ(detail::season_reference(51543.99999), 51206.0);
    EXPECT_EQ(detail::season_reference(edge), 51571.0);
}

TEST(EvaluateMapping, WorkedExamplesToNineDigits) {
    for (const worked_example& c : worked_examples()) {
        const mapping_result r = evaluate(c.t, c.elevation, c.latitude, c.height);
        EXPECT_TRUE(agrees_to_nine_digits(r.hydro, c.hydrostatic))
            << r.hydro << " vs " << c.hydrostatic << ":" << c.note;
        EXPECT_TRUE(agrees_to_nine_digits(r.wet, c.wet)) << r.wet << " vs " << c.wet << ":" << c.note;
    }
}

TEST(EvaluateMapping, ZenithIsExactlyOneForAnyFiniteTimeLatitudeAndHeight) {
    const double max = std::numeric_limits<double>::max();
    for (double t : {-max, -1e300, -1e6, -1.0, 0.0, 51544.0, 51543.99999, 51753.625, 88128.3, 1e9,
                     1e300, max}) {
        for (double latitude : {-max, -90.0, -37.5, -15.0, -0.0, 0.0, 7.0, 29.99, 45.0, 75.0,
                                90.0, max}) {
            for (double height : {-max, -430.0, 0.0, 8848.0, 1e300, max}) {
                const mapping_result r = evaluate(t, ZENITH, latitude, height);
                EXPECT_EQ(r.hydro, 1.0) << t << " " << latitude << " " << height;
                EXPECT_EQ(r.wet, 1.0) << t << " " << latitude << " " << height;
            }
        }
    }
}

// South of the equator the tables are read at |latitude| and the seasonal
// factor is negated; at t0 (factor 1) the southern site thus gets average +
// amplitude, the northern one average - amplitude.
TEST(EvaluateMapping, SouthernSitesNegateTheSeason) {
    const double t0 = 51571.0;  // 28 January 2000
    const double e = 7.0 * DEG;
    auto mid = [](const double* series) {
        return interp_latitude(LATITUDE_GRID, series, LATITUDE_COUNT, 37.5);
    };
    const double south = continued_fraction(e, mid(HYDRO_AVG_A) + mid(HYDRO_AMP_A),
                                            mid(HYDRO_AVG_B) + mid(HYDRO_AMP_B),
                                            mid(HYDRO_AVG_C) + mid(HYDRO_AMP_C));
    const double north = continued_fraction(e, mid(HYDRO_AVG_A) - mid(HYDRO_AMP_A),
                                            mid(HYDRO_AVG_B) - mid(HYDRO_AMP_B),
                                            mid(HYDRO_AVG_C) - mid(HYDRO_AMP_C));
    EXPECT_EQ(evaluate(t0, e, -37.5, 0.0).hydro, south);
    EXPECT_EQ(evaluate(t0, e, 37.5, 0.0).hydro, north);
    EXPECT_NE(south, north);
    EXPECT_EQ(evaluate(t0, e, -37.5, 0.0).wet, evaluate(t0, e, 37.5, 0.0).wet);

    // Zero of either sign is northern.
    for (double t : {51544.5, 51700.0}) {
        const mapping_result plus = evaluate(t, e, 0.0, 250.0);
        const mapping_result minus = evaluate(t, e, -0.0, 250.0);
        EXPECT_EQ(bits(plus.hydro), bits(minus.hydro));
        EXPECT_EQ(bits(plus.wet), bits(minus.wet));
    }
}

// No extrapolation: every latitude at or beyond an end of the grid gives
// that end's results. Within 15 degrees the amplitudes are zero, so the
// results do not depend on the time either.
TEST(EvaluateMapping, LatitudesClampToTheGridEnds) {
    const double e = 12.0 * DEG;
    const double t = 51600.3;
    const mapping_result at15 = evaluate(t, e, 15.0, 300.0);
    for (double latitude : {0.0, 3.0, 14.999, -15.0, -9.0}) {
        for (double time : {t, 51753.625, -4000.5, 1e7}) {
            const mapping_result r = evaluate(time, e, latitude, 300.0);
            EXPECT_EQ(bits(r.hydro), bits(at15.hydro)) << latitude << " " << time;
            EXPECT_EQ(bits(r.wet), bits(at15.wet)) << latitude << " " << time;
        }
    }
    const mapping_result north75 = evaluate(t, e, 75.0, 300.0);
    const mapping_result south75 = evaluate(t, e, -75.0, 300.0);
    EXPECT_NE(north75.hydro, south75.hydro);
    for (double latitude : {75.0, 80.0, 90.0, 1e10, INF}) {
        EXPECT_EQ(bits(evaluate(t, e, latitude, 300.0).hydro), bits(north75.hydro)) << latitude;
        EXPECT_EQ(bits(evaluate(t, e, -latitude, 300.0).hydro), bits(south75.hydro)) << latitude;
        EXPECT_EQ(bits(evaluate(t, e, -latitude, 300.0).wet), bits(north75.wet)) << latitude;
    }
}

// The wet function reads only the elevation and the latitude.
TEST(EvaluateMapping, WetIgnoresTimeAndHeight) {
    const double e = 3.0 * DEG;
    const double want = evaluate(51544.5, e, 52.0, 0.0).wet;
    for (double t : {-1e5, 0.0, 51753.625, 60000.0, NaN, INF}) {
        for (double height : {-400.0, 0.0, 5000.0, NaN, -INF}) {
            EXPECT_EQ(bits(evaluate(t, e, 52.0, height).wet), bits(want)) << t << " " << height;
        }
    }
}

// t0 follows the calendar year, so the seasonal factor jumps at 1 January
// 0 h to cos(-27 days), the same in every year.
TEST(EvaluateMapping, SeasonRestartsEveryFirstOfJanuary) {
    const double e = 10.0 * DEG;
    const double latitude = 60.0;
    auto with_season = [&](double s) {
        auto at = [&](const double* series) {
            return interp_latitude(LATITUDE_GRID, series, LATITUDE_COUNT, latitude);
        };
        return continued_fraction(e, at(HYDRO_AVG_A) - at(HYDRO_AMP_A) * s,
                                  at(HYDRO_AVG_B) - at(HYDRO_AMP_B) * s,
                                  at(HYDRO_AVG_C) - at(HYDRO_AMP_C) * s);
    };
    const struct {
        double t;
        double season;  // to nine digits
    } cases[] = {
        {51544.0, 0.894061145},      // 2000-01-01
        {51910.0, 0.894061145},      // 2001-01-01
        {59580.0, 0.894061145},      // 2022-01-01
        {51543.99999, 0.892126371},  // end of 1999
        {51909.99999, 0.899765803},  // end of the leap year 2000
    };
    for (const auto& c : cases) {
        // Here the hydrostatic function moves by about 0.0052 per unit of the
        // factor, so 3e-12 pins the factor to its nine digits (+-5e-10).
        EXPECT_NEAR(evaluate(c.t, e, latitude, 0.0).hydro, with_season(c.season), 3e-12) << c.t;
    }
    EXPECT_EQ(evaluate(51544.0, e, latitude, 0.0).hydro, evaluate(59580.0, e, latitude, 0.0).hydro);
    EXPECT_NE(evaluate(51544.0, e, latitude, 0.0).hydro,
              evaluate(51543.99999, e, latitude, 0.0).hydro);
}

TEST(EvaluateMapping, SpecialValuesPropagateAsDocumented) {
    const double e = 10.0 * DEG;
    // Horizon: 1/sin(+-0) is an infinity of the zero's sign.
    const struct {
        double elevation, height, hydro;
    } horizon[] = {
        {0.0, 100.0, INF},  {0.0, -100.0, -INF}, {0.0, 0.0, NaN},
        {-0.0, 100.0, -INF}, {-0.0, -100.0, INF}, {-0.0, 0.0, NaN},
    };
    for (const auto& c : horizon) {
        const mapping_result r = evaluate(51571.0, c.elevation, 45.0, c.height);
        EXPECT_EQ(bits(r.hydro), bits(c.hydro)) << c.elevation << " " << c.height;
        EXPECT_TRUE(agrees_to_nine_digits(r.wet, 57.1386383)) << r.wet;
    }

    const mapping_result nan_latitude = evaluate(51571.0, e, NaN, 100.0);
    EXPECT_TRUE(std::isnan(nan_latitude.hydro));
    EXPECT_TRUE(std::isnan(nan_latitude.wet));

    const double finite_wet = evaluate(51571.0, e, 45.0, 100.0).wet;
    for (double t : {NaN, INF, -INF}) {
        for (double elevation : {e, ZENITH}) {
            const mapping_result r = evaluate(t, elevation, 45.0, 100.0);
            EXPECT_TRUE(std::isnan(r.hydro)) << t << " " << elevation;
        }
        EXPECT_EQ(evaluate(t, e, 45.0, 100.0).wet, finite_wet) << t;
    }
    for (double elevation : {NaN, INF, -INF}) {
        const mapping_result r = evaluate(51571.0, elevation, 45.0, 100.0);
        EXPECT_TRUE(std::isnan(r.hydro)) << elevation;
        EXPECT_TRUE(std::isnan(r.wet)) << elevation;
    }
    // A NaN height gives NaN; an infinite one scales the positive slope to
    // an infinity of its own sign, except at the zenith where the slope is 0.
    const struct {
        double height, hydro, zenith_hydro;
    } heights[] = {{NaN, NaN, NaN}, {INF, INF, NaN}, {-INF, -INF, NaN}};
    for (const auto& c : heights) {
        EXPECT_EQ(bits(evaluate(51571.0, e, 45.0, c.height).hydro), bits(c.hydro)) << c.height;
        EXPECT_EQ(bits(evaluate(51571.0, ZENITH, 45.0, c.height).hydro), bits(c.zenith_hydro))
            << c.height;
        EXPECT_EQ(evaluate(51571.0, e, 45.0, c.height).wet, finite_wet) << c.height;
    }
}

// The hydrostatic value is stored first, so with both outputs on one double
// the wet value remains; inputs are read before anything is written.
TEST(EvaluateMapping, StoresHydrostaticThenWet) {
    double t = 51571.0;
    const double direction[2] = {0.0, 10.0 * DEG};
    const double position[3] = {60.0, 0.0, 0.0};
    const double want_wet = evaluate(t, direction[1], position[0], position[2]).wet;
    double both = NaN;
    evaluate_mapping(&t, direction, position, &both, &both);
    EXPECT_EQ(both, want_wet);
    const double want_hydro = evaluate(t, direction[1], position[0], position[2]).hydro;
    double wet = NaN;
    evaluate_mapping(&t, direction, position, &t, &wet);
    EXPECT_EQ(t, want_hydro);
    EXPECT_EQ(wet, want_wet);
}

// The evaluator shares one sine, one latitude interval and folded constants
// between its parts; that must give exactly the bits of the formulas
// evaluated one by one.
TEST(EvaluateMapping, MatchesTheLiteralFormulasBitForBit) {
    std::vector<double> times = {NaN,     INF,          -INF,        0.0,   -0.0,   -1.0,
                                 51544.0, 51543.99999,  51571.0,     51909.99999, 1e300,
                                 -1e300,  std::numeric_limits<double>::max()};
    std::vector<double> elevations = {NaN,   INF,   -INF,  0.0,   -0.0,  ZENITH, -ZENITH,
                                      1e-300, 3.0 * DEG, 1.0, 3.1, -0.2, 100.0};
    std::vector<double> latitudes = {NaN,  INF,  -INF, 0.0,  -0.0, 15.0, -15.0, 30.0, 37.5,
                                     45.0, 60.0, 75.0, -75.0, 90.0, -90.0, 14.999999999999998,
                                     75.00000000000001, 1e-320};
    std::vector<double> heights = {NaN, INF, -INF, 0.0, -0.0, 1e-3, -100.0, 4000.0, 1e308};

    auto compare = [&](double t, double e, double latitude, double h) {
        const double direction[2] = {0.0, e};
        const double position[3] = {latitude, 0.0, h};
        double fast[2];
        double literal[2];
        evaluate_mapping(&t, direction, position, &fast[0], &fast[1]);
        slantfac_reference::literal_evaluate_mapping(&t, direction, position, &literal[0],
                                                     &literal[1]);
        if (bits(fast[0]) != bits(literal[0]) || bits(fast[1]) != bits(literal[1])) {
            ADD_FAILURE() << std::hexfloat << "t " << t << " e " << e << " lat " << latitude
                          << " h " << h << ": " << fast[0] << " " << fast[1] << " vs "
                          << literal[0] << " " << literal[1];
            return false;
        }
        return true;
    };

    for (double t : times) {
        for (double e : elevations) {
            for (double latitude : latitudes) {
                for (double h : heights) {
                    if (!compare(t, e, latitude, h)) {
                        return;
                    }
                }
            }
        }
    }

    std::mt19937_64 rng(20261222);
    std::uniform_real_distribution<double> time(-100000.0, 200000.0);
    std::uniform_real_distribution<double> elevation(-0.1, 1.6);
    std::uniform_real_distribution<double> latitude(-95.0, 95.0);
    std::uniform_real_distribution<double> height(-500.0, 9000.0);
    for (int k = 0; k < 1000000; ++k) {
        if (!compare(time(rng), elevation(rng), latitude(rng), height(rng))) {
            return;
        }
    }
}

}  // namespace
