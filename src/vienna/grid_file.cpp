// Reading a Vienna grid file of the VMF Data Server (trop_products/GRID/):
//   VMFG_YYYYMMDD.Hhh  VMF1, 2.0 x 2.5 degrees (2.5x2/VMF1/)
//   VMF3_YYYYMMDD.Hhh  VMF3, 1 x 1 or 5 x 5 degrees (1x1/VMF3/, 5x5/VMF3/)
//   V3GR_YYYYMMDD.Hhh  VMF3 with the four gradients (1x1/V3GR/, 5x5/V3GR/)
// with hh the epoch's hour (00, 06, 12, 18). Seven header lines starting
// with '!', then a row per grid point, latitude north to south, longitude
// west to east (ah, aw; zhd and zwd in m; the gradients in mm):
//   ! Version:            1.0
//   ! Source:             D. Landskron, TU Vienna (created: 2018-11-26)
//   ! Data_types:         VMF3 (lat lon ah aw zhd zwd)
//   ! Epoch:              2018 11 25 00 00  0.0
//   ! Scale_factor:       1.e+00
//   ! Range/resolution:   -87.5 87.5 2.5 357.5 5 5
//   ! Comment:            vmf.geo.tuwien.ac.at/trop_products/GRID/5x5/VMF3/VMF3_OP/2018/
//    87.5    2.5  0.00115927  0.00074158  2.3281  0.0196
//    87.5    7.5  0.00115963  0.00058740  2.3281  0.0192
// The data type, the epoch, the scale factor and the range are read (each
// once, every field checked, nothing after it); the range must be one of
// the three grids there are (GRID_LAYOUTS), so the node count is known
// before a row is read; the version, source and comment lines are not.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "timeconv/day_count.hpp"
#include "vienna/vienna_files.hpp"

