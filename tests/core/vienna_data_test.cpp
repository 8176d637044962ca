#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <slantfac/vienna_data.hpp>
#include "common/data_handles.hpp"
#include "data_files.hpp"

namespace {

using slantfac::load_vienna;
using slantfac::vienna_at;
using slantfac::vienna_data;
using slantfac::vienna_values;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const std::string VMF1_GRID = "VMFG_20181119.H18";
const std::string VMF3_5 = "VMF3_20181125.H00_5x5";
const std::string VMF3_1 = "VMF3_20181125.H00_1x1";
constexpr double VMF1_EPOCH = 58441.75;  // 2018-11-19 18 h
constexpr double VMF3_EPOCH = 58447.0;   // 2018-11-25 0 h

const vienna_data& vmf3_5() {
    static const vienna_data data =
        load_vienna({sample_file(VMF3_5)}, sample_file("orography_ell_5x5"));
    return data;
}

// The node values that Orekit's loader tests assert, read back exactly
// (the parsed doubles of the file's digits).
TEST(ViennaGrid, NodeValuesOfTheRealFiles) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const vienna_data data = load_vienna({sample_file(c.file)}, sample_file(c.orography));
        ASSERT_EQ(data.epochs().size(), 1u);
        EXPECT_EQ(data.epochs()[0], c.epoch);
        const vienna_values node = slantfac::vienna_grid_node(data, 0, c.latitude, c.longitude);
        EXPECT_EQ(node.ah, c.ah);
        EXPECT_EQ(node.aw, c.aw);
        EXPECT_EQ(node.zhd, c.zhd);
        EXPECT_EQ(node.zwd, c.zwd);
        EXPECT_TRUE(std::isnan(node.gn_h));
        // Interpolated at the node: the node; lifted to the node's own
        // height, the delays come back to the rounding of the lifting.
        const vienna_values at = vienna_at(data, c.epoch, c.latitude, c.longitude, 0.0);
        EXPECT_EQ(at.ah, c.ah);
        EXPECT_EQ(at.aw, c.aw);
    }
    const vienna_data vmf1 = load_vienna({sample_file(VMF1_GRID)}, sample_file("orography_ell"));
    EXPECT_EQ(vmf1.product(), slantfac::vienna_product::vmf1);
    EXPECT_EQ(vmf1.latitudes(), 91);
    EXPECT_EQ(vmf1.longitudes(), 144);
    EXPECT_EQ(vmf3_5().latitudes(), 36);
    EXPECT_EQ(vmf3_5().longitudes(), 72);
}

// The heights of orography_ell_5x5, one a line in node order.
std::vector<double> heights_5x5() {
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
    const double rad = 3.141592653589793 / 180.0;
    const double p0 = zhd0 / 0.0022768 * (1 - 0.00266 * std::cos(2 * node_latitude * rad) -
                                          0.28e-6 * node_height);
    const double p = p0 * std::pow(1 - 2.26e-5 * (height - node_height), 5.225);
    zhd = 0.0022768 * p / (1 - 0.00266 * std::cos(2 * latitude * rad) - 0.28e-6 * height);
    zwd = zwd0 * std::exp(-(height - node_height) / 2000.0);
}

// 38.5/279.0 lies 0.8 of the way from the 42.5 row to the 37.5 row and 0.3
// from the 277.5 column to the 282.5 one: the four nodes' values (the
// file's digits) and orography heights give the interpolated values.
TEST(ViennaGrid, InterpolatedPointFromItsFourNodes) {
    const double lat[2] = {42.5, 37.5}, lon[2] = {277.5, 282.5};
    const double ah[2][2] = {{0.00122010, 0.00122355}, {0.00123462, 0.00123278}};
    const double zhd0[2][2] = {{2.2333, 2.2048}, {2.1993, 2.2809}};
    const double zwd0[2][2] = {{0.1034, 0.1081}, {0.0690, 0.0880}};
    const std::vector<double> heights = heights_5x5();
    const double site_lat = 38.5, site_lon = 279.0, site_h = 100.0;
    double zhd[2][2], zwd[2][2];
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            const std::size_t node = static_cast<std::size_t>((87.5 - lat[a]) / 5) * 72 +
                                     static_cast<std::size_t>((lon[b] - 2.5) / 5);
            EXPECT_EQ(slantfac::vienna_grid_node(vmf3_5(), 0, lat[a], lon[b]).ah, ah[a][b]);
            lift(zhd0[a][b], zwd0[a][b], lat[a], heights[node], site_lat, site_h, zhd[a][b],
                 zwd[a][b]);
        }
    }
    auto bilinear = [](const double v[2][2]) {
        return 0.2 * (0.7 * v[0][0] + 0.3 * v[0][1]) + 0.8 * (0.7 * v[1][0] + 0.3 * v[1][1]);
    };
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
    EXPECT_NEAR(vienna_at(vmf3_5(), VMF3_EPOCH, 37.5, 1.0, 0.0).ah, 0.3 * a357 + 0.7 * a2, 1e-17);
    EXPECT_EQ(vienna_at(vmf3_5(), VMF3_EPOCH, 37.5, -359.0, 0.0).ah,
              vienna_at(vmf3_5(), VMF3_EPOCH, 37.5, 1.0, 0.0).ah);
    // VMF1: nodes at 0 and 357.5.
    const vienna_data vmf1 = load_vienna({sample_file(VMF1_GRID)}, sample_file("orography_ell"));
    const double b357 = slantfac::vienna_grid_node(vmf1, 0, 14.0, 357.5).ah;
    const double b0 = slantfac::vienna_grid_node(vmf1, 0, 14.0, 0.0).ah;
    EXPECT_NEAR(vienna_at(vmf1, VMF1_EPOCH, 14.0, -1.25, 0.0).ah, 0.5 * b357 + 0.5 * b0, 1e-17);
    // Beyond the 87.5 row of cell centres: that row.
    EXPECT_EQ(vienna_at(vmf3_5(), VMF3_EPOCH, 89.0, 2.5, 0.0).ah,
              slantfac::vienna_grid_node(vmf3_5(), 0, 87.5, 2.5).ah);
    EXPECT_EQ(vienna_at(vmf3_5(), VMF3_EPOCH, -90.0, 2.5, 0.0).ah,
              slantfac::vienna_grid_node(vmf3_5(), 0, -87.5, 2.5).ah);
    EXPECT_TRUE(std::isnan(vienna_at(vmf3_5(), VMF3_EPOCH, 91.0, 2.5, 0.0).ah));
    EXPECT_TRUE(std::isnan(vienna_at(vmf3_5(), VMF3_EPOCH, 10.0, NaN, 0.0).zhd));
    EXPECT_TRUE(std::isnan(vienna_at(vmf3_5(), NaN, 10.0, 10.0, 0.0).zhd));
}

