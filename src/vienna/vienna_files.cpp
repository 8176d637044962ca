// Reading the Vienna grid, orography and site-wise files into a data set.
#include <slantfac/vienna_data.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/data_handles.hpp"
#include "datafile/text_file.hpp"
#include "timeconv/day_count.hpp"
#include "vienna/vienna_internal.hpp"

namespace slantfac {

namespace {

using detail::fields;
using detail::number_text;
using detail::text_file;

// The products come every 6 hours.
constexpr double EPOCH_STEP_DAYS = 0.25;
// Epochs and node positions are written with a few decimals.
constexpr double EPOCH_TOLERANCE_DAYS = 1e-6;
constexpr double POSITION_TOLERANCE = 1e-6;
constexpr double MILLIMETRES_PER_METRE = 1000.0;

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// "58447.25 (2018-11-25 06:00)"
std::string epoch_text(double mjd) {
    const double day = std::floor(mjd);
    std::string text = number_text(mjd);
    if (!(std::fabs(day) <= detail::LARGEST_DAY_COUNT)) {
        return text;
    }
    const detail::civil_date date = detail::date_of_day(detail::day_count_of(day));
    const int minutes = static_cast<int>(std::floor((mjd - day) * 1440.0 + 0.5));
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, " (%04lld-%02d-%02d %02d:%02d)",
                  static_cast<long long>(date.year), static_cast<int>(date.month),
                  static_cast<int>(date.day), minutes / 60, minutes % 60);
    return text + buffer;
}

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

bool same_grid(const vienna_data::data& a, const vienna_data::data& b) {
    return a.product == b.product && a.gradients == b.gradients && a.rows == b.rows &&
           a.columns == b.columns && a.north == b.north && a.west == b.west &&
           a.latitude_spacing == b.latitude_spacing && a.longitude_spacing == b.longitude_spacing;
}

std::string grid_text(const vienna_data::data& g) {
    return std::string(g.product == vienna_product::vmf1 ? "VMF1" : "VMF3") +
           (g.gradients ? " with gradients" : "") + ", " + number_text(g.latitude_spacing) +
           " x " + number_text(g.longitude_spacing) + " degrees, " + std::to_string(g.rows) +
           " x " + std::to_string(g.columns) + " points from " + number_text(g.north) + "/" +
           number_text(g.west);
}

void check_next_epoch(const text_file* file, const std::string& path, double previous,
                      double epoch, const std::string& whose) {
    if (std::fabs(epoch - (previous + EPOCH_STEP_DAYS)) > EPOCH_TOLERANCE_DAYS) {
        const std::string problem = whose + "epoch " + epoch_text(epoch) + " follows " +
                                    epoch_text(previous) +
                                    ": expected the next 6-hourly epoch, " +
                                    epoch_text(previous + EPOCH_STEP_DAYS) +
                                    (epoch <= previous ? " (files or records out of order?)"
                                                       : " (a file or record missing?)");
        if (file != nullptr) {
            file->fail(problem);
        }
        throw data_file_error(path, 0, problem);
    }
}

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

bool is_comment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos &&
           (line[first] == '!' || line[first] == '#' || line[first] == '%');
}

// Site-wise files into one data set.
vienna_data::data read_sites(const std::vector<std::string>& paths) {
    vienna_data::data sites;
    sites.gridded = false;
    sites.paths = paths;
    std::size_t record_columns = 0;
    std::string first_record;
    for (const std::string& path : paths) {
        text_file file(path);
        while (file.next_line()) {
            if (is_comment(file.line())) {
                continue;
            }
            fields f(file, file.line());
            if (f.at_end()) {
                continue;
            }
            const std::size_t columns = f.count_left();
            if (record_columns == 0) {
                if (columns != 11 && columns != 9 && columns != 13) {
                    file.fail("expected a site-wise record of 11 columns (VMF1), 9 (VMF3) or 13 "
                              "(V3GR), found " + std::to_string(columns));
                }
                record_columns = columns;
                first_record = path + ", line " + std::to_string(file.line_number());
                sites.product = columns == 11 ? vienna_product::vmf1 : vienna_product::vmf3;
                sites.gradients = columns == 13;
            } else if (columns != record_columns) {
                file.fail("expected " + std::to_string(record_columns) +
                          " columns as in the data set's first record (" + first_record +
                          "), found " + std::to_string(columns));
            }
            const std::string station(f.word());
            const double mjd = f.number("the epoch (MJD)");
            double values[vienna_value::WITH_GRADIENTS];
            values[vienna_value::AH] = f.number("ah");
            values[vienna_value::AW] = f.number("aw");
            values[vienna_value::ZHD] = f.number("zhd (m)");
            values[vienna_value::ZWD] = f.number("zwd (m)");
            if (sites.gradients) {
                f.number("the pressure (hPa)");
                f.number("the temperature (degrees C)");
                f.number("the water-vapour pressure (hPa)");
                for (int g = 0; g < 4; ++g) {
                    values[vienna_value::GN_H + g] =
                        f.number("a gradient (mm)") / MILLIMETRES_PER_METRE;
                }
            }
            auto& series = sites.stations[station];
            if (!series.epochs.empty()) {
                check_next_epoch(&file, path, series.epochs.back(), mjd,
                                 "station " + station + ": ");
            }
            series.epochs.push_back(mjd);
            series.values.insert(series.values.end(), values, values + sites.per_node());
        }
    }
    if (sites.stations.empty()) {
        throw data_file_error(paths.front(), 0, "holds no site-wise records");
    }
    for (const auto& station : sites.stations) {
        sites.epochs.insert(sites.epochs.end(), station.second.epochs.begin(),
                            station.second.epochs.end());
    }
    std::sort(sites.epochs.begin(), sites.epochs.end());
    sites.epochs.erase(std::unique(sites.epochs.begin(), sites.epochs.end()), sites.epochs.end());
    return sites;
}

