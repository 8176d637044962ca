// GPT3, the empirical Global Pressure and Temperature model 3 of Landskron
// and Boehm (2018): pressure, temperature and its lapse rate, water-vapour
// pressure, mean temperature, the water-vapour decrease factor, the VMF3 a
// coefficients, the geoid undulation and the four tropospheric gradients
// at any epoch and place, from a grid of mean values and annual and
// semi-annual terms.
//
// The 5 x 5 degree grid gpt3_5.grd is compiled into the library
// (builtin_gpt3_grid), so GPT3 needs no file; a 1 x 1 degree grid
// gpt3_1.grd with the same columns, or any other copy, is read from its
// file (load_gpt3_grid).
//
// Reference:
//   Landskron, D., J. Boehm, 2018, "VMF3/GPT3: refined discrete and
//   empirical troposphere mapping functions", J. Geod. 92, 349-360,
//   doi:10.1007/s00190-017-1066-2.
#ifndef SLANTFAC_GPT3_HPP
#define SLANTFAC_GPT3_HPP

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <slantfac/batch.hpp>
#include <slantfac/data_file_error.hpp>

namespace slantfac {

namespace detail {
struct data_handles;  // the core's access to the values of its data types
}  // namespace detail

/// A GPT3 grid in memory: 2592 cells of 5 x 5 degrees or 64,800 of 1 x 1.
/// Copies share the (immutable) values, so a grid is cheap to pass around
/// and may be read from many threads at once.
class gpt3_grid {
public:
    /// An empty grid (no cells); gpt3 on it gives NaN.
    gpt3_grid() = default;

    /// The cell size (degrees): 5 or 1; 0 for an empty grid.
    int resolution() const;
    /// The number of cells: 2592, 64800 or 0.
    std::size_t cells() const;
    /// The file the grid was read from ("(built-in gpt3_5.grd)" for the
    /// grid compiled into the library).
    const std::string& path() const;

