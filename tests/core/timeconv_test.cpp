#include <slantfac/timeconv.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using slantfac::epoch;
using slantfac::epoch_to_mjd;
using slantfac::mjd_to_epoch;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

struct calendar_case {
    double mjd;
    double fields[6];
};

void expect_epoch(const epoch& got, const double (&want)[6], const char* what) {
    static const char* const names[6] = {"year", "month", "day", "hour", "minute", "second"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(got[k], want[k]) << what << ": " << names[k];
    }
}

// Dates whose fields are all whole: the formulas give them exactly.
TEST(MjdToEpoch, WholeFieldsOfKnownDates) {
    const calendar_case cases[] = {
        {0.0, {1858, 11, 17, 0, 0, 0}},
        {-1.0, {1858, 11, 16, 0, 0, 0}},
        {51544.0, {2000, 1, 1, 0, 0, 0}},
        {51544.5, {2000, 1, 1, 12, 0, 0}},
        {59580.25, {2022, 1, 1, 6, 0, 0}},
        {51603.0, {2000, 2, 29, 0, 0, 0}},
        {51604.0, {2000, 3, 1, 0, 0, 0}},
        {15078.0, {1900, 2, 28, 0, 0, 0}},
        {15079.0, {1900, 3, 1, 0, 0, 0}},
        {88127.0, {2100, 2, 28, 0, 0, 0}},
        {88128.0, {2100, 3, 1, 0, 0, 0}},
        {15019.0, {1899, 12, 31, 0, 0, 0}},
        {-678575.0, {1, 1, 1, 0, 0, 0}},
    };
    for (const calendar_case& c : cases) {
        epoch got;
        mjd_to_epoch(&c.mjd, nullptr, got);
        expect_epoch(got, c.fields, std::to_string(c.mjd).c_str());
    }
}

// Days from 0001-01-01 to 9999-12-31 against an independent civil-date
// algorithm, and back through epoch_to_mjd.
TEST(MjdToEpoch, AgreesWithIndependentCivilCalendarOverTenMillennia) {
    // Days since 1970-01-01 of a proleptic Gregorian date (Hinnant's
    // days_from_civil), shifted to the MJD origin.
    auto civil_mjd = [](long y, long m, long d) {
        y -= m <= 2;
        const long era = (y >= 0 ? y : y - 399) / 400;
        const long yoe = y - era * 400;
        const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
        const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468 + 40587;
    };
    long failures = 0;
    const long first = civil_mjd(1, 1, 1);
    const long last = civil_mjd(9999, 12, 31);
    for (long day = first; day <= last && failures < 5; ++day) {
        const double mjd = static_cast<double>(day);
        epoch e;
        mjd_to_epoch(&mjd, nullptr, e);
        const long back = civil_mjd(static_cast<long>(e[0]), static_cast<long>(e[1]),
                                    static_cast<long>(e[2]));
        double round_trip = NaN;
        epoch_to_mjd(e, &round_trip, nullptr, 3);
        if (back != day || round_trip != mjd || e[3] != 0.0 || e[4] != 0.0 || e[5] != 0.0) {
            ADD_FAILURE() << "MJD " << day << " -> " << e[0] << "-" << e[1] << "-" << e[2]
                          << " -> " << back << " / " << round_trip;
            ++failures;
        }
    }
}

// Split form: whole days carry into and borrow from the day number, and the
// minute divisor leaves its 1e-10 s trace in the second.
TEST(MjdToEpoch, SplitFormCarriesAndBorrowsDays) {
    struct split_case {
        double seconds;
        double fields[6];
        double second_digits;  // the second as it reads in decimal
    };
    const double minute = 59.9999999999;
    const split_case cases[] = {
        {90.0, {2000, 1, 1, 0, 1, 90.0 - minute}, 30.0000000001},
        {2 * 86400.0 + 3661.0, {2000, 1, 3, 1, 1, 61.0 - minute}, 1.0000000001},
        {-1.0, {1999, 12, 31, 23, 59, 3599.0 - 59.0 * minute}, 59.0000000059},
        {45015.0, {2000, 1, 1, 12, 30, 1815.0 - 30.0 * minute}, 15.000000003},
    };
    const double day = 51544.0;
    for (const split_case& c : cases) {
        epoch got;
        mjd_to_epoch(&day, &c.seconds, got);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(got[k], c.fields[k]) << c.seconds << " s, field " << k;
        }
        EXPECT_NEAR(got[5], c.second_digits, 1e-12) << c.seconds << " s";
    }
}

TEST(MjdToEpoch, SplitFormDropsTheFractionOfTheDayNumber) {
    const double day = 51544.75;
    const double seconds = 90.0;
    epoch got;
    mjd_to_epoch(&day, &seconds, got);
    EXPECT_EQ(got[2], 1.0);
    EXPECT_EQ(got[3], 0.0);
    EXPECT_EQ(got[4], 1.0);
}

// A remainder a hair short of two whole minutes counts as two minutes; with a
// divisor of 60 it would read 1 min 59.99999999995 s.
TEST(MjdToEpoch, MinuteGuardRoundsUpNearWholeMinutes) {
    const double day = 51544.0;
    const double seconds = 3719.99999999995;
    epoch got;
    mjd_to_epoch(&day, &seconds, got);
    EXPECT_EQ(got[3], 1.0);
    EXPECT_EQ(got[4], 2.0);
    EXPECT_GT(got[5], 1.0e-10);
    EXPECT_LT(got[5], 2.0e-10);
}

TEST(MjdToEpoch, MinutesDoNotCarryIntoHours) {
    const double day = 51544.0;
    const double seconds = 3599.999999995;
    epoch got;
    mjd_to_epoch(&day, &seconds, got);
    const double want[6] = {2000, 1, 1, 0, 60, got[5]};
    expect_epoch(got, want, "3599.999999995 s");
    EXPECT_NEAR(got[5], 1.0e-9, 1e-12);
}

