// The laser-ranging models (Mendes-Pavlis, FCULa, FCULb), their slant delay
// and the precipitable water: the reference table every host reads, the
// domains each refuses outside, single point and batch to the bit for
// every thread count, and the slant delay as the composition of its parts.
#include <slantfac/fcul.hpp>
#include <slantfac/gpt3.hpp>
#include <slantfac/mendes_pavlis.hpp>
#include <slantfac/optical_delay.hpp>
#include <slantfac/precipitable_water.hpp>
#include <slantfac/surface_meteorology.hpp>
#include <slantfac/zenith_delay.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data_files.hpp"
#include "environment.hpp"
#include "optical/optical_internal.hpp"
#include "result_bits.hpp"
#include "zenith/column_gravity.hpp"

namespace {

using namespace slantfac;

// Drives the library from outside and compares numbers. Rows of a text table are parsed into
// table_case, dispatched by evaluate and compared under the tolerance each row carries.
// Out-of-domain calls must throw input_domain_error with the right argument and point index. The
// batch tests share one lazily built point set, compute it point by point as the reference, then
// repeat it as a batch for several thread counts and compare bit patterns. The slant delay is
// rebuilt by hand from its zenith and mapping parts. The GPT3 grid and the point set are function
// statics built on first use, so the tests need no fixed order.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double RAD = 0.017453292519943295;
// Pi/2 rounded to a double. Its sine rounds to exactly 1, which lets the zenith test demand a
// mapping value equal to 1 with no tolerance.
constexpr double ZENITH = 1.5707963267948966;
// The IERS routines' test site: McDonald Observatory.
constexpr double MCDONALD = 30.67166667;

// Loads the grid on the first call and hands out the same object from then on, so the tests that
// need it pay for one load. The reference stays valid until the program ends. If the load throws,
// the static stays unset and the next call tries again.
const gpt3_grid& grid5() {
    static const gpt3_grid grid = load_gpt3_grid(gpt3_grid_file());
    return grid;
}

// --- the reference table ---------------------------------------------------

struct table_case {
    std::string function;
    // One inner vector per blank-separated word of the row, so a MEX vector argument such as a
    // position stays together as [latitude longitude height] and a scalar is a vector of one.
    std::vector<std::vector<double>> inputs;
    std::map<std::string, double> expected;
    // Zero asks for exact equality. It stays NaN when the row gives no tol, and a difference is
    // never within NaN, so such a row fails on its first expected value instead of passing
    // unnoticed.
    double tolerance;
    // Counted from 1, for failure messages that point back into the table.
    int line;
};

// Splits one word at its commas: "45,10,100" gives three numbers and "0.532" gives one. std::stod
// throws on an empty field between two commas, so a malformed row stops the test rather than
// shifting the later values.
std::vector<double> numbers_of(const std::string& word) {
    std::vector<double> values;
    std::istringstream fields(word);
    for (std::string field; std::getline(fields, field, ',');) {
        values.push_back(std::stod(field));
    }
    return values;
}

// Reads rows of the form: function, input words, "->", then name=value words. For example
// "slantfac_pwv 0.2 280 -> pwv=0.0319251 tol=1e-7" becomes inputs {{0.2}, {280}}, one expected
// value under "pwv" and a tolerance of 1e-7. A file that cannot be opened yields an empty vector,
// so the caller has to check the count.
std::vector<table_case> read_table() {
    std::ifstream in(std::string(SLANTFAC_TEST_DATA) + "/optical_cases.txt");
    std::vector<table_case> cases;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before the skip below, so blank lines and comments are included and the number
        // matches the file.
        ++number;
        std::istringstream words(line);
        std::string first;
        // The order of the tests matters: a blank line fails the extraction and skips the rest,
        // and a successful extraction leaves at least one character for first[0] to read.
        if (!(words >> first) || first[0] == '#' || first == "outputs") {
            continue;
        }
        table_case c{first, {}, {}, NaN, number};
        bool after_arrow = false;
        for (std::string word; words >> word;) {
            if (word == "->") {
                after_arrow = true;
            } else if (!after_arrow) {
                c.inputs.push_back(numbers_of(word));
            } else {
                const std::size_t equals = word.find('=');
                const double value = std::stod(word.substr(equals + 1));
                // Compares the whole name before the equals sign, so an output called "total" is
                // not mistaken for "tol".
                if (word.compare(0, equals, "tol") == 0) {
                    c.tolerance = value;
                } else {
                    c.expected[word.substr(0, equals)] = value;
                }
            }
        }
        cases.push_back(c);
    }
    return cases;
}

