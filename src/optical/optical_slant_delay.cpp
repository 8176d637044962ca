/*
 * Computes the delay of an optical signal along a slanted path as a zenith delay times a mapping
 * factor, for one observation or a batch, with the meteorology taken from a GPT3 grid or from the
 * caller. The work splits into a site part (meteorology, column gravity, mapping coefficients),
 * held in site_values, and an observation part (wavelength and elevation), which delay_at joins to
 * it. Inputs are checked first, then the grids are resolved and the height made ellipsoidal,
 * because the site part expects that height. The batches check all points before the computing
 * starts, and keep repeated intermediate values local to each range of points.
 */
#include <slantfac/optical_delay.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

#include "batch/batch_runner.hpp"
#include "common/constants.hpp"
#include "common/data_handles.hpp"
#include "common/elementary.hpp"
#include "gpt3/gpt3_internal.hpp"
#include "mapping/site_cache.hpp"
#include "mapping/vienna_season.hpp"
#include "optical/optical_internal.hpp"
#include "zenith/column_gravity.hpp"

namespace slantfac {

using detail::bits_of;
using detail::value_at;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Both scalar and both batch forms report errors under this one name.
constexpr const char* FUNCTION = "optical_slant_delay";

// What a site (and, for GPT3 and FCULb, an epoch) gives every observation
// made there: the meteorology at its ellipsoidal height, the column
// gravity and the mapping function's coefficients.
struct site_values {
    double pressure;               // hPa
    double water_vapour_pressure;  // hPa
    double column_gravity;         // f_s
    // Depends on the site but not on the elevation, so one prepared fraction serves every
    // elevation observed there.
    detail::prepared_fraction fraction;
    bool missing;                  // a measured temperature is NaN: every result is NaN
};

// The grids a call reads, found once per call (the default grid is behind
// a lock): GPT3's (null for the user's meteorology) and the one whose
// undulations convert orthometric heights (null for ellipsoidal ones).
struct grids_read {
    // Both pointers are borrowed: the grids they point into, the caller's or the default one, must
    // outlive this struct.
    const gpt3_grid::data* source;
    const gpt3_grid* undulations;
};

// A grid without cells stands for "use the default". The result is a reference to the argument or
// to the default grid, so the argument must not be a temporary that ends before the result is
// used.
const gpt3_grid& grid_or_default(const gpt3_grid& grid) {
    return grid.cells() != 0 ? grid : default_gpt3_grid();
}

// A null source means the caller brings the meteorology. For orthometric heights the undulations
// come from the first of these that applies: the options' own grid if it has cells, the GPT3 grid
// already in use, the default grid. Measured meteorology with ellipsoidal heights therefore
// touches no grid at all.
grids_read grids_of(const gpt3_grid* source, const optical_delay_options& options) {
    grids_read g{nullptr, nullptr};
    // Resolved before anything else, so that an empty grid from the caller is replaced once and
    // both the values and the undulations come from the same replacement.
    const gpt3_grid* gpt3 = source != nullptr ? &grid_or_default(*source) : nullptr;
    if (gpt3 != nullptr) {
        g.source = detail::values_of(*gpt3);
    }
    if (options.datum == height_datum::orthometric) {
        g.undulations = options.undulation_grid.cells() != 0 ? &options.undulation_grid
                        : gpt3 != nullptr                    ? gpt3
                                                             : &default_gpt3_grid();
    }
    return g;
}

// Ellipsoidal heights pass through unchanged. The conversion must be applied exactly once per
// point, before gpt3_site or measured_site, since both take the result as ellipsoidal and would
// not notice an undulation left out or added twice.
double ellipsoidal_height(const grids_read& grids, double latitude, double longitude,
                          double height) {
    return grids.undulations == nullptr
               ? height
               : gpt3_ellipsoidal_height(*grids.undulations, latitude, longitude, height);
}

// Latitudes are in degrees and converted here, unlike the elevation, which delay_at hands to the
// sine as it is.
double cos_latitude_of(double latitude) {
    return detail::cosine(latitude * detail::RADIANS_PER_DEGREE);
}

// The mapping function's coefficients at a site, the temperature in
// degrees Celsius (FCULa) or the epoch (FCULb) given.
detail::prepared_fraction fraction_of(optical_mapping mapping, double mjd, double latitude,
                                      double height, double temperature_celsius) {
    const double cos_latitude = cos_latitude_of(latitude);
    // FCULa takes no epoch and FCULb no temperature, so with either choice one of the arguments
    // has no effect on the coefficients.
    return mapping == optical_mapping::fcula
               ? detail::fcula_fraction(temperature_celsius, cos_latitude, height)
               : detail::fculb_fraction(mjd, latitude, cos_latitude, height);
}

// GPT3's meteorology at a site and epoch, the height ellipsoidal.
site_values gpt3_site(const gpt3_grid::data& grid, const detail::vienna_season& season,
                      optical_mapping mapping, double mjd, double latitude, double longitude,
                      double height) {
    // The season is passed in ready-made so that a batch can share it between sites of one epoch.
    // It must belong to the same mjd, which goes separately to the mapping function.
    const gpt3_result g = detail::gpt3_with_season(grid, season, latitude, longitude, height);
    // GPT3's temperature goes in unconverted because fraction_of wants degrees Celsius;
    // measured_site has to subtract the offset from kelvin first.
    return {g.pressure, g.water_vapour_pressure, detail::column_gravity(latitude, height),
            fraction_of(mapping, mjd, latitude, height, g.temperature), false};
}

// The user's meteorology at a site, the height ellipsoidal; a NaN
// temperature (the humidity could not be checked) makes every result NaN,
// as in mendes_pavlis.
site_values measured_site(optical_mapping mapping, double mjd, double latitude, double height,
                          double pressure, double temperature, double water_vapour_pressure) {
    // The missing flag is needed because a NaN temperature could otherwise vanish: the zenith
    // delay does not use the temperature, and neither does FCULb, so the results would look valid
    // although the humidity was never tested against saturation.
    return {pressure, water_vapour_pressure, detail::column_gravity(latitude, height),
            fraction_of(mapping, mjd, latitude, height,
                        temperature - detail::KELVIN_AT_ZERO_CELSIUS),
            std::isnan(temperature)};
}

// One mapping factor scales all three zenith delays: a zenith total of 2.4 with a factor of 2
// gives a slant total of 4.8. The zenith values and the factor itself are returned beside the
// slant ones.
optical_delay_result delay_at(const site_values& site,
                              const detail::optical_dispersion& dispersion, double elevation) {
    if (site.missing) {
        return {NaN, NaN, NaN, NaN, NaN, NaN, NaN};
    }
    const mendes_pavlis_result z = detail::mendes_pavlis_zenith(
        dispersion, site.pressure, site.water_vapour_pressure, site.column_gravity);
    // This is the only step that depends on the elevation.
    const double m = detail::evaluate_fraction(site.fraction, detail::sine(elevation));
    // The values are matched to the fields by position: three slant delays, three zenith delays,
    // then the factor. All are doubles, so a changed order would compile and silently swap
    // results.
    return {m * z.total,
            m * z.hydrostatic,
            m * z.non_hydrostatic,
            z.total,
            z.hydrostatic,
            z.non_hydrostatic,
            m};
}

// The temperature is checked inside the water vapour check, which needs it for the saturation
// limit; the pressure serves only to compute that limit.
void check_measured(double wavelength, double pressure, double temperature,
                    double water_vapour_pressure, std::size_t point) {
    detail::check_wavelength(FUNCTION, wavelength, point);
    detail::check_water_vapour_pressure(FUNCTION, water_vapour_pressure, temperature, pressure,
                                        point);
}

void store(const optical_delay_outputs& out, std::size_t k, const optical_delay_result& r) {
    // Targets and values pair up by index, so a new output needs the same place in both arrays and
    // a larger loop bound.
    double* const targets[] = {out.total,        out.hydrostatic,
                               out.non_hydrostatic, out.zenith_total,
                               out.zenith_hydrostatic, out.zenith_non_hydrostatic,
                               out.mapping};
    const double values[] = {r.total,        r.hydrostatic,        r.non_hydrostatic,
                             r.zenith_total, r.zenith_hydrostatic, r.zenith_non_hydrostatic,
                             r.mapping};
    for (int j = 0; j < 7; ++j) {
        // A null pointer means the caller does not want that output.
        if (targets[j] != nullptr) {
            targets[j][k] = values[j];
        }
    }
}

// The dispersion of the last wavelength: a batch's wavelengths are one or
// a few.
struct kept_dispersion {
    detail::last_value<detail::optical_dispersion> last;
    // The key is the bit pattern, so a NaN wavelength matches itself and is not recomputed at
    // every point. The reference is to the kept value; use it before asking for another
    // wavelength.
    const detail::optical_dispersion& at(double wavelength) {
        return last.at(bits_of(wavelength),
                       [wavelength] { return detail::optical_dispersion_at(wavelength); });
    }
};

// Sites and epochs a batch keeps at once: a handful observed together.
constexpr int KEPT_SITES = 8;

// All six members have the same type and are filled by position, so the compiler cannot catch two
// swapped series; keep the order at both places that build one.
struct batch_inputs {
    input_series mjd, elevation, latitude, longitude, height, wavelength;
};

// The entry checks of both batches: every input series given.
void require_inputs(std::size_t count, const batch_inputs& in) {
    // Must run before check_points, whose callbacks already read values from the series.
    detail::require_series(FUNCTION, "mjd", in.mjd, count);
    detail::require_series(FUNCTION, "elevation", in.elevation, count);
    detail::require_series(FUNCTION, "latitude", in.latitude, count);
    detail::require_series(FUNCTION, "longitude", in.longitude, count);
    detail::require_series(FUNCTION, "height", in.height, count);
    detail::require_series(FUNCTION, "wavelength", in.wavelength, count);
}

}  // namespace

