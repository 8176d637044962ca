// Reading Vienna files into a data set: which reader a file needs, and
// the checks that join the files of one data set.
#include <slantfac/vienna_data.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/data_handles.hpp"
#include "datafile/text_file.hpp"
#include "timeconv/day_count.hpp"
#include "vienna/vienna_files.hpp"
#include "vienna/vienna_internal.hpp"

namespace slantfac {

namespace detail {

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

}  // namespace detail

namespace {

using detail::check_next_epoch;
using detail::fields;
using detail::grid_text;
using detail::is_comment;
using detail::read_grid;
using detail::read_orography;
using detail::read_sites;
using detail::text_file;

bool same_grid(const vienna_data::data& a, const vienna_data::data& b) {
    return a.product == b.product && a.gradients == b.gradients && a.rows == b.rows &&
           a.columns == b.columns && a.north == b.north && a.west == b.west &&
           a.latitude_spacing == b.latitude_spacing && a.longitude_spacing == b.longitude_spacing;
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

namespace detail {

std::string vienna_epoch_text(double mjd) { return epoch_text(mjd); }

}  // namespace detail
}  // namespace slantfac