// The C++ function behind each MEX function of the table, by output name.
std::map<std::string, double> evaluate(const table_case& c) {
    // The indices follow the MEX argument layout: elevation is the second element of its pair, and
    // latitude and height are the first and third of a position. Azimuth, and longitude where a
    // model takes none, are passed over. Indexing is unchecked, so a row must carry each group its
    // function reads.
    const auto& in = c.inputs;
    if (c.function == "slantfac_mendes_pavlis") {
        const mendes_pavlis_result r =
            mendes_pavlis(in[0][0], in[1][0], in[2][0], in[3][0], in[4][0], in[4][2]);
        return {{"ztd", r.total}, {"zhd", r.hydrostatic}, {"znhd", r.non_hydrostatic}};
    }
    if (c.function == "slantfac_vapour_pressure") {
        return {{"e", water_vapour_pressure(in[0][0], in[1][0], in[2][0])}};
    }
    if (c.function == "slantfac_fcula") {
        const fcul_derivative r = fcula_derivative(in[0][1], in[1][0], in[1][2], in[2][0]);
        return {{"m", r.mapping}, {"dm", r.derivative}};
    }
    if (c.function == "slantfac_fculb") {
        const fcul_derivative r = fculb_derivative(in[0][0], in[1][1], in[2][0], in[2][2]);
        return {{"m", r.mapping}, {"dm", r.derivative}};
    }
    if (c.function == "slantfac_optical_delay") {
        // The number of input groups picks the source of the meteorology. Five groups mean that
        // the last one holds measured pressure, temperature and water vapour pressure; otherwise
        // the values come from the GPT3 grid at the row's epoch and position.
        const optical_delay_result r =
            in.size() == 5
                ? optical_slant_delay(in[0][0], in[1][1], in[2][0], in[2][1], in[2][2], in[3][0],
                                      surface_meteorology{in[4][0], in[4][1], in[4][2]})
                : optical_slant_delay(in[0][0], in[1][1], in[2][0], in[2][1], in[2][2], in[3][0],
                                      grid5());
        return {{"total", r.total},
                {"hydro", r.hydrostatic},
                {"nonhydro", r.non_hydrostatic},
                {"m", r.mapping}};
    }
    if (c.function == "slantfac_pwv") {
        // Two groups give the mean temperature directly; a longer row gives an epoch and a
        // position, and the grid supplies it. The value is returned beside the PWV so that a row
        // can check the grid's answer too.
        const double tm = in.size() == 2
                              ? in[1][0]
                              : gpt3(grid5(), in[1][0], in[2][0], in[2][1], in[2][2]).mean_temperature;
        return {{"pwv", precipitable_water(in[0][0], tm)}, {"tm", tm}};
    }
    // An ASSERT macro cannot be used in a function that returns a value, so the failure is
    // recorded and an empty map returned. The caller's lookup of the first expected name then ends
    // the test.
    ADD_FAILURE() << "optical_cases.txt line " << c.line << ": no such function " << c.function;
    return {};
}

TEST(OpticalCases, EveryRowWithinItsTolerance) {
    const std::vector<table_case> cases = read_table();
    // Without this, a missing or empty file would leave the loop with nothing to do and the test
    // would pass.
    ASSERT_GE(cases.size(), 30u) << "the table was not read";
    for (const table_case& c : cases) {
        const std::map<std::string, double> got = evaluate(c);
        for (const auto& [name, value] : c.expected) {
            // Must come before at(), which would throw on an absent name and lose the line number
            // and output name from the report.
            ASSERT_TRUE(got.count(name)) << "line " << c.line << ": no output " << name;
            if (c.tolerance == 0.0) {
                EXPECT_EQ(got.at(name), value) << "line " << c.line << ": " << name;
            } else {
                EXPECT_NEAR(got.at(name), value, c.tolerance) << "line " << c.line << ": " << name;
            }
        }
    }
}

// The intermediate values of the computed rows (the facts' row 3), the
// published test's height read both ways, and the Askne-Nordius ZWD that
// the table's PWV row starts from.
TEST(MendesPavlis, IntermediatesOfTheReferenceCase) {
    const detail::optical_dispersion f = detail::optical_dispersion_at(0.532);
    // The tolerance of 1e-15 is only a few steps between neighbouring doubles near 1, so this pins
    // the arithmetic as well as the constants.
    EXPECT_NEAR(f.hydrostatic, 1.0000000020350759, 1e-15);
    EXPECT_NEAR(f.non_hydrostatic, 0.9999619798257636, 1e-15);
    EXPECT_NEAR(detail::column_gravity(MCDONALD, 2010.344), 0.9981614741698519, 1e-15);
    // The CO2 correction is in f_h: its value over that of the bare sum.
    const double s2 = 1.0 / (0.532 * 0.532);
    // The dispersion sum written out again without the CO2 factor. At 0.532 micrometres s2 is
    // about 3.533 and the sum about 1.00004; times 0.99995995 it comes to the 1.000000002 expected
    // of f_h above. Dividing the two isolates the factor.
    const double bare = 1e-2 * (19990.975 * (238.0185 + s2) / ((238.0185 - s2) * (238.0185 - s2)) +
                                579.55174 * (57.362 + s2) / ((57.362 - s2) * (57.362 - s2)));
    EXPECT_NEAR(f.hydrostatic / bare, 0.99995995, 1e-15);
    // 7 m of height: the factor 1 + 1.96e-6 between the print and the
    // printed height.
    const mendes_pavlis_result at_print = mendes_pavlis(798.4188, 300.15, 14.322, 0.532, MCDONALD, 2010.344);
    const mendes_pavlis_result at_fit = mendes_pavlis(798.4188, 300.15, 14.322, 0.532, MCDONALD, 2003.344);
    // The two checks agree with each other: 3.800e-6 over a relative change of 1.96e-6 puts the
    // total delay near 1.94.
    EXPECT_NEAR(at_print.total - at_fit.total, 3.800e-6, 1e-9);
    EXPECT_NEAR(at_print.total / at_fit.total, 1.0 + 1.96e-6, 1e-8);
    EXPECT_NEAR(zenith_wet_delay(16.676583415, 281.064766962, 2.697732327), 0.17953002982951852,
                1e-12);
}

// --- domains -----------------------------------------------------------------

struct refusal {
    // Labels the case in failure messages; it takes no part in the comparison, unlike the two
    // strings below.
    const char* what;
    std::function<void()> call;
    const char* argument;
    const char* words;  // a part of what() the message must hold
};

