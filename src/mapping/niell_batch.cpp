/*
 * Evaluates the Niell mapping functions over arrays of points, in blocks and on several threads.
 * The public functions check their inputs and pack them into batch_points; a niell_call then holds
 * what the threads share, and niell_range works through one index range with a niell_work of its
 * own. For a block it finds the seasonal factors, then the latitude terms and the sines, pads
 * these arrays and runs the point kernel in lanes before storing the results. Seasons and
 * latitudes are either computed directly for the block or looked up by key, so that repeated
 * epochs and sites need not be recomputed.
 */
#include <slantfac/niell.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "batch/batch_runner.hpp"
#include "batch/grouping.hpp"
#include "batch/lanes.hpp"
#include "mapping/batch_io.hpp"
#include "mapping/niell_internal.hpp"

namespace slantfac {

using namespace detail;

namespace {

constexpr std::size_t B = STAGE_BLOCK;
// The kernels advance a full lane at a time, so the last step can run past n: with n = 5 and lanes
// of 4 it touches entries 4 to 7. The padding is the room for that.
constexpr std::size_t PADDED = STAGE_BLOCK + LANE_PADDING;

// What a latitude gives every point there: the nine interpolated series
// and the wet fraction.
struct niell_latitude {
    // The hydrostatic fraction cannot be prepared here as the wet one is, because its a, b and c
    // also depend on the season.
    latitude_coefficients coefficients;
    prepared_fraction wet;
};

niell_latitude niell_latitude_at(double latitude) {
    const latitude_coefficients k = coefficients_at(latitude);
    return {k, wet_fraction(k)};
}

// What one batch call shares between its threads: each latitude's terms
// and each epoch's seasonal factor, computed once in the call.
struct niell_work;

struct niell_call {
    batch_points points;
    std::size_t count;
    shared_values<epoch_key, niell_latitude> latitudes;
    shared_values<epoch_key, double> seasons;
    stage_counts latitude_counts, season_counts;
    // Declared after the shared tables on purpose: members are destroyed in reverse order, so the
    // works go first, while the tables they point to still exist.
    work_states<niell_work> works;

