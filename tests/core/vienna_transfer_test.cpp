// A Vienna data set as plain numbers and back: the same answers to the bit,
// and malformed numbers refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <slantfac/vienna_data.hpp>
#include "data_files.hpp"
#include "result_bits.hpp"

namespace {

using slantfac::load_vienna;
using slantfac::vienna_data;
using slantfac::vienna_data_from_values;
using slantfac::vienna_data_values;
using slantfac::vienna_values;

// Flattens a set to numbers and rebuilds it. The vector v is destroyed on return while the callers
// go on using the result, so the rebuilt set must not refer to that buffer.
vienna_data round_trip(const vienna_data& data) {
    const std::vector<double> v = vienna_data_values(data);
    return vienna_data_from_values(v.data(), v.size());
}

// Goes through bits() because comparing the doubles themselves would fail on two NaNs and would
// let 0.0 pass for -0.0.
void expect_same_bits(const vienna_values& a, const vienna_values& b) {
    // Pointers to members, so one loop covers the list. A quantity added to vienna_values has to
    // be added here as well, or a difference in it goes unnoticed.
    const double vienna_values::*quantities[] = {
        &vienna_values::ah,   &vienna_values::aw,   &vienna_values::zhd,  &vienna_values::zwd,
        &vienna_values::gn_h, &vienna_values::ge_h, &vienna_values::gn_w, &vienna_values::ge_w};
    for (auto q : quantities) {
        EXPECT_EQ(bits(a.*q), bits(b.*q));
    }
}

// Compares what a set says about itself, apart from the values it answers with. Paths are
// included, so the texts must survive being carried as numbers.
void expect_same_description(const vienna_data& a, const vienna_data& b) {
    EXPECT_EQ(a.product(), b.product());
    EXPECT_EQ(a.gridded(), b.gridded());
    EXPECT_EQ(a.has_gradients(), b.has_gradients());
    EXPECT_EQ(a.epochs(), b.epochs());
    EXPECT_EQ(a.paths(), b.paths());
    EXPECT_EQ(a.orography_path(), b.orography_path());
    EXPECT_EQ(a.latitudes(), b.latitudes());
    EXPECT_EQ(a.longitudes(), b.longitudes());
    EXPECT_EQ(bits(a.latitude_spacing()), bits(b.latitude_spacing()));
    EXPECT_EQ(bits(a.longitude_spacing()), bits(b.longitude_spacing()));
    EXPECT_EQ(a.stations(), b.stations());
}

// Grids of each product: every node and random places (heights from below
// sea level to high mountains) answer alike.
TEST(ViennaTransfer, GridsAnswerToTheBit) {
    struct grid_case {
        std::string file, orography;
        double north, west;  // the first node
    };
    // The two grids place their nodes differently: the first starts on the pole and the zero
    // meridian, the second half a cell in (90 - 5/2 = 87.5 and 5/2 = 2.5).
    const grid_case cases[] = {
        {"VMFG_20181119.H18", "orography_ell", 90.0, 0.0},
        {"VMF3_20181125.H00_5x5", "orography_ell_5x5", 87.5, 2.5},
    };
    // A fixed seed, so a failure comes back at the same place on the next run with the same
    // standard library.
    std::mt19937_64 rng(20181125);
    // Longitudes run beyond a full turn both ways, so the copy must also wrap them as the original
    // does.
    std::uniform_real_distribution<double> latitude(-90.0, 90.0), longitude(-400.0, 400.0),
        height(-300.0, 6000.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const vienna_data original = load_vienna({sample_file(c.file)}, sample_file(c.orography));
        const vienna_data copy = round_trip(original);
        expect_same_description(original, copy);
        // Exporting the copy again must give the same numbers, which also covers anything the
        // queries below do not reach. The comparison would fail on a NaN, so it relies on the
        // export holding none.
        EXPECT_EQ(vienna_data_values(copy), vienna_data_values(original));
        const double epoch = original.epochs().front();
        for (int i = 0; i < original.latitudes(); ++i) {
            for (int j = 0; j < original.longitudes(); ++j) {
                // Rows run south and columns east from the first node. For the 5x5 grid, row 35 is
                // 87.5 - 35 x 5 = -87.5.
                const double lat = c.north - i * original.latitude_spacing();
                const double lon = c.west + j * original.longitude_spacing();
                expect_same_bits(slantfac::vienna_grid_node(original, 0, lat, lon),
                                 slantfac::vienna_grid_node(copy, 0, lat, lon));
            }
        }
        for (int k = 0; k < 2000; ++k) {
            const double lat = latitude(rng), lon = longitude(rng), h = height(rng);
            expect_same_bits(slantfac::vienna_at(original, epoch, lat, lon, h),
                             slantfac::vienna_at(copy, epoch, lat, lon, h));
        }
        // One file with one epoch is loaded, so six hours later is outside the span. The copy must
        // refuse that rather than extrapolate.
        EXPECT_THROW(slantfac::vienna_at(copy, epoch + 0.25, 0.0, 0.0, 0.0),
                     slantfac::vienna_span_error);
    }
}

// A site-wise set with gradients, two stations and two epochs: records and
// the time interpolation between them answer alike.
TEST(ViennaTransfer, SiteWiseAnswersToTheBit) {
    temporary_folder folder;
    // Named like the server's daily files: 2018329 is day 329 of 2018, 25 November, MJD 58447.
    const std::string v3gr = folder.file("2018329.v3gr_g");
    // ALGO has records at 0 h and 6 h, WTZR at 0 h alone. The gap is deliberate: the last check of
    // this test depends on it.
    write_text(v3gr,
               "ALGO      58447.00  0.00121660  0.00055102  2.3055  0.0590  1000.10  -3.10  3.40  -0.35  0.12  -0.05  0.02\n"
               "WTZR      58447.00  0.00120001  0.00054321  2.1234  0.0712   950.20   1.10  6.40   0.15 -0.22   0.04 -0.01\n"
               "ALGO      58447.25  0.00121760  0.00055002  2.3155  0.0570  1001.10  -3.00  3.30  -0.31  0.10  -0.06  0.03\n");
    const vienna_data original = load_vienna({v3gr});
    const vienna_data copy = round_trip(original);
    expect_same_description(original, copy);
    // The outer two dates are records, the inner two fall between them: 58447.125 is the exact
    // midpoint, while 58447.1 is not exact in binary, so its interpolation weights are rounded and
    // must round alike.
    for (const double mjd : {58447.0, 58447.1, 58447.125, 58447.25}) {
        expect_same_bits(slantfac::vienna_at_station(original, "ALGO", mjd),
                         slantfac::vienna_at_station(copy, "ALGO", mjd));
    }
    expect_same_bits(slantfac::vienna_at_station(original, "WTZR", 58447.0),
                     slantfac::vienna_at_station(copy, "WTZR", 58447.0));
    // The set does have the epoch 58447.25, but from ALGO. The span is therefore judged by
    // station, and the copy must keep which records belong to which.
    EXPECT_THROW(slantfac::vienna_at_station(copy, "WTZR", 58447.25), slantfac::vienna_span_error);
}

// Each malformed layout is refused with the field and its index named.
TEST(ViennaTransfer, MalformedValuesAreRefused) {
    const vienna_data grid =
        load_vienna({sample_file("VMF3_20181125.H00_5x5")}, sample_file("orography_ell_5x5"));
    // The valid layout from which each bad one is made by changing a single number.
    const std::vector<double> good = vienna_data_values(grid);
    // Where the fields of this grid's layout are.
    const std::size_t path_length_at = 6;
    // A text is stored as its length followed by one number per byte, so the next field is 1 +
    // size further on: a path of 30 bytes with its length at 6 puts the orography's length at 37.
    const std::size_t orography_length_at = path_length_at + 1 + grid.paths().front().size();
    const std::size_t epochs_at = orography_length_at + 1 + grid.orography_path().size();
    // Skips the epoch count and the single epoch of this file; with more epochs loaded the offset
    // would be larger.
    const std::size_t rows_at = epochs_at + 2;
    // Six numbers come before the heights: rows, columns, north, west, latitude spacing and
    // longitude spacing.
    const std::size_t first_height_at = rows_at + 6;
    const double NaN = std::numeric_limits<double>::quiet_NaN();

    // Puts value at index of a valid layout; message is a part of the text expected back, not the
    // whole of it.
    struct bad_case {
        const char* what;
        std::size_t index;
        double value;
        std::string message;
    };
    // Rows and columns are judged as a pair, so a wrong column count is reported at the index of
    // the rows. The grid's corner and spacing must match its size exactly: a west of 362.5 is the
    // same meridian as 2.5, yet it is refused. Sizes such as 1e300 must be refused while still
    // doubles, since converting one to an integer type that cannot hold it is undefined.
    const bad_case cases[] = {
        {"tag", 0, 1.0, "expected the format tag 1397511750 at index 0"},
        {"version", 1, 2.0, "expected version 1 at index 1, found 2"},
        {"product", 2, 2.0, "expected the product (1 VMF1, 3 VMF3) at index 2, found 2"},
        {"flag", 3, 0.5, "expected the grid flag (0 or 1) at index 3, found 0.5"},
        {"path length", path_length_at, 1e12, "expected the length of a path (a whole number"},
        {"byte", path_length_at + 1, 256.0, "expected a byte of a text (a whole number from 0 to 255)"},
        {"no epoch", epochs_at, 0.0, "expected an epoch or more at index"},
        {"rows", rows_at, 37.0,
         "expected the rows and columns of a grid the files describe (91 x 144, 180 x 360, 36 x "
         "72) at index " + std::to_string(rows_at) + ", found 37 x 72"},
        {"columns", rows_at + 1, 71.0, "at index " + std::to_string(rows_at) + ", found 36 x 71"},
        {"a size that overflows", rows_at, 1e300, "found 1e+300 x 72"},
        {"a NaN north", rows_at + 2, NaN,
         "expected the latitude of row 0 of the grid of 36 x 72 nodes, 87.5 at index " +
             std::to_string(rows_at + 2) + ", found nan"},
        // lon - west overflowed, and a NaN index was cast to size_t.
        {"a west of -1e308", rows_at + 3, -1e308,
         "expected the longitude of column 0 of the grid of 36 x 72 nodes, 2.5 at index " +
             std::to_string(rows_at + 3) + ", found -1e+308"},
        {"a west one turn away", rows_at + 3, 362.5, "found 362.5"},
        {"a negative spacing", rows_at + 4, -5.0,
         "expected the latitude spacing of the grid of 36 x 72 nodes, 5 at index " +
             std::to_string(rows_at + 4) + ", found -5"},
        {"a longitude spacing of another grid", rows_at + 5, 2.5,
         "expected the longitude spacing of the grid of 36 x 72 nodes, 5"},
        {"height", first_height_at, NaN,
         "expected an orography height (m) (a finite number) at index " +
             std::to_string(first_height_at) + ", found nan"},
        {"grid value", good.size() - 1, INFINITY, "expected a grid value (a finite number)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so the damage of one does not carry over and set off an
        // earlier check in the next.
        std::vector<double> bad = good;
        bad[c.index] = c.value;
        try {
            vienna_data_from_values(bad.data(), bad.size());
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Found at 0 means the message begins with the function and the argument.
            EXPECT_EQ(std::string(e.what()).find("vienna_data_from_values: values: "), 0u);
        }
    }
    // Drops the last grid value, leaving each remaining number valid, so the length alone gives it
    // away.
    std::vector<double> truncated(good.begin(), good.end() - 1);
    EXPECT_THROW(
        {
            try {
                vienna_data_from_values(truncated.data(), truncated.size());
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find("a truncated data set?"), std::string::npos)
                    << e.what();
                // Passed on to the surrounding EXPECT_THROW, which would otherwise report that
                // nothing was thrown.
                throw;
            }
        },
        std::invalid_argument);
    // One number too many after a complete set. It must be refused, not ignored, and the message
    // gives both counts: the size of the valid layout and that size plus one.
    std::vector<double> longer = good;
    longer.push_back(0.0);
    EXPECT_THROW(
        {
            try {
                vienna_data_from_values(longer.data(), longer.size());
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find("expected " + std::to_string(good.size()) +
                                                     " numbers (the end of the data set), received " +
                                                     std::to_string(longer.size())),
                          std::string::npos)
                    << e.what();
                throw;
            }
        },
        std::invalid_argument);
    // No numbers at all: the answer must be the exception, without a read through the null
    // pointer.
    EXPECT_THROW(vienna_data_from_values(nullptr, 0), std::invalid_argument);
    // The other direction: a default-constructed set holds nothing to export, and asking for its
    // values is refused instead of giving a layout that could not be read back.
    EXPECT_THROW(vienna_data_values(vienna_data()), std::invalid_argument);
}

}  // namespace
