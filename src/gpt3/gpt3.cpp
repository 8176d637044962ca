#include <slantfac/gpt3.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/data_handles.hpp"
#include "batch/batch_runner.hpp"
#include "common/constants.hpp"
#include "common/elementary.hpp"
#include "gpt3/gpt3_internal.hpp"
#include "mapping/site_cache.hpp"
#include "mapping/vienna_season.hpp"

namespace slantfac {

namespace {

// Normal gravity, the molar mass of dry air and the gas constant of the
// model's barometric height reduction.
constexpr double GRAVITY = 9.80665;          // m/s^2
constexpr double DRY_AIR_MOLAR_MASS = 28.965e-3;  // kg/mol
constexpr double GAS_CONSTANT = 8.3143;      // J/(K mol)
constexpr double KELVIN_OF_ZERO_CELSIUS = 273.15;
constexpr double PASCALS_PER_HECTOPASCAL = 100.0;
// Virtual temperature Tv = T (1 + 0.6077 Q); water-vapour pressure from
// specific humidity e = Q p / (0.622 + 0.378 Q).
constexpr double VIRTUAL_TEMPERATURE_FACTOR = 0.6077;
constexpr double MOLAR_MASS_RATIO = 0.622;
constexpr double ONE_MINUS_MOLAR_MASS_RATIO = 0.378;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using detail::seasonal_value;

// A cell's values before its two elementary functions: every quantity but
// the pressure and the water-vapour pressure, the exponent of the pressure's
// reduction to the point's height, and the two surface values they scale.
struct cell_part {
    gpt3_result r;
    double exponent;  // of e in the pressure's height reduction
    double p0;        // the cell's pressure (Pa)
    double e0;        // its water-vapour pressure (hPa)
};

cell_part cell_before_elementary(const double* c, const detail::vienna_season& s,
                                 double height) {
    using namespace gpt3_column;
    cell_part part;
    gpt3_result& r = part.r;
    r.undulation = c[UNDULATION];
    const double orthometric = height - r.undulation;
    const double above_cell = orthometric - c[GRID_HEIGHT];
    const double t0 = seasonal_value(c + TEMPERATURE, s);
    const double p0 = seasonal_value(c + PRESSURE, s);
    const double q = seasonal_value(c + HUMIDITY, s);
    const double lapse = seasonal_value(c + LAPSE_RATE, s);
    r.temperature = t0 + lapse * above_cell - KELVIN_OF_ZERO_CELSIUS;
    r.temperature_lapse_rate = lapse * detail::METRES_PER_KILOMETRE;
    const double virtual_temperature = t0 * (1.0 + VIRTUAL_TEMPERATURE_FACTOR * q);
    const double exponent_per_metre =
        GRAVITY * DRY_AIR_MOLAR_MASS / (GAS_CONSTANT * virtual_temperature);
    part.exponent = -exponent_per_metre * above_cell;
    part.p0 = p0;
    r.ah = seasonal_value(c + AH, s);
    r.aw = seasonal_value(c + AW, s);
    r.water_vapour_decrease = seasonal_value(c + LAMBDA, s);
    r.mean_temperature = seasonal_value(c + MEAN_TEMPERATURE, s);
    r.gn_h = seasonal_value(c + GN_H, s);
    r.ge_h = seasonal_value(c + GE_H, s);
    r.gn_w = seasonal_value(c + GN_W, s);
    r.ge_w = seasonal_value(c + GE_W, s);
    part.e0 =
        q * p0 / (MOLAR_MASS_RATIO + ONE_MINUS_MOLAR_MASS_RATIO * q) / PASCALS_PER_HECTOPASCAL;
    return part;
}

// The pressure (hPa) from the exponential of the cell's reduction, and the
// base and exponent of the water-vapour pressure's power of it.
void set_pressure(cell_part& part, double exponential) {
    part.r.pressure = part.p0 * exponential / PASCALS_PER_HECTOPASCAL;
}
double power_base(const cell_part& part) {
    return PASCALS_PER_HECTOPASCAL * part.r.pressure / part.p0;
}
double power_exponent(const cell_part& part) { return part.r.water_vapour_decrease + 1.0; }

// Askne and Nordius (1987): e falls with pressure to the power lambda + 1.
void set_water_vapour_pressure(cell_part& part, double power) {
    part.r.water_vapour_pressure = part.e0 * power;
}

// The 13 quantities of one cell, reduced to the point's height.
gpt3_result cell_values(const double* c, const detail::vienna_season& s, double height) {
    cell_part part = cell_before_elementary(c, s, height);
    set_pressure(part, detail::exponential(part.exponent));
    set_water_vapour_pressure(part, detail::power(power_base(part), power_exponent(part)));
    return part.r;
}

// The quantities, each with the output it is written to, in the order of
// gpt3_outputs; every one is interpolated the same way.
struct quantity {
    double gpt3_result::*value;
    double* gpt3_outputs::*output;
};
constexpr quantity QUANTITIES[] = {
    {&gpt3_result::pressure, &gpt3_outputs::pressure},
    {&gpt3_result::temperature, &gpt3_outputs::temperature},
    {&gpt3_result::temperature_lapse_rate, &gpt3_outputs::temperature_lapse_rate},
    {&gpt3_result::mean_temperature, &gpt3_outputs::mean_temperature},
    {&gpt3_result::water_vapour_pressure, &gpt3_outputs::water_vapour_pressure},
    {&gpt3_result::ah, &gpt3_outputs::ah},
    {&gpt3_result::aw, &gpt3_outputs::aw},
    {&gpt3_result::water_vapour_decrease, &gpt3_outputs::water_vapour_decrease},
    {&gpt3_result::undulation, &gpt3_outputs::undulation},
    {&gpt3_result::gn_h, &gpt3_outputs::gn_h},
    {&gpt3_result::ge_h, &gpt3_outputs::ge_h},
    {&gpt3_result::gn_w, &gpt3_outputs::gn_w},
    {&gpt3_result::ge_w, &gpt3_outputs::ge_w}};

gpt3_result all_nan() {
    gpt3_result r;
    for (const quantity& q : QUANTITIES) {
        r.*q.value = NaN;
    }
    return r;
}

int sign_of(double x) { return (x > 0.0) - (x < 0.0); }

}  // namespace

detail::vienna_season detail::gpt3_season_at(double mjd, bool is_static) {
    return is_static ? vienna_season{0.0, 0.0, 0.0, 0.0} : vienna_season_at(mjd);
}

namespace {

// The cells that give GPT3's values at a place, with their weights: the
// nearest cell alone within half a cell of a pole, else the four around
// the place, interpolated bilinearly. No cell for a latitude outside [-90,
// 90], a longitude that is not finite, NaN or an empty grid.
struct gpt3_cells {
    int count;  // 0, 1 or 4
    // The cell of the place, the next in latitude, the next in longitude,
    // the next in both.
    const double* cell[4];
    double row_weight, row_weight1, column_weight, column_weight1;
};

gpt3_cells gpt3_cells_at(const gpt3_grid::data& grid, double latitude, double longitude) {
    gpt3_cells c{};
    if (grid.resolution == 0 || !(latitude >= -90.0 && latitude <= 90.0) ||
        !std::isfinite(longitude)) {
        return c;
    }
    const double size = grid.resolution;
    const int rows = grid.latitude_cells;
    const int columns = grid.longitude_cells;

    // Polar distance and east longitude in [0, 360), in degrees.
    double east = std::fmod(longitude, 360.0);
    if (east < 0.0) {
        east += 360.0;
    }
    const double polar = 90.0 - latitude;
    // 1-based cell numbers, and the offset from the cell's centre in cells.
    int row = static_cast<int>(std::floor((polar + size) / size));
    int column = static_cast<int>(std::floor((east + size) / size));
    const double row_offset = (polar - (size * row - size / 2.0)) / size;
    const double column_offset = (east - (size * column - size / 2.0)) / size;
    if (row > rows) {
        row = rows;
    }
    if (column > columns) {
        column = 1;
    }
    auto cell = [&grid, columns](int r, int k) {
        const std::size_t index = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(columns) +
                                  static_cast<std::size_t>(k - 1);
        return grid.values.data() + index * gpt3_column::COUNT;
    };
    c.cell[0] = cell(row, column);
    if (polar <= size / 2.0 || polar >= 180.0 - size / 2.0) {
        c.count = 1;
        return c;
    }
    const int row1 = row + sign_of(row_offset);
    int column1 = column + sign_of(column_offset);
    if (column1 > columns) {
        column1 = 1;
    } else if (column1 < 1) {
        column1 = columns;
    }
    c.count = 4;
    c.cell[1] = cell(row1, column);
    c.cell[2] = cell(row, column1);
    c.cell[3] = cell(row1, column1);
    c.row_weight1 = std::fabs(row_offset);
    c.row_weight = 1.0 - c.row_weight1;
    c.column_weight1 = std::fabs(column_offset);
    c.column_weight = 1.0 - c.column_weight1;
    return c;
}

// A quantity from its values in the four cells, in their order.
double interpolated(const gpt3_cells& c, double first, double second, double third,
                    double fourth) {
    const double near_column = c.row_weight * first + c.row_weight1 * second;
    const double far_column = c.row_weight * third + c.row_weight1 * fourth;
    return c.column_weight * near_column + c.column_weight1 * far_column;
}

// GPT3's geoid undulation at a place: interpolated as every quantity is,
// from the cells' undulations alone.
double undulation_at(const gpt3_grid::data& grid, double latitude, double longitude) {
    const gpt3_cells c = gpt3_cells_at(grid, latitude, longitude);
    using gpt3_column::UNDULATION;
    if (c.count == 0) {
        return NaN;
    }
    if (c.count == 1) {
        return c.cell[0][UNDULATION];
    }
    return interpolated(c, c.cell[0][UNDULATION], c.cell[1][UNDULATION], c.cell[2][UNDULATION],
                        c.cell[3][UNDULATION]);
}

// Every quantity from its values in the four cells.
gpt3_result interpolated_result(const gpt3_cells& c, const gpt3_result& first,
                                const gpt3_result& second, const gpt3_result& third,
                                const gpt3_result& fourth) {
    gpt3_result r;
    for (const quantity& q : QUANTITIES) {
        r.*q.value = interpolated(c, first.*q.value, second.*q.value, third.*q.value,
                                  fourth.*q.value);
    }
    return r;
}

}  // namespace

gpt3_result detail::gpt3_with_season(const gpt3_grid::data& grid, const vienna_season& season,
                                     double latitude, double longitude, double height) {
    const gpt3_cells c = gpt3_cells_at(grid, latitude, longitude);
    if (c.count == 0) {
        return all_nan();
    }
    const gpt3_result first = cell_values(c.cell[0], season, height);
    if (c.count == 1) {
        return first;
    }
    const gpt3_result second = cell_values(c.cell[1], season, height);
    const gpt3_result third = cell_values(c.cell[2], season, height);
    const gpt3_result fourth = cell_values(c.cell[3], season, height);
    return interpolated_result(c, first, second, third, fourth);
}

void detail::gpt3_with_seasons(const gpt3_grid::data& grid, std::size_t n,
                               const vienna_season* season, const double* latitude,
                               const double* longitude, const double* height,
                               gpt3_result* out) {
    // A few dozen places at a time: their cells, the cells' values before
    // the elementary functions (four a place at most), and the arguments
    // and results of those functions, on the stack (about 30 KB).
    constexpr std::size_t PLACES = 32;
    gpt3_cells cells[PLACES];
    std::size_t first_part[PLACES];
    cell_part parts[4 * PLACES];
    double argument[4 * PLACES], exponent[4 * PLACES], value[4 * PLACES];
    for (std::size_t done = 0; done < n; done += PLACES) {
        const std::size_t m = n - done < PLACES ? n - done : PLACES;
        std::size_t count = 0;
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t i = done + j;
            cells[j] = gpt3_cells_at(grid, latitude[i], longitude[i]);
            first_part[j] = count;
            for (int k = 0; k < cells[j].count; ++k) {
                parts[count] = cell_before_elementary(cells[j].cell[k], season[i], height[i]);
                argument[count] = parts[count].exponent;
                ++count;
            }
        }
        exponentials(count, argument, value);
        for (std::size_t p = 0; p < count; ++p) {
            set_pressure(parts[p], value[p]);
            argument[p] = power_base(parts[p]);
            exponent[p] = power_exponent(parts[p]);
        }
        powers(count, argument, exponent, value);
        for (std::size_t p = 0; p < count; ++p) {
            set_water_vapour_pressure(parts[p], value[p]);
        }
        for (std::size_t j = 0; j < m; ++j) {
            const cell_part* part = parts + first_part[j];
            gpt3_result& r = out[done + j];
            if (cells[j].count == 0) {
                r = all_nan();
            } else if (cells[j].count == 1) {
                r = part[0].r;
            } else {
                r = interpolated_result(cells[j], part[0].r, part[1].r, part[2].r, part[3].r);
            }
        }
    }
}

