// The Vienna data products read from files a user has downloaded from the
// VMF Data Server (https://vmf.geo.tuwien.ac.at): VMF1 and VMF3 grids of
// the a coefficients and zenith delays (with the gradients in the V3GR
// variant), the orography of the grid points, and the site-wise files.
//
// A data set is one or more files of one kind, epoch after epoch (the
// products come every 6 hours); it answers at any epoch between its first
// and its last, linearly interpolated in time, and never outside.
//
// References:
//   Boehm, J., B. Werl, H. Schuh, 2006, J. Geophys. Res. 111, B02406
//   (VMF1). Landskron, D., J. Boehm, 2018, J. Geod. 92, 349-360 (VMF3).
//   Kouba, J., 2008, "Implementation and testing of the gridded Vienna
//   Mapping Function 1 (VMF1)", J. Geod. 82, 193-205 (the height
//   reduction of the grid delays).
//   VMF Data Server, doi:10.17616/R3RD2H (cite it and acknowledge ECMWF).
#ifndef SLANTFAC_VIENNA_DATA_HPP
#define SLANTFAC_VIENNA_DATA_HPP

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <slantfac/data_file_error.hpp>

namespace slantfac {

namespace detail {
struct data_handles;  // the core's access to the values of its data types
}  // namespace detail

/// Which mapping function a data set's a coefficients belong to.
enum class vienna_product { vmf1, vmf3 };

/// A data set's values at one place and epoch.
struct vienna_values {
    double ah;    ///< hydrostatic a coefficient: at sea level from a grid, at the station site-wise
    double aw;    ///< wet a coefficient
    double zhd;   ///< zenith hydrostatic delay at the asked height (grids) or the station (m)
    double zwd;   ///< zenith wet delay, likewise (m)
    double gn_h;  ///< hydrostatic north gradient (m); NaN when the data set has none
    double ge_h;  ///< hydrostatic east gradient (m); NaN when none
    double gn_w;  ///< wet north gradient (m); NaN when none
    double ge_w;  ///< wet east gradient (m); NaN when none
};

/// An epoch asked of a data set outside the span of its files.
class vienna_span_error : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// A loaded data set. Copies share the (immutable) values; a data set may
/// be read from many threads at once.
class vienna_data {
public:
    vienna_data() = default;

    /// VMF1 or VMF3 (V3GR files are VMF3 with gradients).
    vienna_product product() const;
    /// True for grid files, false for site-wise files.
    bool gridded() const;
    /// True when the files carry the four gradients (V3GR).
    bool has_gradients() const;
    /// The epochs the data set holds (MJD, ascending, 6 hours apart). For a
    /// site-wise data set, the union of its stations' epochs.
    const std::vector<double>& epochs() const;
    /// The files, in the order given, and the orography file (grids).
    const std::vector<std::string>& paths() const;
    const std::string& orography_path() const;
    /// Grids: the spacing in latitude and longitude (degrees), and the
    /// number of latitudes and longitudes.
    double latitude_spacing() const;
    double longitude_spacing() const;
    int latitudes() const;
    int longitudes() const;
    /// Site-wise: the station names, in alphabetical order.
    std::vector<std::string> stations() const;