    niell_call(const batch_points& p, std::size_t n)
        : points(p), count(n), latitudes(most_kept_keys<epoch_key, niell_latitude>(n)),
          seasons(most_kept_keys<epoch_key, double>(n)) {}
};

// The series of one block, padded for the widest lanes.
struct niell_block {
    // Set by block_values for the current block, with the arrays below offered as buffers. The
    // kernels load latitude and height through these pointers in full lanes, so the memory behind
    // them must be readable up to the lane that holds point n - 1.
    const double *mjd, *elevation, *latitude, *height;
    double mjd_copy[PADDED], elevation_copy[PADDED], latitude_copy[PADDED], height_copy[PADDED];
    // Per point: its latitude's series and wet fraction, its epoch's
    // northern seasonal factor.
    double avg_a[PADDED], amp_a[PADDED], avg_b[PADDED], amp_b[PADDED], avg_c[PADDED],
        amp_c[PADDED];
    double wet_numerator[PADDED], wet_a[PADDED], wet_b[PADDED], wet_c[PADDED];
    double northern[PADDED];
    double sine[PADDED], cosine[PADDED];
    double hydrostatic[PADDED], wet[PADDED], hydrostatic_derivative[PADDED],
        wet_derivative[PADDED];
    // Scratch for compute_seasons: key_mjd gathers the epochs that a lookup has to compute, angle
    // holds their seasonal angles.
    double key_mjd[PADDED], angle[PADDED];
};

// Spreads one latitude's terms over the block's separate arrays, so that a kernel can load the
// same term of neighbouring points as one lane.
void put_latitude(niell_block& b, std::size_t i, const niell_latitude& l) {
    b.avg_a[i] = l.coefficients.value[AVG_A];
    b.amp_a[i] = l.coefficients.value[AMP_A];
    b.avg_b[i] = l.coefficients.value[AVG_B];
    b.amp_b[i] = l.coefficients.value[AMP_B];
    b.avg_c[i] = l.coefficients.value[AVG_C];
    b.amp_c[i] = l.coefficients.value[AMP_C];
    b.wet_numerator[i] = l.wet.numerator;
    b.wet_a[i] = l.wet.a;
    b.wet_b[i] = l.wet.b;
    b.wet_c[i] = l.wet.c;
}

// The latitude terms of the points of a block in lanes (put_latitude of
// niell_latitude_at, the same bits).
template <int W>
struct niell_latitude_lanes {
    static SLANTFAC_LANES_INLINE void run(niell_block& b, std::size_t n) {
        using T = lane_type<W>;
        // The final step may store beyond n, which the padded arrays allow. The wet numerator is
        // formed here because it depends on latitude alone; the hydrostatic one has to wait for
        // the season in the point kernel.
        for (std::size_t i = 0; i < n; i += W) {
            T k[COEFFICIENT_COUNT];
            coefficients_in_lanes(load_lanes<T>(b.latitude + i), k);
            store_lanes(b.avg_a + i, k[AVG_A]);
            store_lanes(b.amp_a + i, k[AMP_A]);
            store_lanes(b.avg_b + i, k[AVG_B]);
            store_lanes(b.amp_b + i, k[AMP_B]);
            store_lanes(b.avg_c + i, k[AVG_C]);
            store_lanes(b.amp_c + i, k[AMP_C]);
            store_lanes(b.wet_numerator + i,
                        fraction_numerator(k[WET_COEFF_A], k[WET_COEFF_B], k[WET_COEFF_C]));
            store_lanes(b.wet_a + i, k[WET_COEFF_A]);
            store_lanes(b.wet_b + i, k[WET_COEFF_B]);
            store_lanes(b.wet_c + i, k[WET_COEFF_C]);
        }
    }
};

// The angles ((t - t0) 2 pi) / 365.25 of n epochs and their cosines, the
// northern seasonal factors (northern_season<Portable>).
template <bool Portable>
void compute_seasons(niell_block& b, std::size_t n, const double* mjd, double* northern) {
    for (std::size_t t = 0; t < n; ++t) {
        // Half a season from the reference, 182.625 days, the angle is pi and the factor -1. The
        // product is taken before the division; another order could round differently and change
        // the last bits.
        b.angle[t] = ((mjd[t] - season_reference_inline(mjd[t])) * TWO_PI) / SEASON_DAYS;
    }
    niell_cosines<Portable>(n, b.angle, northern);
}

// The points of a block in lanes: season_at, hydrostatic_fraction and
// hydrostatic_result, the wet fraction (or
// niell_fractions_with_derivatives), the same expressions.
template <bool Derivatives>
struct niell_point_lanes {
    template <int W>
    struct kernel {
        static SLANTFAC_LANES_INLINE void run(niell_block& b, std::size_t n) {
            using T = lane_type<W>;
            for (std::size_t i = 0; i < n; i += W) {
                // The stored factor is the northern one, and southern latitudes take it with the
                // opposite sign. With average 3, amplitude 0.5 and factor 1, a coefficient is 2.5
                // in the north and 3.5 in the south. Latitude 0 counts as north.
                const T season = flip_sign_where(load_lanes<T>(b.latitude + i) < 0.0,
                                                 load_lanes<T>(b.northern + i));
                const T a = load_lanes<T>(b.avg_a + i) - load_lanes<T>(b.amp_a + i) * season;
                const T bb = load_lanes<T>(b.avg_b + i) - load_lanes<T>(b.amp_b + i) * season;
                const T c = load_lanes<T>(b.avg_c + i) - load_lanes<T>(b.amp_c + i) * season;
                const T numerator = fraction_numerator(a, bb, c);
                const T wn = load_lanes<T>(b.wet_numerator + i), wa = load_lanes<T>(b.wet_a + i),
                        wb = load_lanes<T>(b.wet_b + i), wc = load_lanes<T>(b.wet_c + i);
                const T s = load_lanes<T>(b.sine + i);
                const T h = load_lanes<T>(b.height + i);
                // Decided at compile time, so the plain kernel neither loads the cosine nor writes
                // the derivative arrays.
                if constexpr (Derivatives) {
                    const T cs = load_lanes<T>(b.cosine + i);
                    const fraction_slope<T> hf = fraction_with_slope_at(numerator, a, bb, c, s);
                    const fraction_slope<T> wf = fraction_with_slope_at(wn, wa, wb, wc, s);
                    const height_slope<T> hc = height_correction_slope_at(s, cs);
                    store_lanes(b.hydrostatic + i,
                                hf.value + height_term<height_order::product_first>(hc.per_km, h));
                    // The fraction's slope is taken with respect to sin e; multiplying by cos e
                    // turns it into the derivative by elevation. The height term already has its
                    // slope per radian, so it is added without that factor.
                    store_lanes(b.hydrostatic_derivative + i,
                                hf.per_sine * cs + height_term<height_order::product_first>(
                                                       hc.per_km_per_radian, h));
                    // The wet function has no height term: the fraction is the whole result.
                    store_lanes(b.wet + i, wf.value);
                    store_lanes(b.wet_derivative + i, wf.per_sine * cs);
                } else {
                    store_lanes(b.hydrostatic + i,
                                fraction_at(numerator, a, bb, c, s) +
                                    height_term<height_order::product_first>(
                                        height_correction_at(s), h));
                    store_lanes(b.wet + i, fraction_at(wn, wa, wb, wc, s));
                }
            }
        }
    };
};

// What one thread keeps while it works through its points.
struct niell_work {
    // Each stage works in front of the table of the same name in niell_call, which it holds by
    // pointer, so a niell_work must not outlive its call.
    stage<epoch_key, niell_latitude, 1024> latitudes;
    stage<epoch_key, double, 1024> seasons;
    niell_block block;