gpt3_result gpt3(const gpt3_grid& grid, double mjd, double latitude, double longitude,
                 double height, bool is_static) {
    if (detail::values_of(grid) == nullptr) {
        return all_nan();
    }
    return detail::gpt3_with_season(*detail::values_of(grid), detail::gpt3_season_at(mjd, is_static),
                                    latitude, longitude, height);
}

// The undulation is static and refers to no height: GPT3's at the place,
// as gpt3() gives it.
double gpt3_ellipsoidal_height(const gpt3_grid& grid, double latitude, double longitude,
                               double orthometric_height) {
    const gpt3_grid::data* values = detail::values_of(grid);
    const double undulation =
        values != nullptr ? undulation_at(*values, latitude, longitude) : NaN;
    return orthometric_height + undulation;
}

namespace {

void write(const gpt3_outputs& out, std::size_t k, const gpt3_result& r) {
    for (const quantity& q : QUANTITIES) {
        double* const target = out.*q.output;
        if (target != nullptr) {
            target[k] = r.*q.value;
        }
    }
}

// What one batch call shares between its threads: the inputs and outputs,
// and the result of each site, height and epoch, computed once in the call
// however the points are ordered (batch/grouping.hpp).
struct gpt3_work;

struct gpt3_call {
    const gpt3_grid::data& grid;
    input_series mjd, latitude, longitude, height;
    bool is_static;
    gpt3_outputs out;
    detail::shared_values<detail::point_key, gpt3_result> kept;
    detail::stage_counts counts;
    detail::work_states<gpt3_work> works;