// Runs each call and inspects the exception: the argument name exactly, the message by substring.
// Each call leaves its domain in one argument while the others stay valid, so the name reported
// cannot depend on the order in which the arguments are checked.
TEST(OpticalDomains, RefusedWithTheArgumentAndTheDomain) {
    // Several rows are unit mistakes that give plausible numbers: 20 as a temperature is Celsius
    // where at least 150 K is expected, and 40 as a water vapour pressure is a percentage, above
    // the roughly 19.2 hPa of saturation at 290 K and 1000 hPa.
    const refusal refusals[] = {
        {"a wavelength below 355 nm", [] { mendes_pavlis(1000, 290, 10, 0.354, 45, 0); },
         "wavelength", "mendes_pavlis: wavelength: expected 0.355 to 1.064 micrometres"},
        {"a wavelength in nanometres", [] { mendes_pavlis(1000, 290, 10, 532, 45, 0); },
         "wavelength", "received 532"},
        {"an infinite wavelength", [] { mendes_pavlis(1000, 290, 10, INF, 45, 0); }, "wavelength",
         "received inf"},
        {"a temperature in degrees Celsius", [] { mendes_pavlis(1000, 20, 10, 0.532, 45, 0); },
         "temperature", "a temperature in kelvin from 150 to 350 K, received 20"},
        {"a negative e", [] { mendes_pavlis(1000, 290, -0.1, 0.532, 45, 0); },
         "water_vapour_pressure", "0 hPa or more, received -0.1"},
        {"a relative humidity in per cent given as e",
         [] { mendes_pavlis(1000, 290, 40, 0.532, 45, 0); }, "water_vapour_pressure",
         "the saturation pressure at 290 K and 1000 hPa (100 % relative humidity)"},
        {"FCULa with degrees Celsius", [] { fcula(0.3, 45, 0, 15); }, "temperature",
         "fcula: temperature: expected a temperature in kelvin"},
        {"FCULa above the range", [] { fcula_derivative(0.3, 45, 0, 351); }, "temperature",
         "received 351"},
        {"a relative humidity in per cent", [] { water_vapour_pressure(40, 290, 1000); },
         "relative_humidity", "a fraction from 0 to 1 (40 % is 0.4), received 40"},
        {"a negative relative humidity", [] { water_vapour_pressure(-0.01, 290, 1000); },
         "relative_humidity", "received -0.01"},
        {"a Tm in degrees Celsius", [] { precipitable_water(0.2, 0.5); }, "mean_temperature",
         "precipitable_water: mean_temperature"},
        {"Pi of a Tm too high", [] { water_vapour_factor(400); }, "mean_temperature",
         "received 400"},
        {"Bevis from degrees Celsius", [] { bevis_mean_temperature(15); }, "surface_temperature",
         "bevis_mean_temperature"},
        {"an optical delay at 10.6 micrometres",
         [] { optical_slant_delay(55055, 0.3, 45, 0, 0, 10.6, grid5()); }, "wavelength",
         "optical_slant_delay: wavelength"},
        {"an optical delay with a humidity in per cent",
         [] { optical_slant_delay(55055, 0.3, 45, 0, 0, 0.532, surface_meteorology{1000, 290, 80}); },
         "water_vapour_pressure", "optical_slant_delay: water_vapour_pressure: expected at most"},
    };
    for (const refusal& r : refusals) {
        try {
            r.call();
            // Reached only when the call returned normally. An exception of a type the handler
            // does not catch leaves the test body, and GoogleTest reports that as a failure too.
            ADD_FAILURE() << r.what << ": accepted";
        } catch (const input_domain_error& e) {
            EXPECT_EQ(e.argument(), r.argument) << r.what;
            // A single-point call has no index to report, so it must carry the NO_POINT marker;
            // the batch test below expects real indices instead.
            EXPECT_EQ(e.point(), input_domain_error::NO_POINT) << r.what;
            EXPECT_NE(std::string(e.what()).find(r.words), std::string::npos)
                << r.what << ": " << e.what();
            // Compiles only if the exception derives publicly from std::invalid_argument, so
            // callers who catch the standard type keep working, and they must see the same
            // message.
            const std::invalid_argument& as_standard = e;
            EXPECT_STREQ(as_standard.what(), e.what());
        }
    }
}

