// A GPT3 grid as plain numbers and back: the same answers to the bit
// without the file, and malformed numbers refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <slantfac/gpt3.hpp>
#include "data_files.hpp"
#include "result_bits.hpp"

namespace {

using slantfac::gpt3_grid;
using slantfac::gpt3_grid_from_values;
using slantfac::gpt3_grid_values;

// Takes a 5 degree grid through a round trip, from the file to a flat run of doubles and back, and
// compares the model's answers from both grids. The first test deletes the file before rebuilding,
// so the doubles alone must carry the cells and the path. The second damages one number at a time
// in a good run, then its length, and expects std::invalid_argument. Both rely on one layout: four
// header numbers, one double per byte of the path, then the cells.
void expect_same_bits(const slantfac::gpt3_result& a, const slantfac::gpt3_result& b) {
    // A field added to gpt3_result goes uncompared until it is listed here.
    const double slantfac::gpt3_result::*quantities[] = {
        &slantfac::gpt3_result::pressure,        &slantfac::gpt3_result::temperature,
        &slantfac::gpt3_result::temperature_lapse_rate,
        &slantfac::gpt3_result::mean_temperature, &slantfac::gpt3_result::water_vapour_pressure,
        &slantfac::gpt3_result::ah,              &slantfac::gpt3_result::aw,
        &slantfac::gpt3_result::water_vapour_decrease, &slantfac::gpt3_result::undulation,
        &slantfac::gpt3_result::gn_h,            &slantfac::gpt3_result::ge_h,
        &slantfac::gpt3_result::gn_w,            &slantfac::gpt3_result::ge_w};
    for (auto q : quantities) {
        EXPECT_EQ(bits(a.*q), bits(b.*q));
    }
}

// The copy answers as the grid read from the file, everywhere (poles and
// the meridian included), and keeps its path; the file is not read again.
TEST(Gpt3Transfer, TheGridAnswersToTheBitWithoutItsFile) {
    temporary_folder folder;
    const std::string file = folder.file("gpt3_5.grd");
    // The test deletes the file it loads, so it works on a copy and leaves the shared grid file in
    // place.
    write_text(file, read_text(gpt3_grid_file()));
    const gpt3_grid original = slantfac::load_gpt3_grid(file);
    const std::vector<double> values = gpt3_grid_values(original);
    // 5 degree cells give 72 by 36 = 2592 of them, each with 62 values.
    ASSERT_EQ(values.size(), 4 + file.size() + 2592 * 62);
    std::filesystem::remove(file);
    const gpt3_grid copy = gpt3_grid_from_values(values.data(), values.size());
    EXPECT_EQ(copy.path(), original.path());
    EXPECT_EQ(copy.resolution(), 5);
    EXPECT_EQ(copy.cells(), 2592u);
    EXPECT_EQ(gpt3_grid_values(copy), values);

    std::mt19937_64 rng(2018);
    // Longitudes run past a full turn on both sides, so wrapping is exercised too.
    std::uniform_real_distribution<double> latitude(-90.0, 90.0), longitude(-400.0, 400.0),
        height(-300.0, 6000.0), mjd(50000.0, 62000.0);
    for (int k = 0; k < 3000; ++k) {
        const double t = mjd(rng), lat = latitude(rng), lon = longitude(rng), h = height(rng);
        expect_same_bits(slantfac::gpt3(original, t, lat, lon, h),
                         slantfac::gpt3(copy, t, lat, lon, h));
    }
    // The outermost rows of a 5 degree grid are centred at 87.5 and -87.5, so the other three
    // latitudes lie beyond the last row centre.
    for (const double lat : {90.0, 87.5, -89.0, -90.0}) {
        for (const double lon : {0.0, 360.0, -180.0, 2.5}) {
            // Only the second call passes the trailing false, so equality also requires that it
            // changes nothing here.
            expect_same_bits(slantfac::gpt3(original, 58447.0, lat, lon, 100.0),
                             slantfac::gpt3(copy, 58447.0, lat, lon, 100.0, false));
        }
    }
}

// Each malformed layout is refused with the field and its index named.
TEST(Gpt3Transfer, MalformedValuesAreRefused) {
    const gpt3_grid grid = slantfac::load_gpt3_grid(gpt3_grid_file());
    const std::vector<double> good = gpt3_grid_values(grid);
    // Cell values start after the header and the path; 62 * 100 + 3 further on is the fourth value
    // of cell 101, as the messages count cells from one.
    const std::size_t first_value_at = 4 + grid.path().size();
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct bad_case {
        const char* what;
        std::size_t index;
        double value;
        // A fragment to find in the exception's text, not the whole of it.
        std::string message;
    };
    // A cell size of 1 is legal by itself; that case fails because the count of values no longer
    // fits.
    const bad_case cases[] = {
        {"tag", 0, 1397511750.0, "expected the format tag 1397507891 (a grid made by "
                                 "gpt3_grid_values) at index 0, found 1397511750"},
        {"version", 1, 2.0, "expected version 1 (made by another release?) at index 1, found 2"},
        {"cell size", 2, 2.5, "expected the cell size 5 or 1 (degrees) at index 2, found 2.5"},
        {"1 degree cells for a 5 degree grid", 2, 1.0, "cells of 62 values after the header"},
        {"path length", 3, -1.0, "expected the length of the path (a whole number from 0 to"},
        {"path length, a fraction", 3, 2.5, "at index 3, found 2.5"},
        {"byte", 4, 256.0, "expected a byte of the path (a whole number from 0 to 255) at index 4"},
        {"value", first_value_at + 62 * 100 + 3, NaN,
         "expected a value of cell 101 (a finite number) at index " +
             std::to_string(first_value_at + 62 * 100 + 3) + ", found nan"},
        {"last value", good.size() - 1, -INFINITY, "a value of cell 2592 (a finite number)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each time keeps exactly one number wrong per case.
        std::vector<double> bad = good;
        bad[c.index] = c.value;
        try {
            gpt3_grid_from_values(bad.data(), bad.size());
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Position 0 means the text must begin with this prefix.
            EXPECT_EQ(std::string(e.what()).find("gpt3_grid_from_values: values: "), 0u);
        }
    }
    // One number short, one too many, no cells at all, and fewer than the header needs.
    for (const std::size_t count : {good.size() - 1, good.size() + 1, first_value_at, std::size_t{3}}) {
        std::vector<double> other(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(
                                                                   std::min(count, good.size())));
        // Only the longer case grows here, by a finite 0.0, so its length is what must be refused.
        other.resize(count, 0.0);
        EXPECT_THROW(gpt3_grid_from_values(other.data(), other.size()), std::invalid_argument)
            << count << " numbers";
    }
    EXPECT_THROW(gpt3_grid_from_values(nullptr, 0), std::invalid_argument);
    EXPECT_THROW(gpt3_grid_from_values(nullptr, 5), std::invalid_argument);
    EXPECT_THROW(gpt3_grid_values(gpt3_grid()), std::invalid_argument);
}

}  // namespace