    gpt3_call(const gpt3_grid::data& g, std::size_t count, input_series t, input_series lat,
              input_series lon, input_series h, bool fixed, const gpt3_outputs& o)
        : grid(g), mjd(t), latitude(lat), longitude(lon), height(h), is_static(fixed), out(o),
          kept(detail::most_kept_keys<detail::point_key, gpt3_result>(count)) {}
};

constexpr std::size_t B = detail::STAGE_BLOCK;

// What one thread keeps while it works through its points: the keys it met
// last, the season of its last epoch, and a block's inputs.
struct gpt3_work {
    detail::stage<detail::point_key, gpt3_result, 1024> points;
    detail::last_value<detail::vienna_season> season;
    double mjd[B], latitude[B], longitude[B], height[B];
    std::uint64_t time_bits[B];
    // The results of a block computed point by point, and where each
    // point's result is.
    gpt3_result computed[B];
    const gpt3_result* result[B];
    // The seasons and places of the points a block computes.
    detail::vienna_season seasons[B];
    double place_latitude[B], place_longitude[B], place_height[B];

    gpt3_work(gpt3_call& c, std::size_t count) : points(&c.kept, c.counts, count) {}
};

// The results of the n points of a block from `first` on, one output
// after the other (a run of consecutive doubles each, which the memory
// takes faster than thirteen outputs point by point).
void write_block(const gpt3_outputs& out, std::size_t first, std::size_t n,
                 const gpt3_result* const* result) {
    for (const quantity& q : QUANTITIES) {
        double* const target = out.*q.output;
        if (target == nullptr) {
            continue;
        }
        const double gpt3_result::*value = q.value;
        for (std::size_t i = 0; i < n; ++i) {
            target[first + i] = result[i]->*value;
        }
    }
}

// GPT3 at the points index[0], ..., index[n - 1] of the block (n <= B;
// no index: the first n), into out[0], ..., out[n - 1].
void gpt3_points(const gpt3_call& c, gpt3_work& w, std::size_t n, const std::uint32_t* index,
                 gpt3_result* out) {
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t i = index != nullptr ? index[j] : j;
        const double t = w.mjd[i];
        w.seasons[j] =
            w.season.at(w.time_bits[i], [&] { return detail::gpt3_season_at(t, c.is_static); });
        w.place_latitude[j] = w.latitude[i];
        w.place_longitude[j] = w.longitude[i];
        w.place_height[j] = w.height[i];
    }
    detail::gpt3_with_seasons(c.grid, n, w.seasons, w.place_latitude, w.place_longitude,
                              w.place_height, out);
}

