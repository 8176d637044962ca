// A Vienna data set at a place and epoch: bilinear in space, the delays
// lifted to the site, linear in time.
#include <slantfac/vienna_data.hpp>
#include <slantfac/zenith_delay.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "common/data_handles.hpp"
#include "common/elementary.hpp"
#include "zenith/column_gravity.hpp"
#include "vienna/vienna_internal.hpp"

namespace slantfac {

namespace {

// Interpolates mapping coefficients, zenith delays and, where the data set holds them, gradients.
// For a grid, square_at finds four nodes and their weights, lift_of works out the height factors
// once, grid_values applies them at one epoch, and locate with between joins two epochs. A station
// series needs only the step in time, since its records already belong to the site. An epoch
// outside the data must be stopped by check_span before locate runs, because locate does not test
// for it. An unusable place or a NaN epoch gives NaN values, while an epoch outside the span or
// the wrong kind of data set throws.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Kouba (2008): the standard atmosphere's pressure change with height and
// the scale height of the wet delay; the hydrostatic delay is
// Saastamoinen's, from pressure and column gravity.
constexpr double PRESSURE_HEIGHT_FACTOR = 2.26e-5;  // per metre
constexpr double PRESSURE_EXPONENT = 5.225;
constexpr double WET_SCALE_HEIGHT = 2000.0;  // m

using detail::column_gravity;

vienna_values all_nan() { return {NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN}; }

// Starts from NaN so that a record without gradients leaves those four fields NaN; the last four
// values of v are read only when gradients is true, as a shorter record does not have them.
vienna_values from_record(const double* v, bool gradients) {
    vienna_values r = all_nan();
    r.ah = v[vienna_value::AH];
    r.aw = v[vienna_value::AW];
    r.zhd = v[vienna_value::ZHD];
    r.zwd = v[vienna_value::ZWD];
    if (gradients) {
        r.gn_h = v[vienna_value::GN_H];
        r.ge_h = v[vienna_value::GN_H + 1];
        r.gn_w = v[vienna_value::GN_H + 2];
        r.ge_w = v[vienna_value::GN_H + 3];
    }
    return r;
}

// The fields that between and grid_values loop over. Both fill a fresh result through this list,
// so a field left out of it would never be interpolated.
double vienna_values::*const QUANTITIES[] = {
    &vienna_values::ah,   &vienna_values::aw,   &vienna_values::zhd,  &vienna_values::zwd,
    &vienna_values::gn_h, &vienna_values::ge_h, &vienna_values::gn_w, &vienna_values::ge_w};

// (1 - w) a + w b, quantity by quantity: a itself when w is 0.
vienna_values between(const vienna_values& a, const vienna_values& b, double w) {
    // Returning a untouched keeps a NaN in b out of the result, since 0 times NaN is NaN.
    if (w == 0.0) {
        return a;
    }
    vienna_values r;
    for (auto q : QUANTITIES) {
        r.*q = (1.0 - w) * a.*q + w * b.*q;
    }
    return r;
}

// The four nodes around a place and their weights.
struct node_square {
    // row0 is the northern row and column0 the western column. column1 may be column 0 again
    // across the seam in longitude, and row1 equals row0 when the grid has one row.
    std::size_t row0, row1, column0, column1;
    double row_weight;     // of row1
    double column_weight;  // of column1
};

bool square_at(const vienna_data::data& g, double latitude, double longitude, node_square& s) {
    // The latitude test is written as a negated range so that NaN fails it too.
    if (!(latitude >= -90.0 && latitude <= 90.0) || !std::isfinite(longitude)) {
        return false;
    }
    const double last_row = static_cast<double>(g.rows - 1);
    double y = (g.north - latitude) / g.latitude_spacing;
    // Beyond the outermost rows of cell centres: the outermost row.
    y = std::min(std::max(y, 0.0), last_row);
    // A NaN y is still NaN here: with y as the first argument, min and max hand it back, and the
    // guard below rejects it.
    double row0 = std::floor(y);
    // On the last row the square moves one row up, so that row1 exists and the weight becomes 1.
    // With 36 rows, y = 35 gives row0 = 34, row1 = 35 and row_weight = 1; a single row gives row0
    // = 0 and weight 0.
    if (row0 >= last_row) {
        row0 = std::max(last_row - 1.0, 0.0);
    }
    // fmod keeps the sign of its first argument, so places west of g.west come out negative and
    // are turned once round. With west = 2.5 and 5 degree spacing, longitude 0 gives -2.5, then
    // 357.5, so x = 71.5: halfway between column 71 and column 0.
    double east = std::fmod(longitude - g.west, 360.0);
    if (east < 0.0) {
        east += 360.0;
    }
    const double x = east / g.longitude_spacing;
    // Guarded before any cast to an index: a grid whose fields make these
    // NaN or outside the nodes (no data set the readers make has one) gives
    // NaN values, never an index out of the grid.
    if (!(y >= 0.0 && y <= last_row && x >= 0.0 && x <= static_cast<double>(g.columns))) {
        return false;
    }
    double column0 = std::floor(x);
    // Adding 360 to a tiny negative east can round to exactly 360, which makes x equal to the
    // column count. The last column with weight 1 then stands for column 0, reached through the
    // wrap of column1.
    if (column0 >= g.columns) {
        column0 = g.columns - 1;
    }
    s.row0 = static_cast<std::size_t>(row0);
    s.row1 = std::min(s.row0 + 1, static_cast<std::size_t>(g.rows - 1));
    s.row_weight = y - row0;
    s.column0 = static_cast<std::size_t>(column0);
    s.column1 = (s.column0 + 1) % static_cast<std::size_t>(g.columns);
    s.column_weight = x - column0;
    return true;
}

// What lifting the delays of the four nodes to the place's height takes,
// the same at every epoch: the column gravity at the place and at each
// node, and each node's factors of pressure and wet delay, (1 - 2.26e-5
// dh)^5.225 and exp(-dh / 2000 m) for the height difference dh.
struct square_lift {
    double site_gravity;
    // In these tables the first index is the row (0 for row0) and the second the column (0 for
    // column0), as in corner of grid_values.
    double node_gravity[2][2];
    double pressure_factor[2][2];
    double wet_factor[2][2];
};

square_lift lift_of(const vienna_data::data& g, const node_square& s, double latitude,
                    double height) {
    const std::size_t columns = static_cast<std::size_t>(g.columns);
    const std::size_t rows[2] = {s.row0, s.row1};
    const std::size_t cols[2] = {s.column0, s.column1};
    square_lift l;
    l.site_gravity = column_gravity(latitude, height);
    for (int a = 0; a < 2; ++a) {
        // Rows run southwards from g.north. The node's own latitude is used here, not the site's,
        // because its delay is turned back into pressure with the gravity at the node.
        const double node_latitude = g.north - g.latitude_spacing * static_cast<double>(rows[a]);
        for (int b = 0; b < 2; ++b) {
            const double node_height = g.orography[rows[a] * columns + cols[b]];
            l.node_gravity[a][b] = column_gravity(node_latitude, node_height);
            // A site 1000 m above the node has the base 1 - 0.0226 = 0.9774 and a pressure factor
            // of about 0.887; its wet factor is exp(-0.5), about 0.607. A site below the node gets
            // factors above 1.
            l.pressure_factor[a][b] = detail::power(
                1.0 - PRESSURE_HEIGHT_FACTOR * (height - node_height), PRESSURE_EXPONENT);
            l.wet_factor[a][b] = detail::exponential(-(height - node_height) / WET_SCALE_HEIGHT);
        }
    }
    return l;
}

// One epoch's values at the place, the delays lifted to the height.
vienna_values grid_values(const vienna_data::data& g, std::size_t epoch, const node_square& s,
                          const square_lift& l) {
    const std::vector<double>& grid = g.grids[epoch];
    const std::size_t columns = static_cast<std::size_t>(g.columns);
    const std::size_t per_node = g.per_node();
    const std::size_t rows[2] = {s.row0, s.row1};
    const std::size_t cols[2] = {s.column0, s.column1};
    vienna_values corner[2][2];
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            // Nodes are stored row by row, each with per_node consecutive values.
            const std::size_t node = rows[a] * columns + cols[b];
            vienna_values v = from_record(grid.data() + node * per_node, g.gradients);
            // Inverts the formula of zenith_hydrostatic_delay to get the node's pressure, scales
            // that to the site's height, then applies the formula again with the site's gravity.
            // Each node is lifted before the averaging below, as the four may lie at different
            // heights.
            const double pressure = v.zhd / SAASTAMOINEN_CONSTANT * l.node_gravity[a][b];
            const double lifted = pressure * l.pressure_factor[a][b];
            v.zhd = SAASTAMOINEN_CONSTANT * lifted / l.site_gravity;
            v.zwd = v.zwd * l.wet_factor[a][b];
            corner[a][b] = v;
        }
    }
    vienna_values r;
    const double u = s.column_weight;
    const double t = s.row_weight;
    // With u = 0.25 and t = 0.5 the northern nodes weigh 0.375 and 0.125, and the southern ones
    // the same.
    for (auto q : QUANTITIES) {
        const double north_row = (1.0 - u) * corner[0][0].*q + u * corner[0][1].*q;
        const double south_row = (1.0 - u) * corner[1][0].*q + u * corner[1][1].*q;
        r.*q = (1.0 - t) * north_row + t * south_row;
    }
    return r;
}

