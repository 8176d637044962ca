/*
 * Computes GMF's hydrostatic and wet mapping factors, and on request their derivatives with
 * respect to the elevation, for one point or for a batch. A site's syntheses and an epoch's
 * seasonal factors give the coefficients of two continued fractions, which are then evaluated at
 * the sine of the elevation. A batch sets up one gmf_call, and gmf_range works through its ranges
 * block by block: gather the inputs, fill the site and season series, pad them, take the sines,
 * run the lanes, store the wanted outputs. Threads share site and season results through gmf_call,
 * while the scratch arrays belong to a gmf_work. Padding must come before the lanes, which read
 * whole groups of values.
 */
#include <slantfac/gmf.hpp>

#include <cstdint>
#include <memory>

#include "batch/batch_runner.hpp"
#include "batch/grouping.hpp"
#include "batch/lanes.hpp"
#include "mapping/batch_io.hpp"
#include "mapping/gmf_internal.hpp"
#include "mapping/niell_internal.hpp"

namespace slantfac {

using namespace detail;

// The elevation is in radians, as its sine is taken directly; latitude and longitude are in
// degrees and the height in metres. The height term divides by 1000 before it multiplies, the
// order the batch kernel also uses.
mapping_result gmf(double mjd, double elevation, double latitude, double longitude,
                   double height) {
    const fraction_pair f = gmf_fractions(gmf_site_at(latitude, longitude),
                                          empirical_season_at(mjd));
    return height_corrected_results<height_order::kilometres_first>(f, sine(elevation), true, height);
}

// Forms the same two fractions as gmf. The derivatives are per radian of elevation: dm/ds times
// cos e, plus the height term's own slope for the hydrostatic one.
mapping_derivatives gmf_derivatives(double mjd, double elevation, double latitude,
                                    double longitude, double height) {
    const fraction_pair f = gmf_fractions(gmf_site_at(latitude, longitude),
                                          empirical_season_at(mjd));
    return height_corrected_derivatives<height_order::kilometres_first>(f, sine(elevation), cosine(elevation), true, height);
}

namespace {

constexpr std::size_t B = STAGE_BLOCK;
// pad() writes at most LANE_PADDING - 1 values after the last point, so even a full block stays
// within its arrays. A block of 13 points is filled up to index 15.
constexpr std::size_t PADDED = STAGE_BLOCK + LANE_PADDING;

// What one batch call shares between its threads: the inputs and outputs,
// and each site's syntheses and each epoch's seasonal factors, computed
// once in the call.
struct gmf_work;

struct gmf_call {
    input_series mjd, elevation, latitude, longitude, height;
    mapping_outputs out;
    shared_values<site_key, gmf_site> sites;
    shared_values<epoch_key, empirical_season> seasons;
    stage_counts site_counts, season_counts;
    // Declared last and so destroyed first: a gmf_work is built on the addresses of the sites and
    // seasons above.
    work_states<gmf_work> works;