optical_delay_result optical_slant_delay(double mjd, double elevation, double latitude,
                                         double longitude, double height, double wavelength,
                                         const gpt3_grid& grid,
                                         const optical_delay_options& options) {
    // Checked before the grids are looked up, so a wrong wavelength fails without fetching the
    // default grid.
    detail::check_wavelength(FUNCTION, wavelength, input_domain_error::NO_POINT);
    const grids_read grids = grids_of(&grid, options);
    const double h = ellipsoidal_height(grids, latitude, longitude, height);
    // The source may be dereferenced because grids_of was given a grid; the measured form passes
    // null and never reads it.
    const site_values site = gpt3_site(*grids.source, detail::vienna_season_at(mjd),
                                       options.mapping, mjd, latitude, longitude, h);
    return delay_at(site, detail::optical_dispersion_at(wavelength), elevation);
}

// The longitude matters only for finding the undulation, so it has no effect with ellipsoidal
// heights, and the epoch matters only with FCULb.
optical_delay_result optical_slant_delay(double mjd, double elevation, double latitude,
                                         double longitude, double height, double wavelength,
                                         const surface_meteorology& meteorology,
                                         const optical_delay_options& options) {
    check_measured(wavelength, meteorology.pressure, meteorology.temperature,
                   meteorology.water_vapour_pressure, input_domain_error::NO_POINT);
    const grids_read grids = grids_of(nullptr, options);
    const double h = ellipsoidal_height(grids, latitude, longitude, height);
    const site_values site =
        measured_site(options.mapping, mjd, latitude, h, meteorology.pressure,
                      meteorology.temperature, meteorology.water_vapour_pressure);
    return delay_at(site, detail::optical_dispersion_at(wavelength), elevation);
}