// The epoch index k and weight w with epochs[k] <= mjd <= epochs[k + 1].
void locate(const std::vector<double>& epochs, double mjd, std::size_t& k, double& w) {
    // A single epoch has no following one; w = 0 tells the callers not to read k + 1.
    if (epochs.size() == 1) {
        k = 0;
        w = 0.0;
        return;
    }
    // Finds the first epoch later than mjd and steps back one, which needs ascending epochs and an
    // mjd not before the first. For epochs 10, 10.25 and 10.5, mjd 10.125 gives k = 0 and w = 0.5.
    const auto after = std::upper_bound(epochs.begin(), epochs.end(), mjd);
    k = static_cast<std::size_t>(after - epochs.begin()) - 1;
    // At the last epoch nothing is later, so the last interval is used with w = 1: mjd 10.5 in
    // that example gives k = 1.
    if (k + 1 >= epochs.size()) {
        k = epochs.size() - 2;
    }
    w = (mjd - epochs[k]) / (epochs[k + 1] - epochs[k]);
}

// Testing the two ends is enough for a whole batch, provided first and last are its earliest and
// latest epochs. The series must not be empty.
void check_span(const std::vector<double>& epochs, double first, double last,
                const std::string& whose) {
    const double start = epochs.front();
    const double end = epochs.back();
    // NaN means that nothing lies outside. When both ends do, the earliest is the one reported.
    const double outside = first < start ? first : (last > end ? last : NaN);
    if (std::isnan(outside)) {
        return;
    }
    std::string span = start == end ? "holds the single epoch " + detail::vienna_epoch_text(start)
                                    : "spans " + detail::vienna_epoch_text(start) + " to " +
                                          detail::vienna_epoch_text(end);
    // The epoch asked that lies outside (of a batch, the earliest or the
    // latest asked), then the data set's span.
    const char* which = first == last ? "" : outside == first ? " (the earliest epoch asked)"
                                                               : " (the latest epoch asked)";
    throw vienna_span_error("epoch " + detail::vienna_epoch_text(outside) +
                            " is outside the data set" + which + ": " + whose + span +
                            " (no extrapolation; load the files around the epoch)");
}

