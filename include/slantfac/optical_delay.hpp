// The tropospheric slant delay of a laser-ranging observation in one call,
// as the IERS Conventions (2010), section 9.1, form it: the Mendes-Pavlis
// zenith delay (mendes_pavlis.hpp) scaled by one optical mapping function,
// FCULa by default or FCULb (fcul.hpp),
//
//   delay = m(e) (d_h + d_nh)                                   (TN36 eq. 9.8)
//
// with the surface pressure, temperature and water-vapour pressure from
// GPT3 (gpt3.hpp; its grid ships with slantfac, so nothing needs
// downloading) or from the values the user measured at each point. No
// horizontal gradients enter (TN36 ignores them; they reach 5 cm at low
// elevations).
//
// Heights. Every height is ellipsoidal unless optical_delay_options::datum
// says orthometric; an orthometric height H is then taken to H + N with
// GPT3's geoid undulation N, as the radio slant delay does. GPT3, the
// Mendes-Pavlis f_s and the FCUL coefficients all take that ellipsoidal
// height (TN36's "geodetic height"; the FCUL routines' headers say "mean sea
// level": 30 m of undulation change the delay by about 0.1 mm at 15
// degrees, see docs/mapping-functions-errata.md).
//
// Low elevations. Nothing is clamped: FCULa and FCULb are fitted down to 3
// degrees, and keep their formula values below it.
//
// References: those of mendes_pavlis.hpp, fcul.hpp and gpt3.hpp.
#ifndef SLANTFAC_OPTICAL_DELAY_HPP
#define SLANTFAC_OPTICAL_DELAY_HPP

#include <cstddef>

#include <slantfac/batch.hpp>
#include <slantfac/gpt3.hpp>
#include <slantfac/mendes_pavlis.hpp>
#include <slantfac/slant_delay.hpp>
#include <slantfac/surface_meteorology.hpp>

namespace slantfac {

/// The mapping function of an optical slant delay.
enum class optical_mapping { fcula, fculb };

struct optical_delay_options {
    optical_mapping mapping = optical_mapping::fcula;
    height_datum datum = height_datum::ellipsoidal;
    /// The GPT3 grid whose undulations take orthometric heights to
    /// ellipsoidal ones; empty (the default) for the grid of the GPT3
    /// source, or default_gpt3_grid() for the user's meteorology.
    gpt3_grid undulation_grid;
};

/// One observation's optical slant delay, its parts and its mapping
/// function.
struct optical_delay_result {
    double total;                   ///< m(e) ZTD, m
    double hydrostatic;             ///< m(e) d_h, m
    double non_hydrostatic;         ///< m(e) d_nh, m
    double zenith_total;            ///< ZTD = d_h + d_nh, m
    double zenith_hydrostatic;      ///< d_h, m
    double zenith_non_hydrostatic;  ///< d_nh, m
    double mapping;                 ///< m(e): the partial with respect to ZTD
};

/// The optical slant delay of one observation from GPT3's meteorology.
///
/// Given:
///   mjd         epoch (Modified Julian Date, days): GPT3's season and
///               FCULb's day of year.
///   elevation   elevation (radians).
///   latitude    ellipsoidal latitude (degrees).
///   longitude   longitude (degrees, east positive).
///   height      height (metres), ellipsoidal unless options.datum says
///               orthometric.
///   wavelength  laser wavelength (micrometres), 0.355 to 1.064.
///   grid        the GPT3 grid, or an empty one (the default) for
///               default_gpt3_grid().
///   options     the mapping function, the height datum.
/// Returned (function value):
///   the delay in metres with its parts.
///
/// Throws:
///   input_domain_error for a wavelength outside 0.355 to 1.064
///   micrometres; data_file_error when the default grid cannot be read.
///
/// Notes:
/// 1. GPT3's pressure p and water-vapour pressure e at the site's
///    ellipsoidal height h give the Mendes-Pavlis zenith delays at h and the
///    latitude (as mendes_pavlis gives them; GPT3's e is the model's and is
///    not held to the humidity bound); FCULa takes GPT3's temperature there
///    (in degrees Celsius as GPT3 gives it, so it is not converted to
///    kelvin and back).
/// 2. total = m ZTD, hydrostatic = m d_h, non_hydrostatic = m d_nh (their
///    sum may differ from total in the last place).
/// 3. NaN inputs give NaN results.
optical_delay_result optical_slant_delay(double mjd, double elevation, double latitude,
                                         double longitude, double height, double wavelength,
                                         const gpt3_grid& grid = gpt3_grid(),
                                         const optical_delay_options& options = {});

/// The optical slant delay of one observation from the meteorology the
/// user measured at the site (pressure in hPa, temperature in K,
/// water-vapour pressure in hPa), checked as mendes_pavlis and fcula check
/// them (input_domain_error; a NaN temperature makes every result NaN, as
/// in mendes_pavlis). mjd is read by FCULb alone, longitude by the
/// orthometric datum alone (for the undulation).
optical_delay_result optical_slant_delay(double mjd, double elevation, double latitude,
                                         double longitude, double height, double wavelength,
                                         const surface_meteorology& meteorology,
                                         const optical_delay_options& options = {});

/// Where an optical slant-delay batch writes: N doubles each, or null for
/// a result not wanted.
struct optical_delay_outputs {
    double* total = nullptr;
    double* hydrostatic = nullptr;
    double* non_hydrostatic = nullptr;
    double* zenith_total = nullptr;
    double* zenith_hydrostatic = nullptr;
    double* zenith_non_hydrostatic = nullptr;
    double* mapping = nullptr;
};

/// The meteorology of a batch's points, as measured: each a series.
struct meteorology_series {
    input_series pressure;               ///< hPa
    input_series temperature;            ///< K
    input_series water_vapour_pressure;  ///< hPa
};

/// optical_slant_delay from GPT3 for N observations, element k to the bit
/// what the single-point form gives for point k, for every thread count.
/// Sites and epochs repeated from point to point share GPT3 and the
/// mapping coefficients. The inputs are checked first: std::invalid_argument
/// when count > 0 and an input series is null (each is needed), then an
/// input_domain_error naming the first wavelength refused; no output is
/// written then. Returns false when stopped.
bool optical_slant_delay(std::size_t count, input_series mjd, input_series elevation,
                         input_series latitude, input_series longitude, input_series height,
                         input_series wavelength, const gpt3_grid& grid,
                         const optical_delay_options& options, const optical_delay_outputs& out,
                         const batch_options& batch = {});

/// optical_slant_delay from the user's meteorology for N observations, the
/// same way; every input is checked first (the meteorology's series too,
/// then each point's values as the single-point form checks them).
bool optical_slant_delay(std::size_t count, input_series mjd, input_series elevation,
                         input_series latitude, input_series longitude, input_series height,
                         input_series wavelength, const meteorology_series& meteorology,
                         const optical_delay_options& options, const optical_delay_outputs& out,
                         const batch_options& batch = {});

}  // namespace slantfac

#endif  // SLANTFAC_OPTICAL_DELAY_HPP