bool optical_slant_delay(std::size_t count, input_series mjd, input_series elevation,
                         input_series latitude, input_series longitude, input_series height,
                         input_series wavelength, const gpt3_grid& grid,
                         const optical_delay_options& options, const optical_delay_outputs& out,
                         const batch_options& batch) {
    require_inputs(count, {mjd, elevation, latitude, longitude, height, wavelength});
    detail::check_points(count, [&](std::size_t k) {
        detail::check_wavelength(FUNCTION, value_at(wavelength, k), k);
    });
    // An empty batch succeeds here, before the default grid would be fetched for nothing.
    if (count == 0) {
        return true;
    }
    const grids_read grids = grids_of(&grid, options);
    const batch_inputs in{mjd, elevation, latitude, longitude, height, wavelength};
    const optical_mapping mapping = options.mapping;
    return detail::run_batch(count, batch, [&](std::size_t begin, std::size_t end) {
        // What this thread keeps: the last few sites and epochs (by the bits
        // of latitude, longitude, height as given and epoch), the season of
        // the last epoch, the dispersion of the last wavelength.
        struct kept {
            detail::recent_values<detail::site_epoch_key, site_values, KEPT_SITES> sites;
            detail::last_value<detail::vienna_season> season;
            kept_dispersion dispersion;
        };
        // Local to this range of points, so no locking is needed; every range starts with nothing
        // kept.
        kept state;
        for (std::size_t k = begin; k < end; ++k) {
            const double t = value_at(in.mjd, k);
            const double lat = value_at(in.latitude, k);
            const double lon = value_at(in.longitude, k);
            const double h = value_at(in.height, k);
            bool fresh = false;
            // The reference points into the kept sites, so the assignment under fresh is what
            // fills the entry. Every input of gpt3_site that varies between points must be part of
            // the key, otherwise one point would get another's values.
            site_values& site =
                state.sites.find({bits_of(lat), bits_of(lon), bits_of(h), bits_of(t)}, fresh);
            if (fresh) {
                // Looked up only for a new site or epoch; several sites observed at the same epoch
                // share one season.
                const detail::vienna_season& season = state.season.at(
                    bits_of(t), [t] { return detail::vienna_season_at(t); });
                // The height is converted only here, which is why the key holds the height as
                // given: a repeated site also saves the undulation lookup.
                site = gpt3_site(*grids.source, season, mapping, t, lat, lon,
                                 ellipsoidal_height(grids, lat, lon, h));
            }
            // Wavelength and elevation are left out of the site key because they change from
            // observation to observation without changing the site values.
            store(out, k,
                  delay_at(site, state.dispersion.at(value_at(in.wavelength, k)),
                           value_at(in.elevation, k)));
        }
    });
}

