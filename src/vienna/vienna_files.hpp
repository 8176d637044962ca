// What the readers of the Vienna files share: the grid, orography and
// site-wise readers, and the helpers of their checks and messages.
// Internal to the core.
#ifndef SLANTFAC_VIENNA_VIENNA_FILES_HPP
#define SLANTFAC_VIENNA_VIENNA_FILES_HPP

#include <slantfac/vienna_data.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "datafile/text_file.hpp"
#include "vienna/vienna_internal.hpp"

namespace slantfac::detail {

// The products come every 6 hours.
inline constexpr double EPOCH_STEP_DAYS = 0.25;
// Epochs and node positions are written with a few decimals.
inline constexpr double EPOCH_TOLERANCE_DAYS = 1e-6;
inline constexpr double POSITION_TOLERANCE = 1e-6;
inline constexpr double MILLIMETRES_PER_METRE = 1000.0;

std::string trimmed(std::string_view text);
// "58447.25 (2018-11-25 06:00)"
std::string epoch_text(double mjd);
// The node count between two positions a spacing apart, when it is whole.
bool whole_steps(double span, double spacing, int& steps);
std::string grid_text(const vienna_data::data& g);
void check_next_epoch(const text_file* file, const std::string& path, double previous,
                      double epoch, const std::string& whose);
bool is_comment(std::string_view line);

// One grid file into a data set of its own (one epoch).
vienna_data::data read_grid(const std::string& path);
// The grid points' heights, in the grid's node order.
std::vector<double> read_orography(const std::string& path, const vienna_data::data& grid);
// Site-wise files into one data set.
vienna_data::data read_sites(const std::vector<std::string>& paths);

}  // namespace slantfac::detail

#endif  // SLANTFAC_VIENNA_VIENNA_FILES_HPP