    gmf_call(std::size_t count, input_series t, input_series e, input_series lat,
             input_series lon, input_series h, const mapping_outputs& o)
        : mjd(t), elevation(e), latitude(lat), longitude(lon), height(h), out(o),
          sites(most_kept_keys<site_key, gmf_site>(count)),
          seasons(most_kept_keys<epoch_key, empirical_season>(count)) {}
};

// The series of one block, padded for the widest lanes.
struct gmf_block {
    // The block's inputs (block_values: the series, or the copies below).
    const double *mjd, *elevation, *latitude, *longitude, *height;
    // Used for a series that is strided, or that has fewer than LANE_PADDING points left after the
    // block. Otherwise the pointers above lead straight into the caller's data, which must then
    // not be written through.
    double mjd_copy[PADDED], elevation_copy[PADDED], latitude_copy[PADDED],
        longitude_copy[PADDED], height_copy[PADDED];
    // Per point: its site's syntheses and latitude term, its epoch's factors.
    double ah_mean[PADDED], ah_amplitude[PADDED], aw_mean[PADDED], aw_amplitude[PADDED];
    // When seasons are computed point by point, southern[] is set for southern points alone. The
    // other entries may hold values of an earlier block, and the kernel must not select them.
    double one_minus_cos[PADDED], northern[PADDED], southern[PADDED];
    double sine[PADDED], cosine[PADDED];
    double hydrostatic[PADDED], wet[PADDED], hydrostatic_derivative[PADDED],
        wet_derivative[PADDED];
    // Sites and epochs to compute (for the keys a block finds nowhere):
    // their inputs and results.
    double site_latitude[PADDED], site_longitude[PADDED];
    // Indexed by the position of a missing key, not by point, so they cannot share the per-point
    // arrays above.
    double site_ah_mean[PADDED], site_ah_amplitude[PADDED], site_aw_mean[PADDED],
        site_aw_amplitude[PADDED], site_one_minus_cos[PADDED];
    double epoch_mjd[PADDED], epoch_northern[PADDED], epoch_southern[PADDED];
    // Working series: angles, sines and cosines.
    double angle[PADDED], sin_latitude[PADDED], cos_latitude[PADDED], sin_longitude[PADDED],
        cos_longitude[PADDED];
    // Positions of the epochs whose southern factor is wanted, used to put the gathered cosines
    // back in place.
    std::uint32_t index[PADDED];
};

// The syntheses of count sites from their sines and cosines, in lanes.
struct gmf_site_series {
    // Callers leave these pointers null and the count 0; compute_sites sets them once the sines
    // and cosines exist.
    const double *sin_latitude, *cos_latitude, *sin_longitude, *cos_longitude;
    double *ah_mean, *ah_amplitude, *aw_mean, *aw_amplitude, *one_minus_cos;
    std::size_t count;
};

template <int W>
struct gmf_site_lanes {
    static SLANTFAC_LANES_INLINE void run(const gmf_site_series& s) {
        using T = lane_type<W>;
        // The last step covers a full group even when count is no multiple of W: 13 sites in lanes
        // of 8 read and write entries 0 to 15. Inputs and outputs both need the padded length.
        for (std::size_t i = 0; i < s.count; i += W) {
            const T cos_latitude = load_lanes<T>(s.cos_latitude + i);
            const gmf_syntheses<T> g = gmf_syntheses_at(
                load_lanes<T>(s.sin_latitude + i), cos_latitude,
                load_lanes<T>(s.sin_longitude + i), load_lanes<T>(s.cos_longitude + i));
            store_lanes(s.ah_mean + i, g.ah_mean);
            store_lanes(s.ah_amplitude + i, g.ah_amplitude);
            store_lanes(s.aw_mean + i, g.aw_mean);
            store_lanes(s.aw_amplitude + i, g.aw_amplitude);
            // empirical_latitude_of's 1 - cos(lat).
            store_lanes(s.one_minus_cos + i, 1.0 - cos_latitude);
        }
    }
};

// The sites of count latitudes and longitudes (degrees), padded, into the
// series out (padded too).
void compute_sites(gmf_block& b, std::size_t count, const double* latitude,
                   const double* longitude, gmf_site_series out) {
    for (std::size_t t = 0; t < count; ++t) {
        b.angle[t] = latitude[t] * RADIANS_PER_DEGREE;
    }
    // Must come before the next loop, which reuses b.angle for the longitudes.
    sines_cosines(count, b.angle, b.sin_latitude, b.cos_latitude);
    for (std::size_t t = 0; t < count; ++t) {
        b.angle[t] = longitude[t] * RADIANS_PER_DEGREE;
    }
    sines_cosines(count, b.angle, b.sin_longitude, b.cos_longitude);
    // Only the first count entries were computed. Repeating the last one keeps leftovers of
    // earlier work out of the final group of lanes.
    for (double* series : {b.sin_latitude, b.cos_latitude, b.sin_longitude, b.cos_longitude}) {
        pad(count, series);
    }
    // `out` is a copy, so the caller's struct does not change, but its result pointers still lead
    // to the caller's arrays.
    out.sin_latitude = b.sin_latitude;
    out.cos_latitude = b.cos_latitude;
    out.sin_longitude = b.sin_longitude;
    out.cos_longitude = b.cos_longitude;
    out.count = count;
    run_in_lanes<gmf_site_lanes>(out);
}

// The seasonal factors of count epochs: cos(omega) of every one, cos(omega +
// pi) of those with `southern` set (of all when it is null).
void compute_seasons(gmf_block& b, std::size_t count, const double* mjd, const double* latitude,
                     double* northern, double* southern) {
    for (std::size_t t = 0; t < count; ++t) {
        // MJD 44266 gives a day count of 44266 - 44239 + 1 - 28 = 0 and so a phase of 0: the
        // northern factor is 1 and the southern one, half a turn on, is -1.
        b.angle[t] = empirical_phase(mjd[t]);
    }
    cosines(count, b.angle, northern);
    // The southern factor of the epochs that need it, gathered together.
    std::size_t wanted = 0;
    for (std::size_t t = 0; t < count; ++t) {
        // Strictly below zero, as in empirical_latitude_of and the kernel: 0 and -0 are northern.
        // A different test here would let the kernel pick a southern factor that was never
        // computed.
        if (latitude == nullptr || latitude[t] < 0.0) {
            b.index[wanted] = static_cast<std::uint32_t>(t);
            // The latitude sine and cosine arrays serve as scratch here, for the shifted phases
            // and their cosines. Whatever compute_sites left in them is lost, which does no harm
            // once its results are stored.
            b.sin_latitude[wanted] = b.angle[t] + SOUTHERN_PHASE;
            ++wanted;
        }
    }
    cosines(wanted, b.sin_latitude, b.cos_latitude);
    // For latitudes 10, -20, 30, -40 the index holds 1 and 3, so two cosines are computed and go
    // to southern[1] and southern[3].
    for (std::size_t j = 0; j < wanted; ++j) {
        southern[b.index[j]] = b.cos_latitude[j];
    }
}

// The points of a block in lanes: gmf_fractions and
// height_corrected_results (or _derivatives) of every point, the same
// expressions.
template <bool Derivatives>
struct gmf_point_lanes {
    // The width is a parameter of its own, so that run_in_lanes can be handed
    // gmf_point_lanes<...>::kernel as a template over W, just like gmf_site_lanes.
    template <int W>
    struct kernel {
        static SLANTFAC_LANES_INLINE void run(gmf_block& b, std::size_t n) {
            using T = lane_type<W>;
            for (std::size_t i = 0; i < n; i += W) {
                const T northern = load_lanes<T>(b.northern + i);
                // Both a coefficients use cos(omega) in either hemisphere; the southern factor
                // enters c_h alone.
                const T a_h = load_lanes<T>(b.ah_mean + i) +
                              load_lanes<T>(b.ah_amplitude + i) * northern;
                const T a_w = load_lanes<T>(b.aw_mean + i) +
                              load_lanes<T>(b.aw_amplitude + i) * northern;
                // empirical_c_h, the hemisphere chosen lane by lane.
                const auto southern = load_lanes<T>(b.latitude + i) < 0.0;
                // One group may mix hemispheres, so both constants are spread over the lanes and
                // each lane takes its own, where the scalar code branches.
                const T c11 = select(southern, all_lanes<T>(SOUTH_C11_H), all_lanes<T>(NORTH_C11_H));
                const T c10 = select(southern, all_lanes<T>(SOUTH_C10_H), all_lanes<T>(NORTH_C10_H));
                const T seasonal = select(southern, load_lanes<T>(b.southern + i), northern);
                // At latitude 60, where 1 - cos(lat) is 0.5, a northern factor of 1 gives 0.062 +
                // (2 x 0.005 / 2 + 0.001) x 0.5 = 0.065. On the same day at -60 the factor is -1
                // and only c10 remains: 0.062 + 0.002 x 0.5 = 0.063.
                const T c_h = EMPIRICAL_C0_H +
                              (((seasonal + 1.0) * c11) / 2.0 + c10) *
                                  load_lanes<T>(b.one_minus_cos + i);
                const T hydrostatic_numerator = fraction_numerator(a_h, EMPIRICAL_B_H, c_h);
                const T wet_numerator = fraction_numerator(a_w, EMPIRICAL_B_W, EMPIRICAL_C_W);
                const T s = load_lanes<T>(b.sine + i);
                const T h = load_lanes<T>(b.height + i);
                // Decided at compile time. The value-only kernel must not touch b.cosine, which
                // gmf_range does not fill for it.
                if constexpr (Derivatives) {
                    const T c = load_lanes<T>(b.cosine + i);
                    const fraction_slope<T> hf = fraction_with_slope_at(
                        hydrostatic_numerator, a_h, EMPIRICAL_B_H, c_h, s);
                    const fraction_slope<T> wf = fraction_with_slope_at(
                        wet_numerator, a_w, EMPIRICAL_B_W, EMPIRICAL_C_W, s);
                    const height_slope<T> hc = height_correction_slope_at(s, c);
                    store_lanes(b.hydrostatic + i,
                                hf.value +
                                    height_term<height_order::kilometres_first>(hc.per_km, h));
                    // per_km_per_radian already contains the cosine, so only the fraction's slope
                    // is multiplied by c.
                    store_lanes(b.hydrostatic_derivative + i,
                                hf.per_sine * c + height_term<height_order::kilometres_first>(
                                                      hc.per_km_per_radian, h));
                    store_lanes(b.wet + i, wf.value);
                    store_lanes(b.wet_derivative + i, wf.per_sine * c);
                } else {
                    store_lanes(b.hydrostatic + i,
                                fraction_at(hydrostatic_numerator, a_h, EMPIRICAL_B_H, c_h, s) +
                                    height_term<height_order::kilometres_first>(
                                        height_correction_at(s), h));
                    store_lanes(b.wet + i,
                                fraction_at(wet_numerator, a_w, EMPIRICAL_B_W, EMPIRICAL_C_W, s));
                }
            }
        }
    };
};

// What one thread keeps while it works through its points.
struct gmf_work {
    stage<site_key, gmf_site, 4096> sites;
    stage<epoch_key, empirical_season, 1024> seasons;
    gmf_block block;