// 2468570 is added before the fraction is taken, so the time of day of a
// fractional MJD is only as fine as doubles near 2.5e6 days.
TEST(MjdToEpoch, FractionalMjdResolvesTimeOfDayCoarsely) {
    struct coarse_case {
        double mjd;
        double fields[5];
        double second;
    };
    const coarse_case cases[] = {
        {51544.0 + 90.0 / 86400.0, {2000, 1, 1, 0, 1}, 29.999994635681972},
        {146462.0 + 14.0 / 1440.0, {2259, 11, 17, 0, 13}, 59.99999016653362},
    };
    for (const coarse_case& c : cases) {
        epoch got;
        mjd_to_epoch(&c.mjd, nullptr, got);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(got[k], c.fields[k]) << c.mjd << ", field " << k;
        }
        EXPECT_EQ(got[5], c.second) << c.mjd;
    }
}

// A non-finite date spoils the date fields, and in the plain form the time
// of day too; in the split form the time of day comes from the seconds alone.
TEST(MjdToEpoch, NonFiniteInputSpoilsTheFieldsThatDependOnIt) {
    const double finite_day = 51544.0;
    const double seconds = 3661.0;
    const double nan_seconds = NaN;
    const double inf_seconds = INF;
    const struct {
        double mjd;
        const double* seconds;
        bool time_of_day_is_nan;
    } cases[] = {
        {NaN, nullptr, true},         {INF, nullptr, true},         {-INF, nullptr, true},
        {NaN, &seconds, false},       {INF, &seconds, false},       {finite_day, &nan_seconds, true},
        {finite_day, &inf_seconds, true},
    };
    for (const auto& c : cases) {
        epoch got;
        mjd_to_epoch(&c.mjd, c.seconds, got);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(std::isnan(got[k])) << c.mjd << ", field " << k;
        }
        if (c.time_of_day_is_nan) {
            for (int k = 3; k < 6; ++k) {
                EXPECT_TRUE(std::isnan(got[k])) << c.mjd << ", field " << k;
            }
        } else {
            EXPECT_EQ(got[3], 1.0) << c.mjd;
            EXPECT_EQ(got[4], 1.0) << c.mjd;
            EXPECT_NEAR(got[5], 1.0, 1e-9) << c.mjd;
        }
    }
}

TEST(EpochToMjd, DatesAndTimesOfDay) {
    const double new_year_noon[6] = {2000, 1, 1, 12, 30, 15};
    double mjd = NaN;
    epoch_to_mjd(new_year_noon, &mjd, nullptr, 6);
    EXPECT_EQ(mjd, 12.0 / 24.0 + 51544.0 + 30.0 / 1440.0 + 15.0 / 86400.0);
    EXPECT_NEAR(mjd, 51544.52100694, 1e-8);

    double seconds = NaN;
    epoch_to_mjd(new_year_noon, &mjd, &seconds, 6);
    EXPECT_EQ(mjd, 51544.0);
    EXPECT_EQ(seconds, 45015.0);

    const struct {
        double fields[6];
        double mjd;
    } dates[] = {
        {{1858, 11, 17, 0, 0, 0}, 0.0},  {{2000, 1, 28, 0, 0, 0}, 51571.0},
        {{2000, 2, 29, 0, 0, 0}, 51603.0}, {{2000, 3, 1, 0, 0, 0}, 51604.0},
        {{1900, 3, 1, 0, 0, 0}, 15079.0},  {{2100, 3, 1, 0, 0, 0}, 88128.0},
        {{1858, 11, 16, 0, 0, 0}, -1.0},
    };
    for (const auto& d : dates) {
        epoch_to_mjd(d.fields, &mjd, nullptr, 6);
        EXPECT_EQ(mjd, d.mjd) << d.fields[0] << "-" << d.fields[1] << "-" << d.fields[2];
    }
}

// Below six fields only year, month and day are read and seconds_out is
// left alone.
TEST(EpochToMjd, FieldCountBelowSixReadsTheDateOnly) {
    const double with_garbage_time[6] = {2000, 1, 1, NaN, INF, NaN};
    for (int field_count : {-1, 0, 3, 5}) {
        double mjd = NaN;
        double seconds = -123.0;
        epoch_to_mjd(with_garbage_time, &mjd, &seconds, field_count);
        EXPECT_EQ(mjd, 51544.0) << field_count;
        EXPECT_EQ(seconds, -123.0) << field_count;
    }
}

// Out-of-range fields enter the formulas as they are.
TEST(EpochToMjd, OutOfRangeFieldsAreNotNormalised) {
    const struct {
        double fields[6];
        double mjd;
    } cases[] = {
        {{1999, 13, 1, 0, 0, 0}, 51544.0},   // month 13 reads as January of the next year
        {{2000, 3, 0, 0, 0, 0}, 51603.0},    // day 0 is the last of the month before
        {{2000, 1, 2, -24, 0, 0}, 51544.0},  // a negative hour reaches back a day
    };
    for (const auto& c : cases) {
        double mjd = NaN;
        epoch_to_mjd(c.fields, &mjd, nullptr, 6);
        EXPECT_EQ(mjd, c.mjd) << c.fields[0] << "-" << c.fields[1] << "-" << c.fields[2];
    }
    const double nan_day[6] = {2000, 1, NaN, 0, 0, 0};
    double mjd = 0.0;
    epoch_to_mjd(nan_day, &mjd, nullptr, 3);
    EXPECT_TRUE(std::isnan(mjd));
}

}  // namespace
