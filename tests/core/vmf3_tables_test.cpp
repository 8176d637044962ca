// The VMF3 coefficient tables and the VMF3 day of year.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

#include <slantfac/timeconv.hpp>
#include "mapping/vmf3_coefficients.hpp"
#include "timeconv/day_count.hpp"

namespace {

using namespace slantfac::detail;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(Vmf3Coefficients, NinetyOneTermsOfFortyValues) {
    static_assert(sizeof VMF3_ANM / sizeof VMF3_ANM[0] == 91, "91 rows of anm");
    static_assert(sizeof VMF3_BNM / sizeof VMF3_BNM[0] == 91, "91 rows of bnm");
    static_assert(sizeof VMF3_ANM[0] / sizeof(double) + sizeof VMF3_BNM[0] / sizeof(double) == 40,
                  "40 values a row");
    EXPECT_EQ(VMF3_TERMS, 91);
    EXPECT_EQ(VMF3_PARAMETERS, 20);
    // The leading terms the file names, as a check of the column order.
    EXPECT_EQ(VMF3_ANM[0][5 * VMF3_BH + VMF3_A0], 0.00271285863109945);
    EXPECT_EQ(VMF3_ANM[0][5 * VMF3_BW + VMF3_A0], 0.00136127467401223);
    EXPECT_EQ(VMF3_ANM[0][5 * VMF3_CH + VMF3_A0], 0.0571481238161787);
    EXPECT_EQ(VMF3_ANM[0][5 * VMF3_CW + VMF3_A0], 0.0395329695826997);
}

// The sine terms of order 0 multiply sin(0 x longitude) and are stored as
// exact zeros (13 rows x 20); no other value of either table is zero.
TEST(Vmf3Coefficients, ExactZerosExactlyWhereTheOrderIsZero) {
    int zeros = 0;
    for (int n = 0; n <= VMF3_DEGREE; ++n) {
        for (int m = 0; m <= n; ++m) {
            const int i = n * (n + 1) / 2 + m;
            for (int p = 0; p < VMF3_PARAMETERS; ++p) {
                EXPECT_NE(VMF3_ANM[i][p], 0.0) << "anm n " << n << " m " << m << " p " << p;
                if (m == 0) {
                    EXPECT_EQ(VMF3_BNM[i][p], 0.0) << "bnm n " << n << " p " << p;
                    zeros += VMF3_BNM[i][p] == 0.0 ? 1 : 0;
                } else {
                    EXPECT_NE(VMF3_BNM[i][p], 0.0) << "bnm n " << n << " m " << m << " p " << p;
                }
            }
        }
    }
    EXPECT_EQ(zeros, 260);
}

// Column sums over the 91 terms, as published with the coefficient file
// (the exact sums of the decimal values, rounded to 16 significant digits).
// The sum here is Kahan-compensated in double. Tolerance: half a unit of the
// 16th printed digit, plus the rounding of each decimal to its double (at
// most 2^-53 |x| each, so 2^-53 sum |x| in all), plus the compensated sum's
// own error (below 2^-52 |sum| + 91 x 2^-106 sum |x|): together at most
// 0.5 x 10^(e - 15) + 2^-52 (|sum| + sum |x|), e the decimal exponent.
TEST(Vmf3Coefficients, ColumnSumsMatchThePublishedChecksums) {
    const double sums[2][20] = {
        {2.680965009658612e-03, -1.189849296987834e-04, -9.939274290641047e-06,
         -4.708522519028714e-06, 1.266137082911662e-05, 1.345343130125346e-03,
         1.308565430521332e-05, 6.394861067729012e-06, 3.352152892405066e-06,
         4.434327698856577e-06, 5.792466565704497e-02, -1.931156967578432e-03,
         -2.919648764468842e-05, -2.185957496311837e-04, 2.285868448776267e-04,
         3.943378214439528e-02, 3.348743929508575e-04, 2.362805943471933e-04,
         9.687834393065291e-05, 2.562345854081697e-04},
        {-1.141519092503967e-05, -1.210281820587825e-05, -1.667251674711222e-06,
         -3.553488354555468e-07, -2.807182319514028e-07, -1.340500474023934e-05,
         7.232432162893033e-07, -5.655274829551888e-07, 6.087571707374057e-07,
         1.151723407573600e-06, -7.432422041847362e-05, -1.340267850795347e-04,
         -1.113540016689369e-05, -5.028215860196695e-05, -1.575269271404969e-05,
         -2.334940190013611e-04, -9.491363946698771e-05, -8.048398715135139e-05,
         -7.018725130439021e-06, -6.339207729164482e-05}};
    const double(*tables[2])[VMF3_PARAMETERS] = {VMF3_ANM, VMF3_BNM};
    for (int t = 0; t < 2; ++t) {
        for (int p = 0; p < VMF3_PARAMETERS; ++p) {
            double sum = 0.0;
            double compensation = 0.0;
            double magnitude = 0.0;
            for (int i = 0; i < VMF3_TERMS; ++i) {
                const double x = tables[t][i][p] - compensation;
                const double next = sum + x;
                compensation = (next - sum) - x;
                sum = next;
                magnitude += std::fabs(tables[t][i][p]);
            }
            const double printed = sums[t][p];
            const double digit = std::pow(10.0, std::floor(std::log10(std::fabs(printed))) - 15);
            const double tolerance =
                0.5 * digit + std::ldexp(std::fabs(sum) + magnitude, -52);
            EXPECT_NEAR(sum, printed, tolerance) << (t == 0 ? "anm" : "bnm") << " parameter " << p;
        }
    }
}

struct day_case {
    double mjd;
    double doy;
    const char* what;
};

TEST(Vmf3DayOfYear, CalendarDayPlusTheTimeOfDay) {
    const day_case cases[] = {
        {58119.0, 1.0, "1 January 2018 0 h is 1.0"},
        {58447.0, 329.0, "25 November 2018 0 h (Orekit's VMF3 case)"},
        {58483.5, 365.5, "31 December 2018 12 h, a common year"},
        {59214.5, 366.5, "31 December 2020 12 h, a leap year"},
        {51909.5, 366.5, "31 December 2000 12 h: 2000 is a leap year (divisible by 400)"},
        {51603.0, 60.0, "29 February 2000"},
        {51604.0, 61.0, "1 March 2000: one more after February in a leap year"},
        {15078.0, 59.0, "28 February 1900"},
        {15079.0, 60.0, "1 March 1900: 1900 is a common year (divisible by 100)"},
        {15384.5, 365.5, "31 December 1900 12 h"},
        {88128.0, 60.0, "1 March 2100, a common year"},
        {198006.0, 366.0, "31 December 2400, a leap year"},
        {58447.75, 329.75, "the fraction is the time of day"},
        {0.0, 321.0, "17 November 1858, MJD 0"},
        {-1.0, 320.0, "16 November 1858: negative day numbers floor"},
        {-0.25, 320.75, "16 November 1858 18 h"},
        {-678575.0, 1.0, "1 January of the year 1"},
        {-678576.0, 366.0, "31 December of the year 0, a leap year"},
    };
    for (const day_case& c : cases) {
        EXPECT_EQ(calendar_day_of_year(c.mjd), c.doy) << c.what;
    }
    // The time of day is added to the whole day as it is: the sum is
    // rounded once.
    const double late = std::nextafter(58448.0, 0.0);
    EXPECT_EQ(calendar_day_of_year(late), 329.0 + (late - 58447.0)) << "just before midnight";
    EXPECT_TRUE(std::isnan(calendar_day_of_year(NaN)));
    EXPECT_TRUE(std::isnan(calendar_day_of_year(INF)));
    EXPECT_TRUE(std::isnan(calendar_day_of_year(-INF)));
}

// Every day from 1 January 1600 to 31 December 2600 against the project's
// own calendar conversion: the calendar year of the day, and its 1 January
// as a day number.
TEST(Vmf3DayOfYear, EveryDayAgreesWithTheCalendarConversion) {
    const double first = -94553.0;  // 1 January 1600
    const double last = 271054.0;   // 31 December 2600
    int mismatches = 0;
    for (double day = first; day <= last; day += 1.0) {
        slantfac::epoch calendar;
        const double noon = day + 0.5;
        slantfac::mjd_to_epoch(&noon, nullptr, calendar);
        calendar[slantfac::EPOCH_MONTH] = 1.0;
        calendar[slantfac::EPOCH_DAY] = 1.0;
        double new_year = 0.0;
        slantfac::epoch_to_mjd(calendar, &new_year, nullptr, 3);
        const double expected = day - new_year + 1.0;
        if (calendar_day_of_year(day) != expected && ++mismatches <= 5) {
            ADD_FAILURE() << "MJD " << day << ": " << calendar_day_of_year(day) << ", calendar "
                          << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Far from the present the day of year repeats with the 400-year cycle, and
// beyond 2^53 days (where every double is whole) it still is a calendar day.
TEST(Vmf3DayOfYear, RepeatsEveryFourHundredYearsForEveryFiniteDate) {
    const double days[] = {58447.0, 51603.0, 15079.0, -1.0, 0.5};
    const double cycles[] = {1.0, -1.0, 1000.0, -123456.0, 3.0e10};
    for (double day : days) {
        for (double k : cycles) {
            EXPECT_EQ(calendar_day_of_year(day + k * GREGORIAN_CYCLE_DAYS), calendar_day_of_year(day))
                << day << " + " << k << " cycles";
        }
    }
    for (double huge : {0x1p60, -0x1p60, 1.0e300, -1.0e300, 1.7976931348623157e308}) {
        const double doy = calendar_day_of_year(huge);
        EXPECT_TRUE(doy >= 1.0 && doy <= 366.0 && doy == std::floor(doy)) << huge;
    }
}

}  // namespace