// A grid file's rows start with a latitude; a site-wise record with the
// station's name. Both may have comment or header lines first.
bool is_grid_file(const std::string& path) {
    text_file file(path);
    while (file.next_line()) {
        if (is_comment(file.line())) {
            continue;
        }
        fields f(file, file.line());
        const std::string_view first = f.word();
        if (!first.empty()) {
            return first.find_first_not_of("+-.0123456789") == std::string_view::npos;
        }
    }
    return false;
}

}  // namespace

vienna_data load_vienna(const std::vector<std::string>& paths,
                        const std::string& orography_path) {
    if (paths.empty()) {
        throw std::invalid_argument("load_vienna: paths: expected one file or more, received none");
    }
    const bool gridded = is_grid_file(paths.front());
    auto set = std::make_shared<vienna_data::data>();
    if (!gridded) {
        *set = read_sites(paths);
        return detail::data_handles::make(std::move(set));
    }
    for (std::size_t k = 0; k < paths.size(); ++k) {
        if (k > 0 && !is_grid_file(paths[k])) {
            throw data_file_error(paths[k], 0,
                                  "expected a grid file as " +
                                      paths.front() + ", found a site-wise file");
        }
        vienna_data::data one = read_grid(paths[k]);
        if (k == 0) {
            *set = std::move(one);
            continue;
        }
        if (!same_grid(*set, one)) {
            throw data_file_error(paths[k], 0,
                                  "expected the grid of " + paths.front() + " (" +
                                      grid_text(*set) + "), found " + grid_text(one));
        }
        check_next_epoch(nullptr, paths[k], set->epochs.back(), one.epochs.front(), "");
        set->epochs.push_back(one.epochs.front());
        set->grids.push_back(std::move(one.grids.front()));
        set->paths.push_back(paths[k]);
    }
    if (orography_path.empty()) {
        throw std::invalid_argument(
            "load_vienna: orography_path: expected the orography file of the grid (orography_ell "
            "for VMF1, orography_ell_5x5 or orography_ell_1x1 for VMF3), received none");
    }
    set->orography = read_orography(orography_path, *set);
    set->orography_path = orography_path;
    return detail::data_handles::make(std::move(set));
}

vienna_product vienna_data::product() const { return values_ ? values_->product : vienna_product::vmf3; }
bool vienna_data::gridded() const { return values_ && values_->gridded; }
bool vienna_data::has_gradients() const { return values_ && values_->gradients; }

const std::vector<double>& vienna_data::epochs() const {
    static const std::vector<double> none;
    return values_ ? values_->epochs : none;
}

const std::vector<std::string>& vienna_data::paths() const {
    static const std::vector<std::string> none;
    return values_ ? values_->paths : none;
}

const std::string& vienna_data::orography_path() const {
    static const std::string none;
    return values_ ? values_->orography_path : none;
}

double vienna_data::latitude_spacing() const { return values_ ? values_->latitude_spacing : 0.0; }
double vienna_data::longitude_spacing() const { return values_ ? values_->longitude_spacing : 0.0; }
int vienna_data::latitudes() const { return values_ ? values_->rows : 0; }
int vienna_data::longitudes() const { return values_ ? values_->columns : 0; }

std::vector<std::string> vienna_data::stations() const {
    std::vector<std::string> names;
    if (values_) {
        for (const auto& station : values_->stations) {
            names.push_back(station.first);
        }
    }
    return names;
}

namespace detail {

std::string vienna_epoch_text(double mjd) { return epoch_text(mjd); }

}  // namespace detail
}  // namespace slantfac
