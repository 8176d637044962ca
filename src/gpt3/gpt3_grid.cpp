#include <slantfac/gpt3.hpp>

#include <cmath>
#include <mutex>
#include <string>

#include "common/data_handles.hpp"
#include "common/environment.hpp"
#include "datafile/embedded_file.hpp"
#include "datafile/text_file.hpp"
#include "gpt3/gpt3_5_grid_text.hpp"
#include "gpt3/gpt3_grid_file.hpp"
#include "gpt3/gpt3_internal.hpp"

namespace slantfac {

namespace {

// The divisor that takes each file column (3 to 64, 1-based) to the unit of
// gpt3_column: g/kg, mK/m, ah and aw times 1000, gradients in 1e-5 m.
double column_divisor(int column) {
    using namespace gpt3_column;
    if ((column >= HUMIDITY && column < HUMIDITY + 5) ||
        (column >= LAPSE_RATE && column < LAPSE_RATE + 5) || (column >= AH && column < AW + 5)) {
        return 1000.0;
    }
    if (column >= GN_H) {
        return 100000.0;
    }
    return 1.0;
}

constexpr int FILE_COLUMNS = 2 + gpt3_column::COUNT;

// Positions are checked to this: the files write them with 1 or 2 decimals.
constexpr double POSITION_TOLERANCE = 1e-6;

bool same_longitude(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d <= POSITION_TOLERANCE || 360.0 - d <= POSITION_TOLERANCE;
}

}  // namespace

int gpt3_grid::resolution() const { return values_ ? values_->resolution : 0; }

std::size_t gpt3_grid::cells() const {
    return values_ ? values_->values.size() / gpt3_column::COUNT : 0;
}

const std::string& gpt3_grid::path() const {
    static const std::string none;
    return values_ ? values_->path : none;
}

// A GPT3 grid file: gpt3_5.grd (5 x 5 degrees) or gpt3_1.grd (1 x 1
// degree) as TU Wien publishes them on the VMF Data Server (codes/), one
// header line starting with '%' that names the columns, then a row of 64
// numbers per cell, latitude north to south, longitude east from the cell
// beside 0 degrees (written -177.5 to -2.5 past 180):
//   %  lat    lon   p:a0    A1   B1   A2   B2  T:a0   A1 ...
//     87.5    2.5 101421    21  409 -217 -122 259.2 -13.2 ...
//     87.5    7.5 101416    21  411 -216 -118 259.2 -13.2 ...
gpt3_grid detail::read_gpt3_grid(detail::text_file& file) {
    auto grid = std::make_shared<gpt3_grid::data>();
    grid->path = file.path();

    if (!file.next_line() || file.line().empty() || file.line()[0] != '%') {
        file.fail("expected the GPT3 header line (starting with '%')");
    }
    std::size_t expected_cells = 0;
    std::size_t cell = 0;
    double scaled[gpt3_column::COUNT];
    std::string_view field[FILE_COLUMNS];
    while (file.next_line()) {
        detail::fields row(file, file.line());
        const std::size_t columns = row.take(field, FILE_COLUMNS);
        if (columns == 0) {
            continue;
        }
        const double latitude = row.number_of(field[0], "the latitude (degrees)");
        const double longitude =
            columns > 1 ? row.number_of(field[1], "the longitude (degrees)") : 0.0;
        if (cell == 0) {
            // The first cell's centre tells the cell size.
            if (std::fabs(latitude - 87.5) <= POSITION_TOLERANCE) {
                grid->resolution = 5;
            } else if (std::fabs(latitude - 89.5) <= POSITION_TOLERANCE) {
                grid->resolution = 1;
            } else {
                file.fail("expected the first cell at latitude 87.5 (5 degree grid) or 89.5 "
                          "(1 degree grid), found " +
                          detail::number_text(latitude));
            }
            grid->latitude_cells = 180 / grid->resolution;
            grid->longitude_cells = 360 / grid->resolution;
            expected_cells = static_cast<std::size_t>(grid->latitude_cells) *
                             static_cast<std::size_t>(grid->longitude_cells);
            grid->values.reserve(expected_cells * gpt3_column::COUNT);
        }
        if (cell == expected_cells) {
            file.fail("expected the end of the file after " + std::to_string(expected_cells) +
                      " cells, found another row");
        }
        if (columns != FILE_COLUMNS) {
            file.fail("expected " + std::to_string(FILE_COLUMNS) + " columns, found " +
                      std::to_string(columns));
        }
        const double size = grid->resolution;
        const std::size_t longitude_cells = static_cast<std::size_t>(grid->longitude_cells);
        const double centre_latitude =
            90.0 - size / 2.0 - size * static_cast<double>(cell / longitude_cells);
        const double centre_longitude =
            size / 2.0 + size * static_cast<double>(cell % longitude_cells);
        if (std::fabs(latitude - centre_latitude) > POSITION_TOLERANCE ||
            !same_longitude(longitude, centre_longitude)) {
            file.fail("expected cell " + std::to_string(cell + 1) + " at latitude " +
                      detail::number_text(centre_latitude) + ", longitude " +
                      detail::number_text(centre_longitude) + ", found " +
                      detail::number_text(latitude) + ", " + detail::number_text(longitude));
        }
        for (int column = 0; column < gpt3_column::COUNT; ++column) {
            scaled[column] =
                row.number_of(field[2 + column], "a GPT3 coefficient") / column_divisor(column);
        }
        grid->values.insert(grid->values.end(), scaled, scaled + gpt3_column::COUNT);
        ++cell;
    }
    if (cell != expected_cells || cell == 0) {
        file.fail_file("the grid ends after " + std::to_string(cell) + " cells, expected " +
                       (cell == 0 ? std::string("2592 or 64800")
                                  : std::to_string(expected_cells)) +
                       " (a truncated file?)");
    }
    // The rows after the header line are all cells.
    file.check_last_value(2, nullptr);
    return detail::data_handles::make(std::move(grid));
}

gpt3_grid load_gpt3_grid(const std::string& path, const read_options& options) {
    detail::check_path("load_gpt3_grid", "path", path);
    detail::text_file file(path, options);
    return detail::read_gpt3_grid(file);
}

gpt3_grid load_gpt3_grid(const std::string& path) { return load_gpt3_grid(path, read_options()); }

const gpt3_grid& builtin_gpt3_grid() {
    // Parsed at the first call (a few milliseconds), by the reader of the
    // files on disk, so that its values are the bits the file gives.
    static const gpt3_grid grid = [] {
        detail::text_file file(detail::builtin_name(detail::GPT3_5_GRID_FILE),
                               detail::text_of(detail::GPT3_5_GRID_FILE), read_options());
        return detail::read_gpt3_grid(file);
    }();
    return grid;
}

std::string installed_gpt3_grid_path() { return std::string(); }

std::string gpt3_grid_path(const std::string& path) {
    if (!path.empty()) {
        return path;
    }
    // As the system holds it (on Windows, the variable a host's setenv
    // changed too); empty when unset or empty.
    return detail::environment_value(GPT3_GRID_VARIABLE);
}

namespace {

// The grid the variable names; its errors say so, since the caller named
// no file.
gpt3_grid load_named_gpt3_grid(const std::string& path) {
    try {
        return load_gpt3_grid(path);
    } catch (const data_file_error& e) {
        throw data_file_error(e.path(), e.line(),
                              e.problem() + " (the grid " + GPT3_GRID_VARIABLE +
                                  " names; unset it for the built-in grid)");
    }
}

}  // namespace

const gpt3_grid& default_gpt3_grid() {
    static std::mutex guard;
    static gpt3_grid grid;
    const std::lock_guard<std::mutex> lock(guard);
    if (grid.cells() == 0) {
        const std::string path = gpt3_grid_path();
        grid = path.empty() ? builtin_gpt3_grid() : load_named_gpt3_grid(path);
    }
    return grid;
}

}  // namespace slantfac
