// The tropospheric slant delay of an observation in one call: zenith
// delays, mapping functions and gradients from one source, GPT3 by default
// (nothing to download) or a Vienna data set the user has loaded.
//
//   delay = m_h(e) ZHD + m_w(e) ZWD + m_g(e) (G_N cos a + G_E sin a)
//
// with e the elevation, a the azimuth (from north, positive towards east),
// G_N = Gn_h + Gn_w and G_E = Ge_h + Ge_w the total gradients and m_g the
// gradient mapping function of Chen and Herring (1997), C = 0.0032 (IERS
// Conventions 2010, eq. 9.12).
//
// Which mapping function goes with which source (automatic choice):
//   GPT3                 VMF3 with the height correction (vmf3_ht): GPT3's
//                        ah, aw are VMF3 coefficients at sea level;
//   VMF3 or V3GR grid    vmf3_ht, the grid's ah, aw refer to sea level;
//   VMF1 grid            vmf1_ht, likewise;
//   VMF3 site-wise file  vmf3 (no height correction: the file's ah, aw
//                        refer to the station);
//   VMF1 site-wise file  vmf1.
// A caller may choose another (slant_delay_options::mapping, see
// mapping_choice); GMF and Niell then ignore ah and aw.
//
// Heights. Every height is ellipsoidal unless slant_delay_options::datum
// says orthometric; an orthometric height H is then taken to h = H + N with
// GPT3's geoid undulation N (from slant_delay_options::undulation_grid if
// given, else the source's GPT3 grid, or the default grid for a Vienna
// source), once per site. Each model gets the height its reference routine
// expects, whatever the datum given: the ellipsoidal height h for GPT3, the
// lifting of the Vienna grid delays (their orography is ellipsoidal), the
// Saastamoinen delay, the height corrections of vmf3_ht and vmf1_ht, and
// Niell; the height above mean sea level H = h - N for GMF (as GMF.F takes
// it). What a mix-up costs: the zenith hydrostatic delay changes by about
// 0.3 mm per metre of height, so passing an orthometric height as
// ellipsoidal (or the reverse) loses 0.3 mm x N of zenith delay, times the
// mapping function in the slant delay. Over the Earth's surface
// (area-weighted, GPT3's mean conditions in its 5 degree cells) the zenith
// delay lost is below 6 mm on 47% of it, 6 to 9 mm on 18% and above 9 mm
// on 35%, up to 39 mm: the map docs/slantfac-datum-mix-up.png, drawn by
// examples/slantfac_maps.py, which prints these shares.
//
// Low elevations and negative heights. Nothing is clamped or masked: the
// mapping functions keep their formula values at every elevation, as the
// mapping functions alone do. They are fitted down to 3 degrees (VMF1,
// VMF3) and m_g's forms agree to 10 % above 10 degrees only; at 0 degrees
// the hydrostatic height correction is infinite (1/sin e) and below 0 the
// values have no physical meaning. Apply an elevation cut-off (3 to 5
// degrees or more, as the estimator's weighting wants) before using the
// delays. Negative heights (below the ellipsoid: coasts where N > h,
// depressions, ocean sites) are fine: every formula continues smoothly.
#ifndef SLANTFAC_SLANT_DELAY_HPP
#define SLANTFAC_SLANT_DELAY_HPP

#include <cstddef>
#include <string>

#include <slantfac/batch.hpp>
#include <slantfac/gpt3.hpp>
#include <slantfac/gradient.hpp>
#include <slantfac/vienna_data.hpp>

namespace slantfac {

/// Where the zenith delays, the a coefficients and the gradients come from.
class delay_source {
public:
    enum class kind { gpt3, vienna_grid, vienna_station };