// Measured meteorology may differ at every point, so the site values are rebuilt each time and
// only the dispersion is kept.
bool optical_slant_delay(std::size_t count, input_series mjd, input_series elevation,
                         input_series latitude, input_series longitude, input_series height,
                         input_series wavelength, const meteorology_series& meteorology,
                         const optical_delay_options& options, const optical_delay_outputs& out,
                         const batch_options& batch) {
    require_inputs(count, {mjd, elevation, latitude, longitude, height, wavelength});
    detail::require_series(FUNCTION, "pressure", meteorology.pressure, count);
    detail::require_series(FUNCTION, "temperature", meteorology.temperature, count);
    detail::require_series(FUNCTION, "water_vapour_pressure", meteorology.water_vapour_pressure,
                           count);
    // The point index goes along so that an error names the observation that failed.
    detail::check_points(count, [&](std::size_t k) {
        check_measured(value_at(wavelength, k), value_at(meteorology.pressure, k),
                       value_at(meteorology.temperature, k),
                       value_at(meteorology.water_vapour_pressure, k), k);
    });
    if (count == 0) {
        return true;
    }
    const grids_read grids = grids_of(nullptr, options);
    const batch_inputs in{mjd, elevation, latitude, longitude, height, wavelength};
    const optical_mapping mapping = options.mapping;
    return detail::run_batch(count, batch, [&](std::size_t begin, std::size_t end) {
        // One per range, for the same reason as the kept state of the GPT3 batch: threads share
        // nothing that changes.
        kept_dispersion dispersion;
        for (std::size_t k = begin; k < end; ++k) {
            const double lat = value_at(in.latitude, k);
            const site_values site = measured_site(
                mapping, value_at(in.mjd, k), lat,
                ellipsoidal_height(grids, lat, value_at(in.longitude, k), value_at(in.height, k)),
                value_at(meteorology.pressure, k), value_at(meteorology.temperature, k),
                value_at(meteorology.water_vapour_pressure, k));
            store(out, k,
                  delay_at(site, dispersion.at(value_at(in.wavelength, k)),
                           value_at(in.elevation, k)));
        }
    });
}

}  // namespace slantfac