// The ends of each domain are inside it, and a NaN is a missing value:
// NaN results, no refusal.
TEST(OpticalDomains, EndsAcceptedAndNaNPassedThrough) {
    for (double wavelength : {SHORTEST_OPTICAL_WAVELENGTH, LONGEST_OPTICAL_WAVELENGTH}) {
        EXPECT_TRUE(std::isfinite(mendes_pavlis(1000, 290, 10, wavelength, 45, 0).total));
    }
    for (double t : {LOWEST_TEMPERATURE, HIGHEST_TEMPERATURE}) {
        EXPECT_TRUE(std::isfinite(fcula(0.3, 45, 0, t)));
        EXPECT_TRUE(std::isfinite(precipitable_water(0.2, t)));
        // The water vapour pressure is 0 here because its upper bound falls with temperature: the
        // 10 hPa used above is far over saturation at the cold end and would be refused for a
        // reason this loop does not test.
        EXPECT_TRUE(std::isfinite(mendes_pavlis(1000, t, 0, 0.532, 45, 0).total));
    }
    // 0 and 100 % relative humidity, and e at saturation exactly.
    EXPECT_EQ(water_vapour_pressure(0.0, 290, 1000), 0.0);
    // Also serves as the exact upper bound in the next two checks. The temperature and pressure
    // must be the same in all three calls, since saturation depends on both.
    const double saturated = water_vapour_pressure(1.0, 290, 1000);
    EXPECT_NEAR(saturated, 19.2, 0.2);
    EXPECT_TRUE(std::isfinite(mendes_pavlis(1000, 290, saturated, 0.532, 45, 0).total));
    // One representable step above saturation must already be refused. This holds only while the
    // domain check computes its bound with the same arithmetic as water_vapour_pressure at a
    // humidity of 1.
    EXPECT_THROW(mendes_pavlis(1000, 290, std::nextafter(saturated, INF), 0.532, 45, 0),
                 input_domain_error);
    // NaN in any input: NaN results (the temperature's too, which alone
    // bounds e).
    const double good[6] = {1000, 290, 10, 0.532, 45, 100};
    for (int input = 0; input < 6; ++input) {
        double v[6];
        std::copy(good, good + 6, v);
        // The array is copied afresh on each pass, so exactly one input is missing at a time and a
        // NaN result can be traced to it.
        v[input] = NaN;
        const mendes_pavlis_result r = mendes_pavlis(v[0], v[1], v[2], v[3], v[4], v[5]);
        EXPECT_TRUE(std::isnan(r.total)) << "NaN input " << input;
    }
    EXPECT_TRUE(std::isnan(fcula(0.3, 45, 0, NaN)));
    EXPECT_TRUE(std::isnan(water_vapour_pressure(NaN, 290, 1000)));
    EXPECT_TRUE(std::isnan(precipitable_water(0.2, NaN)));
    // FCULb takes no temperature, yet the mapping must be NaN as well when the measured
    // temperature is missing. Choosing FCULb here separates that rule from a NaN that merely flows
    // through FCULa's own temperature term.
    optical_delay_options fculb_options;
    fculb_options.mapping = optical_mapping::fculb;
    const optical_delay_result d = optical_slant_delay(
        55055, 0.3, 45, 0, 0, 0.532, surface_meteorology{1000, NaN, 10}, fculb_options);
    EXPECT_TRUE(std::isnan(d.total) && std::isnan(d.non_hydrostatic) && std::isnan(d.mapping));
}

// A batch checks every point before it computes: the first point refused
// is named, and no output is written.
TEST(OpticalDomains, BatchesNameTheFirstPointRefusedAndWriteNothing) {
    const double pressure[4] = {1000, 1000, 1000, 1000};
    const double temperature[4] = {290, 290, 20, 290};   // point 2 in degrees Celsius
    const double e[4] = {10, 10, 10, 50};                // point 3 over saturation
    const double wavelength[4] = {0.532, 0.532, 0.532, 1.5};
    // The -1 marks an untouched element. The same array is the output of each batch in this test,
    // so the loop at the end covers the five refusals together.
    double out[4] = {-1, -1, -1, -1};
    mendes_pavlis_outputs mp;
    mp.total = out;
    try {
        mendes_pavlis(4, contiguous(pressure), contiguous(temperature), contiguous(e),
                      contiguous(wavelength), repeated(45.0), repeated(0.0), mp);
        ADD_FAILURE() << "accepted";
    } catch (const input_domain_error& error) {
        // Points 2 and 3 are both outside the domain, one by temperature and one by water vapour
        // pressure. Reporting 2 shows that the lowest index wins, whichever argument is at fault.
        EXPECT_EQ(error.point(), 2u);
        EXPECT_EQ(error.argument(), "temperature");
        EXPECT_NE(std::string(error.what()).find(", at point 2"), std::string::npos) << error.what();
    }
    EXPECT_EQ(out[0], -1.0);

    fcul_outputs f;
    f.mapping = out;
    try {
        fcula(4, repeated(0.3), repeated(45.0), repeated(0.0), contiguous(temperature), f);
        ADD_FAILURE() << "accepted";
    } catch (const input_domain_error& error) {
        EXPECT_EQ(error.point(), 2u);
    }
    try {
        precipitable_water(4, repeated(0.2), contiguous(temperature), out);
        ADD_FAILURE() << "accepted";
    } catch (const input_domain_error& error) {
        EXPECT_EQ(error.point(), 2u);
    }
    optical_delay_outputs o;
    o.total = out;
    try {
        // The wavelength is the one input that leaves its domain here: 1.5 at point 3 is above the
        // longest accepted 1.064 micrometres.
        optical_slant_delay(4, repeated(55055.0), repeated(0.3), repeated(45.0), repeated(0.0),
                            repeated(0.0), contiguous(wavelength), grid5(), {}, o);
        ADD_FAILURE() << "accepted";
    } catch (const input_domain_error& error) {
        EXPECT_EQ(error.point(), 3u);
        EXPECT_EQ(error.argument(), "wavelength");
    }
    // Replaces the array holding 20 K at point 2. With that array the batch would stop at point 2
    // and the 50 hPa at point 3, over the 19.2 hPa of saturation, would never be the reported
    // cause.
    const double fine[4] = {290, 290, 290, 290};
    try {
        optical_slant_delay(4, repeated(55055.0), repeated(0.3), repeated(45.0), repeated(0.0),
                            repeated(0.0), repeated(0.532),
                            meteorology_series{contiguous(pressure), contiguous(fine), contiguous(e)},
                            {}, o);
        ADD_FAILURE() << "accepted";
    } catch (const input_domain_error& error) {
        EXPECT_EQ(error.point(), 3u);
        EXPECT_EQ(error.argument(), "water_vapour_pressure");
    }
    for (double v : out) {
        EXPECT_EQ(v, -1.0);
    }
}

