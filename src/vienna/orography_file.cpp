// Reading the orography file of a Vienna grid.
#include <cmath>
#include <string>
#include <vector>

#include "vienna/vienna_files.hpp"

namespace slantfac::detail {

// The grid points' heights, in the grid's node order.
std::vector<double> read_orography(const std::string& path, const vienna_data::data& grid) {
    text_file file(path);
    std::vector<double> heights;
    bool first = true;
    int header_columns = 0;
    while (file.next_line()) {
        fields f(file, file.line());
        if (f.at_end()) {
            continue;
        }
        if (first && f.count_left() == 6) {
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
            first = false;
            continue;
        }
        first = false;
        while (!f.at_end()) {
            heights.push_back(f.number("a height (m)"));
        }
    }
    const std::size_t rows = static_cast<std::size_t>(grid.rows);
    const std::size_t columns = static_cast<std::size_t>(grid.columns);
    const std::size_t row_length =
        header_columns != 0 ? static_cast<std::size_t>(header_columns) : columns;
    if (heights.size() != rows * row_length) {
        file.fail_file("holds " + std::to_string(heights.size()) + " heights, expected " +
                       std::to_string(rows * row_length) + " for the grid " + grid_text(grid) +
                       " (another grid's orography, or a truncated file?)");
    }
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