const vienna_data::data& grid_data(const vienna_data& data, const char* caller) {
    const vienna_data::data* values = detail::values_of(data);
    if (values == nullptr || !values->gridded) {
        throw std::invalid_argument(std::string(caller) +
                                    ": data: expected a grid data set, received " +
                                    (values == nullptr ? "an empty one" : "a site-wise one"));
    }
    return *values;
}

}  // namespace

void detail::check_vienna_span(const vienna_data::data& data, double first, double last) {
    check_span(data.epochs, first, last, "it ");
}

// Does not check the span itself: mjd must be NaN or already have passed check_vienna_span.
vienna_values detail::vienna_grid_at(const vienna_data::data& g, double mjd, double latitude,
                                     double longitude, double height) {
    node_square s;
    // The NaN test is needed even with one epoch, where locate would return w = 0 and the stored
    // values would come back for an unknown time.
    if (std::isnan(mjd) || !square_at(g, latitude, longitude, s)) {
        return all_nan();
    }
    std::size_t k;
    double w;
    locate(g.epochs, mjd, k, w);
    const square_lift lift = lift_of(g, s, latitude, height);
    const vienna_values a = grid_values(g, k, s, lift);
    // Must come before the read of k + 1, which does not exist in a data set of one epoch.
    if (w == 0.0) {
        return a;
    }
    return between(a, grid_values(g, k + 1, s, lift), w);
}