// --- FCULa, FCULb --------------------------------------------------------------

// The zenith exactly 1, the derivative that of the value (a central
// difference), and FCULb's southern season half a year on (latitude 0 and
// -0 northern).
TEST(Fcul, ZenithDerivativeAndHemispheres) {
    for (double lat : {-90.0, -30.0, 0.0, 45.0, 89.0}) {
        EXPECT_EQ(fcula(ZENITH, lat, 1000, 280), 1.0);
        EXPECT_EQ(fculb(58000.3, ZENITH, lat, 1000), 1.0);
    }
    // From 3 to 80 degrees the slope goes from steep to shallow, hence a tolerance relative to it.
    // At 80 degrees it is about -cos/sin squared = -0.18 per radian, which allows an error near
    // 1.9e-7. The small absolute part keeps the limit above zero if the slope vanishes.
    for (double e : {3.0 * RAD, 10.0 * RAD, 40.0 * RAD, 80.0 * RAD}) {
        const double step = 1e-6;
        const fcul_derivative a = fcula_derivative(e, MCDONALD, 2075, 300.15);
        // The form with the derivative must return the same value as the plain one, with no
        // tolerance, so callers can switch between them.
        EXPECT_EQ(a.mapping, fcula(e, MCDONALD, 2075, 300.15));
        const double da = (fcula(e + step, MCDONALD, 2075, 300.15) -
                           fcula(e - step, MCDONALD, 2075, 300.15)) / (2 * step);
        EXPECT_NEAR(a.derivative, da, 1e-6 * std::abs(da) + 1e-8) << e;
        // Uses the southern latitude so that the derivative is also checked with the season
        // shifted by half a year.
        const fcul_derivative b = fculb_derivative(55055, e, -MCDONALD, 2075);
        EXPECT_EQ(b.mapping, fculb(55055, e, -MCDONALD, 2075));
        const double db = (fculb(55055, e + step, -MCDONALD, 2075) -
                           fculb(55055, e - step, -MCDONALD, 2075)) / (2 * step);
        EXPECT_NEAR(b.derivative, db, 1e-6 * std::abs(db) + 1e-8) << e;
        EXPECT_LT(a.derivative, 0.0);
    }
    // Southern: the northern season of 182.625 days later (55055 + 182.625
    // is day 406.625 of a year that does not exist: the phase wraps).
    EXPECT_EQ(fculb(55055, 15 * RAD, -MCDONALD, 2075), 3.8021869675997495);
    EXPECT_EQ(fculb(55055, 10 * RAD, 0.0, 0), fculb(55055, 10 * RAD, -0.0, 0));
    // The cosine of a latitude of -1e-300 is exactly 1, as at the equator, so the results can
    // differ only through the hemisphere test. This pins the boundary: zero of either sign is
    // northern, anything below it southern.
    EXPECT_NE(fculb(55055, 10 * RAD, -0.0, 0), fculb(55055, 10 * RAD, -1e-300, 0));
    // The season turns with the time of day; a warmer atmosphere (a larger
    // scale height) maps less at low elevation: 0.075 less at 5 degrees for
    // 50 K.
    EXPECT_NE(fculb(55055.0, 5 * RAD, 60, 0), fculb(55055.5, 5 * RAD, 60, 0));
    EXPECT_NEAR(fcula(5 * RAD, 60, 0, 250) - fcula(5 * RAD, 60, 0, 300), 0.0755, 0.001);
}

// --- single point and batch --------------------------------------------------

// Observation-shaped points (30 s epochs, four sites of eight points each,
// several wavelengths) then random points with special values: enough for
// three threads.
struct optical_points {
    // Parallel columns: index k in each of the ten belongs to point k. size() reads one of them,
    // so a point has to be added to all ten together.
    std::vector<double> mjd, elevation, latitude, longitude, height, wavelength, pressure,
        temperature, e, zwd;
    std::size_t size() const { return mjd.size(); }
};

