/*
 * Checks the slantfac Vienna data: loading grid and site-wise files, interpolating in place, time
 * and height, and the wording of refusals. Most tests take the real sample files, or texts made
 * from them by small line editors and written to a temporary folder, pass the paths to
 * load_vienna, and then query the returned vienna_data at a point, a grid node or a station.
 * Expected numbers come from the files' own digits or are worked out again beside the check, while
 * failures are judged by exception type and by how what() begins. The 5x5 grid is parsed once by
 * vmf3_5() and shared read-only, so no test depends on another having run first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>
#include <algorithm>
#include <thread>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <slantfac/vienna_data.hpp>
#include "common/data_handles.hpp"
#include "vienna/vienna_internal.hpp"
#include "data_files.hpp"
#include "result_bits.hpp"

namespace {

using slantfac::load_vienna;
using slantfac::vienna_at;
using slantfac::vienna_data;
using slantfac::vienna_values;

// NaN compares unequal to everything, itself included, so results meant to be NaN are tested with
// std::isnan and not with EXPECT_EQ.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Bare names, turned into paths by sample_file(). The orography must match the grid's layout:
// orography_ell for VMF1, and the _5x5 and _1x1 files for the two VMF3 grids.
const std::string VMF1_GRID = "VMFG_20181119.H18";
const std::string VMF3_5 = "VMF3_20181125.H00_5x5";
const std::string VMF3_1 = "VMF3_20181125.H00_1x1";
// Modified Julian dates: the whole part is the day and the fraction the time, so .75 is 18 h and
// each 6-hourly step adds 0.25. These fractions are exact in binary, which lets the tests compare
// epochs with EXPECT_EQ.
constexpr double VMF1_EPOCH = 58441.75;  // 2018-11-19 18 h
constexpr double VMF3_EPOCH = 58447.0;   // 2018-11-25 0 h

// The local static is loaded on the first call and kept until the program ends, so the 2592 rows
// are parsed once however many tests ask. Callers get a const reference to the same object; a test
// that needs to assign to a data set takes a copy.
const vienna_data& vmf3_5() {
    static const vienna_data data =
        load_vienna({sample_file(VMF3_5)}, sample_file("orography_ell_5x5"));
    return data;
}

// The node values that Orekit's loader tests assert, read back exactly
// (the parsed doubles of the file's digits).
TEST(ViennaGrid, NodeValuesOfTheRealFiles) {
    // One node of one sample: the grid file, its orography, the file's epoch, the node's position
    // in degrees and the four numbers printed on its row.
    struct node_case {
        std::string file, orography;
        double epoch, latitude, longitude, ah, aw, zhd, zwd;
    };
    const node_case cases[] = {
        {VMF1_GRID, "orography_ell", VMF1_EPOCH, 14.0, 67.5, 0.00127935, 0.00064084, 2.3131, 0.3086},
        {VMF3_5, "orography_ell_5x5", VMF3_EPOCH, 77.5, 2.5, 0.00117002, 0.00045484, 2.3203, 0.0191},
        {VMF3_5, "orography_ell_5x5", VMF3_EPOCH, 37.5, 277.5, 0.00123462, 0.00047101, 2.1993, 0.0690},
        {VMF3_1, "orography_ell_1x1", VMF3_EPOCH, 19.5, 276.5, 0.00127606, 0.00056388, 2.3117, 0.2239},
    };
    // Exact equality is right here: the literals in the table and the digits in the file are the
    // same decimals, so a correct parse gives the same doubles.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const vienna_data data = load_vienna({sample_file(c.file)}, sample_file(c.orography));
        // ASSERT and not EXPECT, since the next line indexes epochs()[0], which must not happen on
        // an empty list.
        ASSERT_EQ(data.epochs().size(), 1u);
        EXPECT_EQ(data.epochs()[0], c.epoch);
        // The 0 is the index of the epoch within the data set, not a time; vienna_grid_node
        // returns the stored row without lifting or interpolating it.
        const vienna_values node = slantfac::vienna_grid_node(data, 0, c.latitude, c.longitude);
        EXPECT_EQ(node.ah, c.ah);
        EXPECT_EQ(node.aw, c.aw);
        EXPECT_EQ(node.zhd, c.zhd);
        EXPECT_EQ(node.zwd, c.zwd);
        // Grid rows have six columns and carry no gradients, and the missing fields are reported
        // as NaN rather than 0, which would look like a real value.
        EXPECT_TRUE(std::isnan(node.gn_h));
        // Interpolated at the node: the node; lifted to the node's own
        // height, the delays come back to the rounding of the lifting.
        const vienna_values at = vienna_at(data, c.epoch, c.latitude, c.longitude, 0.0);
        // Only ah and aw can be compared exactly: the site height passed is 0 m, not the node's
        // height, so zhd and zwd have been lifted while the two coefficients do not depend on
        // height.
        EXPECT_EQ(at.ah, c.ah);
        EXPECT_EQ(at.aw, c.aw);
    }
    const vienna_data vmf1 = load_vienna({sample_file(VMF1_GRID)}, sample_file("orography_ell"));
    EXPECT_EQ(vmf1.product(), slantfac::vienna_product::vmf1);
    // VMF1 nodes run from pole to pole every 2 degrees, 180 / 2 + 1 = 91 rows, and every 2.5
    // degrees round the circle, 360 / 2.5 = 144 columns, since 360 is the same meridian as 0. The
    // 5x5 grid holds cell centres from 87.5 to -87.5 and from 2.5 to 357.5, giving 36 rows and 72
    // columns.
    EXPECT_EQ(vmf1.latitudes(), 91);
    EXPECT_EQ(vmf1.longitudes(), 144);
    EXPECT_EQ(vmf3_5().latitudes(), 36);
    EXPECT_EQ(vmf3_5().longitudes(), 72);
}

// The heights of orography_ell_5x5, one a line in node order.
std::vector<double> heights_5x5() {
    // Node order is north to south by row and eastward within a row, so the height of a node sits
    // at row * 72 + column. Reading stops at the end of the text or at the first word that is not
    // a number.
    std::vector<double> heights;
    std::istringstream in(read_text(sample_file("orography_ell_5x5")));
    double h;
    while (in >> h) {
        heights.push_back(h);
    }
    return heights;
}

// Kouba's lifting of one node's delays, written out for the check.
void lift(double zhd0, double zwd0, double node_latitude, double node_height, double latitude,
          double height, double& zhd, double& zwd) {
    // Degrees to radians, as std::cos takes radians while the grid and the site are given in
    // degrees.
    const double rad = 3.141592653589793 / 180.0;
    // The hydrostatic delay is turned into a pressure at the node, using the node's latitude and
    // height. That pressure is carried to the site's height and turned back into a delay with the
    // site's latitude and height, so zhd changes with latitude even where the two heights agree.
    const double p0 = zhd0 / 0.0022768 * (1 - 0.00266 * std::cos(2 * node_latitude * rad) -
                                          0.28e-6 * node_height);
    const double p = p0 * std::pow(1 - 2.26e-5 * (height - node_height), 5.225);
    zhd = 0.0022768 * p / (1 - 0.00266 * std::cos(2 * latitude * rad) - 0.28e-6 * height);
    // The wet delay falls off exponentially with a scale of 2000 m: a site 100 m above the node
    // keeps exp(-0.05), about 95 % of it. A site below the node gets more than the node's value.
    zwd = zwd0 * std::exp(-(height - node_height) / 2000.0);
}

// 38.5/279.0 lies 0.8 of the way from the 42.5 row to the 37.5 row and 0.3
// from the 277.5 column to the 282.5 one: the four nodes' values (the
// file's digits) and orography heights give the interpolated values.
TEST(ViennaGrid, InterpolatedPointFromItsFourNodes) {
    // In the 2 x 2 arrays the first index is the latitude row, north first, and the second the
    // longitude column, west first. The weights in bilinear below rely on this order.
    const double lat[2] = {42.5, 37.5}, lon[2] = {277.5, 282.5};
    const double ah[2][2] = {{0.00122010, 0.00122355}, {0.00123462, 0.00123278}};
    const double zhd0[2][2] = {{2.2333, 2.2048}, {2.1993, 2.2809}};
    const double zwd0[2][2] = {{0.1034, 0.1081}, {0.0690, 0.0880}};
    const std::vector<double> heights = heights_5x5();
    const double site_lat = 38.5, site_lon = 279.0, site_h = 100.0;
    // Each node is lifted from its own height to the site before the four are combined.
    // Interpolating first and lifting afterwards would give another result, because the nodes
    // stand at different heights and the lifting is not linear in height.
    double zhd[2][2], zwd[2][2];
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            // Index into the heights in node order. For 42.5/277.5 the row is (87.5 - 42.5) / 5 =
            // 9 and the column (277.5 - 2.5) / 5 = 55, so the node is 9 * 72 + 55 = 703. The
            // divisions are exact for cell centres, so the casts drop nothing.
            const std::size_t node = static_cast<std::size_t>((87.5 - lat[a]) / 5) * 72 +
                                     static_cast<std::size_t>((lon[b] - 2.5) / 5);
            // Ties the typed-in table to the loaded file, so that a wrong digit or a swapped index
            // shows up here and not as a puzzling difference after the interpolation.
            EXPECT_EQ(slantfac::vienna_grid_node(vmf3_5(), 0, lat[a], lon[b]).ah, ah[a][b]);
            lift(zhd0[a][b], zwd0[a][b], lat[a], heights[node], site_lat, site_h, zhd[a][b],
                 zwd[a][b]);
        }
    }
    // The latitude weights are 0.2 for the 42.5 row and 0.8 for the 37.5 row, as (42.5 - 38.5) / 5
    // = 0.8. The longitude weights are 0.7 and 0.3, as (279.0 - 277.5) / 5 = 0.3.
    auto bilinear = [](const double v[2][2]) {
        return 0.2 * (0.7 * v[0][0] + 0.3 * v[0][1]) + 0.8 * (0.7 * v[1][0] + 0.3 * v[1][1]);
    };
    // The tolerances leave room for rounding only, as the sums may be taken in another order than
    // here. zhd gets the widest because it is the largest value and passes through std::pow and
    // the pressure conversion.
    const vienna_values r = vienna_at(vmf3_5(), VMF3_EPOCH, site_lat, site_lon, site_h);
    EXPECT_NEAR(r.ah, bilinear(ah), 1e-17);
    EXPECT_NEAR(r.zhd, bilinear(zhd), 1e-12);
    EXPECT_NEAR(r.zwd, bilinear(zwd), 1e-13);
    // The lifting matters: 100 m above the grid's heights near 200-600 m.
    EXPECT_GT(std::fabs(r.zhd - bilinear(zhd0)), 1e-3);
}

TEST(ViennaGrid, LongitudesWrapAndPolesTakeTheOutermostRow) {
    // VMF3 5x5: 1.0 east lies between 357.5 and 2.5 (0.3 of the way).
    const double a357 = slantfac::vienna_grid_node(vmf3_5(), 0, 37.5, 357.5).ah;
    const double a2 = slantfac::vienna_grid_node(vmf3_5(), 0, 37.5, 2.5).ah;
    // 1.0 east is 3.5 degrees past 357.5 and 1.5 degrees short of 2.5, so the weights are 1.5 / 5
    // = 0.3 and 3.5 / 5 = 0.7. Latitude 37.5 is itself a row, which leaves only the longitude to
    // interpolate.
    EXPECT_NEAR(vienna_at(vmf3_5(), VMF3_EPOCH, 37.5, 1.0, 0.0).ah, 0.3 * a357 + 0.7 * a2, 1e-17);
    // -359 is the same meridian as 1 and must give the same bits, so negative longitudes are
    // wrapped before the cell is looked up.
    EXPECT_EQ(vienna_at(vmf3_5(), VMF3_EPOCH, 37.5, -359.0, 0.0).ah,
              vienna_at(vmf3_5(), VMF3_EPOCH, 37.5, 1.0, 0.0).ah);
    // VMF1: nodes at 0 and 357.5.
    const vienna_data vmf1 = load_vienna({sample_file(VMF1_GRID)}, sample_file("orography_ell"));
    const double b357 = slantfac::vienna_grid_node(vmf1, 0, 14.0, 357.5).ah;
    const double b0 = slantfac::vienna_grid_node(vmf1, 0, 14.0, 0.0).ah;
    // -1.25 wraps to 358.75, halfway between the last column at 357.5 and the first at 0. A search
    // that stopped at the last column would have no eastern neighbour here.
    EXPECT_NEAR(vienna_at(vmf1, VMF1_EPOCH, 14.0, -1.25, 0.0).ah, 0.5 * b357 + 0.5 * b0, 1e-17);
    // Beyond the 87.5 row of cell centres: that row.
    EXPECT_EQ(vienna_at(vmf3_5(), VMF3_EPOCH, 89.0, 2.5, 0.0).ah,
              slantfac::vienna_grid_node(vmf3_5(), 0, 87.5, 2.5).ah);
    EXPECT_EQ(vienna_at(vmf3_5(), VMF3_EPOCH, -90.0, 2.5, 0.0).ah,
              slantfac::vienna_grid_node(vmf3_5(), 0, -87.5, 2.5).ah);
    // Taking the outermost row holds only up to the poles: latitude 91 is no place and gives NaN,
    // not the 87.5 row. A NaN coordinate or epoch also gives NaN and does not throw, unlike a
    // finite epoch outside the span.
    EXPECT_TRUE(std::isnan(vienna_at(vmf3_5(), VMF3_EPOCH, 91.0, 2.5, 0.0).ah));
    EXPECT_TRUE(std::isnan(vienna_at(vmf3_5(), VMF3_EPOCH, 10.0, NaN, 0.0).zhd));
    EXPECT_TRUE(std::isnan(vienna_at(vmf3_5(), NaN, 10.0, 10.0, 0.0).zhd));
}

// Sites at the ends of the doubles: numbers for a place on the globe, NaN
// for none, and no index taken from a value outside the grid (the
// sanitized build checks the casts).
TEST(ViennaGrid, ExtremeSitesGiveNumbersOrNaN) {
    // The largest double, the smallest one above zero and infinity. Converting a double to an
    // integer that cannot hold it is undefined behaviour in C++, so such values have to be wrapped
    // or rejected before an index is made from them.
    const double big = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double inf = std::numeric_limits<double>::infinity();
    // These are finite and so name a meridian, however large. The small ones try the seam: -tiny +
    // 360 rounds to exactly 360, and 359.99999999999994 is the last double below 360, so an index
    // taken after wrapping could land one column past the end.
    for (const double longitude : {big, -big, tiny, -tiny, -0.0, 359.99999999999994, 1e300}) {
        for (const double latitude : {90.0, -90.0, -0.0, 89.99999999999999}) {
            const vienna_values v = vienna_at(vmf3_5(), VMF3_EPOCH, latitude, longitude, 0.0);
            EXPECT_TRUE(std::isfinite(v.ah) && std::isfinite(v.zhd))
                << latitude << ", " << longitude;
        }
    }
    for (const double longitude : {inf, -inf, NaN}) {
        EXPECT_TRUE(std::isnan(vienna_at(vmf3_5(), VMF3_EPOCH, 10.0, longitude, 0.0).ah));
    }
    // 90.00000000000001 is the next double above 90, so the limit is tested without any slack; its
    // neighbour below, 89.99999999999999, is accepted in the loop above.
    for (const double latitude : {90.00000000000001, -inf, big, NaN}) {
        EXPECT_TRUE(std::isnan(vienna_at(vmf3_5(), VMF3_EPOCH, latitude, 10.0, 0.0).ah));
    }
}

// The 5x5 file again at 06 h, with every ah raised by 1e-4 and every zwd by
// 0.1 m, written with the file's digits.
std::string six_hours_later(const std::string& text) {
    std::string out;
    for (const std::string& line : lines_of(text)) {
        // rfind with start position 0 can match only at the beginning of the line, which makes it
        // a starts-with test. It has to come before the general '!' test, as the epoch line begins
        // with '!' too and would be copied unchanged.
        if (line.rfind("! Epoch:", 0) == 0) {
            out += "! Epoch:              2018 11 25 06 00  0.0\n";
            continue;
        }
        if (!line.empty() && line[0] == '!') {
            out += line + "\n";
            continue;
        }
        // Data rows are parsed and printed again with eight decimals for the coefficients and four
        // for the delays. 0.00123462 becomes the text 0.00133462, so the reloaded value is exactly
        // the double of that decimal and not a sum with rounding left in it.
        double lat, lon, ah, aw, zhd, zwd;
        std::istringstream(line) >> lat >> lon >> ah >> aw >> zhd >> zwd;
        char row[128];
        std::snprintf(row, sizeof row, "%5.1f  %5.1f  %.8f  %.8f  %.4f  %.4f\n", lat, lon,
                      ah + 1e-4, aw, zhd, zwd + 0.1);
        out += row;
    }
    return out;
}

TEST(ViennaGrid, LinearInTimeBetweenTwoEpochsAndNeverOutside) {
    temporary_folder folder;
    const std::string later = folder.file("VMF3_20181125.H06");
    // Epoch, ah and zwd differ from the sample while aw and zhd stay, so the test can tell values
    // that should move with time from values that should not.
    write_text(later, six_hours_later(read_text(sample_file(VMF3_5))));
    // The paths are given in order of time, which load_vienna requires.
    const vienna_data two =
        load_vienna({sample_file(VMF3_5), later}, sample_file("orography_ell_5x5"));
    ASSERT_EQ(two.epochs().size(), 2u);
    EXPECT_EQ(two.epochs()[1], 58447.25);
    const vienna_values first = vienna_at(vmf3_5(), VMF3_EPOCH, 37.5, 277.5, 100.0);
    // At each epoch, that file's values; a quarter of the way, a quarter of
    // the change.
    const vienna_values at0 = vienna_at(two, VMF3_EPOCH, 37.5, 277.5, 100.0);
    // Asked exactly at a stored epoch, the two-file set must match the single file bit for bit, so
    // the other epoch may leave no rounding behind.
    EXPECT_EQ(at0.ah, first.ah);
    EXPECT_EQ(at0.zwd, first.zwd);
    const vienna_values at6 = vienna_at(two, 58447.25, 37.5, 277.5, 100.0);
    // The node 37.5/277.5 has ah = 0.00123462 in the first file, so 0.00133462 in the later one;
    // ah is not lifted, and the site height of 100 m does not matter here.
    EXPECT_EQ(at6.ah, 0.00133462);
    const vienna_values quarter = vienna_at(two, 58447.0625, 37.5, 277.5, 100.0);
    EXPECT_NEAR(quarter.ah, first.ah + 0.25e-4, 1e-17);
    // The 0.1 m added to zwd is scaled by the lifting, so the change seen at the site is (at6.zwd
    // - at0.zwd). Divided by 0.1 it gives the lifting factor, and 0.025 m, a quarter of 0.1, times
    // that factor is the expected change.
    EXPECT_NEAR(quarter.zwd, first.zwd + 0.025 * (at6.zwd - at0.zwd) / 0.1, 1e-15);
    EXPECT_NEAR(quarter.zhd, first.zhd, 1e-15);
    EXPECT_NEAR(quarter.aw, first.aw, 1e-18);

    // Outside the span: an error naming the epoch and the span.
    for (const double outside : {58446.999, 58447.2500001, 58500.0}) {
        // A try block and not EXPECT_THROW, because the text of the error is checked as well. The
        // value 58447.2500001 is about 0.009 s past the last epoch, so the span has no tolerance
        // of that size.
        try {
            vienna_at(two, outside, 37.5, 277.5, 100.0);
            ADD_FAILURE() << outside << " answered";
        } catch (const slantfac::vienna_span_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("spans 58447 (2018-11-25 00:00) to 58447.25 (2018-11-25 06:00)"),
                      std::string::npos) << message;
            // Position 0 means that the message begins with the epoch asked, whereas the span only
            // has to occur somewhere in it.
            EXPECT_EQ(message.find("epoch "), 0u) << message;
        }
    }
    // A single file answers at its own epoch only.
    EXPECT_THROW(vienna_at(vmf3_5(), 58447.0000001, 37.5, 277.5, 0.0), slantfac::vienna_span_error);
    try {
        vienna_at(vmf3_5(), 58448.0, 37.5, 277.5, 0.0);
    } catch (const slantfac::vienna_span_error& e) {
        EXPECT_STREQ(e.what(), "epoch 58448 (2018-11-26 00:00) is outside the data set: it holds "
                               "the single epoch 58447 (2018-11-25 00:00) (no extrapolation; "
                               "load the files around the epoch)");
    }
}

// The epoch asked that lies outside, as written: to the tenth of a second
// when it is not a whole minute, the next day rather than 24:00, and for a
// batch, which end of the epochs asked it is.
TEST(ViennaGrid, SpanErrorsNameTheEpochAsked) {
    // The tail shared by the first three cases, whose full message is checked. The last two cases
    // give only the start of theirs.
    const std::string single = " is outside the data set: it holds the single epoch 58447 "
                               "(2018-11-25 00:00) (no extrapolation; load the files around the "
                               "epoch)";
    // first and last are the two ends of the epochs asked. When they are equal the message has no
    // remark; when they differ it adds whether the earliest or the latest lies outside. For the
    // worked times, 0.999 day is 86313.6 s or 23:58:33.6, and 0.9999999 day is 0.009 s short of
    // midnight, which rounds to 00:00 of the next day.
    const struct {
        double first, last;
        std::string message;
    } cases[] = {
        {58447.999, 58447.999, "epoch 58447.999 (2018-11-25 23:58:33.6)" + single},
        {58447.9999999, 58447.9999999, "epoch 58447.9999999 (2018-11-26 00:00)" + single},
        {58446.75, 58446.75, "epoch 58446.75 (2018-11-24 18:00)" + single},
        {58446.5, 58447.0, "epoch 58446.5 (2018-11-24 12:00) is outside the data set (the "
                           "earliest epoch asked): it holds the single epoch 58447"},
        {58447.0, 58447.5, "epoch 58447.5 (2018-11-25 12:00) is outside the data set (the "
                           "latest epoch asked): it holds the single epoch 58447"},
    };
    for (const auto& c : cases) {
        try {
            // Called directly because vienna_at takes one epoch and could not reach the wording
            // for a range.
            slantfac::detail::check_vienna_span(*slantfac::detail::values_of(vmf3_5()), c.first,
                                                c.last);
            ADD_FAILURE() << c.first << " to " << c.last << " accepted";
        } catch (const slantfac::vienna_span_error& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
        }
    }
}

// Site-wise files in the formats the products use (one record quoted from
// a VMF1 file, the rest made alike).
TEST(ViennaSites, RecordsOfEachKind) {
    temporary_folder folder;
    const std::string vmf1 = folder.file("2018001.vmf1_g");
    // Eleven columns make a VMF1 record. The two HAYSTACK records are parted by one of WETTZELL,
    // so records must be gathered by station and a name that comes back must be listed once.
    write_text(vmf1,
               "! a comment line\n"
               "HAYSTACK  43874.00  0.00123547  0.00061937  2.3073  0.1400  270.5  1013.02  3.49  7.26  145.6\n"
               "WETTZELL  43874.00  0.00121000  0.00060000  2.1000  0.0900  268.0   950.00  1.00  5.00  600.0\n"
               "HAYSTACK  43874.25  0.00123647  0.00061737  2.3173  0.1200  270.0  1014.00  3.00  7.00  145.6\n");
    const vienna_data sites = load_vienna({vmf1});
    EXPECT_FALSE(sites.gridded());
    EXPECT_EQ(sites.product(), slantfac::vienna_product::vmf1);
    EXPECT_EQ(sites.stations(), (std::vector<std::string>{"HAYSTACK", "WETTZELL"}));
    const vienna_values at = slantfac::vienna_at_station(sites, "HAYSTACK", 43874.0);
    EXPECT_EQ(at.ah, 0.00123547);
    EXPECT_EQ(at.aw, 0.00061937);
    EXPECT_EQ(at.zhd, 2.3073);
    EXPECT_EQ(at.zwd, 0.1400);
    EXPECT_TRUE(std::isnan(at.gn_h));
    // 43874.125 is halfway between the two HAYSTACK records, so ah is the mean of 0.00123547 and
    // 0.00123647 and zwd the mean of 0.14 and 0.12.
    const vienna_values half = slantfac::vienna_at_station(sites, "HAYSTACK", 43874.125);
    EXPECT_NEAR(half.ah, 0.00123597, 1e-17);
    EXPECT_NEAR(half.zwd, 0.1300, 1e-15);
    // The span is judged per station: the same epoch that HAYSTACK answers is refused for
    // WETTZELL, which has a single record at 43874.00.
    EXPECT_THROW(slantfac::vienna_at_station(sites, "WETTZELL", 43874.125),
                 slantfac::vienna_span_error);
    // An unknown station, or a query by position on a site-wise set, is a wrong argument and not a
    // matter of epochs, so both give std::invalid_argument. The second holds even though the epoch
    // exists in the data.
    EXPECT_THROW(slantfac::vienna_at_station(sites, "ONSALA", 43874.0), std::invalid_argument);
    EXPECT_THROW(vienna_at(sites, 43874.0, 42.6, 288.5, 100.0), std::invalid_argument);

    // Thirteen columns: the nine of a VMF3 record and then four gradients, in the order gn_h,
    // ge_h, gn_w, ge_w. The product is still vmf3, and has_gradients() tells the two kinds apart.
    const std::string v3gr = folder.file("2018329.v3gr_g");
    write_text(v3gr,
               "ALGO      58447.00  0.00121660  0.00055102  2.3055  0.0590  1000.10  -3.10  3.40  -0.35  0.12  -0.05  0.02\n");
    const vienna_data gradients = load_vienna({v3gr});
    EXPECT_EQ(gradients.product(), slantfac::vienna_product::vmf3);
    EXPECT_TRUE(gradients.has_gradients());
    const vienna_values g = slantfac::vienna_at_station(gradients, "ALGO", 58447.0);
    // The file's gradients are returned divided by 1000. The check is exact, so the division
    // matters: multiplying by 0.001 can differ in the last bit.
    EXPECT_EQ(g.gn_h, -0.35 / 1000.0);
    EXPECT_EQ(g.ge_h, 0.12 / 1000.0);
    EXPECT_EQ(g.gn_w, -0.05 / 1000.0);
    EXPECT_EQ(g.ge_w, 0.02 / 1000.0);

    // The same record without its four gradient columns must load as well, with the delays
    // unchanged.
    const std::string vmf3 = folder.file("2018329.vmf3_g");
    write_text(vmf3, "ALGO      58447.00  0.00121660  0.00055102  2.3055  0.0590  1000.10  -3.10  3.40\n");
    EXPECT_EQ(slantfac::vienna_at_station(load_vienna({vmf3}), "ALGO", 58447.0).zhd, 2.3055);
}

// A file made from a sample by editing its lines.
struct broken_file {
    std::string name;
    std::string text;
};

// Replaces one line of a sample and keeps the rest. The number counts from 1, as in the error
// messages, and must not exceed the lines of the file, because the index is not checked.
std::string edited(const std::string& sample, std::size_t line, const std::string& text) {
    std::vector<std::string> lines = lines_of(read_text(sample_file(sample)));
    lines[line - 1] = text;
    return joined(lines);
}

// Removes count lines starting at line first, counted from 1. The range has to lie inside the
// file, since erase does not check its iterators.
std::string without_lines(const std::string& sample, std::size_t first, std::size_t count) {
    std::vector<std::string> lines = lines_of(read_text(sample_file(sample)));
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first - 1),
                lines.begin() + static_cast<std::ptrdiff_t>(first - 1 + count));
    return joined(lines);
}

// Every kind of bad file is refused with the file, the line where one is
// at fault, and what was expected; and the data set loaded before stays as
// it was.
TEST(ViennaFiles, BadFilesAreRefusedWithFileAndLine) {
    temporary_folder folder;
    const std::string grid = sample_file(VMF3_5);
    const std::string orography = sample_file("orography_ell_5x5");
    const std::string grid_text = read_text(grid);
    // Two good grids that differ from the sample in epoch, used for files out of order and for a
    // gap. The later one is the 06 h text with its 16 characters of date and time replaced; were
    // that date not found, replace would throw std::out_of_range.
    std::string at06 = six_hours_later(grid_text);
    std::string at12 = at06;
    at12.replace(at12.find("2018 11 25 06 00"), 16, "2018 11 25 12 00");
    const std::vector<broken_file> files = {
        {"truncated", without_lines(VMF3_5, 2591, 9)},
        {"row_missing", without_lines(VMF3_5, 100, 1)},
        {"spacing", edited(VMF3_5, 6, "! Range/resolution:   -87.5 87.5 2.5 357.5 2.5 5")},
        {"rows", edited(VMF3_5, 6, "! Range/resolution:   -82.5 87.5 2.5 357.5 5 5")},
        {"longitudes", edited(VMF3_5, 21, " 87.5   72.5  0.00116047  0.00049373  2.3291  0.0213")},
        {"word", edited(VMF3_5, 20, " 87.5   62.5  0.0011x047  0.00049373  2.3291  0.0213")},
        {"columns", edited(VMF3_5, 21, " 87.5   67.5  0.00116047  0.00049373  2.3291")},
        {"no_epoch", without_lines(VMF3_5, 4, 1)},
        {"scale", edited(VMF3_5, 5, "! Scale_factor:       1.e-03")},
        {"type", edited(VMF3_5, 3, "! Data_types:         GPT2 (lat lon ah aw zhd zwd)")},
        {"extra_row", read_text(grid) + " 87.5    2.5  0.00115927  0.00074158  2.3281  0.0196\n"},
        {"at06", at06},
        {"at12", at12},
        {"orography_short", without_lines("orography_ell_5x5", 1, 1)},
        {"site_columns", "ALGO 58447.00 0.00121660 0.00055102 2.3055 0.0590 1000.10 -3.10 3.40\n"
                         "ALGO 58447.25 0.00121660 0.00055102 2.3055 0.0590 1000.10 -3.10\n"},
        {"site_good", "ALGO 58447.00 0.00121660 0.00055102 2.3055 0.0590 1000.10 -3.10 3.40\n"},
        {"site_order", "ALGO 58447.25 0.00121660 0.00055102 2.3055 0.0590 1000.10 -3.10 3.40\n"
                       "ALGO 58447.00 0.00121660 0.00055102 2.3055 0.0590 1000.10 -3.10 3.40\n"},
    };
    for (const auto& f : files) {
        write_text(folder.file(f.name), f.text);
    }
    // One call to load_vienna that must fail: its paths in order, its orography and the start of
    // the message. Some entries combine files that are good alone and wrong only together.
    struct refusal {
        std::vector<std::string> paths;
        std::string orography;
        std::string message;  // what() starts with this
    };
    // The folder with its separator, so that p + name is the same text as folder.file(name). The
    // messages quote the paths as given, and the expected texts are built from the same prefix.
    const std::string p = folder.file("");
    const std::vector<refusal> refusals = {
        {{p + "truncated"}, orography,
         p + "truncated: the grid ends after 2583 rows at line 2590, expected 2592 (a truncated file?)"},
        {{p + "row_missing"}, orography,
         p + "row_missing, line 100: expected the grid point at latitude 82.5, longitude 102.5 (row 93 "
             "of the grid the header describes), found 82.5, 107.5"},
        {{p + "spacing"}, orography,
         p + "spacing, line 6: expected the range and resolution of a grid the VMF Data Server "
             "publishes (-90 90 0 360 2 2.5 for 2.0 x 2.5 degrees (VMF1), -89.5 89.5 0.5 359.5 1 1 "
             "for 1 x 1 degree (VMF3), -87.5 87.5 2.5 357.5 5 5 for 5 x 5 degrees (VMF3)), found "
             "-87.5 87.5 2.5 357.5 2.5 5"},
        {{p + "rows"}, orography, p + "rows, line 6: expected the range and resolution of a grid"},
        {{p + "longitudes"}, orography,
         p + "longitudes, line 21: expected the grid point at latitude 87.5, longitude 67.5 (row 14"},
        {{p + "word"}, orography,
         p + "word, line 20: expected ah (a finite number), found \"0.0011x047\""},
        {{p + "columns"}, orography, p + "columns, line 21: expected 6 columns, found 5"},
        {{p + "no_epoch"}, orography,
         p + "no_epoch, line 7: expected the header lines \"! Epoch: ...\" before the first grid row"},
        {{p + "scale"}, orography, p + "scale, line 5: expected the scale factor 1, found 0.001"},
        {{p + "type"}, orography,
         p + "type, line 3: expected the data type VMF1, VMF3 or V3GR, found \"GPT2\""},
        {{p + "extra_row"}, orography,
         p + "extra_row, line 2600: expected the end of the grid after 2592 rows"},
        {{p + "at06", grid}, orography,
         grid + ": epoch 58447 (2018-11-25 00:00) follows 58447.25 (2018-11-25 06:00): expected the "
                "next 6-hourly epoch, 58447.5 (2018-11-25 12:00) (files or records out of order?)"},
        {{grid, grid}, orography, grid + ": epoch 58447 (2018-11-25 00:00) follows 58447"},
        {{grid, p + "at12"}, orography,
         p + "at12: epoch 58447.5 (2018-11-25 12:00) follows 58447 (2018-11-25 00:00): expected "
             "the next 6-hourly epoch, 58447.25 (2018-11-25 06:00) (a file or record missing?)"},
        {{grid, sample_file(VMF3_1)}, orography,
         sample_file(VMF3_1) + ": expected the grid of " + grid +
             " (VMF3, 5 x 5 degrees, 36 x 72 points from 87.5/2.5), found VMF3, 1 x 1 degrees, "
             "180 x 360 points from 89.5/0.5"},
        {{sample_file(VMF1_GRID), grid}, sample_file("orography_ell"),
         grid + ": expected the grid of " + sample_file(VMF1_GRID) + " (VMF1"},
        {{grid}, sample_file("orography_ell_1x1"),
         sample_file("orography_ell_1x1") + ", line 2593: expected the end of the heights after "
                                            "the 2592 of the grid VMF3, 5 x 5 degrees"},
        {{grid}, p + "orography_short",
         p + "orography_short: holds 2591 heights, expected 2592"},
        {{sample_file(VMF1_GRID)}, sample_file("orography_ell_5x5"),
         sample_file("orography_ell_5x5") + ": holds 2592 heights, expected 13104"},
        {{grid}, sample_file("orography_ell"),
         sample_file("orography_ell") + ", line 1: expected the orography of the grid VMF3, 5 x 5"},
        {{grid, p + "site_columns"}, orography,
         p + "site_columns: expected a grid file as " + grid + ", found a site-wise file"},
        {{p + "site_good", grid}, orography,
         grid + ": expected a site-wise file as " + p + "site_good, found a grid file"},
        {{p + "site_columns"}, "",
         p + "site_columns, line 2: expected 9 columns as in the data set's first record (" + p +
             "site_columns, line 1), found 8"},
        {{p + "site_order"}, "",
         p + "site_order, line 2: station ALGO: epoch 58447 (2018-11-25 00:00) follows 58447.25"},
        {{p + "missing"}, orography, p + "missing: cannot open the file ("},
    };
    // A copy, so the shared grid is never assigned to. The later check compares what values_of
    // returns for both, so the copy must refer to the same parsed values as vmf3_5() and not to
    // equal ones.
    vienna_data kept = vmf3_5();
    for (const auto& r : refusals) {
        try {
            // load_vienna throws before the assignment starts, so kept holds its old value after
            // each refusal. Should a load succeed, kept would change, and the checks after the
            // loop would fail too.
            kept = load_vienna(r.paths, r.orography);
            ADD_FAILURE() << r.paths.front() << " was accepted";
        } catch (const slantfac::data_file_error& e) {
            // Only the beginning is compared, so a message may go on, for instance with the
            // system's reason for a file that cannot be opened. A message shorter than expected
            // still fails, because substr then returns less text.
            EXPECT_EQ(std::string(e.what()).substr(0, r.message.size()), r.message);
        }
    }
    // The data set held before the failed loads is untouched, and loading
    // the good files again gives what it gave.
    EXPECT_EQ(slantfac::detail::values_of(kept), slantfac::detail::values_of(vmf3_5()));
    EXPECT_EQ(kept.paths(), std::vector<std::string>{grid});
    const vienna_data again = load_vienna({grid}, orography);
    EXPECT_EQ(vienna_at(again, VMF3_EPOCH, 38.5, 279.0, 100.0).zhd,
              vienna_at(vmf3_5(), VMF3_EPOCH, 38.5, 279.0, 100.0).zhd);
    // No paths at all is a mistake of the caller and has no file to name, hence
    // std::invalid_argument and not data_file_error.
    EXPECT_THROW(load_vienna({}), std::invalid_argument);
}

// A text cut off its last `bytes` bytes, as `head -c -N` cuts a file.
std::string cut(const std::string& text, std::size_t bytes) {
    // bytes must not exceed the size of the text: the subtraction is unsigned and would wrap to a
    // huge length, leaving the text whole.
    return text.substr(0, text.size() - bytes);
}

std::string with_crlf(const std::string& text) {
    // Puts a CR before each LF. The text must have plain LF line ends to begin with, or a line
    // would end in two CRs.
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// Every field read where it is: each row a fault that loaded without a word
// before (or was reported as another kind of file), with what() starting
// with PATH (or PATH, line N) and the message.
TEST(ViennaFiles, EachFaultIsRefusedWhereItIs) {
    const std::string grid_text = read_text(sample_file(VMF3_5));
    const std::string orography_text = read_text(sample_file("orography_ell_5x5"));
    const std::vector<std::string> grid_lines = lines_of(grid_text);
    const std::string record =
        "ALGO      58447.00  0.00121660  0.00055102  2.3055  0.0590  1000.10  -3.10  3.40\n";
    struct fault {
        const char* note;  // the fault the row catches
        std::string grid;  // the data set's file
        std::string orography;  // its orography file ("" for the built-in one)
        std::string message;  // after the path: what() starts with it
    };
    // Edited lines count from 1: 3 holds the data types, 4 the epoch, 5 the scale factor, 6 the
    // range, and rows start at 8. The tiny resolution would mean about 100000 x 100000 nodes, and
    // four doubles for each come to 320 GB, so the header must be refused before any storage is
    // reserved. The cut by 3 takes "50" and the line end and leaves "0.00", still a valid number,
    // which only its column and decimals give away.
    const std::vector<fault> faults = {
        {"a grid cut inside its last zwd (0.0050 read as 0)", cut(grid_text, 3), "",
         ", line 2599: the file ends without a line end inside or after \"0.00\", ending in "
         "column 50 with 2 decimals, where the values above it are written ending in column 52 "
         "with 4 decimals: a truncated file?"},
        {"an orography cut inside its last height (2667.23 read as 2)", grid_text,
         cut(orography_text, 6),
         ", line 2592: the file ends without a line end inside or after \"2\", ending in column 1 "
         "with no decimal point, where the values above it are written ending in column 7 with 2 "
         "decimals: a truncated file?"},
        {"a day the month does not have (read as 3 March)",
         edited(VMF3_5, 4, "! Epoch:              2018 02 31 00 00  0.0"), "",
         ", line 4: expected the day of the epoch in 2018-02 (a whole number from 1 to 28), found "
         "31"},
        {"31 November (read as 1 December)",
         edited(VMF3_5, 4, "! Epoch:              2018 11 31 00 00  0.0"), "",
         ", line 4: expected the day of the epoch in 2018-11 (a whole number from 1 to 30), found "
         "31"},
        {"seconds that make hours (read as 06:00)",
         edited(VMF3_5, 4, "! Epoch:              2018 11 25 00 00  21600"), "",
         ", line 4: expected the second of the epoch (from 0 to less than 60), found 21600"},
        {"negative seconds (read as 1987-03-18)",
         edited(VMF3_5, 4, "! Epoch:              2018 11 25 00 00  -1e9"), "",
         ", line 4: expected the second of the epoch (from 0 to less than 60), found -1e+09"},
        {"words after the epoch",
         edited(VMF3_5, 4, "! Epoch:              2018 11 25 00 00  0.0 junk"), "",
         ", line 4: expected the end of the line after the epoch, found \"junk\""},
        {"a second epoch line",
         edited(VMF3_5, 7, "! Epoch:              2018 11 25 06 00  0.0"), "",
         ", line 7: the header names the epoch a second time (first on line 4)"},
        {"a resolution that would reserve 320 GB",
         edited(VMF3_5, 6, "! Range/resolution:   -90 90 0 360 0.0018 0.0036"), "",
         ", line 6: expected the range and resolution of a grid the VMF Data Server publishes"},
        {"words after the scale factor", edited(VMF3_5, 5, "! Scale_factor:       1.e+00 2"), "",
         ", line 5: expected the end of the line after the scale factor, found \"2\""},
        {"words after the column names",
         edited(VMF3_5, 3, "! Data_types:         VMF3 (lat lon ah aw zhd zwd) extra"), "",
         ", line 3: expected the column names in parentheses after the data type, found "
         "\"(lat lon ah aw zhd zwd) extra\""},
        {"a grid of its header alone (was: no site-wise records)",
         joined(std::vector<std::string>(grid_lines.begin(), grid_lines.begin() + 7)), "",
         ": the file ends after the grid header, before the first grid row (a truncated file?)"},
        {"a grid cut inside its header (was: no site-wise records)", grid_text.substr(0, 150), "",
         ": the file ends inside the grid header, without the lines \"! Epoch: ...\" "
         "\"! Range/resolution: ...\" (a truncated file?)"},
        {"CR-only line ends (was: no site-wise records)",
         [&] {
             std::string t = grid_text;
             std::replace(t.begin(), t.end(), '\n', '\r');
             return t;
         }(),
         "", ", line 1: a carriage return (CR) without a line feed after it, in column 26: "
             "expected lines that end with LF or CR LF (a file with CR-only line ends? convert "
             "them to LF)"},
        {"an empty file (was: no site-wise records)", "", "", ": is empty"},
        {"blank lines only", std::string(5000, '\n'), "", ": holds nothing but blank lines"},
        {"a NUL byte", grid_text.substr(0, 400) + '\0' + grid_text.substr(401), "",
         ", line 8: holds a NUL byte (column 51): not a text file (a compressed or binary file?)"},
        {"grid rows without the header",
         joined(std::vector<std::string>(grid_lines.begin() + 7, grid_lines.end())),
         "", ", line 1: expected a site-wise record of 11 columns (VMF1), 9 (VMF3) or 13 (V3GR), "
             "found 6 (as many as the rows of a grid, whose file starts with its \"! Version:\" ... "
             "header lines)"},
        {"words in the columns after zwd",
         "ALGO 58447.00 0.0012 0.0005 2.3158 0.0766 abc def ghi\n", "",
         ", line 1: expected the pressure (hPa) (a finite number), found \"abc\""},
        {"not-a-number in the columns after zwd",
         record + "ALGO 58447.25 0.0012 0.0005 2.3158 0.0766 1000.1 nan inf\n", "",
         ", line 2: expected the temperature (degrees C) (a finite number), found \"nan\""},
        {"VMF1's orthometric height, the last column, not a number",
         "HAYSTACK  43874.00  0.00123547  0.00061937  2.3073  0.1400  270.5  1013.02  3.49  7.26  "
         "-inf\n",
         "", ", line 1: expected the orthometric height (m) (a finite number), found \"-inf\""},
        {"a station name that is not ASCII (Python could read no station)",
         record + "AL\xe9O      58447.00  0.00121660  0.00055102  2.3055  0.0590  1000.10  -3.10  "
                  "3.40\n",
         "", ", line 2: expected a station name of printable ASCII characters (an IGS or IVS "
             "code), found \"AL\\xe9O\""},
        {"a site-wise file cut inside its only record, after the 9th of 13 columns",
         "ALGO      58447.00  0.00121660  0.00055102  2.3055  0.0590  1000.10  -3.10  3.40  ", "",
         ", line 1: the file ends without a line end inside its first record"},
    };
    temporary_folder folder;
    // Each row gets files of its own, numbered by k, so nothing written for one fault can be read
    // by the next.
    for (std::size_t k = 0; k < faults.size(); ++k) {
        const fault& f = faults[k];
        SCOPED_TRACE(f.note);
        const std::string path = folder.file("file" + std::to_string(k));
        write_text(path, f.grid);
        std::string orography;
        // An empty field means no orography file is written and an empty path is passed, which
        // selects the orography built into the library.
        if (!f.orography.empty()) {
            orography = folder.file("orography" + std::to_string(k));
            write_text(orography, f.orography);
        }
        try {
            load_vienna({path}, orography);
            ADD_FAILURE() << "accepted";
        } catch (const slantfac::data_file_error& e) {
            // The fault is expected in the orography whenever the row supplies one, otherwise in
            // the grid, so a row with its own orography must have a good grid.
            const std::string expected = (f.orography.empty() ? path : orography) + f.message;
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
        }
    }
}

// What reads as it should: a UTF-8 byte-order mark, CR LF line ends and a
// file ending without a line end after a whole value give the sample's
// values; a site-wise file whose first station has a numeric name is a
// site-wise file; a pipe is read once (naming it twice, as a probe and then
// to read, found it empty).
TEST(ViennaFiles, WholeFilesOfEveryFormReadAlike) {
    temporary_folder folder;
    const std::string grid_text = read_text(sample_file(VMF3_5));
    const std::string orography_text = read_text(sample_file("orography_ell_5x5"));
    // The data set flattened to one vector of doubles, which allows two sets to be compared whole.
    const std::vector<double> values = slantfac::vienna_data_values(vmf3_5());
    // The vector begins with a head whose length depends on the paths: 6 entries, then for each of
    // the two paths one more than its number of characters. The files written here have other
    // paths, so the head must be skipped before comparing.
    const std::size_t values_start = 6 + 1 + sample_file(VMF3_5).size() + 1 +
                                     sample_file("orography_ell_5x5").size();
    auto same_numbers = [&](const vienna_data& d) {
        const std::vector<double> v = slantfac::vienna_data_values(d);
        // The start is counted back from the end, so that the tail has the same length as the
        // sample's whatever the length of d's own paths. The comparison is exact, value by value.
        const std::size_t start = v.size() - (values.size() - values_start);
        return std::vector<double>(v.begin() + static_cast<std::ptrdiff_t>(start), v.end()) ==
               std::vector<double>(values.begin() + static_cast<std::ptrdiff_t>(values_start),
                                   values.end());
    };
    const struct {
        const char* note;
        std::string grid, orography;
    } forms[] = {
        {"a byte-order mark", "\xEF\xBB\xBF" + grid_text, orography_text},
        {"CR LF line ends, as the server serves orography", with_crlf(grid_text),
         with_crlf(orography_text)},
        {"a grid ending after its last value", cut(grid_text, 1), orography_text},
        {"an orography ending with a line end", grid_text, orography_text + "\n"},
    };
    // The same two files are overwritten for each form; each load finishes before the next pair is
    // written.
    for (const auto& f : forms) {
        SCOPED_TRACE(f.note);
        write_text(folder.file("grid"), f.grid);
        write_text(folder.file("orography"), f.orography);
        EXPECT_TRUE(same_numbers(load_vienna({folder.file("grid")}, folder.file("orography"))));
    }
    write_text(folder.file("sites"),
               "7090      58447.00  0.00121660  0.00055102  2.3055  0.0590  1000.10  -3.10  3.40\n");
    // A first word that is itself a number must not make the line pass for a grid row, and the
    // name stays the text "7090".
    EXPECT_EQ(load_vienna({folder.file("sites")}).stations(), std::vector<std::string>{"7090"});
#ifndef _WIN32
    // ends[0] is the end to read from and ends[1] the end to write to.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The writer needs its own thread: the grid is about 137 kB (2592 rows of 53 bytes and the
    // header), more than a pipe usually buffers, so writing it all before reading would block for
    // good.
    std::thread writer([&] {
        std::size_t at = 0;
        while (at < grid_text.size()) {
            // write may take fewer bytes than offered, so the loop goes on from where it stopped
            // until the text is out or an error ends it.
            const ssize_t n = write(ends[1], grid_text.data() + at, grid_text.size() - at);
            if (n <= 0) {
                break;
            }
            at += static_cast<std::size_t>(n);
        }
        // The reader sees the end of the file only when the write end is closed; without this the
        // load would wait for more data.
        close(ends[1]);
    });
    // Names the open read end as a path. Bytes read from a pipe are gone, so the loader has to
    // recognise the kind of file and parse it from one reading.
    const std::string pipe_path = "/dev/fd/" + std::to_string(ends[0]);
    bool read_whole = false;
    // The error is caught here so that join() is still reached: destroying a std::thread that has
    // not been joined ends the program.
    try {
        read_whole = same_numbers(load_vienna({pipe_path}, sample_file("orography_ell_5x5")));
    } catch (const slantfac::data_file_error& e) {
        ADD_FAILURE() << e.what();
    }
    // The thread is joined before ends[0] is closed. Closing the read end while the writer is
    // still at work could stop the process with SIGPIPE.
    writer.join();
    close(ends[0]);
    EXPECT_TRUE(read_whole);
#endif
}

// The orography of a grid when none is named: the one built in for its
// layout, with the values of the published file.
TEST(ViennaFiles, GridsTakeTheirBuiltInOrography) {
    // The grid pointers come from the strings at the top of the namespace, which outlive the test,
    // so they stay valid.
    const struct {
        const char* grid;
        const char* orography;
    } cases[] = {{VMF3_5.c_str(), "orography_ell_5x5"},
                 {VMF3_1.c_str(), "orography_ell_1x1"},
                 {VMF1_GRID.c_str(), "orography_ell"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        const vienna_data named = load_vienna({sample_file(c.grid)}, sample_file(c.orography));
        const vienna_data builtin = load_vienna({sample_file(c.grid)});
        // No file was read for the orography, so its path is a text in parentheses that names the
        // built-in table and cannot be mistaken for a real file.
        EXPECT_EQ(builtin.orography_path(), std::string("(built-in ") + c.orography + ")");
        EXPECT_EQ(slantfac::detail::values_of(builtin)->orography,
                  slantfac::detail::values_of(named)->orography);
        // A site at 1500 m makes zhd depend strongly on the node heights, so the two orographies
        // must agree in use as well as in storage. Comparing through bits() asks for identical
        // results, not merely close ones.
        EXPECT_EQ(bits(vienna_at(builtin, builtin.epochs()[0], 38.5, 279.0, 1500.0).zhd),
                  bits(vienna_at(named, named.epochs()[0], 38.5, 279.0, 1500.0).zhd));
    }
}

// Arguments no file can answer.
TEST(ViennaFiles, PathsWithANulByteAreRefusedByArgument) {
    const std::string grid = sample_file(VMF3_5);
    // The NUL is added as a std::string of length 1, because a literal "\0" would be appended as
    // an empty C string. Passed on to the system as a C string, the name would end at the NUL and
    // open the good grid instead.
    const std::string with_nul = grid + std::string(1, '\0') + "ignored";
    try {
        load_vienna({grid, with_nul});
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        // The index in paths[1] counts from 0, while the byte counts from 1, so a NUL right after
        // the grid's name is byte grid.size() + 1. The NUL is shown as \x00 to keep the message
        // printable.
        EXPECT_EQ(std::string(e.what()).find("load_vienna: paths[1]: expected a file name, "
                                             "received \"" + grid + "\\x00ignored\", with a NUL "
                                             "byte at byte " + std::to_string(grid.size() + 1)),
                  0u) << e.what();
    }
    // The orography argument is checked in the same way, even when the NUL is its last character
    // and nothing follows it.
    EXPECT_THROW(load_vienna({grid}, sample_file("orography_ell_5x5") + std::string(1, '\0')),
                 std::invalid_argument);
}

}  // namespace