    /// GPT3 (time-varying) on the default grid (default_gpt3_grid(), read
    /// at the first use).
    delay_source() = default;
    /// GPT3 on a given grid; is_static for the mean values.
    static delay_source gpt3(const gpt3_grid& grid, bool is_static = false);
    /// A gridded Vienna data set (VMF1, VMF3 or V3GR grids).
    static delay_source vienna(const vienna_data& data);
    /// One station of a site-wise Vienna data set; throws
    /// std::invalid_argument when the data set is gridded or has no such
    /// station.
    static delay_source station(const vienna_data& data, const std::string& name);

    kind source_kind() const { return kind_; }
    bool uses_default_grid() const { return kind_ == kind::gpt3 && grid_.cells() == 0; }
    const gpt3_grid& grid() const { return grid_; }
    bool is_static() const { return static_; }
    const vienna_data& data() const { return data_; }
    const std::string& station_name() const { return station_; }

private:
    kind kind_ = kind::gpt3;
    gpt3_grid grid_;
    bool static_ = false;
    vienna_data data_;
    std::string station_;
};

/// The mapping function a slant delay uses. Each choice means the same for
/// every source and in every host (MAPPING_NAMES below holds the hosts'
/// names for them):
///   automatic  the source's own (see the file comment).
///   vmf3       VMF3 in the form the source's a coefficients call for: with
///              the height correction (vmf3_ht) where they refer to sea
///              level (GPT3, grids), without it (vmf3) where they refer to
///              the station (site-wise files).
///   vmf3_ht    VMF3 with the height correction, for every source.
///   vmf1       VMF1 in the form the source's a coefficients call for, as
///              vmf3.
///   vmf1_ht    VMF1 with the height correction, for every source.
///   gmf        GMF, at the height above mean sea level.
///   niell      Niell, at the ellipsoidal height.
/// resolved_mapping gives the function a choice means for a source; in its
/// result, vmf3 and vmf1 name the functions without the height correction.
enum class mapping_choice { automatic, vmf3_ht, vmf3, vmf1_ht, vmf1, gmf, niell };

/// The name of each mapping_choice, indexed by its value: the words the
/// MATLAB/Octave option 'Mapping' and Python's mapping= take (any case).
inline constexpr const char* MAPPING_NAMES[] = {"automatic", "vmf3_ht", "vmf3", "vmf1_ht",
                                                "vmf1",      "gmf",     "niell"};
inline constexpr int MAPPING_CHOICES = 7;
static_assert(sizeof MAPPING_NAMES / sizeof MAPPING_NAMES[0] == MAPPING_CHOICES &&
                  static_cast<int>(mapping_choice::niell) == MAPPING_CHOICES - 1,
              "one name for each mapping_choice, in its order");

/// The datum of the heights given.
enum class height_datum { ellipsoidal, orthometric };

struct slant_delay_options {
    mapping_choice mapping = mapping_choice::automatic;
    height_datum datum = height_datum::ellipsoidal;
    /// The GPT3 grid whose undulations take orthometric heights to
    /// ellipsoidal ones; empty (the default) for the source's GPT3 grid, or
    /// default_gpt3_grid() for a Vienna source.
    gpt3_grid undulation_grid;
    /// The constant C of the gradient mapping function.
    double gradient_c = CHEN_HERRING_C;
};

/// The mapping function that `choice` means for `source` (see
/// mapping_choice): vmf3_ht, vmf3, vmf1_ht, vmf1, gmf or niell, where vmf3
/// and vmf1 are the functions without the height correction.
mapping_choice resolved_mapping(const delay_source& source, mapping_choice choice);

/// One observation's slant delay, its parts and its partials.
struct slant_delay_result {
    double total;                ///< hydrostatic + wet + gradient, m
    double hydrostatic;          ///< m_h ZHD, m
    double wet;                  ///< m_w ZWD, m
    double gradient;             ///< m_g (G_N cos a + G_E sin a), m; 0 without gradients
    double zenith_hydrostatic;   ///< ZHD at the site, m
    double zenith_wet;           ///< ZWD at the site, m
    double hydrostatic_mapping;  ///< m_h
    double wet_mapping;          ///< m_w: the partial with respect to ZWD
    double gradient_north;       ///< m_g cos a: the partial with respect to G_N
    double gradient_east;        ///< m_g sin a: the partial with respect to G_E
};

/// The slant delay of one observation.
///
/// Given:
///   mjd        epoch (Modified Julian Date, days; UTC for the Vienna data).
///   azimuth    azimuth (radians from north, positive towards east).
///   elevation  elevation (radians).
///   latitude   ellipsoidal latitude (degrees).
///   longitude  longitude (degrees, east positive).
///   height     height (metres), ellipsoidal unless options.datum says
///              orthometric.
///   source     GPT3 (default) or a Vienna data set.
///   options    the mapping function, the height datum, the gradient C.
/// Returned (function value):
///   the delay in metres with its parts and partials.
///
/// Notes:
/// 1. GPT3: ZHD = zenith_hydrostatic_delay(p, latitude, h), ZWD =
///    zenith_wet_delay(e, Tm, lambda) with GPT3's values at the site's
///    ellipsoidal height h, and GPT3's gradients. Vienna grid: vienna_at at
///    h (ZHD, ZWD lifted to h), gradients from V3GR grids, none (0)
///    otherwise. Site-wise: the station's values, interpolated in time.
/// 2. The components: hydrostatic = m_h ZHD, wet = m_w ZWD, gradient = (m_g cos a)
///    G_N + (m_g sin a) G_E, total = (hydrostatic + wet) + gradient.
/// 3. Errors: a Vienna source throws vienna_span_error for an epoch
///    outside its files; the default GPT3 grid throws data_file_error when
///    it cannot be read. NaN inputs give NaN results.
slant_delay_result slant_delay(double mjd, double azimuth, double elevation, double latitude,
                               double longitude, double height,
                               const delay_source& source = delay_source(),
                               const slant_delay_options& options = {});

/// Where a slant-delay batch writes: N doubles each, or null for a result
/// not wanted.
struct slant_delay_outputs {
    double* total = nullptr;
    double* hydrostatic = nullptr;
    double* wet = nullptr;
    double* gradient = nullptr;
    double* zenith_hydrostatic = nullptr;
    double* zenith_wet = nullptr;
    double* hydrostatic_mapping = nullptr;
    double* wet_mapping = nullptr;
    double* gradient_north = nullptr;
    double* gradient_east = nullptr;
};

/// slant_delay for N observations, with the bits of the single-point form
/// for every thread count. Points of the same site and epoch (observations
/// of several satellites) share their zenith delays, and points of the
/// same site VMF3's seasonal parameters, whatever the order of the points. A
/// Vienna source checks the whole series of epochs against its span before
/// computing anything (and throws vienna_span_error then). Returns false
/// when stopped.
///
/// Throws, besides the errors of the single-point form:
///   std::invalid_argument  before anything is computed, for count > 0 and
///                          a null mjd, azimuth, elevation, latitude,
///                          longitude or height series (every one is
///                          needed); the message names the argument.
///   std::bad_alloc         when the working state of a thread that
///                          computes (about 410 KB: the series of 1024
///                          points at a time and the site-epochs it met
///                          last), or the call's table of site-epochs,
///                          cannot be allocated.
/// An exception thrown while the points are computed stops the batch and
/// reaches the caller once every thread has left it (see
/// <slantfac/batch.hpp>); the outputs then hold results for some points
/// only and must be discarded.
bool slant_delay(std::size_t count, input_series mjd, input_series azimuth,
                 input_series elevation, input_series latitude, input_series longitude,
                 input_series height, const delay_source& source,
                 const slant_delay_options& options, const slant_delay_outputs& out,
                 const batch_options& batch = {});

}  // namespace slantfac

#endif  // SLANTFAC_SLANT_DELAY_HPP
