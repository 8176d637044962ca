// What the readers of the Vienna files share: the grids the files
// describe, the grid, orography and site-wise readers, and the helpers of
// their checks and messages. Internal to the core.
#ifndef SLANTFAC_VIENNA_VIENNA_FILES_HPP
#define SLANTFAC_VIENNA_VIENNA_FILES_HPP

#include <slantfac/vienna_data.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/embedded_file.hpp"
#include "datafile/text_file.hpp"
#include "vienna/orography_texts.hpp"
#include "vienna/vienna_internal.hpp"

namespace slantfac::detail {

// The products come every 6 hours.
inline constexpr double EPOCH_STEP_DAYS = 0.25;
// Epochs and node positions are written with a few decimals.
inline constexpr double EPOCH_TOLERANCE_DAYS = 1e-6;
inline constexpr double POSITION_TOLERANCE = 1e-6;
inline constexpr double MILLIMETRES_PER_METRE = 1000.0;

// A grid the VMF Data Server publishes: its header's "Range/resolution"
// (south, north, west, east, then the latitude and longitude spacings, in
// degrees) and the nodes it means, row 0 at `north`, column 0 at `west`,
// once round the globe (360 is 0 again), and the orography file of its
// nodes' heights.
struct grid_layout {
    const char* name;  // for messages
    double south, north, west, east, latitude_spacing, longitude_spacing;
    int rows, columns;
    const embedded_file* orography;
};

// The three grids there are (VMF Data Server, trop_products/GRID/: VMF1 at
// 2.5x2 only, VMF3 and V3GR at 1x1 and 5x5; their headers as the published
// files write them). A header that names another is refused: the readers
// and the evaluation take these, whose sizes are known before a row is read.
inline constexpr grid_layout GRID_LAYOUTS[] = {
    // VMFG_YYYYMMDD.Hhh: nodes on the multiples of the spacings, 91 x 144.
    {"2.0 x 2.5 degrees (VMF1)", -90.0, 90.0, 0.0, 360.0, 2.0, 2.5, 91, 144, &OROGRAPHY_ELL_FILE},
    // VMF3_ and V3GR_YYYYMMDD.Hhh, 1x1/: cell centres, 180 x 360.
    {"1 x 1 degree (VMF3)", -89.5, 89.5, 0.5, 359.5, 1.0, 1.0, 180, 360, &OROGRAPHY_ELL_1X1_FILE},
    // VMF3_ and V3GR_YYYYMMDD.Hhh, 5x5/: cell centres, 36 x 72.
    {"5 x 5 degrees (VMF3)", -87.5, 87.5, 2.5, 357.5, 5.0, 5.0, 36, 72, &OROGRAPHY_ELL_5X5_FILE},
};

// The layout of a data set's grid (its rows, columns, north, west and
// spacings, to the bit), or null for none of GRID_LAYOUTS.
const grid_layout* layout_of_grid(const vienna_data::data& grid);
// The layouts for messages: "-90 90 0 360 2 2.5 (2.0 x 2.5 degrees (VMF1)), ...".
std::string layouts_text();

std::string trimmed(std::string_view text);
// "58447.25 (2018-11-25 06:00)"
std::string epoch_text(double mjd);
std::string grid_text(const vienna_data::data& g);
void check_next_epoch(const text_file* file, const std::string& path, double previous,
                      double epoch, const std::string& whose);
// A line whose first field starts with '!', '#' or '%'.
bool is_comment(std::string_view line);

// One grid file into a data set of its own (one epoch).
vienna_data::data read_grid(text_file& file);
// The grid points' heights, in the grid's node order.
std::vector<double> read_orography(text_file& file, const vienna_data::data& grid);

// Site-wise files, read one after another into one data set.
class site_reader {
public:
    site_reader();
    void read(text_file& file);
    // The data set; throws data_file_error (naming the first file) when no
    // file held a record.
    vienna_data::data finish(const std::string& first_path);

private:
    vienna_data::data sites_;
    std::size_t record_columns_ = 0;
    std::string first_record_;
};

// The files of one data set, read one after another (as load_vienna reads
// the files it opens): each told grid or site-wise by its bytes, the first
// deciding which the data set is.
class data_set_reader {
public:
    void read(text_file& file);
    bool gridded() const { return gridded_; }
    // The data set, with the orography of `orography` for grids (null: the
    // one built in for the grid).
    vienna_data::data finish(text_file* orography, const read_options& options);

private:
    std::size_t files_ = 0;
    std::string first_path_;
    bool gridded_ = false;
    vienna_data::data set_;
    site_reader sites_;
};

}  // namespace slantfac::detail

#endif  // SLANTFAC_VIENNA_VIENNA_FILES_HPP