    /// The values, as the core keeps them (defined inside the core only).
    struct data;

private:
    friend struct detail::data_handles;
    explicit vienna_data(std::shared_ptr<const data> values) : values_(std::move(values)) {}
    std::shared_ptr<const data> values_;
};

/// Reads a data set.
///
/// Given:
///   paths           the files, epoch after epoch: all grids of one kind
///                   and one resolution (VMF1 VMFG_YYYYMMDD.Hhh, 2.0 x 2.5
///                   degrees, nodes on whole multiples of the spacing; VMF3
///                   VMF3_YYYYMMDD.Hhh, 1 x 1 or 5 x 5 degrees, nodes at
///                   cell centres; V3GR_YYYYMMDD.Hhh with gradients), or
///                   all site-wise files of one kind (VMF1 .vmf1_g, 11
///                   columns; VMF3, 9 columns; V3GR, 13 columns with the
///                   gradients in mm).
///   orography_path  for grids, the heights of the grid points to which
///                   their zenith delays refer: orography_ell (VMF1: a
///                   header line, then 91 rows of 145 heights, longitudes 0
///                   to 360) or orography_ell_5x5 / orography_ell_1x1
///                   (VMF3: one height a line in the grid's row order).
///                   Empty: the one the VMF Data Server publishes for the
///                   grid, which is compiled into the library (see note 7).
///                   Ignored for site-wise files.
///   options         the stop check of a long read (read_options).
/// Returned (function value):
///   the data set.
/// Throws:
///   data_file_error naming the file and the line for a file refused (note
///   1); std::invalid_argument for no paths or a path holding a NUL byte
///   (naming the argument); read_stopped when options.stop_requested asked.
///
/// Notes:
/// 1. Refused: a file that cannot be opened, is empty or larger than
///    LARGEST_DATA_FILE_BYTES, has CR-only line ends or a NUL byte; a grid
///    header without the data type, the epoch or the range and resolution,
///    with one of them twice, with an epoch that is not a date and time of
///    the calendar (day 31 of November, 60 seconds or more, anything after
///    the seconds), a scale factor other than 1, or a range and resolution
///    other than those of the three grids the server publishes (-90 90 0
///    360 2 2.5, -89.5 89.5 0.5 359.5 1 1, -87.5 87.5 2.5 357.5 5 5); a row
///    that is not the next node of the grid (a spacing or order that does
///    not match), has the wrong number of columns or a field that is not a
///    finite number; a grid that ends inside its header, after it, before
///    its last node or goes on after it; a site-wise record whose station
///    name is not printable ASCII or whose fields (all of them, those not
///    kept too) are not finite numbers; an orography file with another
///    number of heights or another grid; a file that ends without a line
///    end inside its last number (note 5); an epoch that is not 6 hours
///    after the one before (out of order, repeated, or a file missing);
///    files of different kinds or grids in one data set.
/// 2. Nothing is kept of a data set that failed to load: the new data set
///    is built apart and returned only when every file has been read.
/// 3. Numbers are read in the C locale whatever the process's locale.
/// 4. Each file is read once, whole, so pipes and FIFOs may be named. A
///    grid file is told from a site-wise one by its header: lines "! KEY:
///    ..." with the keys of the grid header (Version, Source, Data_types,
///    Epoch, Scale_factor, Range/resolution, Comment) before its first row.
///    Lines end with LF or CR LF; a UTF-8 byte-order mark at the start is
///    skipped.
/// 5. A file that ends without a line end (the published orography_ell_1x1
///    and orography_ell_5x5 do) is taken only when its last value is
///    written as the values above it in its column (the files are written
///    in fixed-width columns): a file cut inside that value, which would
///    still read as a shorter number, is refused.
/// 6. Gradients are read in mm and kept in m: the site-wise V3GR files
///    write mm; the V3GR grids are taken to write them alike (no V3GR grid
///    was at hand to check). Site-wise lines starting with '!', '#' or '%'
///    are comments.
/// 7. The built-in orography files are those of the VMF Data Server
///    (station_coord_files/orography_ell, orography_ell_1x1,
///    orography_ell_5x5; data/README.md of the source tree has their
///    provenance and sha256); the data set's orography_path() then reads
///    "(built-in orography_ell_5x5)" and the like.
vienna_data load_vienna(const std::vector<std::string>& paths, const std::string& orography_path,
                        const read_options& options);
vienna_data load_vienna(const std::vector<std::string>& paths,
                        const std::string& orography_path = std::string());

/// A grid data set at a place and epoch.
///
/// Given:
///   data       a gridded data set.
///   mjd        epoch (Modified Julian Date, days; the files' epochs are in
///              UTC as TU Wien writes them).
///   latitude   ellipsoidal latitude (degrees, -90 to 90).
///   longitude  longitude (degrees, east positive; any range).
///   height     ellipsoidal height (metres) to which the zenith delays are
///              lifted.
/// Returned (function value):
///   ah, aw and the gradients interpolated bilinearly between the four
///   grid points around the place (at sea level: use ah with the height-
///   corrected mapping function, vmf1_ht or vmf3_ht); zhd and zwd lifted
///   from each grid point's orography height to `height` (Kouba 2008) and
///   then interpolated bilinearly.
///
/// Notes:
/// 1. Lifting, with h0 the grid point's height, phi0 its latitude and phi
///    the site's: p0 = zhd0 / 0.0022768 x f(phi0, h0), p = p0 (1 - 2.26e-5
///    (h - h0))^5.225, zhd = 0.0022768 p / f(phi, h), f(phi, h) = 1 -
///    0.00266 cos(2 phi) - 0.28e-6 h; zwd = zwd0 exp(-(h - h0) / 2000 m).
/// 2. Time: linear between the two epochs around mjd; at an epoch of the
///    data set exactly, that epoch's values alone. A single-file data set
///    answers at its own epoch only.
/// 3. Throws vienna_span_error for an epoch before the first or after the
///    last of the data set, naming the epoch asked and the span; a NaN
///    epoch, latitude or longitude, or a latitude beyond +-90, gives NaN
///    values. Beyond the outermost row of cell centres (within half a cell
///    of a pole) the outermost row is used. Heights far above the grid
///    (some 44 km) make the pressure lifting NaN.
/// 4. Throws std::invalid_argument for a site-wise data set.
vienna_values vienna_at(const vienna_data& data, double mjd, double latitude, double longitude,
                        double height);

/// A site-wise data set at a station and epoch: the file's values for the
/// station, interpolated linearly in time (no height reduction: they refer
/// to the station). Throws std::invalid_argument for an unknown station or
/// a grid data set, vienna_span_error for an epoch outside the station's
/// records.
vienna_values vienna_at_station(const vienna_data& data, const std::string& station, double mjd);

/// A grid file's own values at one of its nodes and epochs (no
/// interpolation, no lifting: zhd and zwd at the node's orography height).
/// Throws std::invalid_argument when (latitude, longitude) is not a node or
/// the epoch index is out of range.
vienna_values vienna_grid_node(const vienna_data& data, std::size_t epoch_index,
                               double latitude, double longitude);

/// A data set as plain numbers, and back: for passing a loaded data set by
/// value (a MATLAB array, a Python pickle for workers without the files).
///
/// Given (vienna_data_values):
///   data    a loaded data set.
/// Returned (function value):
///   the data set as doubles, in this layout (version 1); a text is its
///   length n, then its n bytes (0 to 255) one a double:
///     [0] the format tag 1397511750 ("SLVF"), [1] the version, 1;
///     [2] the product (1 VMF1, 3 VMF3), [3] 1 for a grid, 0 for site-
///     wise, [4] 1 with gradients, else 0 (values per node or record v =
///     8 with gradients, 4 without: ah, aw, zhd, zwd (m), Gn_h, Ge_h,
///     Gn_w, Ge_w (m));
///     the number of paths, then each path as a text; the orography path
///     as a text; the number of epochs E, then the E epochs (MJD);
///     grids: rows R, columns C, the latitude of row 0 and the longitude
///     of column 0 (degrees), the latitude and longitude spacings
///     (degrees), the R x C orography heights (m), then per epoch its
///     R x C x v values (node (i, j) at index (i C + j) v);
///     site-wise: the number of stations S, then per station its name as
///     a text, its number of epochs n, its n epochs, its n x v values.
///
/// Given (vienna_data_from_values):
///   values  count doubles in that layout.
/// Returned (function value):
///   the data set, answering bit for bit as the one they were made from.
///
/// Notes:
/// 1. vienna_data_from_values refuses (std::invalid_argument) a wrong tag
///    or version, a field that is not what its place expects (a flag not 0
///    or 1, a count not a whole number, a byte outside 0 to 255, a value,
///    epoch, spacing or height that is not finite, epochs not ascending, a
///    grid whose columns do not go round the globe or whose rows leave
///    -90 to 90), a grid that is not one of the three the files describe
///    (its rows, columns, first node and spacings those of load_vienna's
///    note 1), and too few or too many numbers; the message names the
///    field and its index. Station names may hold any bytes here (data
///    sets of earlier releases may have them), though load_vienna reads
///    printable ASCII ones only.
/// 2. vienna_data_values of an empty (default-made) data set throws
///    std::invalid_argument.
std::vector<double> vienna_data_values(const vienna_data& data);
vienna_data vienna_data_from_values(const double* values, std::size_t count);

}  // namespace slantfac

#endif  // SLANTFAC_VIENNA_DATA_HPP