// Builds 1800 x 4 x 8 = 57600 observation-shaped points, 20000 random ones and 39 with a special
// value, 77639 in all. The seed is fixed, so a failing index refers to the same point when the
// program is run again.
optical_points make_points() {
    std::mt19937_64 rng(2004);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    optical_points p;
    auto add = [&p](double t, double el, double lat, double lon, double h, double wl, double pr,
                    double temp, double e, double zwd) {
        p.mjd.push_back(t);
        p.elevation.push_back(el);
        p.latitude.push_back(lat);
        p.longitude.push_back(lon);
        p.height.push_back(h);
        p.wavelength.push_back(wl);
        p.pressure.push_back(pr);
        p.temperature.push_back(temp);
        p.e.push_back(e);
        p.zwd.push_back(zwd);
    };
    // The sites double as edge cases: latitudes 0 and -0, longitudes 360 and -180, and a height
    // below zero.
    const double lat[4] = {MCDONALD, -35.3, 0.0, -0.0};
    const double lon[4] = {255.98, 149.0, 360.0, -180.0};
    const double h[4] = {2010.0, 800.0, 0.0, -30.0};
    const double wavelengths[3] = {0.532, 0.532, 1.064};
    double t = 58000.25;
    // The epoch holds for 32 consecutive points and the site for 8, while the wavelength changes
    // within a site. These runs of equal and changing inputs are where a batch that carries work
    // over from one point to the next could depart from the single-point result.
    for (int epoch = 0; epoch < 1800; ++epoch, t += 30.0 / 86400.0) {
        for (int s = 0; s < 4; ++s) {
            for (int k = 0; k < 8; ++k) {
                // Drawn before the call because the water vapour pressure is derived from the same
                // two values. With a humidity below 1 it stays under saturation; an independent
                // draw could be refused and would stop the whole batch.
                const double pressure = 900 + 100 * unit(rng), temperature = 260 + 40 * unit(rng);
                add(t, (3 + 87 * unit(rng)) * RAD, lat[s], lon[s], h[s], wavelengths[k % 3],
                    pressure, temperature, water_vapour_pressure(unit(rng), temperature, pressure),
                    0.3 * unit(rng));
            }
        }
    }
    for (int i = 0; i < 20000; ++i) {
        const double pressure = 500 + 600 * unit(rng), temperature = 250 + 60 * unit(rng);
        // Geometry runs past its usual limits, with latitudes to 95 degrees either way and
        // elevations below the horizon and past the zenith, since those inputs are not checked.
        // Wavelength and temperature stay within their domains.
        add(40000 + 40000 * unit(rng), -0.1 + 1.7 * unit(rng), -95 + 190 * unit(rng),
            -400 + 800 * unit(rng), -500 + 9000 * unit(rng), 0.355 + 0.709 * unit(rng),
            pressure, temperature, water_vapour_pressure(unit(rng), temperature, pressure),
            -0.01 + 0.5 * unit(rng));
    }
    // Special values where the domains allow them: NaN anywhere, infinities
    // and signed zeros where nothing is checked (an e of 0 or -0 too; a
    // pressure of -inf would bound e below 0).
    for (double special : {NaN, INF, -INF, 0.0, -0.0}) {
        for (int input = 0; input < 10; ++input) {
            // The numbers are positions in the column list below: 5 wavelength, 6 pressure, 7
            // temperature, 8 water vapour pressure. One refused point would make the batch throw
            // for all of them, so those combinations are left out, while NaN is kept for each of
            // the ten inputs.
            const bool checked = input == 5 || input == 7 || (input == 8 && special != 0.0) ||
                                 (input == 6 && special == -INF);
            if (checked && !std::isnan(special)) {
                continue;
            }
            add(55055, 0.3, 45, 10, 100, 0.532, 1000, 290, 5, 0.2);
            std::vector<double>* columns[10] = {&p.mjd,         &p.elevation, &p.latitude,
                                                &p.longitude,   &p.height,    &p.wavelength,
                                                &p.pressure,    &p.temperature, &p.e, &p.zwd};
            // Overwrites one column of the valid point just added. The list must keep the order of
            // add's parameters, because the filter above relies on the same positions.
            columns[input]->back() = special;
        }
    }
    return p;
}

const optical_points& points() {
    static const optical_points made = make_points();
    return made;
}

// Computes the reference with the single-point function first, then runs the batch once per thread
// count. The single callable must return its values in the same order as the batch fills its
// columns. An ASSERT failure leaves this helper only, and the calling test goes on to its next
// function.
template <typename Batch, typename Single>
void expect_batch_is_single(const char* what, std::size_t outputs, Batch&& batch, Single&& single) {
    const optical_points& p = points();
    const std::size_t n = p.size();
    // More than three threads' share of points, so that asking for three can really split the
    // work. A larger share per thread would need a larger point set.
    ASSERT_GT(n, 3 * BATCH_POINTS_PER_THREAD);
    std::vector<std::vector<double>> want(outputs, std::vector<double>(n));
    for (std::size_t k = 0; k < n; ++k) {
        const std::vector<double> r = single(k);
        for (std::size_t j = 0; j < outputs; ++j) {
            want[j][k] = r[j];
        }
    }
    for (unsigned threads : {1u, 2u, 3u, 0u}) {
        // Filled with -7 so that a point the batch skips, for instance at the seam between two
        // threads, shows up as a mismatch.
        std::vector<std::vector<double>> got(outputs, std::vector<double>(n, -7.0));
        batch_options options;
        options.threads = threads;
        ASSERT_TRUE(batch(got, options));
        for (std::size_t j = 0; j < outputs; ++j) {
            for (std::size_t k = 0; k < n; ++k) {
                // Plain equality would report each NaN result as different and would accept 0 in
                // place of -0.
                if (bits(got[j][k]) != bits(want[j][k])) {
                    ADD_FAILURE() << what << ", " << threads << " threads, output " << j
                                  << ", point " << k << ": " << got[j][k] << " against "
                                  << want[j][k];
                    // Leaves the loop over points only: one report per output and thread count, at
                    // the first point that differs, instead of thousands.
                    break;
                }
            }
        }
    }
}

// Passes the vector's address without its length, so the vector must outlive the call and the
// point count must be given separately.
input_series s(const std::vector<double>& v) { return contiguous(v.data()); }