// The 5x5 file again at 06 h, with every ah raised by 1e-4 and every zwd by
// 0.1 m, written with the file's digits.
std::string six_hours_later(const std::string& text) {
    std::string out;
    for (const std::string& line : lines_of(text)) {
        if (line.rfind("! Epoch:", 0) == 0) {
            out += "! Epoch:              2018 11 25 06 00  0.0\n";
            continue;
        }
        if (!line.empty() && line[0] == '!') {
            out += line + "\n";
            continue;
        }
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
    write_text(later, six_hours_later(read_text(sample_file(VMF3_5))));
    const vienna_data two =
        load_vienna({sample_file(VMF3_5), later}, sample_file("orography_ell_5x5"));
    ASSERT_EQ(two.epochs().size(), 2u);
    EXPECT_EQ(two.epochs()[1], 58447.25);
    const vienna_values first = vienna_at(vmf3_5(), VMF3_EPOCH, 37.5, 277.5, 100.0);
    // At each epoch, that file's values; a quarter of the way, a quarter of
    // the change.
    const vienna_values at0 = vienna_at(two, VMF3_EPOCH, 37.5, 277.5, 100.0);
    EXPECT_EQ(at0.ah, first.ah);
    EXPECT_EQ(at0.zwd, first.zwd);
    const vienna_values at6 = vienna_at(two, 58447.25, 37.5, 277.5, 100.0);
    EXPECT_EQ(at6.ah, 0.00133462);
    const vienna_values quarter = vienna_at(two, 58447.0625, 37.5, 277.5, 100.0);
    EXPECT_NEAR(quarter.ah, first.ah + 0.25e-4, 1e-17);
    EXPECT_NEAR(quarter.zwd, first.zwd + 0.025 * (at6.zwd - at0.zwd) / 0.1, 1e-15);
    EXPECT_NEAR(quarter.zhd, first.zhd, 1e-15);
    EXPECT_NEAR(quarter.aw, first.aw, 1e-18);

    // Outside the span: an error naming the epoch and the span.
    for (const double outside : {58446.999, 58447.2500001, 58500.0}) {
        try {
            vienna_at(two, outside, 37.5, 277.5, 100.0);
            ADD_FAILURE() << outside << " answered";
        } catch (const slantfac::vienna_span_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("spans 58447 (2018-11-25 00:00) to 58447.25 (2018-11-25 06:00)"),
                      std::string::npos) << message;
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

// Site-wise files in the formats the products use (one record quoted from
// a VMF1 file, the rest made alike).
TEST(ViennaSites, RecordsOfEachKind) {
    temporary_folder folder;
    const std::string vmf1 = folder.file("2018001.vmf1_g");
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
    const vienna_values half = slantfac::vienna_at_station(sites, "HAYSTACK", 43874.125);
    EXPECT_NEAR(half.ah, 0.00123597, 1e-17);
    EXPECT_NEAR(half.zwd, 0.1300, 1e-15);
    EXPECT_THROW(slantfac::vienna_at_station(sites, "WETTZELL", 43874.125),
                 slantfac::vienna_span_error);
    EXPECT_THROW(slantfac::vienna_at_station(sites, "ONSALA", 43874.0), std::invalid_argument);
    EXPECT_THROW(vienna_at(sites, 43874.0, 42.6, 288.5, 100.0), std::invalid_argument);

    const std::string v3gr = folder.file("2018329.v3gr_g");
    write_text(v3gr,
               "ALGO      58447.00  0.00121660  0.00055102  2.3055  0.0590  1000.10  -3.10  3.40  -0.35  0.12  -0.05  0.02\n");
    const vienna_data gradients = load_vienna({v3gr});
    EXPECT_EQ(gradients.product(), slantfac::vienna_product::vmf3);
    EXPECT_TRUE(gradients.has_gradients());
    const vienna_values g = slantfac::vienna_at_station(gradients, "ALGO", 58447.0);
    EXPECT_EQ(g.gn_h, -0.35 / 1000.0);
    EXPECT_EQ(g.ge_h, 0.12 / 1000.0);
    EXPECT_EQ(g.gn_w, -0.05 / 1000.0);
    EXPECT_EQ(g.ge_w, 0.02 / 1000.0);

    const std::string vmf3 = folder.file("2018329.vmf3_g");
    write_text(vmf3, "ALGO      58447.00  0.00121660  0.00055102  2.3055  0.0590  1000.10  -3.10  3.40\n");
    EXPECT_EQ(slantfac::vienna_at_station(load_vienna({vmf3}), "ALGO", 58447.0).zhd, 2.3055);
}

// A file made from a sample by editing its lines.
struct broken_file {
    std::string name;
    std::string text;
};

std::string edited(const std::string& sample, std::size_t line, const std::string& text) {
    std::vector<std::string> lines = lines_of(read_text(sample_file(sample)));
    lines[line - 1] = text;
    return joined(lines);
}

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
    std::string at06 = six_hours_later(grid_text);
    std::string at12 = at06;
    at12.replace(at12.find("2018 11 25 06 00"), 16, "2018 11 25 12 00");
    const std::vector<broken_file> files = {
        {"truncated", without_lines(VMF3_5, 2591, 9)},
        {"row_missing", without_lines(VMF3_5, 100, 1)},
        {"spacing", edited(VMF3_5, 6, "! Range/resolution:   -87.5 87.5 2.5 357.5 2.5 5")},
        {"rows", edited(VMF3_5, 6, "! Range/resolution:   -82.5 87.5 2.5 357.5 5 5")},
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
        {"site_order", "ALGO 58447.25 0.00121660 0.00055102 2.3055 0.0590 1000.10 -3.10 3.40\n"
                       "ALGO 58447.00 0.00121660 0.00055102 2.3055 0.0590 1000.10 -3.10 3.40\n"},
    };
    for (const auto& f : files) {
        write_text(folder.file(f.name), f.text);
    }
    struct refusal {
        std::vector<std::string> paths;
        std::string orography;
        std::string message;  // what() starts with this
    };
    const std::string p = folder.file("");
    const std::vector<refusal> refusals = {
        {{p + "truncated"}, orography,
         p + "truncated: the grid ends after 2583 rows at line 2590, expected 2592 (a truncated file?)"},
        {{p + "row_missing"}, orography,
         p + "row_missing, line 100: expected the grid point at latitude 82.5, longitude 102.5 (row 93 "
             "of the grid the header describes), found 82.5, 107.5"},
        {{p + "spacing"}, orography,
         p + "spacing, line 80: expected the grid point at latitude 85, longitude 2.5 (row 73"},
        {{p + "rows"}, orography,
         p + "rows, line 2528: expected the end of the grid after 2520 rows, found another row"},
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
         sample_file("orography_ell_1x1") + ": holds 64800 heights, expected 2592 for the grid "
                                            "VMF3, 5 x 5 degrees"},
        {{grid}, p + "orography_short",
         p + "orography_short: holds 2591 heights, expected 2592"},
        {{sample_file(VMF1_GRID)}, sample_file("orography_ell_5x5"),
         sample_file("orography_ell_5x5") + ": holds 2592 heights, expected 13104"},
        {{grid}, sample_file("orography_ell"),
         sample_file("orography_ell") + ", line 1: expected the orography of the grid VMF3, 5 x 5"},
        {{grid, p + "site_columns"}, orography,
         p + "site_columns: expected a grid file as " + grid +
             ", found a site-wise file"},
        {{p + "site_columns"}, "",
         p + "site_columns, line 2: expected 9 columns as in the data set's first record (" + p +
             "site_columns, line 1), found 8"},
        {{p + "site_order"}, "",
         p + "site_order, line 2: station ALGO: epoch 58447 (2018-11-25 00:00) follows 58447.25"},
        {{p + "missing"}, orography, p + "missing: cannot open the file ("},
    };
    vienna_data kept = vmf3_5();
    for (const auto& r : refusals) {
        try {
            kept = load_vienna(r.paths, r.orography);
            ADD_FAILURE() << r.paths.front() << " was accepted";
        } catch (const slantfac::data_file_error& e) {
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
    EXPECT_THROW(load_vienna({grid}), std::invalid_argument);
    EXPECT_THROW(load_vienna({}), std::invalid_argument);
}

}  // namespace