// GPT3 for the points begin to end - 1, a block at a time: each site,
// height and epoch computed once in the call (the satellites of an epoch,
// and every point that repeats one, share it), or point by point when the
// points are each their own.
void gpt3_range(gpt3_call& c, std::size_t count, std::size_t begin, std::size_t end) {
    const auto work = c.works.take([&c, count] { return new gpt3_work(c, count); });
    gpt3_work& w = *work;
    for (std::size_t first = begin; first < end; first += B) {
        const std::size_t n = end - first < B ? end - first : B;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = first + i;
            w.mjd[i] = detail::value_at(c.mjd, k);
            w.latitude[i] = detail::value_at(c.latitude, k);
            w.longitude[i] = detail::value_at(c.longitude, k);
            w.height[i] = detail::value_at(c.height, k);
            // The static model does not depend on the epoch.
            w.time_bits[i] = c.is_static ? 0 : detail::bits_of(w.mjd[i]);
        }
        if (w.points.direct(n)) {
            gpt3_points(c, w, n, nullptr, w.computed);
            for (std::size_t i = 0; i < n; ++i) {
                w.result[i] = &w.computed[i];
            }
            write_block(c.out, first, n, w.result);
            continue;
        }
        w.points.resolve(
            n,
            [&w](std::size_t i) {
                return detail::point_key{{detail::bits_of(w.latitude[i]),
                                          detail::bits_of(w.longitude[i]),
                                          detail::bits_of(w.height[i]), w.time_bits[i]}};
            },
            [&c, &w](std::size_t todo, const std::uint32_t* points, gpt3_result* values) {
                for (std::size_t done = 0; done < todo; done += B) {
                    const std::size_t part = todo - done < B ? todo - done : B;
                    gpt3_points(c, w, part, points + done, values + done);
                }
            });
        for (std::size_t i = 0; i < n; ++i) {
            w.result[i] = &w.points.value(i);
        }
        write_block(c.out, first, n, w.result);
    }
}

}  // namespace