vienna_values vienna_at(const vienna_data& data, double mjd, double latitude, double longitude,
                        double height) {
    const vienna_data::data& g = grid_data(data, "vienna_at");
    // NaN skips the check and ends as NaN values instead of an exception.
    if (!std::isnan(mjd)) {
        detail::check_vienna_span(g, mjd, mjd);
    }
    return detail::vienna_grid_at(g, mjd, latitude, longitude, height);
}

vienna_values vienna_at_station(const vienna_data& data, const std::string& station, double mjd) {
    const vienna_data::data* values = detail::values_of(data);
    if (values == nullptr || values->gridded) {
        throw std::invalid_argument(
            "vienna_at_station: data: expected a site-wise data set, received " +
            std::string(values == nullptr ? "an empty one" : "a grid"));
    }
    const vienna_data::data& sites = *values;
    // The station is looked up before mjd is tested, so an unknown name throws even for a NaN
    // epoch.
    const auto found = sites.stations.find(station);
    if (found == sites.stations.end()) {
        throw std::invalid_argument("vienna_at_station: station: expected one of the data set's " +
                                    std::to_string(sites.stations.size()) + " stations, received \"" +
                                    station + "\"");
    }
    const auto& series = found->second;
    if (std::isnan(mjd)) {
        return all_nan();
    }
    check_span(series.epochs, mjd, mjd, "station " + station + " ");
    std::size_t k;
    double w;
    locate(series.epochs, mjd, k, w);
    const std::size_t per = sites.per_node();
    // The series is one flat array, with the record of epoch k starting at k * per.
    const vienna_values a = from_record(series.values.data() + k * per, sites.gradients);
    if (w == 0.0) {
        return a;
    }
    return between(a, from_record(series.values.data() + (k + 1) * per, sites.gradients), w);
}

// Gives the stored record of one node at one epoch, with no lifting to a height and no
// interpolation.
vienna_values vienna_grid_node(const vienna_data& data, std::size_t epoch_index, double latitude,
                               double longitude) {
    const vienna_data::data& g = grid_data(data, "vienna_grid_node");
    if (epoch_index >= g.epochs.size()) {
        throw std::invalid_argument("vienna_grid_node: epoch_index: expected less than " +
                                    std::to_string(g.epochs.size()) + ", received " +
                                    std::to_string(epoch_index));
    }
    node_square s;
    // The weights are read only after square_at succeeds, as s is unset otherwise. A row weight of
    // 1 is accepted because that is how square_at describes the last row.
    const bool found = square_at(g, latitude, longitude, s) && s.column_weight == 0.0 &&
                       (s.row_weight == 0.0 || s.row_weight == 1.0);
    if (!found) {
        throw std::invalid_argument("vienna_grid_node: latitude, longitude: expected a grid "
                                    "point, received " + std::to_string(latitude) + ", " +
                                    std::to_string(longitude));
    }
    const std::size_t row = s.row_weight == 0.0 ? s.row0 : s.row1;
    const std::size_t node = row * static_cast<std::size_t>(g.columns) + s.column0;
    return from_record(g.grids[epoch_index].data() + node * g.per_node(),
                       g.gradients);
}

}  // namespace slantfac