    explicit niell_work(niell_call& c)
        : latitudes(&c.latitudes, c.latitude_counts, c.count),
          seasons(&c.seasons, c.season_counts, c.count) {}
};

// The latitude terms of a block's points, and the sines (and cosines) of
// their elevations: the elementary functions are called in the loop that
// copies the kept terms, so that the processor overlaps the two.
template <bool Portable>
void block_latitudes(niell_work& work, std::size_t n, bool derivatives) {
    niell_block& b = work.block;
    // When the stage chooses direct work for this block, the terms are computed for all n points
    // without a lookup and the function is done.
    if (work.latitudes.direct(n)) {
        run_in_lanes<niell_latitude_lanes>(b, n);
        if (derivatives) {
            niell_sines_cosines<Portable>(n, b.elevation, b.sine, b.cosine);
        } else {
            niell_sines<Portable>(n, b.elevation, b.sine);
        }
        return;
    }
    // The first callback gives a point's key, the bits of its latitude; the second fills in terms
    // for the points it is asked for. Latitudes 48, 48 and -30 make two distinct keys. Since bits
    // are compared, +0.0 and -0.0 are different keys although they are equal as numbers.
    work.latitudes.resolve(
        n, [&b](std::size_t i) { return epoch_key{{bits_of(b.latitude[i])}}; },
        [&b](std::size_t count, const std::uint32_t* points, niell_latitude* out) {
            for (std::size_t t = 0; t < count; ++t) {
                out[t] = niell_latitude_at(b.latitude[points[t]]);
            }
        });
    // The test stands outside the loops, so it is made once per block and the cosine is computed
    // only when derivatives need it.
    if (derivatives) {
        for (std::size_t i = 0; i < n; ++i) {
            put_latitude(b, i, work.latitudes.value(i));
            b.sine[i] = niell_sine<Portable>(b.elevation[i]);
            b.cosine[i] = niell_cosine<Portable>(b.elevation[i]);
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            put_latitude(b, i, work.latitudes.value(i));
            b.sine[i] = niell_sine<Portable>(b.elevation[i]);
        }
    }
}

// Fills b.northern for the n points of the block. The factor is kept without regard to hemisphere,
// so points north and south of the equator at the same epoch can share one value; the point kernel
// applies the sign.
template <bool Portable>
void block_seasons(niell_work& work, std::size_t n) {
    niell_block& b = work.block;
    if (work.seasons.direct(n)) {
        compute_seasons<Portable>(b, n, b.mjd, b.northern);
        return;
    }
    work.seasons.resolve(
        n, [&b](std::size_t i) { return epoch_key{{bits_of(b.mjd[i])}}; },
        [&b](std::size_t count, const std::uint32_t* points, double* out) {
            // points holds indices into the block, not consecutive entries, so the epochs are
            // first gathered into key_mjd for compute_seasons to read in sequence.
            for (std::size_t t = 0; t < count; ++t) {
                b.key_mjd[t] = b.mjd[points[t]];
            }
            compute_seasons<Portable>(b, count, b.key_mjd, out);
        });
    for (std::size_t i = 0; i < n; ++i) {
        b.northern[i] = work.seasons.value(i);
    }
}

input_series series_of(const double* data, std::size_t stride) { return {data, stride}; }

// Processes points begin to end - 1. Apart from the shared tables and the states in c, it writes
// to its own work and to the outputs of its range, so calls on disjoint ranges may run in
// parallel.
void niell_range(niell_call& c, std::size_t begin, std::size_t end) {
    const auto work = c.works.take([&c] { return new niell_work(c); });
    niell_block& b = work->block;
    const batch_points& p = c.points;
    const mapping_outputs out{p.hydrostatic_out, p.wet_out, p.hydrostatic_derivative_out,
                              p.wet_derivative_out};
    const bool derivatives = wants_derivatives(out);
    for (std::size_t first = begin; first < end; first += B) {
        // The last block of a range can be short: a range of two and a half blocks gives B, B and
        // B / 2 points.
        const std::size_t n = std::min(B, end - first);
        b.mjd = block_values(series_of(p.time, p.time_stride), c.count, first, n, b.mjd_copy);
        b.elevation = block_values(series_of(p.elevation, p.elevation_stride), c.count, first, n,
                                   b.elevation_copy);
        b.latitude = block_values(series_of(p.latitude, p.latitude_stride), c.count, first, n,
                                  b.latitude_copy);
        b.height =
            block_values(series_of(p.height, p.height_stride), c.count, first, n, b.height_copy);
        for (const input_series& series :
             {series_of(p.time, p.time_stride), series_of(p.elevation, p.elevation_stride),
              series_of(p.latitude, p.latitude_stride), series_of(p.height, p.height_stride)}) {
            // Asks for the next block's inputs while this one is being computed. On the last block
            // first + B can lie past the data, which is why the count goes along.
            prefetch(series, c.count, first + B, B);
        }
        // The run-time flag becomes a template argument here, once per block, so the loops below
        // it carry no test of the form.
        if (p.portable) {
            block_seasons<true>(*work, n);
            block_latitudes<true>(*work, n, derivatives);
        } else {
            block_seasons<false>(*work, n);
            block_latitudes<false>(*work, n, derivatives);
        }
        // This has to follow the season and latitude steps, which fill these arrays, and precede
        // the kernel, which reads full lanes from them. Without it the last lane could compute on
        // entries left from an earlier block.
        for (double* series : {b.avg_a, b.amp_a, b.avg_b, b.amp_b, b.avg_c, b.amp_c,
                               b.wet_numerator, b.wet_a, b.wet_b, b.wet_c, b.northern, b.sine,
                               b.cosine}) {
            pad(n, series);
        }
        if (derivatives) {
            run_in_lanes<niell_point_lanes<true>::kernel>(b, n);
            store_block(out, first, n, b.hydrostatic, b.wet, b.hydrostatic_derivative,
                        b.wet_derivative);
        } else {
            run_in_lanes<niell_point_lanes<false>::kernel>(b, n);
            // The derivative arrays were not computed for this block, so null pointers are passed
            // in their place.
            store_block(out, first, n, b.hydrostatic, b.wet, nullptr, nullptr);
        }
    }
}

}  // namespace

void detail::evaluate_batch_range(const batch_points& p, std::size_t begin, std::size_t end) {
    // No total count is known here, so end stands in for it: block_values and prefetch are then
    // told of no point beyond the range. The work runs on the calling thread.
    niell_call c(p, end);
    niell_range(c, begin, end);
}

void detail::evaluate_batch_in_chunks(const batch_points& points, std::size_t count,
                                      unsigned threads, std::size_t chunk_points) {
    // One niell_call serves all the chunks, so a latitude or epoch met in one chunk can be reused
    // in another.
    niell_call c(points, count);
    run_in_chunks(count, threads, chunk_points,
                  [&c](std::size_t begin, std::size_t end) { niell_range(c, begin, end); });
}

namespace {

bool run_niell(const batch_points& points, std::size_t count, const batch_options& options) {
    // The call lives on this stack frame and is captured by reference, so run_batch must have
    // finished with its ranges before it returns.
    niell_call c(points, count);
    return run_batch(count, options,
                     [&c](std::size_t begin, std::size_t end) { niell_range(c, begin, end); });
}

}  // namespace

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
    // The hydrostatic output is required, while wet_out is passed on unchecked. The derivative
    // outputs and the portable flag are not set below and keep their defaults.
    require_values("evaluate_mapping_batch", "hydrostatic_out", hydrostatic_out, count);
    const batch_points points{time,   time_stride,   elevation,       elevation_stride,
                              latitude, latitude_stride, height,      height_stride,
                              hydrostatic_out, wet_out};
    return run_niell(points, count, options);
}