    /// The values, as the core keeps them (defined inside the core only).
    struct data;

private:
    friend struct detail::data_handles;
    explicit gpt3_grid(std::shared_ptr<const data> values) : values_(std::move(values)) {}
    std::shared_ptr<const data> values_;
};

/// Reads a GPT3 grid file.
///
/// Given:
///   path     a gpt3_5.grd (5 x 5 degrees, 2592 rows) or gpt3_1.grd (1 x 1
///            degree, 64,800 rows): one header line starting with '%', then
///            a row of 64 numbers per cell, latitude north to south and
///            longitude east from the cell beside 0 degrees.
///   options  the stop check of a long read (read_options).
/// Returned (function value):
///   the grid, its columns scaled to SI units as the model uses them.
/// Throws:
///   data_file_error, naming the file and the line, for a file that cannot
///   be opened or is larger than LARGEST_DATA_FILE_BYTES, a row that does
///   not have 64 numbers, a field that is not a finite number, a row whose
///   latitude or longitude is not that of the cell in its place, a file
///   that ends before (or goes on after) the last cell, or one that ends
///   without a line end inside its last number (see note 3);
///   std::invalid_argument for a path holding a NUL byte; read_stopped
///   when options.stop_requested asked. Nothing is returned then.
///
/// Notes:
/// 1. Numbers are read in the C locale whatever the process's locale.
/// 2. Lines end with LF or CR LF (the VMF Data Server serves the grid with
///    CR LF); a UTF-8 byte-order mark at the start is skipped; CR-only line
///    ends and NUL bytes are refused.
/// 3. A file that ends without a line end is taken only when its last
///    value is written as the values above it in its column (the grids are
///    written in fixed-width columns): a file cut inside that value, which
///    would still read as a shorter number, is refused.
gpt3_grid load_gpt3_grid(const std::string& path, const read_options& options);
gpt3_grid load_gpt3_grid(const std::string& path);

/// The 5 x 5 degree grid compiled into the library: the values that
/// load_gpt3_grid gives for data/gpt3_5.grd of the source tree (TU Wien's
/// gpt3_5.grd, sha256 082debad99e240ef434d6b14ee93bac981ee30d99caebaadbbaa7ab3c3e492d9),
/// parsed by the same reader at the first call (a few milliseconds) and
/// kept for the rest of the process. Its path() is "(built-in gpt3_5.grd)".
/// Thread-safe.
const gpt3_grid& builtin_gpt3_grid();

/// The name of the environment variable that names the GPT3 grid file to
/// use when no grid is given.
inline constexpr const char* GPT3_GRID_VARIABLE = "SLANTFAC_GPT3_GRID";

/// The GPT3 grid file to read, as the first of these that is set:
///   1. `path`, when it is not empty;
///   2. the environment variable SLANTFAC_GPT3_GRID, when set and not empty;
/// and an empty string when neither is: the grid compiled into the library
/// (builtin_gpt3_grid) is the one to use then, whatever is installed where.
/// The MATLAB/Octave functions and the Python package follow the same
/// order: the variable, then the built-in grid.
std::string gpt3_grid_path(const std::string& path = std::string());

/// Kept for code written against releases that installed the grid as a
/// file (share/slantfac/gpt3_5.grd) and read it from there: the grid is now
/// compiled into the library and no copy is installed, so this returns an
/// empty string.
std::string installed_gpt3_grid_path();

/// The grid used when none is given: the file SLANTFAC_GPT3_GRID names when
/// it is set and not empty (read at the first call), else the built-in
/// grid; either is kept for the rest of the process, so later changes of
/// SLANTFAC_GPT3_GRID are not seen. Thread-safe. Throws data_file_error
/// when the named file cannot be read, its message naming the variable
/// (and tries again at the next call).
const gpt3_grid& default_gpt3_grid();

/// GPT3 at one place and epoch.
struct gpt3_result {
    double pressure;                ///< p, hPa
    double temperature;             ///< T, degrees Celsius
    double temperature_lapse_rate;  ///< dT/dh, K/km (negative: cooler upwards)
    double mean_temperature;        ///< Tm, K (weighted by water vapour)
    double water_vapour_pressure;   ///< e, hPa
    double ah;                      ///< hydrostatic VMF3 a coefficient (at sea level)
    double aw;                      ///< wet VMF3 a coefficient
    double water_vapour_decrease;   ///< lambda, dimensionless
    double undulation;              ///< geoid undulation N, m (ellipsoidal = orthometric + N)
    double gn_h;                    ///< hydrostatic north gradient, m
    double ge_h;                    ///< hydrostatic east gradient, m
    double gn_w;                    ///< wet north gradient, m
    double ge_w;                    ///< wet east gradient, m
};

/// GPT3 at one point.
///
/// Given:
///   grid        a grid from load_gpt3_grid or default_gpt3_grid.
///   mjd         epoch, Modified Julian Date (days; used as given, with no
///               time scale of its own).
///   latitude    ellipsoidal latitude (degrees, -90 to 90).
///   longitude   longitude (degrees, east positive; any range).
///   height      ellipsoidal height (metres).
///   is_static   true for the mean values (no annual or semi-annual term).
/// Returned (function value):
///   the 13 quantities, valid at the given ellipsoidal height; ah, aw and
///   the gradients do not depend on the height (ah, aw refer to sea level:
///   use them with vmf3_ht).
///
/// Notes:
/// 1. Day of year: the calendar day of year of the day that holds the epoch
///    plus the fraction of the day (1.0 is 1 January 0 h), with no phase
///    shift; each quantity is a0 + A1 cos(w) + B1 sin(w) + A2 cos(2w) +
///    B2 sin(2w), w = 2 pi doy / 365.25. With is_static the epoch is not
///    read (a NaN epoch still gives numbers).
/// 2. Cells: the four cells whose centres surround the point are each
///    reduced to the point's height (orthometric height = height minus the
///    cell's undulation; temperature by the cell's lapse rate, pressure by
///    the barometric formula with the cell's virtual temperature, e by
///    Askne and Nordius' power law with the cell's lambda) and then
///    interpolated bilinearly. Within half a cell of a pole (|latitude| >=
///    87.5 on the 5 degree grid, 89.5 on the 1 degree grid) the nearest cell
///    is used alone. Longitudes wrap: 181 and -179, 180 and -180, 0 and 360
///    give the same results.
/// 3. A NaN or infinite latitude or longitude, a latitude beyond +-90 or an
///    empty grid give NaN for every quantity; a NaN height NaN for those
///    that depend on it. The height is not clamped: far below the surface
///    or far above the troposphere the formulas still give numbers, which
///    mean nothing physical there.
/// 4. The height is ellipsoidal. A user with an orthometric (sea-level)
///    height H adds the undulation first (gpt3_ellipsoidal_height); taking
///    H for the ellipsoidal height misplaces the site by N (-107 m to
///    +86 m on Earth, 20 to 50 m in much of Europe and North America); the
///    zenith hydrostatic delay changes by about 0.3 mm per metre of height,
///    so a mix-up costs 0.3 mm x N of zenith delay. Over the Earth's
///    surface (area-weighted, GPT3's mean conditions in its 5 degree cells)
///    that is less than 6 mm on 47% of it, 6 to 9 mm on 18% and more than
///    9 mm on 35%, up to 39 mm (examples/slantfac_maps.py draws the map,
///    docs/slantfac-datum-mix-up.png, and prints these shares).
gpt3_result gpt3(const gpt3_grid& grid, double mjd, double latitude, double longitude,
                 double height, bool is_static = false);

/// The ellipsoidal height of a place given its orthometric height, with the
/// grid's geoid undulation there (static value; the undulation has no
/// seasonal term): orthometric_height + N (metres).
double gpt3_ellipsoidal_height(const gpt3_grid& grid, double latitude, double longitude,
                               double orthometric_height);

/// Where a GPT3 batch writes: N doubles each, or null for a quantity not
/// wanted. Element k belongs to point k.
struct gpt3_outputs {
    double* pressure = nullptr;
    double* temperature = nullptr;
    double* temperature_lapse_rate = nullptr;
    double* mean_temperature = nullptr;
    double* water_vapour_pressure = nullptr;
    double* ah = nullptr;
    double* aw = nullptr;
    double* water_vapour_decrease = nullptr;
    double* undulation = nullptr;
    double* gn_h = nullptr;
    double* ge_h = nullptr;
    double* gn_w = nullptr;
    double* ge_w = nullptr;
};

/// GPT3 for N points, with the bits of gpt3() point by point for every
/// thread count. Points that repeat a site, height and epoch (observations
/// of several satellites) are computed once per call, whatever the order
/// of the points. Returns false when stopped
/// (batch_options::stop_requested). Throws std::invalid_argument, before it
/// writes anything, when count > 0 and any input series is null (mjd too,
/// with is_static); nothing else.
bool gpt3(const gpt3_grid& grid, std::size_t count, input_series mjd, input_series latitude,
          input_series longitude, input_series height, bool is_static,
          const gpt3_outputs& out, const batch_options& options = {});

/// gpt3_ellipsoidal_height for N points: heights_out[k] = orthometric
/// height + N at point k, to the bit what gpt3_ellipsoidal_height gives
/// (the undulations from the GPT3 batch, each site's computed once).
/// Returns false when options.stop_requested stopped it, else true. Throws
/// std::invalid_argument, before it writes anything, when count > 0 and an
/// input series or heights_out is null; nothing else.
bool gpt3_ellipsoidal_heights(const gpt3_grid& grid, std::size_t count, input_series latitude,
                              input_series longitude, input_series orthometric_height,
                              double* heights_out, const batch_options& options = {});

/// A GPT3 grid as plain numbers, and back: for passing a loaded grid by
/// value (a Python pickle for workers that have no file, or another file,
/// under the same name).
///
/// Given (gpt3_grid_values):
///   grid    a loaded grid.
/// Returned (function value):
///   the grid as doubles, in this layout (version 1); a text is its length
///   n, then its n bytes (0 to 255) one a double:
///     [0] the format tag 1397507891 ("SLG3"), [1] the version, 1;
///     [2] the cell size (degrees): 5 or 1;
///     the path the grid was read from, as a text;
///     then per cell, in the file's order (latitude north to south,
///     longitude east from the cell beside 0 degrees), the 62 values of its
///     columns 3 to 64 in the units the model computes in: the file's
///     values, with specific humidity (columns 13 to 17), the lapse rate
///     (18 to 22), ah and aw (25 to 34) divided by 1000 and the four
///     gradients (45 to 64) by 100000 (so kg/kg, K/m, m); 2592 cells for
///     the 5 degree grid, 64,800 for the 1 degree grid.
///
/// Given (gpt3_grid_from_values):
///   values  count doubles in that layout.
/// Returned (function value):
///   the grid, answering bit for bit as the one they were made from, with
///   its path (the file is not read).
///
/// Notes:
/// 1. gpt3_grid_from_values refuses (std::invalid_argument) a wrong tag or
///    version, a cell size other than 5 or 1, a text length or byte that is
///    not a whole number in its range, a value that is not finite, and too
///    few or too many numbers; the message names the field and its index.
/// 2. gpt3_grid_values of an empty (default-made) grid throws
///    std::invalid_argument.
std::vector<double> gpt3_grid_values(const gpt3_grid& grid);
gpt3_grid gpt3_grid_from_values(const double* values, std::size_t count);

}  // namespace slantfac

#endif  // SLANTFAC_GPT3_HPP
