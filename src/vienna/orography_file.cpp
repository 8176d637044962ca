// Reading the orography file of a Vienna grid: the heights (m) of the grid
// points to which its zenith delays refer, from the VMF Data Server
// (station_coord_files/), in one of two forms:
//   orography_ell (VMF1, 2.0 x 2.5 degrees): a header line of the first
//     and last latitude, the first and last longitude and the two
//     spacings, then the heights of each latitude row, north to south, from
//     longitude 0 to 360 (145 a row, 360 repeating 0), ten a line:
//         90.00   -90.00      0.00    360.00      2.00      2.50
//            9       9       9       9       9       9       9       9       9       9
//   orography_ell_1x1, orography_ell_5x5 (VMF3 and V3GR): one height a
//     line, in the grid's row order:
//       15.05
//       15.04
// The first line tells the form: six numbers or one. The two published in
// the second form end without a line end after their last height.
#include <cmath>
#include <string>
#include <vector>

#include "vienna/vienna_files.hpp"

namespace slantfac::detail {

namespace {

// The node count between two positions a spacing apart, when it is whole.
bool whole_steps(double span, double spacing, int& steps) {
    const double n = span / spacing;
    const double rounded = std::round(n);
    if (!(spacing > 0.0) || !(rounded >= 0.0 && rounded <= 100000.0) ||
        std::fabs(n - rounded) > 1e-9) {
        return false;
    }
    steps = static_cast<int>(rounded);
    return true;
}

}  // namespace

std::vector<double> read_orography(text_file& file, const vienna_data::data& grid) {
    std::vector<double> heights;
    const std::size_t rows = static_cast<std::size_t>(grid.rows);
    const std::size_t columns = static_cast<std::size_t>(grid.columns);
    heights.reserve(rows * (columns + 1));
    enum class form { unknown, with_header, one_a_line } kind = form::unknown;
    std::size_t first_height_line = 0;
    int header_columns = 0;
    while (file.next_line()) {
        fields f(file, file.line());
        if (f.at_end()) {
            continue;
        }
        const std::size_t count = f.count_left();
        if (kind == form::unknown && count == 6) {
            // orography_ell: latitudes north to south, longitudes, spacings.
            const double north = f.number("the first latitude");
            const double south = f.number("the last latitude");
            const double west = f.number("the first longitude");
            const double east = f.number("the last longitude");
            const double dlat = f.number("the latitude spacing");
            const double dlon = f.number("the longitude spacing");
            int steps = 0;
            const double grid_south =
                grid.north - grid.latitude_spacing * static_cast<double>(grid.rows - 1);
            if (std::fabs(north - grid.north) > POSITION_TOLERANCE ||
                std::fabs(south - grid_south) > POSITION_TOLERANCE ||
                std::fabs(west - grid.west) > POSITION_TOLERANCE ||
                std::fabs(dlat - grid.latitude_spacing) > POSITION_TOLERANCE ||
                std::fabs(dlon - grid.longitude_spacing) > POSITION_TOLERANCE ||
                !whole_steps(east - west, dlon, steps) ||
                (steps + 1 != grid.columns && steps != grid.columns)) {
                file.fail("expected the orography of the grid " + grid_text(grid) +
                          ", found the header " + trimmed(file.line()));
            }
            header_columns = steps + 1;
            kind = form::with_header;
            first_height_line = file.line_number() + 1;
            continue;
        }
        if (kind == form::unknown) {
            if (count != 1) {
                file.fail("expected the header line of orography_ell (six numbers) or one height "
                          "a line (orography_ell_1x1, orography_ell_5x5), found " +
                          std::to_string(count) + " numbers");
            }
            kind = form::one_a_line;
            first_height_line = file.line_number();
        } else if (kind == form::one_a_line && count != 1) {
            file.fail("expected one height a line, as on line " +
                      std::to_string(first_height_line) + ", found " + std::to_string(count) +
                      " numbers");
        }
        const std::size_t row_length =
            header_columns != 0 ? static_cast<std::size_t>(header_columns) : columns;
        if (heights.size() + count > rows * row_length) {
            file.fail("expected the end of the heights after the " +
                      std::to_string(rows * row_length) + " of the grid " + grid_text(grid) +
                      ", found more (another grid's orography?)");
        }
        while (!f.at_end()) {
            heights.push_back(f.number("a height (m)"));
        }
    }
    const std::size_t row_length =
        header_columns != 0 ? static_cast<std::size_t>(header_columns) : columns;
    if (heights.size() != rows * row_length) {
        file.fail_file("holds " + std::to_string(heights.size()) + " heights, expected " +
                       std::to_string(rows * row_length) + " for the grid " + grid_text(grid) +
                       " (another grid's orography, or a truncated file?)");
    }
    file.check_last_value(first_height_line, nullptr);
    if (row_length == columns) {
        return heights;
    }
    // Longitude 360 repeats 0.
    std::vector<double> nodes;
    nodes.reserve(rows * columns);
    for (std::size_t i = 0; i < rows; ++i) {
        nodes.insert(nodes.end(), heights.begin() + static_cast<std::ptrdiff_t>(i * row_length),
                     heights.begin() + static_cast<std::ptrdiff_t>(i * row_length + columns));
    }
    return nodes;
}

}  // namespace slantfac::detail