void evaluate_mapping_batch(std::size_t count, const double* time, std::size_t time_stride,
                            const double* elevation, std::size_t elevation_stride,
                            const double* latitude, std::size_t latitude_stride,
                            const double* height, std::size_t height_stride,
                            double* hydrostatic_out, double* wet_out, unsigned threads) {
    // Other options keep their defaults, and the bool result of the overload called here is
    // dropped.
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

// The other batch overload of niell that takes options ends here too. The inputs are checked under
// the parameter names used here; the pointers in out are passed on without a check.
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
    // niell_range rebuilds a mapping_outputs from these fields, and wants_derivatives decides from
    // it whether the kernel with derivatives runs.
    points.hydrostatic_derivative_out = out.hydrostatic_derivative;
    points.wet_derivative_out = out.wet_derivative;
    points.portable = form == niell_form::portable;
    return run_niell(points, count, options);
}

void niell(std::size_t count, const double* mjd, const double* elevation, const double* latitude,
           const double* height, double* hydrostatic_out, double* wet_out, unsigned threads) {
    // evaluate_mapping_batch repeats these checks under its own name; making them here first lets
    // a failure name the function that was called.
    require_values("niell", "mjd", mjd, count);
    require_values("niell", "elevation", elevation, count);
    require_values("niell", "latitude", latitude, count);
    require_values("niell", "height", height, count);
    require_values("niell", "hydrostatic_out", hydrostatic_out, count);
    // A stride of 1 is passed for each input because the arrays are contiguous, one value per
    // point.
    evaluate_mapping_batch(count, mjd, 1, elevation, 1, latitude, 1, height, 1, hydrostatic_out,
                           wet_out, threads);
}

}  // namespace slantfac