namespace slantfac::detail {

namespace {

// What a grid file's header says, and the line that said it (0: not yet).
struct grid_header {
    std::size_t type_line = 0;
    std::size_t epoch_line = 0;
    std::size_t scale_line = 0;
    std::size_t range_line = 0;
    vienna_product product = vienna_product::vmf3;
    std::size_t named_columns = 0;  // the names in "Data_types: ... (lat lon ...)", 0 if none
    double epoch = 0.0;
    const grid_layout* layout = nullptr;
};

double whole_number(fields& f, const std::string& what, double lowest, double highest,
                    const text_file& file) {
    const double v = f.number(what.c_str());
    if (v != std::floor(v) || v < lowest || v > highest) {
        file.fail("expected " + what + " (a whole number from " + number_text(lowest) + " to " +
                  number_text(highest) + "), found " + number_text(v));
    }
    return v;
}

// The days of a month of the proleptic Gregorian calendar.
int days_in_month(std::int64_t year, std::int64_t month) {
    const std::int64_t next_year = month == 12 ? year + 1 : year;
    const std::int64_t next_month = month == 12 ? 1 : month + 1;
    return static_cast<int>(mjd_of_date(next_year, next_month, 1) - mjd_of_date(year, month, 1));
}

// "Epoch: YYYY MM DD hh mm [ss.s]": a date of the calendar and a time of
// the day, each field whole (the seconds may have a fraction) and in its
// range, so that no field carries into the next (day 31 of November is not
// 1 December, 21600 seconds are not 6 hours).
double read_epoch(fields& f, const text_file& file) {
    const double year = whole_number(f, "the year of the epoch", -9999, 9999, file);
    const double month = whole_number(f, "the month of the epoch", 1, 12, file);
    // Whole numbers checked into small ranges, converted through 32-bit
    // integers (which SSE2 converts on 32-bit x86; the x87 would the others).
    const int year_number = static_cast<int>(year);
    const int month_number = static_cast<int>(month);
    const int last_day = days_in_month(year_number, month_number);
    char month_text[32];
    std::snprintf(month_text, sizeof month_text, "%04d-%02d", year_number, month_number);
    const double day =
        whole_number(f, std::string("the day of the epoch in ") + month_text, 1, last_day, file);
    const double hour = whole_number(f, "the hour of the epoch", 0, 23, file);
    const double minute = whole_number(f, "the minute of the epoch", 0, 59, file);
    double second = 0.0;
    if (!f.at_end()) {
        second = f.number("the second of the epoch");
        if (!(second >= 0.0 && second < 60.0)) {
            file.fail("expected the second of the epoch (from 0 to less than 60), found " +
                      number_text(second));
        }
    }
    f.expect_end("the epoch");
    return day_count_value(mjd_of_date(year_number, month_number, static_cast<int>(day))) +
           (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

const grid_layout* read_range(fields& f, const text_file& file) {
    double range[6];
    const char* const names[6] = {"the southernmost latitude", "the northernmost latitude",
                                  "the westernmost longitude", "the easternmost longitude",
                                  "the latitude spacing", "the longitude spacing"};
    for (int k = 0; k < 6; ++k) {
        range[k] = f.number(names[k]);
    }
    f.expect_end("the range and resolution");
    for (const grid_layout& l : GRID_LAYOUTS) {
        if (range[0] == l.south && range[1] == l.north && range[2] == l.west &&
            range[3] == l.east && range[4] == l.latitude_spacing &&
            range[5] == l.longitude_spacing) {
            return &l;
        }
    }
    std::string found;
    for (const double v : range) {
        found += (found.empty() ? "" : " ") + number_text(v);
    }
    file.fail("expected the range and resolution of a grid the VMF Data Server publishes (" +
              layouts_text() + "), found " + found);
}

// Marks a header key as read, refusing a second line of it.
void first_of_its_kind(std::size_t& line, const char* what, const text_file& file) {
    if (line != 0) {
        file.fail("the header names " + std::string(what) + " a second time (first on line " +
                  std::to_string(line) + ")");
    }
    line = file.line_number();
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
        first_of_its_kind(header.type_line, "the data types", file);
        const std::string_view type = f.word();
        if (type == "VMF1") {
            header.product = vienna_product::vmf1;
        } else if (type == "VMF3" || type == "V3GR") {
            header.product = vienna_product::vmf3;
        } else {
            file.fail("expected the data type VMF1, VMF3 or V3GR, found " + in_quotes(type));
        }
        // What follows the data type: "(lat lon ...)", or nothing.
        const std::string_view rest =
            value.substr(static_cast<std::size_t>(type.data() + type.size() - value.data()));
        const std::size_t open = rest.find('(');
        const std::size_t close = rest.find(')');
        if (open != std::string_view::npos && close != std::string_view::npos && close > open &&
            is_blank_line(rest.substr(0, open)) && is_blank_line(rest.substr(close + 1))) {
            header.named_columns =
                fields(file, rest.substr(open + 1, close - open - 1)).count_left();
        } else if (!is_blank_line(rest)) {
            file.fail("expected the column names in parentheses after the data type, found " +
                      in_quotes(trimmed(rest)));
        }
    } else if (key == "Epoch") {
        first_of_its_kind(header.epoch_line, "the epoch", file);
        header.epoch = read_epoch(f, file);
    } else if (key == "Scale_factor") {
        first_of_its_kind(header.scale_line, "the scale factor", file);
        const double scale = f.number("the scale factor");
        if (scale != 1.0) {
            file.fail("expected the scale factor 1, found " + number_text(scale));
        }
        f.expect_end("the scale factor");
    } else if (key == "Range/resolution") {
        first_of_its_kind(header.range_line, "the range and resolution", file);
        header.layout = read_range(f, file);
    }
}

std::string missing_header_lines(const grid_header& header) {
    return std::string(header.type_line != 0 ? "" : "\"! Data_types: ...\" ") +
           (header.epoch_line != 0 ? "" : "\"! Epoch: ...\" ") +
           (header.range_line != 0 ? "" : "\"! Range/resolution: ...\" ");
}

}  // namespace

vienna_data::data read_grid(text_file& file) {
    grid_header header;
    vienna_data::data grid;
    grid.paths.push_back(file.path());
    bool in_data = false;
    std::size_t expected_nodes = 0;
    std::size_t node = 0;
    std::size_t columns_per_row = 0;
    std::size_t first_row_line = 0;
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
            if (header.type_line == 0 || header.epoch_line == 0 || header.range_line == 0) {
                file.fail("expected the header lines " + missing_header_lines(header) +
                          "before the first grid row");
            }
            const grid_layout& layout = *header.layout;
            grid.rows = layout.rows;
            grid.columns = layout.columns;
            grid.north = layout.north;
            grid.west = layout.west;
            grid.latitude_spacing = layout.latitude_spacing;
            grid.longitude_spacing = layout.longitude_spacing;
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
            first_row_line = file.line_number();
            in_data = true;
        }
        if (node == expected_nodes) {
            file.fail("expected the end of the grid after " + std::to_string(expected_nodes) +
                      " rows, found another row");
        }
        std::string_view field[10];
        const std::size_t found_columns = row.take(field, 10);
        if (found_columns != columns_per_row) {
            file.fail("expected " + std::to_string(columns_per_row) + " columns, found " +
                      std::to_string(found_columns));
        }
        const double latitude = row.number_of(field[0], "the latitude (degrees)");
        const double longitude = row.number_of(field[1], "the longitude (degrees)");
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
        values.push_back(row.number_of(field[2], "ah"));
        values.push_back(row.number_of(field[3], "aw"));
        values.push_back(row.number_of(field[4], "zhd (m)"));
        values.push_back(row.number_of(field[5], "zwd (m)"));
        if (grid.gradients) {
            const char* const names[] = {"Gn_h (mm)", "Ge_h (mm)", "Gn_w (mm)", "Ge_w (mm)"};
            for (int g = 0; g < 4; ++g) {
                values.push_back(row.number_of(field[6 + g], names[g]) / MILLIMETRES_PER_METRE);
            }
        }
        ++node;
    }
    if (!in_data) {
        if (header.type_line == 0 || header.epoch_line == 0 || header.range_line == 0) {
            file.fail_file("the file ends inside the grid header, without the lines " +
                           missing_header_lines(header) + "(a truncated file?)");
        }
        file.fail_file("the file ends after the grid header, before the first grid row (a "
                       "truncated file?)");
    }
    if (node != expected_nodes) {
        file.fail_file("the grid ends after " + std::to_string(node) + " rows at line " +
                       std::to_string(file.line_number()) + ", expected " +
                       std::to_string(expected_nodes) + " (a truncated file?)");
    }
    file.check_last_value(first_row_line, nullptr);
    grid.grids.push_back(std::move(values));
    return grid;
}

}  // namespace slantfac::detail
