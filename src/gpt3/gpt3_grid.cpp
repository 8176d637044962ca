#include <slantfac/gpt3.hpp>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>

#include "common/data_handles.hpp"
#include "datafile/text_file.hpp"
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

gpt3_grid load_gpt3_grid(const std::string& path) {
    detail::text_file file(path);
    auto grid = std::make_shared<gpt3_grid::data>();
    grid->path = path;

    if (!file.next_line() || file.line().empty() || file.line()[0] != '%') {
        file.fail("expected the GPT3 header line (starting with '%')");
    }
    std::size_t expected_cells = 0;
    std::size_t cell = 0;
    double scaled[gpt3_column::COUNT];
    while (file.next_line()) {
        detail::fields row(file, file.line());
        if (row.at_end()) {
            continue;
        }
        const double latitude = row.number("the latitude (degrees)");
        const double longitude = row.number("the longitude (degrees)");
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
        const std::size_t columns = 2 + row.count_left();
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
            scaled[column] = row.number("a GPT3 coefficient") / column_divisor(column);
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
    return detail::data_handles::make(std::move(grid));
}

std::string installed_gpt3_grid_path() {
#ifdef SLANTFAC_GPT3_INSTALLED_GRID
    return SLANTFAC_GPT3_INSTALLED_GRID;
#else
    return std::string();
#endif
}

std::string gpt3_grid_path(const std::string& path) {
    if (!path.empty()) {
        return path;
    }
    const char* from_environment = std::getenv(GPT3_GRID_VARIABLE);
    if (from_environment != nullptr && *from_environment != '\0') {
        return from_environment;
    }
    return installed_gpt3_grid_path();
}

const gpt3_grid& default_gpt3_grid() {
    static std::mutex guard;
    static gpt3_grid grid;
    const std::lock_guard<std::mutex> lock(guard);
    if (grid.cells() == 0) {
        const std::string path = gpt3_grid_path();
        if (path.empty()) {
            throw data_file_error("(no GPT3 grid)", 0,
                                  std::string("no grid file named: set ") + GPT3_GRID_VARIABLE +
                                      " or pass the path of gpt3_5.grd");
        }
        grid = load_gpt3_grid(path);
    }
    return grid;
}

}  // namespace slantfac