bool gpt3(const gpt3_grid& grid, std::size_t count, input_series mjd, input_series latitude,
          input_series longitude, input_series height, bool is_static, const gpt3_outputs& out,
          const batch_options& options) {
    detail::require_series("gpt3", "mjd", mjd, count);
    detail::require_series("gpt3", "latitude", latitude, count);
    detail::require_series("gpt3", "longitude", longitude, count);
    detail::require_series("gpt3", "height", height, count);
    if (detail::values_of(grid) == nullptr) {
        for (std::size_t k = 0; k < count; ++k) {
            write(out, k, all_nan());
        }
        return true;
    }
    gpt3_call c(*detail::values_of(grid), count, mjd, latitude, longitude, height, is_static,
                out);
    return detail::run_batch(
        count, options,
        [&c, count](std::size_t begin, std::size_t end) { gpt3_range(c, count, begin, end); },
        BATCH_COSTLY_POINTS_PER_THREAD);
}

bool gpt3_ellipsoidal_heights(const gpt3_grid& grid, std::size_t count, input_series latitude,
                              input_series longitude, input_series orthometric_height,
                              double* heights_out, const batch_options& options) {
    detail::require_series("gpt3_ellipsoidal_heights", "latitude", latitude, count);
    detail::require_series("gpt3_ellipsoidal_heights", "longitude", longitude, count);
    detail::require_series("gpt3_ellipsoidal_heights", "orthometric_height", orthometric_height,
                           count);
    detail::require_values("gpt3_ellipsoidal_heights", "heights_out", heights_out, count);
    return detail::run_batch(count, options, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            heights_out[k] = gpt3_ellipsoidal_height(
                grid, detail::value_at(latitude, k), detail::value_at(longitude, k),
                detail::value_at(orthometric_height, k));
        }
    });
}

}  // namespace slantfac
