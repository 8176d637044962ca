// Which files of TU Wien's VMF Data Server (https://vmf.geo.tuwien.ac.at)
// hold a Vienna data product over a span of time: the server's layout
// written once, for every host's downloader (Python's fetch_vienna,
// MATLAB's and Octave's slantfac_fetch) and for anyone who mirrors the
// server. No input or output happens here: the paths are built from the
// validated product, resolution, variant and dates alone.
//
// The layout, below the server's root:
//   grids     trop_products/GRID/RES/PROD/PROD_VAR/YYYY/NAME_YYYYMMDD.Hhh
//             VMF1: RES 2.5x2 (2 degrees of latitude by 2.5 of longitude),
//             NAME VMFG, VAR OP or FC; VMF3 and V3GR (VMF3 with
//             gradients): RES 1x1 or 5x5, NAME = PROD, VAR OP, FC or EI;
//             one file a epoch, hh 00, 06, 12, 18 (UTC).
//   site-wise trop_products/TECH/PROD/PROD_VAR/daily/YYYY/YYYYDDD.EXT
//             TECH GNSS (EXT vmf1_g, vmf3_g, v3gr_g), VLBI (vmf1_r,
//             vmf3_r, v3gr_r) or DORIS (vmf1_d, v3gr_d); DDD the day of
//             year; one file a day, with the records of its four epochs.
//   orography station_coord_files/orography_ell (VMF1),
//             orography_ell_1x1 and orography_ell_5x5 (VMF3, V3GR).
// YYYY is always the year of the file's own date: the 00 h file of 1
// January lives in the new year's folder.
//
// A span [start, end] needs every epoch from the last one at or before
// start through the first one at or after end, as linear interpolation in
// time between 6-hourly epochs does: a span that ends at 23:59 needs the
// next day's 00 h file, a span that is one epoch needs that file alone.
//
// Where the facts come from, and how sure they are: the server's own pages
// (products.html, terms.html) and the paths that the public downloaders of
// TU Wien and others use (raPPPid, VieVS, PRIDE-PPPAR, Ginan, geodezyx,
// tudatpy and more), gathered with the number of sources that confirm each.
// The forecast and ERA-Interim folders of the 5 x 5 grids, of the VLBI and
// DORIS files and the first dates of the forecasts are the least
// confirmed; a file the server lacks answers 404, which the downloaders
// report with the file's URL.
#ifndef SLANTFAC_VIENNA_SERVER_HPP
#define SLANTFAC_VIENNA_SERVER_HPP

#include <string>
#include <vector>

namespace slantfac {

/// What a file of the server holds.
enum class vienna_server_content { grid, site_wise, orography };

/// One file of the server, and what it must hold once downloaded.
struct vienna_server_file {
    /// Below the server's root, '/'-separated, without a leading '/':
    /// "trop_products/GRID/1x1/VMF3/VMF3_OP/2018/VMF3_20181125.H00". The
    /// same path below a cache folder makes a cache laid out as the server.
    std::string path;
    vienna_server_content content;
    /// "VMF1", "VMF3" or "V3GR": the product whose values the file holds
    /// (for an orography file, the product whose grids it serves).
    std::string product;
    /// The first and the last epoch the file holds (MJD): the same for a
    /// grid file, 0 h and 18 h of its day for a daily site-wise file, NaN
    /// for an orography file.
    double first_epoch;
    double last_epoch;
    /// Grids and their orography: the spacing of the nodes in latitude and
    /// in longitude (degrees); NaN for site-wise files.
    double latitude_spacing;
    double longitude_spacing;
    /// The day (MJD, 0 h UTC) from which the server is expected to hold
    /// the file; NaN when the file is not published over time (the
    /// ERA-Interim archive, the orography).
    double published;
    /// What the file is, for messages: "VMF3 operational grid, 1x1
    /// degrees, 2018-11-25 06:00", "VMF3 operational GNSS site-wise file
    /// of 2018-11-25 (day 329)", "orography of the VMF3 1x1 grids".
    std::string description;
    /// When files of its variant appear on the server, for messages: empty
    /// for the orography.
    std::string publication;
};

/// The files of a product that cover a span of time.
///
/// Given:
///   product     "VMF1", "VMF3" or "V3GR" (case ignored).
///   kind        "grid", or the technique of the site-wise files: "GNSS",
///               "VLBI" or "DORIS" (case ignored).
///   resolution  grids: "2.5x2" (VMF1), "1x1" or "5x5" (VMF3, V3GR); empty
///               for the product's only one (VMF1). Site-wise: empty.
///   variant     "operational", "forecast" or "era-interim", or the
///               server's "OP", "FC", "EI" (case ignored).
///   start, end  the span (MJD, UTC), start <= end; an epoch alone is a
///               span of start == end.
/// Returned (function value):
///   the files, in time order: grids from the epoch at or before start
///   through the epoch at or after end; site-wise, the daily files of the
///   days those epochs fall on.
///
/// Throws:
///   std::invalid_argument, "vienna_server_files: ARGUMENT: what was
///   expected, what was received", ARGUMENT the name above, for: an
///   unknown product, kind, resolution or variant, or a combination the
///   server does not offer (VMF1 at 1x1, VMF1 from ERA-Interim, a
///   resolution for site-wise files, DORIS VMF3, which comes in yearly
///   files only); a NaN or infinite start or end, or end before start; a
///   span whose first epoch is before the product's first date (named);
///   a span past 9999-12-31, whose years the paths cannot write.
///
/// Notes:
/// 1. First dates: VMF3 and V3GR operational and forecast 2008-01-01,
///    ERA-Interim 1980-01-01; VMF1 1980-01-01 (ERA-40 up to 2001). The
///    ERA-Interim files end in 2019 and the forecasts reach one day ahead:
///    the server answers 404 past them.
/// 2. Epochs are whole multiples of 0.25 days; start and end are rounded
///    to them exactly (floor and ceiling of 4 x MJD).
/// 3. Operational files appear during the day after their date, in the
///    evening (Vienna time): published is two days after the file's last
///    epoch's day. Forecasts appear the day before their date: published
///    is their own day.
std::vector<vienna_server_file> vienna_server_files(const std::string& product,
                                                    const std::string& kind,
                                                    const std::string& resolution,
                                                    const std::string& variant, double start,
                                                    double end);

/// The orography file of a product's grids: station_coord_files/
/// orography_ell (VMF1), orography_ell_1x1 or orography_ell_5x5 (VMF3,
/// V3GR), the heights (m, ellipsoidal) of the grid points to which the
/// grids' zenith delays refer. Given and Throws as vienna_server_files
/// (the name in messages is vienna_server_orography).
vienna_server_file vienna_server_orography(const std::string& product,
                                           const std::string& resolution);

}  // namespace slantfac

#endif  // SLANTFAC_VIENNA_SERVER_HPP