    // count is the size of the whole batch, not of the range this work first serves.
    gmf_work(gmf_call& c, std::size_t count)
        : sites(&c.sites, c.site_counts, count), seasons(&c.seasons, c.season_counts, count) {}
};

// The sites of a block: computed point by point, or each key once.
void block_sites(gmf_work& work, std::size_t n) {
    gmf_block& b = work.block;
    if (work.sites.direct(n)) {
        // The results go straight into the per-point series, with no keys and no shared values.
        compute_sites(b, n, b.latitude, b.longitude,
                      {nullptr, nullptr, nullptr, nullptr, b.ah_mean, b.ah_amplitude, b.aw_mean,
                       b.aw_amplitude, b.one_minus_cos, 0});
        return;
    }
    // Points with the same latitude and longitude share a key, so a station with many observations
    // need not be computed for each of them.
    work.sites.resolve(
        n, [&b](std::size_t i) { return site_key{{bits_of(b.latitude[i]), bits_of(b.longitude[i])}}; },
        [&b](std::size_t count, const std::uint32_t* points, gmf_site* out) {
            for (std::size_t t = 0; t < count; ++t) {
                // points[t] is the position in the block of a point that carries the t-th missing
                // key. Its coordinates are gathered because the lanes read consecutive entries.
                b.site_latitude[t] = b.latitude[points[t]];
                b.site_longitude[t] = b.longitude[points[t]];
            }
            compute_sites(b, count, b.site_latitude, b.site_longitude,
                          {nullptr, nullptr, nullptr, nullptr, b.site_ah_mean,
                           b.site_ah_amplitude, b.site_aw_mean, b.site_aw_amplitude,
                           b.site_one_minus_cos, 0});
            for (std::size_t t = 0; t < count; ++t) {
                out[t] = {b.site_ah_mean[t], b.site_ah_amplitude[t], b.site_aw_mean[t],
                          b.site_aw_amplitude[t],
                          {b.site_latitude[t] < 0.0, b.site_one_minus_cos[t]}};
            }
        });
    // Spreads the sites back over the points, one copy per point, as the kernel loads consecutive
    // values. The hemisphere flag is not copied: the kernel tests b.latitude itself.
    for (std::size_t i = 0; i < n; ++i) {
        const gmf_site& site = work.sites.value(i);
        b.ah_mean[i] = site.ah_mean;
        b.ah_amplitude[i] = site.ah_amplitude;
        b.aw_mean[i] = site.aw_mean;
        b.aw_amplitude[i] = site.aw_amplitude;
        b.one_minus_cos[i] = site.latitude.one_minus_cos;
    }
}

// The seasonal factors of a block's epochs: point by point (the southern
// one for southern points alone), or each epoch once (both factors).
void block_seasons(gmf_work& work, std::size_t n) {
    gmf_block& b = work.block;
    if (work.seasons.direct(n)) {
        compute_seasons(b, n, b.mjd, b.latitude, b.northern, b.southern);
        return;
    }
    work.seasons.resolve(
        n, [&b](std::size_t i) { return epoch_key{{bits_of(b.mjd[i])}}; },
        [&b](std::size_t count, const std::uint32_t* points, empirical_season* out) {
            for (std::size_t t = 0; t < count; ++t) {
                b.epoch_mjd[t] = b.mjd[points[t]];
            }
            // No latitudes are passed, so both factors are computed: points of either hemisphere
            // may share the epoch, and its result may serve other blocks.
            compute_seasons(b, count, b.epoch_mjd, nullptr, b.epoch_northern, b.epoch_southern);
            for (std::size_t t = 0; t < count; ++t) {
                out[t] = {b.epoch_northern[t], b.epoch_southern[t]};
            }
        });
    for (std::size_t i = 0; i < n; ++i) {
        const empirical_season& season = work.seasons.value(i);
        b.northern[i] = season.northern;
        b.southern[i] = season.southern;
    }
}

// Computes points begin to end - 1. count remains the size of the whole batch, which block_values
// needs to know how far a series may be read.
void gmf_range(gmf_call& c, std::size_t count, std::size_t begin, std::size_t end) {
    const auto work = c.works.take([&c, count] { return new gmf_work(c, count); });
    gmf_block& b = work->block;
    const bool derivatives = wants_derivatives(c.out);
    for (std::size_t first = begin; first < end; first += B) {
        // The last block takes what is left: a range of 2B + 5 points runs as B, B and 5.
        const std::size_t n = end - first < B ? end - first : B;
        // The padding may be read from points after `end`, which belong to another range. They are
        // inputs and are only read, and their results are not stored.
        b.mjd = block_values(c.mjd, count, first, n, b.mjd_copy);
        b.elevation = block_values(c.elevation, count, first, n, b.elevation_copy);
        b.latitude = block_values(c.latitude, count, first, n, b.latitude_copy);
        b.longitude = block_values(c.longitude, count, first, n, b.longitude_copy);
        b.height = block_values(c.height, count, first, n, b.height_copy);
        block_sites(*work, n);
        block_seasons(*work, n);
        // The site and season steps fill n entries at most, so the padding is added here, after
        // both and before the kernel.
        for (double* series : {b.ah_mean, b.ah_amplitude, b.aw_mean, b.aw_amplitude,
                               b.one_minus_cos, b.northern, b.southern}) {
            pad(n, series);
        }
        if (derivatives) {
            sines_cosines(n, b.elevation, b.sine, b.cosine);
            pad(n, b.sine);
            pad(n, b.cosine);
            run_in_lanes<gmf_point_lanes<true>::kernel>(b, n);
            // Copies n results per wanted output. What the lanes computed beyond n stays in the
            // block and cannot overwrite a neighbouring range.
            store_block(c.out, first, n, b.hydrostatic, b.wet, b.hydrostatic_derivative,
                        b.wet_derivative);
        } else {
            sines(n, b.elevation, b.sine);
            pad(n, b.sine);
            run_in_lanes<gmf_point_lanes<false>::kernel>(b, n);
            store_block(c.out, first, n, b.hydrostatic, b.wet, nullptr, nullptr);
        }
    }
}

}  // namespace

bool gmf(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
         input_series longitude, input_series height, const mapping_outputs& out,
         const batch_options& options) {
    require_series("gmf", "mjd", mjd, count);
    require_series("gmf", "elevation", elevation, count);
    require_series("gmf", "latitude", latitude, count);
    require_series("gmf", "longitude", longitude, count);
    require_series("gmf", "height", height, count);
    // Lives on this stack frame and is captured by reference, so no range may still be running
    // when the function returns.
    gmf_call c(count, mjd, elevation, latitude, longitude, height, out);
    return run_batch(count, options, [&c, count](std::size_t begin, std::size_t end) {
        gmf_range(c, count, begin, end);
    });
}

namespace detail {

// The same computation as the batch gmf, with the thread count and chunk size set by the caller.
// It makes no require_series checks, so the series must already be valid for count points.
bool gmf_in_chunks(std::size_t count, input_series mjd, input_series elevation,
                   input_series latitude, input_series longitude, input_series height,
                   const mapping_outputs& out, unsigned threads, std::size_t chunk_points) {
    gmf_call c(count, mjd, elevation, latitude, longitude, height, out);
    return run_in_chunks(count, threads, chunk_points,
                         [&c, count](std::size_t begin, std::size_t end) {
                             gmf_range(c, count, begin, end);
                         });
}

}  // namespace detail

}  // namespace slantfac
