#include <slantfac/niell.hpp>

#include <algorithm>
#include <cstdint>

#include "batch/batch_runner.hpp"
#include "mapping/batch_io.hpp"
#include "mapping/niell_internal.hpp"

namespace slantfac {

using namespace detail;

namespace {

// What the batch evaluator keeps for one latitude (found by its bit
// pattern): its coefficients and the hydrostatic fraction of the last epoch
// seen there. Keys are bit patterns,
// so a kept value is reused only for the very same input and every result
// is the one the single-point evaluator gives.
struct site_entry {
    latitude_coefficients coefficients;
    prepared_fraction wet;
    last_value<prepared_fraction> hydro;
};

// Latitudes kept at once: a handful of sites observed together.
constexpr int SITE_ENTRIES = 8;

// The caches are consulted block by block. A block in which nearly every
// point finds neither its latitude nor its epoch kept (random points) costs
// more with the caches than without: the following points are then
// evaluated as single points, for a run that doubles while the caches keep
// failing, and a block with the caches decides again.
constexpr std::size_t CACHED_BLOCK_POINTS = 32;
constexpr int MISSES_TO_BYPASS = 24;
constexpr std::size_t FIRST_BYPASS_POINTS = 256;
constexpr std::size_t LONGEST_BYPASS_POINTS = 8192;

}  // namespace

namespace {

// The batch over a range, with the derivatives or without them and with the
// C library's or the portable sine and cosine: one instance each, so that
// the loop without them is the plain one.
template <bool Derivatives, bool Portable>
void evaluate_range(const batch_points& p, std::size_t begin, std::size_t end) {
    recent_values<std::uint64_t, site_entry, SITE_ENTRIES> sites;
    // The northern seasonal factor of the last epoch computed: in data
    // ordered by time, points in a row share their epoch.
    last_value<double> season;
    std::size_t bypass_points = FIRST_BYPASS_POINTS;
    const mapping_outputs out{p.hydrostatic_out, p.wet_out, p.hydrostatic_derivative_out,
                              p.wet_derivative_out};
    constexpr bool derivatives = Derivatives;

    std::size_t k = begin;
    while (k < end) {
        const std::size_t block_end = std::min(end, k + CACHED_BLOCK_POINTS);
        int misses = 0;
        for (; k < block_end; ++k) {
            const double t = p.time[k * p.time_stride];
            const double lat = p.latitude[k * p.latitude_stride];

            bool site_missed = false;
            site_entry& site = sites.find(bits_of(lat), site_missed);
            if (site_missed) {
                site.coefficients = coefficients_at(lat);
                site.wet = wet_fraction(site.coefficients);
                site.hydro.forget();
            }
            const std::uint64_t t_bits = bits_of(t);
            const prepared_fraction& hydro = site.hydro.at(t_bits, [&] {
                // A point that finds neither its latitude nor its epoch
                // kept counts as a miss.
                const double northern = season.at(t_bits, [&] {
                    misses += site_missed ? 1 : 0;
                    return northern_season<Portable>(t);
                });
                return hydrostatic_fraction(site.coefficients, season_at(northern, lat));
            });

            const double elevation = p.elevation[k * p.elevation_stride];
            const double sine = niell_sine<Portable>(elevation);
            if constexpr (derivatives) {
                store(out, k,
                      niell_fractions_with_derivatives(hydro, site.wet, sine,
                                                       niell_cosine<Portable>(elevation),
                                                       p.height[k * p.height_stride]));
            } else {
                if (p.hydrostatic_out != nullptr) {
                    p.hydrostatic_out[k] =
                        hydrostatic_result(hydro, sine, p.height[k * p.height_stride]);
                }
                if (p.wet_out != nullptr) {
                    p.wet_out[k] = evaluate_fraction(site.wet, sine);
                }
            }
        }

        if (misses < MISSES_TO_BYPASS) {
            bypass_points = FIRST_BYPASS_POINTS;
            continue;
        }
        const std::size_t bypass_end = end - k < bypass_points ? end : k + bypass_points;
        for (; k < bypass_end; ++k) {
            const double t = p.time[k * p.time_stride];
            const double t0 = season_reference_inline(t);
            const double elevation = p.elevation[k * p.elevation_stride];
            const double latitude = p.latitude[k * p.latitude_stride];
            const double height = p.height[k * p.height_stride];
            if constexpr (derivatives) {
                store(out, k,
                      niell_derivatives_at_reference<Portable>(t, t0, elevation, latitude,
                                                               height));
            } else {
                const niell_result r =
                    niell_at_reference<Portable>(t, t0, elevation, latitude, height);
                store(out, k, r.hydrostatic, r.wet);
            }
        }
        bypass_points = std::min(LONGEST_BYPASS_POINTS, 2 * bypass_points);
    }
}

}  // namespace

void detail::evaluate_batch_range(const batch_points& p, std::size_t begin, std::size_t end) {
    const bool derivatives =
        p.hydrostatic_derivative_out != nullptr || p.wet_derivative_out != nullptr;
    if (p.portable) {
        derivatives ? evaluate_range<true, true>(p, begin, end)
                    : evaluate_range<false, true>(p, begin, end);
    } else {
        derivatives ? evaluate_range<true, false>(p, begin, end)
                    : evaluate_range<false, false>(p, begin, end);
    }
}

void detail::evaluate_batch_in_chunks(const batch_points& points, std::size_t count,
                                      unsigned threads, std::size_t chunk_points) {
    run_in_chunks(count, threads, chunk_points, [&points](std::size_t begin, std::size_t end) {
        evaluate_batch_range(points, begin, end);
    });
}

bool evaluate_mapping_batch(std::size_t count, const double* time, std::size_t time_stride,
                            const double* elevation, std::size_t elevation_stride,
                            const double* latitude, std::size_t latitude_stride,
                            const double* height, std::size_t height_stride,
                            double* hydrostatic_out, double* wet_out,
                            const batch_options& options) {
    require_values("evaluate_mapping_batch", "time", time, count);
    require_values("evaluate_mapping_batch", "elevation", elevation, count);
    require_values("evaluate_mapping_batch", "latitude", latitude, count);
    require_values("evaluate_mapping_batch", "height", height, count);
    require_values("evaluate_mapping_batch", "hydrostatic_out", hydrostatic_out, count);
    const batch_points points{time,   time_stride,   elevation,       elevation_stride,
                              latitude, latitude_stride, height,      height_stride,
                              hydrostatic_out, wet_out};
    return run_batch(count, options, [&points](std::size_t begin, std::size_t end) {
        evaluate_batch_range(points, begin, end);
    });
}

void evaluate_mapping_batch(std::size_t count, const double* time, std::size_t time_stride,
                            const double* elevation, std::size_t elevation_stride,
                            const double* latitude, std::size_t latitude_stride,
                            const double* height, std::size_t height_stride,
                            double* hydrostatic_out, double* wet_out, unsigned threads) {
    batch_options options;
    options.threads = threads;
    evaluate_mapping_batch(count, time, time_stride, elevation, elevation_stride, latitude,
                           latitude_stride, height, height_stride, hydrostatic_out, wet_out,
                           options);
}

bool niell(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
           input_series height, const mapping_outputs& out, const batch_options& options) {
    return niell(count, mjd, elevation, latitude, height, out, options, niell_form::c_library);
}

bool niell(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
           input_series height, const mapping_outputs& out, const batch_options& options,
           niell_form form) {
    require_series("niell", "mjd", mjd, count);
    require_series("niell", "elevation", elevation, count);
    require_series("niell", "latitude", latitude, count);
    require_series("niell", "height", height, count);
    batch_points points{mjd.data,    mjd.stride,      elevation.data, elevation.stride,
                        latitude.data, latitude.stride, height.data,  height.stride,
                        out.hydrostatic, out.wet};
    points.hydrostatic_derivative_out = out.hydrostatic_derivative;
    points.wet_derivative_out = out.wet_derivative;
    points.portable = form == niell_form::portable;
    return run_batch(count, options, [&points](std::size_t begin, std::size_t end) {
        evaluate_batch_range(points, begin, end);
    });
}

void niell(std::size_t count, const double* mjd, const double* elevation, const double* latitude,
           const double* height, double* hydrostatic_out, double* wet_out, unsigned threads) {
    require_values("niell", "mjd", mjd, count);
    require_values("niell", "elevation", elevation, count);
    require_values("niell", "latitude", latitude, count);
    require_values("niell", "height", height, count);
    require_values("niell", "hydrostatic_out", hydrostatic_out, count);
    evaluate_mapping_batch(count, mjd, 1, elevation, 1, latitude, 1, height, 1, hydrostatic_out,
                           wet_out, threads);
}

}  // namespace slantfac