TEST(OpticalBatches, EveryBatchGivesTheSinglePointBitsForEveryThreadCount) {
    const optical_points& p = points();
    // The three pointers fill the output struct by position: hydrostatic, non-hydrostatic, total.
    // The single-point lambda lists its fields in that order, not in the order evaluate uses.
    expect_batch_is_single(
        "mendes_pavlis", 3,
        [&](std::vector<std::vector<double>>& out, const batch_options& options) {
            return mendes_pavlis(p.size(), s(p.pressure), s(p.temperature), s(p.e),
                                 s(p.wavelength), s(p.latitude), s(p.height),
                                 {out[0].data(), out[1].data(), out[2].data()}, options);
        },
        [&](std::size_t k) {
            const mendes_pavlis_result r = mendes_pavlis(p.pressure[k], p.temperature[k], p.e[k],
                                                         p.wavelength[k], p.latitude[k], p.height[k]);
            return std::vector<double>{r.hydrostatic, r.non_hydrostatic, r.total};
        });
    expect_batch_is_single(
        "fcula", 2,
        [&](std::vector<std::vector<double>>& out, const batch_options& options) {
            return fcula(p.size(), s(p.elevation), s(p.latitude), s(p.height), s(p.temperature),
                         {out[0].data(), out[1].data()}, options);
        },
        [&](std::size_t k) {
            const fcul_derivative r =
                fcula_derivative(p.elevation[k], p.latitude[k], p.height[k], p.temperature[k]);
            return std::vector<double>{r.mapping, r.derivative};
        });
    expect_batch_is_single(
        "fculb", 2,
        [&](std::vector<std::vector<double>>& out, const batch_options& options) {
            return fculb(p.size(), s(p.mjd), s(p.elevation), s(p.latitude), s(p.height),
                         {out[0].data(), out[1].data()}, options);
        },
        [&](std::size_t k) {
            const fcul_derivative r = fculb_derivative(p.mjd[k], p.elevation[k], p.latitude[k], p.height[k]);
            return std::vector<double>{r.mapping, r.derivative};
        });
    // The surface temperatures stand in for mean temperatures; they lie in the accepted range, and
    // the comparison needs nothing more of them.
    expect_batch_is_single(
        "precipitable_water", 1,
        [&](std::vector<std::vector<double>>& out, const batch_options& options) {
            return precipitable_water(p.size(), s(p.zwd), s(p.temperature), out[0].data(), options);
        },
        [&](std::size_t k) {
            return std::vector<double>{precipitable_water(p.zwd[k], p.temperature[k])};
        });
    expect_batch_is_single(
        "bevis_mean_temperature", 1,
        [&](std::vector<std::vector<double>>& out, const batch_options& options) {
            return bevis_mean_temperature(p.size(), s(p.temperature), out[0].data(), options);
        },
        [&](std::size_t k) { return std::vector<double>{bevis_mean_temperature(p.temperature[k])}; });
}

// Flattens a result for comparison. The order must match outputs_of below, or the batch test would
// compare different quantities.
std::vector<double> fields_of(const optical_delay_result& r) {
    return {r.total,        r.hydrostatic,        r.non_hydrostatic,       r.zenith_total,
            r.zenith_hydrostatic, r.zenith_non_hydrostatic, r.mapping};
}

// Points the seven outputs into the caller's columns, which must already have their full length
// and must not be resized while the batch writes.
optical_delay_outputs outputs_of(std::vector<std::vector<double>>& out) {
    optical_delay_outputs o;
    o.total = out[0].data();
    o.hydrostatic = out[1].data();
    o.non_hydrostatic = out[2].data();
    o.zenith_total = out[3].data();
    o.zenith_hydrostatic = out[4].data();
    o.zenith_non_hydrostatic = out[5].data();
    o.mapping = out[6].data();
    return o;
}

TEST(OpticalBatches, SlantDelaysGiveTheSinglePointBitsForEveryThreadCount) {
    const optical_points& p = points();
    // Changes the mapping function and the height datum together, so that two passes cover both
    // settings of each.
    optical_delay_options orthometric_fculb;
    orthometric_fculb.mapping = optical_mapping::fculb;
    orthometric_fculb.datum = height_datum::orthometric;
    for (const optical_delay_options& options : {optical_delay_options{}, orthometric_fculb}) {
        expect_batch_is_single(
            "optical_slant_delay, GPT3", 7,
            [&](std::vector<std::vector<double>>& out, const batch_options& batch) {
                return optical_slant_delay(p.size(), s(p.mjd), s(p.elevation), s(p.latitude),
                                           s(p.longitude), s(p.height), s(p.wavelength), grid5(),
                                           options, outputs_of(out), batch);
            },
            [&](std::size_t k) {
                return fields_of(optical_slant_delay(p.mjd[k], p.elevation[k], p.latitude[k],
                                                     p.longitude[k], p.height[k], p.wavelength[k],
                                                     grid5(), options));
            });
        // With measured meteorology the grid travels in the options, since this overload has no
        // grid argument. The orthometric datum still needs it to turn heights into ellipsoidal
        // ones.
        expect_batch_is_single(
            "optical_slant_delay, measured", 7,
            [&](std::vector<std::vector<double>>& out, const batch_options& batch) {
                return optical_slant_delay(
                    p.size(), s(p.mjd), s(p.elevation), s(p.latitude), s(p.longitude), s(p.height),
                    s(p.wavelength), meteorology_series{s(p.pressure), s(p.temperature), s(p.e)},
                    optical_delay_options{options.mapping, options.datum, grid5()},
                    outputs_of(out), batch);
            },
            [&](std::size_t k) {
                return fields_of(optical_slant_delay(
                    p.mjd[k], p.elevation[k], p.latitude[k], p.longitude[k], p.height[k],
                    p.wavelength[k], surface_meteorology{p.pressure[k], p.temperature[k], p.e[k]},
                    optical_delay_options{options.mapping, options.datum, grid5()}));
            });
    }
}

// --- the slant delay as its parts ------------------------------------------

