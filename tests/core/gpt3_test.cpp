/*
 * Tests the GPT3 model from loading a grid file, through single points, to whole batches. Most
 * tests take one parsed 5 degree grid from grid5() and flatten each result with fields_of, so that
 * a quantity is known by its index alone. Published values are compared within the digits they
 * were printed to, while two routes to the same answer must agree bit for bit. Damaged or
 * converted grids are edited from the shipped file's text and written to a temporary folder before
 * loading. The default grid is asked for only in child processes, because its first call in a
 * process fixes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <slantfac/gpt3.hpp>
#include "data_files.hpp"
#include "environment.hpp"
#include "result_bits.hpp"

namespace {

using slantfac::gpt3;
using slantfac::gpt3_grid;
using slantfac::gpt3_result;

// Often passed as the epoch of a static call: a finite result then proves that the epoch was not
// used.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

// The grid is parsed at the first call and shared by reference until the process ends. If loading
// throws, the static stays unset and the next test to call this tries again.
const gpt3_grid& grid5() {
    static const gpt3_grid grid = slantfac::load_gpt3_grid(gpt3_grid_file());
    return grid;
}

// The quantities in one order, for comparing whole results.
std::vector<double> fields_of(const gpt3_result& r) {
    // The expected array of the Octave test and the slots array of the batch test repeat this
    // order by hand. A change here must be made there too, or different quantities are compared
    // with each other.
    return {r.pressure,   r.temperature, r.temperature_lapse_rate, r.mean_temperature,
            r.water_vapour_pressure, r.ah, r.aw, r.water_vapour_decrease, r.undulation,
            r.gn_h,       r.ge_h,        r.gn_w,                  r.ge_w};
}

// Bits are compared rather than values because == would call -0.0 and 0.0 equal and would never
// accept a NaN as matching a NaN.
void expect_same_bits(const gpt3_result& a, const gpt3_result& b, const std::string& where) {
    const auto fa = fields_of(a);
    const auto fb = fields_of(b);
    for (std::size_t i = 0; i < fa.size(); ++i) {
        EXPECT_EQ(bits(fa[i]), bits(fb[i])) << where << ", quantity " << i << ": " << fa[i]
                                            << " against " << fb[i];
    }
}

TEST(Gpt3Grid, TheShippedGridLoadsWhole) {
    EXPECT_EQ(grid5().resolution(), 5);
    // 180 / 5 = 36 rows of latitude times 360 / 5 = 72 cells of longitude.
    EXPECT_EQ(grid5().cells(), 2592u);
    EXPECT_EQ(grid5().path(), gpt3_grid_file());
}

// Orekit's GlobalPressureTemperature3Test, whose values come from TU Wien's
// gpt3_5.m, time-varying, printed to 9 decimals.
TEST(Gpt3, OrekitCasesFromTuWien) {
    struct orekit_case {
        double mjd, latitude, longitude, height;
        double ah, aw, temperature, pressure, e, tm, lambda, gn_h, ge_h, gn_w, ge_w;
    };
    const orekit_case cases[] = {
        {56141.0, 48.20, 16.37, 156.0, 0.001258154, 0.000568212, 22.060239452, 1002.577297099,
         16.676583415, 281.064766962, 2.697732327, -0.000177344, -0.000048308, -0.000085318,
         -0.000035866},
        {58940.0, 77.5, 137.5, 0.0, 0.001171577, 0.000574057, -18.589601195, 1019.900868185,
         1.251369020, 250.211896532, 1.813332081, 0.000004818, 0.000154168, 0.000001018,
         0.000003392},
        {58940.0, 80.0, 120.0, 100.0, 0.001169367, 0.000577807, -19.730175236, 1005.387362480,
         1.034448353, 249.451317840, 1.664833031, 0.000056837, 0.000106616, 0.000001235,
         0.000001584},
    };
    for (const auto& c : cases) {
        const gpt3_result r = gpt3(grid5(), c.mjd, c.latitude, c.longitude, c.height);
        // The three cases share the same assertions, so the latitude, different in each, tells
        // which one failed.
        SCOPED_TRACE(c.latitude);
        // Nine printed decimals leave a rounding error of up to 5e-10, and 1e-9 allows as much
        // again for the computation. For the gradients, near 1e-6 to 1e-4, this is a loose check;
        // the next test holds them to a relative tolerance.
        EXPECT_NEAR(r.ah, c.ah, 1e-9);
        EXPECT_NEAR(r.aw, c.aw, 1e-9);
        EXPECT_NEAR(r.temperature, c.temperature, 1e-9);
        EXPECT_NEAR(r.pressure, c.pressure, 1e-9);
        EXPECT_NEAR(r.water_vapour_pressure, c.e, 1e-9);
        EXPECT_NEAR(r.mean_temperature, c.tm, 1e-9);
        EXPECT_NEAR(r.water_vapour_decrease, c.lambda, 1e-9);
        EXPECT_NEAR(r.gn_h, c.gn_h, 1e-9);
        EXPECT_NEAR(r.ge_h, c.ge_h, 1e-9);
        EXPECT_NEAR(r.gn_w, c.gn_w, 1e-9);
        EXPECT_NEAR(r.ge_w, c.ge_w, 1e-9);
    }
}

// A southern, high, west-longitude point of the Octave + TU Wien
// gpt3_5_fast.m set (inputs in radians there), all 13 outputs printed to 12
// significant digits: the lapse rate, the undulation and the height
// reduction, which the Orekit cases do not show.
TEST(Gpt3, OctavePointWithEveryQuantity) {
    // The model takes degrees, so the radians are converted here: about 44.02 south and 142.43
    // west.
    const gpt3_result r = gpt3(grid5(), 59426.74214712998, -0.7683586293143522 * DEGREES_PER_RADIAN,
                               -2.485940814534266 * DEGREES_PER_RADIAN, 2912.2958706779646);
    const double expected[] = {709.591303224,   -17.0206935674,    -8.65996144176,
                               270.989495393,   1.75635847327,     0.00122080782557,
                               0.000525900620807, 3.50262284378,   -13.2614494082,
                               3.16374478775e-4, -1.62848346033e-5, 4.77732504707e-5,
                               -1.53691358833e-6};
    const auto got = fields_of(r);
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The quantities run from about 1.5e-6 to 700, so the tolerance must be relative. Twelve
        // significant digits can be off by 5e-12 of the value; 1e-11 allows about 7e-9 on the
        // pressure of 709.59 but only 1.5e-17 on ge_w.
        EXPECT_NEAR(got[i], expected[i], 1e-11 * std::fabs(expected[i])) << "quantity " << i;
    }
}

TEST(Gpt3, LongitudesThatNameTheSameMeridianAgree) {
    // These longitudes are whole or half degrees, which doubles hold exactly, so adding or taking
    // away 360 loses no bits. A pair such as 16.37 and -343.63 could differ in the last bit and
    // fail the comparison. The 720 needs two turns taken off.
    const double pairs[][2] = {{181.0, -179.0}, {180.0, -180.0}, {0.0, 360.0}, {-0.0, 720.0},
                               {12.5, -347.5}};
    for (const auto& p : pairs) {
        // The first two latitudes are interpolated between cells, while 88.0 lies in the polar
        // cap, where the nearest cell is chosen by longitude.
        for (const double latitude : {48.2, -33.9, 88.0}) {
            expect_same_bits(gpt3(grid5(), 58940.3, latitude, p[0], 250.0),
                             gpt3(grid5(), 58940.3, latitude, p[1], 250.0),
                             std::to_string(p[0]) + " and " + std::to_string(p[1]));
        }
    }
}

// At a cell's centre the cell alone counts; halfway between four centres
// each counts a quarter (static ah is the cell's a0 / 1000 and does not
// depend on the height; the values are the file's).
TEST(Gpt3, BilinearInterpolationBetweenCellCentres) {
    // Exact equality can be asked for because the weights at a centre are 1 and 0. The expected
    // value is written as a division so that it is rounded as the model's own is; the literal
    // 0.0012315 might be a neighbouring double.
    EXPECT_EQ(gpt3(grid5(), NaN, 47.5, 12.5, 400.0, true).ah, 1.23150 / 1000.0);
    EXPECT_EQ(gpt3(grid5(), NaN, 47.5, 12.5, 400.0, true).undulation, 47.30);
    // The names hold the whole degrees of the centres: a47_7 is the cell at 47.5/7.5 and a42_12
    // the one at 42.5/12.5.
    const double a47_7 = 1.23346 / 1000.0, a47_12 = 1.23150 / 1000.0;
    const double a42_7 = 1.24181 / 1000.0, a42_12 = 1.24106 / 1000.0;
    const double middle = gpt3(grid5(), NaN, 45.0, 10.0, 0.0, true).ah;
    EXPECT_NEAR(middle, (a47_7 + a47_12 + a42_7 + a42_12) / 4.0, 1e-18);
    // A fifth of a cell east of 47.5/7.5 and two fifths south.
    const double weighted = gpt3(grid5(), NaN, 45.5, 8.5, 0.0, true).ah;
    // The weights are (8.5 - 7.5) / 5 = 0.2 east and (47.5 - 45.5) / 5 = 0.4 south, giving
    // 1.2365048e-3. Because they differ, exchanging the axes would show (it gives 1.2344428e-3),
    // which the halfway point cannot reveal. The tolerance of 1e-18 is under five spacings of
    // doubles of this size.
    EXPECT_NEAR(weighted,
                0.8 * (0.6 * a47_7 + 0.4 * a42_7) + 0.2 * (0.6 * a47_12 + 0.4 * a42_12), 1e-18);
}

TEST(Gpt3, NearThePolesTheNearestCellAlone) {
    // No cell centre lies beyond 87.5, so from there to the pole there is nothing to interpolate
    // towards, and each of these latitudes must give the result of 87.5 itself.
    for (const double latitude : {87.5, 88.0, 89.999, 90.0}) {
        expect_same_bits(gpt3(grid5(), 58000.5, latitude, 33.0, 100.0),
                         gpt3(grid5(), 58000.5, 87.5, 33.0, 100.0), "north");
        expect_same_bits(gpt3(grid5(), 58000.5, -latitude, 33.0, 100.0),
                         gpt3(grid5(), 58000.5, -87.5, 33.0, 100.0), "south");
    }
    // Just inside the interpolated band, on a cell's meridian, the results
    // join on (off it they jump: the polar cap takes the nearest cell in
    // longitude too, as TU Wien's routine does).
    const gpt3_result inside = gpt3(grid5(), 58000.5, 87.5 - 1e-9, 32.5, 100.0);
    // At 1e-9 degrees inside the band the next row south weighs only 1e-9 / 5 = 2e-10, far too
    // little to pass the tolerances below. At longitude 33 instead of 32.5 the band would mix in a
    // tenth of the cell at 37.5, and the cap would not.
    const gpt3_result edge = gpt3(grid5(), 58000.5, 87.5, 32.5, 100.0);
    EXPECT_NEAR(inside.pressure, edge.pressure, 1e-6);
    EXPECT_NEAR(inside.ah, edge.ah, 1e-15);
}

TEST(Gpt3, StaticModelReadsNoEpoch) {
    const gpt3_result mean = gpt3(grid5(), NaN, 48.2, 16.37, 156.0, true);
    expect_same_bits(mean, gpt3(grid5(), 58940.0, 48.2, 16.37, 156.0, true), "static");
    // Needed beside the bit comparison, which two identical NaN results would also pass.
    EXPECT_TRUE(std::isfinite(mean.pressure));
    // Shows that the flag matters, and that leaving it out selects the time-varying model.
    EXPECT_NE(mean.pressure, gpt3(grid5(), 58940.0, 48.2, 16.37, 156.0).pressure);
}

TEST(Gpt3, OutsideTheModelEveryQuantityIsNaN) {
    // Each row is latitude, longitude and height. The epoch passed with them is valid, so a NaN
    // can come only from the place.
    const double bad[][3] = {{NaN, 10.0, 0.0}, {10.0, NaN, 0.0}, {90.5, 0.0, 0.0},
                             {-91.0, 0.0, 0.0}, {10.0, INF, 0.0}};
    for (const auto& b : bad) {
        for (const double v : fields_of(gpt3(grid5(), 58000.0, b[0], b[1], b[2]))) {
            EXPECT_TRUE(std::isnan(v)) << b[0] << " " << b[1];
        }
    }
    // A default-constructed grid has no cells to look up; the answer is NaN in every quantity, not
    // an exception.
    for (const double v : fields_of(gpt3(gpt3_grid(), 58000.0, 10.0, 10.0, 0.0))) {
        EXPECT_TRUE(std::isnan(v)) << "empty grid";
    }
    // A NaN epoch of the time-varying model, or a NaN height: NaN results.
    EXPECT_TRUE(std::isnan(gpt3(grid5(), NaN, 10.0, 10.0, 0.0).pressure));
    // Pressure is the quantity looked at because it depends on both the epoch and the height.
    EXPECT_TRUE(std::isnan(gpt3(grid5(), 58000.0, 10.0, 10.0, NaN).pressure));
}

TEST(Gpt3, OrthometricHeightsTakeTheUndulation) {
    const double n = gpt3(grid5(), NaN, 48.2, 16.37, 0.0, true).undulation;
    // Guards the next check: with an undulation near zero, a function that returned its input
    // unchanged, or subtracted instead of adding, could pass.
    EXPECT_GT(n, 40.0);
    EXPECT_EQ(slantfac::gpt3_ellipsoidal_height(grid5(), 48.2, 16.37, 156.0), 156.0 + n);
}

// A 1 x 1 degree grid made from the 5 x 5 one, each small cell a copy of
// the large cell it lies in: at a small cell's centre the 1 degree model
// gives the large cell's values, which the 5 degree model gives at that
// cell's centre.
TEST(Gpt3Grid, OneDegreeGridIsReadAndIndexedAlike) {
    // rows[0] is the header and rows[1 + k] is cell k counted from 0, with cells running west to
    // east and rows of cells north to south.
    const std::vector<std::string> rows = lines_of(read_text(gpt3_grid_file()));
    std::string text = rows[0] + "\n";
    text.reserve(64800 * rows[1].size());
    for (int i = 0; i < 180; ++i) {
        for (int j = 0; j < 360; ++j) {
            // For i = 86 and j = 201 the small cell is at 3.5/201.5. The index is 1 + 17 * 72 + 40
            // = 1265, the large cell at 2.5/202.5, which is the first pair in points below.
            const std::string& large = rows[static_cast<std::size_t>(1 + (i / 5) * 72 + j / 5)];
            // Skip the large cell's latitude and longitude.
            std::size_t p = large.find_first_not_of(' ');
            p = large.find_first_not_of(' ', large.find(' ', p));
            // p ends on the blank after the longitude, so the copied remainder brings its own
            // separator.
            p = large.find(' ', p);
            text += std::to_string(89.5 - i) + " " + std::to_string(0.5 + j) + large.substr(p) +
                    "\n";
        }
    }
    temporary_folder folder;
    write_text(folder.file("gpt3_1.grd"), text);
    const gpt3_grid grid1 = slantfac::load_gpt3_grid(folder.file("gpt3_1.grd"));
    EXPECT_EQ(grid1.resolution(), 1);
    // 180 rows of 360 cells.
    EXPECT_EQ(grid1.cells(), 64800u);
    // Each row holds a small cell's centre and then the centre of the large cell around it. They
    // cover both sides of the equator, the last column before longitude 360 and the row of large
    // cells at the north pole.
    const double points[][4] = {{3.5, 201.5, 2.5, 202.5},   {47.5, 12.5, 47.5, 12.5},
                                {-61.5, 359.5, -62.5, 357.5}, {85.5, 0.5, 87.5, 2.5},
                                {-0.5, 4.5, -2.5, 2.5}};
    for (const auto& p : points) {
        expect_same_bits(gpt3(grid1, 58447.25, p[0], p[1], 300.0),
                         gpt3(grid5(), 58447.25, p[2], p[3], 300.0),
                         std::to_string(p[0]) + "/" + std::to_string(p[1]));
    }
    // Between small centres the 1 degree weights: halfway, the mean of two
    // cells (here equal, inside one large cell).
    EXPECT_NEAR(gpt3(grid1, NaN, 47.0, 12.5, 0.0, true).ah, 1.23150 / 1000.0, 1e-18);
    // Within half a degree of a pole: the nearest cell.
    expect_same_bits(gpt3(grid1, 58447.0, 89.7, 10.2, 0.0), gpt3(grid1, 58447.0, 89.5, 10.2, 0.0),
                     "pole");
}

// Broken grids, each refused with the file and the line at fault.
TEST(Gpt3Grid, BrokenGridsAreRefusedWithFileAndLine) {
    const std::vector<std::string> rows = lines_of(read_text(gpt3_grid_file()));
    struct broken {
        const char* name;
        std::vector<std::string> lines;
        const char* expected;  // a part of the message after the path
    };
    std::vector<broken> cases;
    auto edited = [&rows](std::size_t line, const std::string& text) {
        std::vector<std::string> copy = rows;
        copy[line - 1] = text;
        return copy;
    };
    const std::string& full_row = rows[10];
    // Trailing blanks are trimmed first. With the last character at index L, keeping L - 5
    // characters then drops the final six, which removes the 64th value and leaves 63 whole
    // columns.
    const std::string short_row = full_row.substr(0, full_row.find_last_not_of(' ') + 1)
                                      .substr(0, full_row.find_last_not_of(' ') - 5);
    cases.push_back({"no_header.grd", std::vector<std::string>(rows.begin() + 1, rows.end()),
                     ", line 1: expected the GPT3 header line"});
    cases.push_back({"short_row.grd", edited(11, short_row), ", line 11: expected 64 columns, found 63"});
    std::string word_row = rows[20];
    // The search starts at offset 60 to pass over the cell's coordinates. Replacing one digit with
    // a letter keeps the number of columns, so the row must fail on the word and not on its
    // length.
    word_row.replace(word_row.find("1.", 60), 2, "x.");
    cases.push_back({"word.grd", edited(21, word_row), ", line 21: expected a GPT3 coefficient (a finite number), found \"x."});
    std::vector<std::string> swapped = rows;
    std::swap(swapped[5], swapped[6]);
    cases.push_back({"swapped.grd", swapped, ", line 6: expected cell 5 at latitude 87.5, longitude 22.5, found 87.5, 27.5"});
    // Cutting whole rows leaves no faulty line to point at, so this message gives cell counts:
    // 2592 - 100 = 2492.
    cases.push_back({"truncated.grd", std::vector<std::string>(rows.begin(), rows.end() - 100),
                     ": the grid ends after 2492 cells, expected 2592 (a truncated file?)"});
    std::vector<std::string> longer = rows;
    longer.push_back(rows.back());
    cases.push_back({"longer.grd", longer, ", line 2594: expected the end of the file after 2592 cells"});
    // Six characters replace six, so the columns stay in place and only the latitude is wrong.
    cases.push_back({"bad_start.grd", edited(2, "  86.0" + rows[1].substr(6)),
                     ", line 2: expected the first cell at latitude 87.5 (5 degree grid) or 89.5"});
    temporary_folder folder;
    // head -c -3: the last row's Ge_w B2, -0.01, cut to -0 (ge_w changed
    // without a word before).
    const std::string whole = read_text(gpt3_grid_file());
    // One past the file's last digit. Taking two characters off turns -0.01 into "-0.", which
    // still reads as a number in a row of 64 columns; only the missing line end and the value's
    // shape betray the cut.
    const std::size_t last_value_end = whole.find_last_not_of(" \n") + 1;
    const std::string cut_text = whole.substr(0, last_value_end - 2);
    write_text(folder.file("cut.grd"), cut_text);
    try {
        slantfac::load_gpt3_grid(folder.file("cut.grd"));
        ADD_FAILURE() << "a grid cut inside its last value was accepted";
    } catch (const slantfac::data_file_error& e) {
        // The columns are worked out from the text, counting from 1: the size less the position of
        // the last line feed less 1 is the length of the final line. A line feed at index 99 and a
        // size of 110 give column 10. The uncut value ends two columns further on.
        EXPECT_STREQ(e.what(), (folder.file("cut.grd") +
                                ", line 2593: the file ends without a line end inside or after "
                                "\"-0.\", ending in column " +
                                std::to_string(cut_text.size() - cut_text.rfind('\n') - 1) +
                                " with 0 decimals, where the values above it are written ending "
                                "in column " +
                                std::to_string(last_value_end - cut_text.rfind('\n') - 1) +
                                " with 2 decimals: a truncated file?")
                                   .c_str());
    }
    // The zero byte is added as a std::string because a "\0" literal would append nothing. C file
    // functions stop at that byte and would open the real grid, so the path has to be refused
    // before it is opened.
    EXPECT_THROW(slantfac::load_gpt3_grid(gpt3_grid_file() + std::string(1, '\0')),
                 std::invalid_argument);
    for (const auto& c : cases) {
        const std::string path = folder.file(c.name);
        write_text(path, joined(c.lines));
        try {
            slantfac::load_gpt3_grid(path);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const slantfac::data_file_error& e) {
            // The message must begin with the path and the expected part but may go on after it,
            // which is why some expected texts stop in the middle of a quoted word.
            EXPECT_EQ(std::string(e.what()).find(path + c.expected), 0u)
                << c.name << ": " << e.what();
            EXPECT_EQ(e.path(), path);
        }
    }
    EXPECT_THROW(slantfac::load_gpt3_grid(folder.file("missing.grd")), slantfac::data_file_error);
}

TEST(Gpt3Grid, CrLfLinesReadAlike) {
    std::string text = read_text(gpt3_grid_file());
    std::string crlf;
    for (const char c : text) {
        // The carriage return follows the last value of a row, so a reader that kept it would
        // spoil that coefficient or find an extra column.
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    temporary_folder folder;
    write_text(folder.file("crlf.grd"), crlf);
    const gpt3_grid grid = slantfac::load_gpt3_grid(folder.file("crlf.grd"));
    expect_same_bits(gpt3(grid, 58447.0, 48.2, 16.37, 156.0),
                     gpt3(grid5(), 58447.0, 48.2, 16.37, 156.0), "CR LF");
}

// The grid's path: an explicit one, else the environment variable, else
// none (the built-in grid); the default grid is then the variable's file,
// or the built-in grid when the variable is unset or empty at its first
// call (in a fresh process, where no test has asked for it yet).
TEST(Gpt3Grid, PathSearchOrder) {
    set_environment(slantfac::GPT3_GRID_VARIABLE, nullptr);
    EXPECT_EQ(slantfac::gpt3_grid_path(), "");
    EXPECT_EQ(slantfac::installed_gpt3_grid_path(), "");
    set_environment(slantfac::GPT3_GRID_VARIABLE, "");
    EXPECT_EQ(slantfac::gpt3_grid_path(), "");
    set_environment(slantfac::GPT3_GRID_VARIABLE, gpt3_grid_file().c_str());
    EXPECT_EQ(slantfac::gpt3_grid_path(), gpt3_grid_file());
    // The variable is still set here, so this shows that the explicit path wins. The search
    // returns it without needing such a file to exist.
    EXPECT_EQ(slantfac::gpt3_grid_path("/elsewhere/gpt3_1.grd"), "/elsewhere/gpt3_1.grd");
#ifdef __linux__
    // Runs in the child process of EXPECT_EXIT, where a failed expectation would not reach the
    // parent, so the verdict is the exit code. Comparing the addresses checks that repeated calls
    // return one object. A forked child inherits the parent's state, so no test in this process
    // may call default_gpt3_grid() directly.
    const auto default_path_is = [](const char* variable, const std::string& expected) {
        set_environment(slantfac::GPT3_GRID_VARIABLE, variable);
        std::exit(slantfac::default_gpt3_grid().path() == expected &&
                          &slantfac::default_gpt3_grid() == &slantfac::default_gpt3_grid()
                      ? 0
                      : 1);
    };
    EXPECT_EXIT(default_path_is(nullptr, "(built-in gpt3_5.grd)"), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(default_path_is("", "(built-in gpt3_5.grd)"), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(default_path_is(gpt3_grid_file().c_str(), gpt3_grid_file()),
                testing::ExitedWithCode(0), "");
    // A variable naming no file: the message names the variable and the
    // file, and the built-in grid is not taken in its place.
    const auto refused = [] {
        set_environment(slantfac::GPT3_GRID_VARIABLE, "/no-such-folder/gpt3_5.grd");
        try {
            slantfac::default_gpt3_grid();
        } catch (const slantfac::data_file_error& e) {
            const std::string expected = "/no-such-folder/gpt3_5.grd: cannot open the file (";
            const std::string text = e.what();
            // The operating system's own wording of the error stands between the two parts, so
            // only the start and the closing hint are compared.
            std::exit(text.find(expected) == 0 &&
                              text.find(" (the grid SLANTFAC_GPT3_GRID names; unset it for the "
                                        "built-in grid)") != std::string::npos
                          ? 0
                          : 1);
        }
        // Reached only if a grid was returned instead of an error; code 2 tells that apart from a
        // wrong message, which gives 1.
        std::exit(2);
    };
    EXPECT_EXIT(refused(), testing::ExitedWithCode(0), "");
#endif
}

// Observation-shaped points: sites and epochs repeated, with special
// values mixed in.
TEST(Gpt3Batch, SameBitsAsSinglePointsForEveryThreadCount) {
    // The fixed seed gives the same points on every run, so a failing point number can be found
    // again.
    std::mt19937_64 rng(15);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> t, lat, lon, h;
    // Besides ordinary places, the list has one in the polar cap (89.0), one exactly on a cell's
    // centre (37.5/277.5), one on the equator with longitude -0.0, and longitudes both below 0 and
    // above 180.
    const double sites[][3] = {{48.2, 16.37, 156}, {-33.9, 151.2, 40}, {89.0, 10, 0},
                               {0.0, -0.0, 10},    {37.5, 277.5, 100}, {-78.0, 166.7, 2900},
                               {60.2, 24.9, 50},   {5.0, -52.0, 12},   {-45.0, 170.0, 380},
                               {19.8, -155.5, 3400}};
    double epoch = 58800.0;
    for (int e = 0; e < 4000; ++e, epoch += 30.0 / 86400.0) {
        for (const auto& s : sites) {
            // One to four copies of each point, about 100000 in all over 4000 epochs. Time and
            // place change at irregular intervals, so any value wrongly carried over from the
            // point before would show.
            const int satellites = 1 + static_cast<int>(uniform(rng) * 4);
            for (int k = 0; k < satellites; ++k) {
                t.push_back(epoch);
                lat.push_back(s[0]);
                lon.push_back(s[1]);
                h.push_back(s[2]);
            }
        }
    }
    // Each special value is tried once as the epoch of a valid place and once as the place at a
    // valid epoch. The static model ignores the first kind, while the second must give the same
    // NaN bits as a single call.
    for (const double special : {NaN, INF, -INF}) {
        t.push_back(special);
        lat.push_back(10.0);
        lon.push_back(10.0);
        h.push_back(0.0);
        t.push_back(58000.0);
        lat.push_back(special);
        lon.push_back(special);
        h.push_back(special);
    }
    const std::size_t n = t.size();
    for (const bool is_static : {false, true}) {
        std::vector<gpt3_result> expected(n);
        for (std::size_t k = 0; k < n; ++k) {
            expected[k] = gpt3(grid5(), t[k], lat[k], lon[k], h[k], is_static);
        }
        for (const unsigned threads : {1u, 3u, 0u}) {
            // Made anew for every run, so values left by an earlier thread count cannot pass for
            // fresh ones.
            std::vector<std::vector<double>> out(13, std::vector<double>(n));
            slantfac::gpt3_outputs o;
            // Addresses of the output pointers in the order of fields_of, so that out[i] and
            // want[i] below are the same quantity.
            double** slots[] = {&o.pressure, &o.temperature, &o.temperature_lapse_rate,
                                &o.mean_temperature, &o.water_vapour_pressure, &o.ah, &o.aw,
                                &o.water_vapour_decrease, &o.undulation, &o.gn_h, &o.ge_h,
                                &o.gn_w, &o.ge_w};
            for (std::size_t i = 0; i < 13; ++i) {
                *slots[i] = out[i].data();
            }
            slantfac::batch_options options;
            options.threads = threads;
            ASSERT_TRUE(slantfac::gpt3(grid5(), n, slantfac::contiguous(t.data()),
                                       slantfac::contiguous(lat.data()),
                                       slantfac::contiguous(lon.data()),
                                       slantfac::contiguous(h.data()), is_static, o, options));
            for (std::size_t k = 0; k < n; ++k) {
                const auto want = fields_of(expected[k]);
                for (std::size_t i = 0; i < 13; ++i) {
                    // ASSERT stops at the first difference; with over a million comparisons a run,
                    // EXPECT could flood the log.
                    ASSERT_EQ(bits(out[i][k]), bits(want[i]))
                        << "point " << k << " quantity " << i << " threads " << threads;
                }
            }
        }
    }
    // A quantity not asked for is not written; one value for every point.
    std::vector<double> only_ah(3, -1.0);
    // The other twelve pointers stay as constructed, which means not asked for. The -1.0 filling
    // cannot be a real ah, so it would reveal an element left unwritten.
    slantfac::gpt3_outputs just;
    just.ah = only_ah.data();
    const double when = 58447.0, where_lat = 48.2, where_lon = 16.37, height = 156.0;
    slantfac::gpt3(grid5(), 3, slantfac::repeated(when), slantfac::repeated(where_lat),
                   slantfac::repeated(where_lon), slantfac::repeated(height), false, just);
    // The last of the three is checked, to show that the repeated inputs served every point to the
    // end.
    EXPECT_EQ(only_ah[2], gpt3(grid5(), when, where_lat, where_lon, height).ah);
}

}  // namespace
