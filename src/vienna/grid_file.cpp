// Reading a Vienna grid file.
#include <cmath>
#include <string>

#include "timeconv/day_count.hpp"
#include "vienna/vienna_files.hpp"

namespace slantfac::detail {

namespace {

// What a grid file's header says.
struct grid_header {
    bool has_type = false;
    bool has_epoch = false;
    bool has_range = false;
    vienna_product product = vienna_product::vmf3;
    std::size_t named_columns = 0;  // the names in "Data_types: ... (lat lon ...)", 0 if none
    double epoch = 0.0;
    double south = 0.0, north = 0.0, west = 0.0, east = 0.0;
    double latitude_spacing = 0.0, longitude_spacing = 0.0;
};

double whole_number(fields& f, const char* what, double lowest, double highest,
                    const text_file& file) {
    const double v = f.number(what);
    if (v != std::floor(v) || v < lowest || v > highest) {
        file.fail(std::string("expected ") + what + " (a whole number from " +
                  number_text(lowest) + " to " + number_text(highest) + "), found " +
                  number_text(v));
    }
    return v;
}

void read_header_line(text_file& file, grid_header& header) {
    const std::string_view line = file.line().substr(1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return;
    }
    const std::string key = trimmed(line.substr(0, colon));
    const std::string_view value = line.substr(colon + 1);
    fields f(file, value);
    if (key == "Data_types") {
        const std::string type(f.word());
        if (type == "VMF1") {
            header.product = vienna_product::vmf1;
        } else if (type == "VMF3" || type == "V3GR") {
            header.product = vienna_product::vmf3;
        } else {
            file.fail("expected the data type VMF1, VMF3 or V3GR, found \"" + type + "\"");
        }
        const std::size_t open = value.find('(');
        const std::size_t close = value.find(')');
        if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
            header.named_columns = fields(file, value.substr(open + 1, close - open - 1)).count_left();
        }
        header.has_type = true;
    } else if (key == "Epoch") {
        const double year = whole_number(f, "the year of the epoch", -9999, 9999, file);
        const double month = whole_number(f, "the month of the epoch", 1, 12, file);
        const double day = whole_number(f, "the day of the epoch", 1, 31, file);
        const double hour = whole_number(f, "the hour of the epoch", 0, 23, file);
        const double minute = whole_number(f, "the minute of the epoch", 0, 59, file);
        const double second = f.at_end() ? 0.0 : f.number("the second of the epoch");
        header.epoch =
            detail::day_count_value(detail::mjd_of_date(static_cast<int>(year),
                                                        static_cast<int>(month),
                                                        static_cast<int>(day))) +
            (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
        header.has_epoch = true;
    } else if (key == "Scale_factor") {
        const double scale = f.number("the scale factor");
        if (scale != 1.0) {
            file.fail("expected the scale factor 1, found " + number_text(scale));
        }
    } else if (key == "Range/resolution") {
        header.south = f.number("the southernmost latitude");
        header.north = f.number("the northernmost latitude");
        header.west = f.number("the westernmost longitude");
        header.east = f.number("the easternmost longitude");
        header.latitude_spacing = f.number("the latitude spacing");
        header.longitude_spacing = f.number("the longitude spacing");
        header.has_range = true;
    }
}

}  // namespace

// One grid file into a data set of its own (one epoch).
vienna_data::data read_grid(const std::string& path) {
    text_file file(path);
    grid_header header;
    vienna_data::data grid;
    grid.paths.push_back(path);
    bool in_data = false;
    std::size_t expected_nodes = 0;
    std::size_t node = 0;
    std::size_t columns_per_row = 0;
    std::vector<double> values;
    while (file.next_line()) {
        const std::string_view line = file.line();
        if (!in_data && !line.empty() && line[0] == '!') {
            read_header_line(file, header);
            continue;
        }
        fields row(file, line);
        if (row.at_end()) {
            continue;
        }
        if (!in_data) {
            if (!header.has_type || !header.has_epoch || !header.has_range) {
                file.fail(std::string("expected the header lines ") +
                          (header.has_type ? "" : "\"! Data_types: ...\" ") +
                          (header.has_epoch ? "" : "\"! Epoch: ...\" ") +
                          (header.has_range ? "" : "\"! Range/resolution: ...\" ") +
                          "before the first grid row");
            }
            int latitude_steps = 0;
            int longitude_steps = 0;
            if (!(header.north > header.south) || header.north > 90.0 || header.south < -90.0 ||
                !whole_steps(header.north - header.south, header.latitude_spacing,
                             latitude_steps) ||
                !whole_steps(header.east - header.west, header.longitude_spacing,
                             longitude_steps)) {
                file.fail("the header's range and resolution do not make a grid of whole steps");
            }
            grid.rows = latitude_steps + 1;
            // A grid that names 0 and 360 holds 0 once.
            const bool repeats_first = std::fabs(header.east - header.west - 360.0) <= 1e-9;
            grid.columns = repeats_first ? longitude_steps : longitude_steps + 1;
            if (std::fabs(grid.columns * header.longitude_spacing - 360.0) > 1e-9) {
                file.fail("expected a grid all around the globe, the header's longitudes span " +
                          number_text(header.east - header.west) + " degrees");
            }
            grid.north = header.north;
            grid.west = header.west;
            grid.latitude_spacing = header.latitude_spacing;
            grid.longitude_spacing = header.longitude_spacing;
            grid.product = header.product;
            grid.epochs.push_back(header.epoch);
            columns_per_row = row.count_left();
            if (columns_per_row != 6 && columns_per_row != 10) {
                file.fail("expected 6 columns (lat lon ah aw zhd zwd) or 10 (with the gradients), "
                          "found " + std::to_string(columns_per_row));
            }
            if (header.named_columns != 0 && header.named_columns != columns_per_row) {
                file.fail("expected the " + std::to_string(header.named_columns) +
                          " columns the header names, found " + std::to_string(columns_per_row));
            }
            grid.gradients = columns_per_row == 10;
            expected_nodes =
                static_cast<std::size_t>(grid.rows) * static_cast<std::size_t>(grid.columns);
            values.reserve(expected_nodes * grid.per_node());
            in_data = true;
        }
        if (node == expected_nodes) {
            file.fail("expected the end of the grid after " + std::to_string(expected_nodes) +
                      " rows, found another row");
        }
        const std::size_t found_columns = row.count_left();
        if (found_columns != columns_per_row) {
            file.fail("expected " + std::to_string(columns_per_row) + " columns, found " +
                      std::to_string(found_columns));
        }
        const double latitude = row.number("the latitude (degrees)");
        const double longitude = row.number("the longitude (degrees)");
        const std::size_t columns = static_cast<std::size_t>(grid.columns);
        const double expected_latitude =
            grid.north - grid.latitude_spacing * static_cast<double>(node / columns);
        const double expected_longitude =
            grid.west + grid.longitude_spacing * static_cast<double>(node % columns);
        if (std::fabs(latitude - expected_latitude) > POSITION_TOLERANCE ||
            std::fabs(longitude - expected_longitude) > POSITION_TOLERANCE) {
            file.fail("expected the grid point at latitude " + number_text(expected_latitude) +
                      ", longitude " + number_text(expected_longitude) +
                      " (row " + std::to_string(node + 1) + " of the grid the header describes), "
                      "found " + number_text(latitude) + ", " + number_text(longitude));
        }
        values.push_back(row.number("ah"));
        values.push_back(row.number("aw"));
        values.push_back(row.number("zhd (m)"));
        values.push_back(row.number("zwd (m)"));
        if (grid.gradients) {
            for (const char* name : {"Gn_h (mm)", "Ge_h (mm)", "Gn_w (mm)", "Ge_w (mm)"}) {
                values.push_back(row.number(name) / MILLIMETRES_PER_METRE);
            }
        }
        ++node;
    }
    if (!in_data) {
        file.fail_file("holds no grid rows");
    }
    if (node != expected_nodes) {
        file.fail_file("the grid ends after " + std::to_string(node) + " rows at line " +
                       std::to_string(file.line_number()) + ", expected " +
                       std::to_string(expected_nodes) + " (a truncated file?)");
    }
    grid.grids.push_back(std::move(values));
    return grid;
}

}  // namespace slantfac::detail