// From GPT3: Mendes-Pavlis of GPT3's p and e at the site, FCULa of GPT3's
// temperature, one mapping function for the whole zenith delay; the
// orthometric datum is the ellipsoidal height H + N; FCULb on request.
TEST(OpticalSlantDelay, IsTheMappedMendesPavlisDelayOfItsSource) {
    const double t = 58447.3, el = 12 * RAD, lat = MCDONALD, lon = 255.98, h = 2010.344;
    const gpt3_result g = gpt3(grid5(), t, lat, lon, h);
    const optical_delay_result d = optical_slant_delay(t, el, lat, lon, h, 0.532, grid5());
    const mendes_pavlis_result z =
        mendes_pavlis(g.pressure, g.temperature + 273.15, g.water_vapour_pressure, 0.532, lat, h);
    EXPECT_EQ(d.zenith_hydrostatic, z.hydrostatic);
    EXPECT_EQ(d.zenith_non_hydrostatic, z.non_hydrostatic);
    EXPECT_EQ(d.zenith_total, z.total);
    // Feeds the Celsius temperature straight into the internal fraction, which is what exact
    // equality requires. The public fcula takes kelvin, and adding and removing 273.15 can change
    // the last bits, so the comparison with it below allows 1e-14.
    const double m = detail::evaluate_fraction(
        detail::fcula_fraction(g.temperature, std::cos(lat * RAD), h), std::sin(el));
    EXPECT_EQ(d.mapping, m);
    EXPECT_NEAR(d.mapping, fcula(el, lat, h, g.temperature + 273.15), 1e-14);
    // The total is the mapped zenith total, not the sum of the two mapped parts, which could
    // differ in the last bit.
    EXPECT_EQ(d.total, m * z.total);
    EXPECT_EQ(d.hydrostatic, m * z.hydrostatic);
    EXPECT_EQ(d.non_hydrostatic, m * z.non_hydrostatic);

    optical_delay_options b;
    b.mapping = optical_mapping::fculb;
    EXPECT_EQ(optical_slant_delay(t, el, lat, lon, h, 0.532, grid5(), b).mapping,
              fculb(t, el, lat, h));
    optical_delay_options orthometric;
    orthometric.datum = height_datum::orthometric;
    const double above_ellipsoid = gpt3_ellipsoidal_height(grid5(), lat, lon, h);
    // Makes the next comparison meaningful: if the geoid height were zero here, ignoring the datum
    // would pass as well.
    EXPECT_NE(above_ellipsoid, h);
    EXPECT_EQ(fields_of(optical_slant_delay(t, el, lat, lon, h, 0.532, grid5(), orthometric)),
              fields_of(optical_slant_delay(t, el, lat, lon, above_ellipsoid, 0.532, grid5())));

    // The user's meteorology: the same composition, the temperature in K.
    const surface_meteorology met{798.4188, 300.15, 14.322};
    const optical_delay_result u = optical_slant_delay(t, el, lat, lon, h, 0.532, met);
    const mendes_pavlis_result zu = mendes_pavlis(798.4188, 300.15, 14.322, 0.532, lat, h);
    // Exact this time, unlike the GPT3 case, because the measured temperature is already in kelvin
    // and reaches fcula unchanged.
    EXPECT_EQ(u.total, fcula(el, lat, h, 300.15) * zu.total);
    EXPECT_EQ(u.zenith_non_hydrostatic, zu.non_hydrostatic);

    // No grid named: the default grid, the one SLANTFAC_GPT3_GRID names.
    set_environment(GPT3_GRID_VARIABLE, gpt3_grid_file().c_str());
    // The variable has to be set before this call, which names no grid. It points to the file
    // grid5 was loaded from, so the seven fields must equal those of d exactly.
    EXPECT_EQ(fields_of(optical_slant_delay(t, el, lat, lon, h, 0.532)), fields_of(d));
}

// --- precipitable water ----------------------------------------------------

// Pi over the mean temperature, the Bevis fallback, and PWV = Pi ZWD to
// the bit (the facts' computed variants, to their seven digits).
TEST(PrecipitableWater, FactorFallbackAndProduct) {
    const double tm[5] = {250, 260, 270, 280, 290};
    const double factor[5] = {0.1427718, 0.1483962, 0.1540141, 0.1596255, 0.1652303};
    for (int k = 0; k < 5; ++k) {
        // Half a unit in the seventh decimal, the precision to which the factors are listed.
        EXPECT_NEAR(water_vapour_factor(tm[k]), factor[k], 5e-8) << tm[k];
        // Floating-point multiplication gives the same bits in either order, so equality holds
        // whichever way the library writes the product. At 280 K it is 0.1596255 x 0.2 =
        // 0.0319251.
        EXPECT_EQ(precipitable_water(0.2, tm[k]), water_vapour_factor(tm[k]) * 0.2);
    }
    // The Bevis relation is 70.2 + 0.72 T: 0.72 x 288.15 = 207.468, which gives 277.668 K. The
    // next line does the same for 273.15 K.
    EXPECT_NEAR(bevis_mean_temperature(288.15), 277.668, 1e-12);
    EXPECT_NEAR(bevis_mean_temperature(273.15), 266.868, 1e-12);
    EXPECT_NEAR(water_vapour_factor(bevis_mean_temperature(288.15)), 0.1583175, 5e-8);
    EXPECT_NEAR(water_vapour_factor(bevis_mean_temperature(273.15)), 0.1522553, 5e-8);
    // A slightly negative wet delay, as an estimate can produce, is scaled like any other and is
    // neither refused nor clamped to zero.
    EXPECT_EQ(precipitable_water(-0.001, 270), -0.001 * water_vapour_factor(270));
}

}  // namespace
