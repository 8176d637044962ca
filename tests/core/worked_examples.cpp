/*
 * Reads a text table of numeric rows with optional # notes into structs, reporting bad input as
 * non-fatal test failures, and compares values at nine significant digits.
 */
#include "worked_examples.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

std::vector<worked_example> worked_examples() {
    std::vector<worked_example> rows;
    std::ifstream file(SLANTFAC_WORKED_EXAMPLES);
    EXPECT_TRUE(file) << "cannot open " << SLANTFAC_WORKED_EXAMPLES;
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t comment = line.find('#');
        worked_example row{};
        if (comment != std::string::npos) {
            row.note = line.substr(comment + 1);
            line.resize(comment);
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        std::istringstream fields(line);
        fields >> row.t >> row.elevation >> row.latitude >> row.height >> row.hydrostatic >>
            row.wet;
        std::string rest;
        // Reading one more token must fail, so a seventh field is rejected like a missing one; the
        // row is still kept.
        EXPECT_TRUE(fields && !(fields >> rest)) << "unreadable worked example: " << line;
        rows.push_back(row);
    }
    EXPECT_FALSE(rows.empty()) << SLANTFAC_WORKED_EXAMPLES << " holds no example";
    return rows;
}

bool agrees_to_nine_digits(double value, double printed) {
    // A printed 2.5 gives the exponent 0 - 8, hence 5e-9; 25 gives 5e-8. A printed 0 gives 0, so
    // only equality passes.
    const double half_unit = 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(printed))) - 8.0);
    return std::fabs(value - printed) <= half_unit;
}
