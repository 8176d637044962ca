/*
 * Evaluates VMF3 at a single point and over whole series, the batch in lanes of doubles. For each
 * block, vmf3_range_of first sets the input pointers, then block_seasons fills the epochs' factors
 * and block_bc combines them with the sites' parameters into b and c. Only then does a
 * vmf3_point_lanes kernel form the mapping factors, which are stored for the n real points.
 * Threads share the sites and seasons kept in one vmf3_call, while each vmf3_work has its own
 * block, several of whose series double as working space. Every series read in lanes must be
 * padded beyond n first.
 */
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>

#include <cstdint>
#include <limits>
#include <memory>

#include "batch/batch_runner.hpp"
#include "batch/grouping.hpp"
#include "batch/lanes.hpp"
#include "mapping/batch_io.hpp"
#include "mapping/niell_internal.hpp"
#include "mapping/vmf3_internal.hpp"

namespace slantfac {

using namespace detail;

namespace {

// The flags are template arguments, so each of the four public forms gets its own instance. The
// latitude and longitude fix the site, the epoch fixes the season, and b and c follow from the two
// before the elevation comes in.
template <bool WithHeight, bool WithDerivatives>
mapping_derivatives vmf3_single(double mjd, double elevation, double latitude, double longitude,
                                double height, double ah, double aw) {
    const vmf3_bc k = vmf3_bc_at(vmf3_site_at(latitude, longitude), vienna_season_at(mjd));
    return vmf3_point<WithHeight, WithDerivatives>(k, elevation, height, ah, aw);
}

// Used with the instances that have WithDerivatives false; the derivative fields are dropped here
// and not read.
mapping_result values(const mapping_derivatives& d) { return {d.hydrostatic, d.wet}; }

}  // namespace

mapping_result vmf3(double mjd, double elevation, double latitude, double longitude, double ah,
                    double aw) {
    // The 0.0 fills the height argument of an instance built without the height correction.
    return values(vmf3_single<false, false>(mjd, elevation, latitude, longitude, 0.0, ah, aw));
}

mapping_result vmf3_ht(double mjd, double elevation, double latitude, double longitude,
                       double height, double ah, double aw) {
    return values(vmf3_single<true, false>(mjd, elevation, latitude, longitude, height, ah, aw));
}

mapping_derivatives vmf3_derivatives(double mjd, double elevation, double latitude,
                                     double longitude, double ah, double aw) {
    return vmf3_single<false, true>(mjd, elevation, latitude, longitude, 0.0, ah, aw);
}

mapping_derivatives vmf3_ht_derivatives(double mjd, double elevation, double latitude,
                                        double longitude, double height, double ah, double aw) {
    return vmf3_single<true, true>(mjd, elevation, latitude, longitude, height, ah, aw);
}

namespace {

constexpr std::size_t B = STAGE_BLOCK;
// A lane load at i reads W doubles even where fewer points are left. With n = 5 and W = 4 the
// loads start at 0 and 4, and the second touches entries 4 to 7. A load can run at most W - 1
// entries past n, which is the room the padding has to give.
constexpr std::size_t PADDED = STAGE_BLOCK + LANE_PADDING;

// The inputs as given_series leaves them: height alone may have a null data pointer, which selects
// the form without height correction.
struct vmf3_series {
    input_series mjd, elevation, latitude, longitude, height, ah, aw;
    mapping_outputs out;
};

// What one batch call shares between its threads: each site's 20 seasonal
// parameters and each epoch's seasonal factors, computed once in the call.
struct vmf3_work;

struct vmf3_call {
    vmf3_series in;
    // The number of points the series are read to, passed on to block_values with every block. It
    // also bounds how many sites and epochs are worth keeping.
    std::size_t count;
    shared_values<site_key, vmf3_site> sites;
    shared_values<epoch_key, vienna_season> seasons;
    stage_counts site_counts, season_counts;
    // Last member, hence destroyed first: the stages inside a work hold pointers to the sites and
    // seasons above.
    work_states<vmf3_work> works;

    vmf3_call(const vmf3_series& series, std::size_t points)
        : in(series), count(points), sites(most_kept_keys<site_key, vmf3_site>(points)),
          seasons(most_kept_keys<epoch_key, vienna_season>(points)) {}
};

// The series of one block, padded for the widest lanes.
struct vmf3_block {
    // Set anew for every block from block_values, which is handed the matching copy array below as
    // room. They must not be used after the block they were set for; height is null in the form
    // without height correction.
    const double *mjd, *elevation, *latitude, *longitude, *height, *ah, *aw;
    double mjd_copy[PADDED], elevation_copy[PADDED], latitude_copy[PADDED],
        longitude_copy[PADDED], height_copy[PADDED], ah_copy[PADDED], aw_copy[PADDED];
    // Per point: the seasonal parameters of its site (when the sites are
    // computed point by point), its epoch's factors, b and c.
    double parameter[VMF3_PARAMETERS][PADDED];
    // Filled per point at the end of block_seasons, but overwritten in between when it computes
    // missing epochs.
    double cos_annual[PADDED], sin_annual[PADDED], cos_semiannual[PADDED],
        sin_semiannual[PADDED];
    // One value per point, written by block_bc on either of its paths and padded afterwards by
    // vmf3_range_of.
    double bh[PADDED], bw[PADDED], ch[PADDED], cw[PADDED];
    // The cosine is filled only when derivatives are wanted; otherwise it holds stale values that
    // the kernel does not read.
    double sine[PADDED], cosine[PADDED];
    double hydrostatic[PADDED], wet[PADDED], hydrostatic_derivative[PADDED],
        wet_derivative[PADDED];
    // The sites and epochs to compute, and working series.
    double key_latitude[PADDED], key_longitude[PADDED], key_mjd[PADDED];
    // The two angle series are working space twice over: for the annual and semi-annual arguments,
    // and for latitudes and longitudes in radians. Nothing may rely on them across calls.
    double angle[PADDED], angle2[PADDED], sin_latitude[PADDED], cos_latitude[PADDED],
        sin_longitude[PADDED], cos_longitude[PADDED];
};

// The parameters of count sites, from the sines and cosines in the block,
// into `parameter` (each series PADDED long), in lanes.
struct vmf3_site_series {
    // Bundles the arguments of the lane kernel. The target is passed separately from the block,
    // although both callers aim it at the block's own parameter array.
    const vmf3_block* block;
    double (*parameter)[PADDED];
    std::size_t count;
};

template <int W>
struct vmf3_site_lanes {
    static SLANTFAC_LANES_INLINE void run(const vmf3_site_series& s) {
        using T = lane_type<W>;
        // Twenty sums where the lanes have registers for them, else ten.
        constexpr int PER_PASS = W >= 8 ? 20 : 10;
        const vmf3_block& b = *s.block;
        // The last step may go past count: it reads padded sines and cosines and stores into the
        // spare entries, which no one takes for a site.
        for (std::size_t i = 0; i < s.count; i += W) {
            T parameter[VMF3_PARAMETERS];
            vmf3_parameters_at<PER_PASS>(
                load_lanes<T>(b.sin_latitude + i), load_lanes<T>(b.cos_latitude + i),
                load_lanes<T>(b.sin_longitude + i), load_lanes<T>(b.cos_longitude + i),
                parameter);
            for (int p = 0; p < VMF3_PARAMETERS; ++p) {
                // Parameter p of W neighbouring sites goes into series p. With W = 4, i = 4 and p
                // = 2, entries parameter[2][4] to parameter[2][7] are written.
                store_lanes(s.parameter[p] + i, parameter[p]);
            }
        }
    }
};

// The sites of count latitudes and longitudes (degrees) into `parameter`.
void compute_sites(vmf3_block& b, std::size_t count, const double* latitude,
                   const double* longitude, double (*parameter)[PADDED]) {
    // Only latitude and longitude come in degrees; the elevation goes to the sine functions as it
    // is, in radians.
    for (std::size_t t = 0; t < count; ++t) {
        b.angle[t] = latitude[t] * RADIANS_PER_DEGREE;
        b.angle2[t] = longitude[t] * RADIANS_PER_DEGREE;
    }
    sines_cosines(count, b.angle, b.sin_latitude, b.cos_latitude);
    sines_cosines(count, b.angle2, b.sin_longitude, b.cos_longitude);
    // Must follow the sines and cosines and come before the lanes, which load whole lanes from
    // these four series.
    for (double* series : {b.sin_latitude, b.cos_latitude, b.sin_longitude, b.cos_longitude}) {
        pad(count, series);
    }
    const vmf3_site_series series{&b, parameter, count};
    run_in_lanes<vmf3_site_lanes>(series);
}

// b and c of the points of a block in lanes from their sites' parameters
// (in the block) and epochs' factors: vmf3_bc_at's expressions.
template <int W>
struct vmf3_bc_lanes {
    static SLANTFAC_LANES_INLINE void run(vmf3_block& b, std::size_t n) {
        using T = lane_type<W>;
        // The order of this table has to match the order of the quantities within the parameters,
        // as q indexes both.
        double* const out[VMF3_QUANTITIES] = {b.bh, b.bw, b.ch, b.cw};
        for (std::size_t i = 0; i < n; i += W) {
            const T ca = load_lanes<T>(b.cos_annual + i), sa = load_lanes<T>(b.sin_annual + i),
                    cs = load_lanes<T>(b.cos_semiannual + i),
                    ss = load_lanes<T>(b.sin_semiannual + i);
            for (int q = 0; q < VMF3_QUANTITIES; ++q) {
                // Start of the five terms of quantity q. For q = 2 this is 10, so parameters 10 to
                // 14 give ch.
                const int p = VMF3_PARTS * q;
                store_lanes(out[q] + i,
                            seasonal_sum(load_lanes<T>(b.parameter[p] + i),
                                         load_lanes<T>(b.parameter[p + 1] + i),
                                         load_lanes<T>(b.parameter[p + 2] + i),
                                         load_lanes<T>(b.parameter[p + 3] + i),
                                         load_lanes<T>(b.parameter[p + 4] + i), ca, sa, cs, ss));
            }
        }
    }
};

// The points of a block in lanes: vmf3_point's expressions.
template <bool WithHeight, bool WithDerivatives>
struct vmf3_point_lanes {
    // The lane width is a template argument of its own because run_in_lanes takes a template on
    // the width alone. The outer struct fixes the two flags first, and the caller names the inner
    // one.
    template <int W>
    struct kernel {
        static SLANTFAC_LANES_INLINE void run(vmf3_block& b, std::size_t n) {
            using T = lane_type<W>;
            for (std::size_t i = 0; i < n; i += W) {
                const T ah = load_lanes<T>(b.ah + i), aw = load_lanes<T>(b.aw + i);
                const T bh = load_lanes<T>(b.bh + i), ch = load_lanes<T>(b.ch + i);
                const T bw = load_lanes<T>(b.bw + i), cw = load_lanes<T>(b.cw + i);
                // The numerators depend on a, b and c but not on the elevation, so they are formed
                // before the sine is loaded.
                const T hydrostatic_numerator = fraction_numerator(ah, bh, ch);
                const T wet_numerator = fraction_numerator(aw, bw, cw);
                const T s = load_lanes<T>(b.sine + i);
                if constexpr (WithDerivatives) {
                    const T c = load_lanes<T>(b.cosine + i);
                    const fraction_slope<T> hf =
                        fraction_with_slope_at(hydrostatic_numerator, ah, bh, ch, s);
                    const fraction_slope<T> wf = fraction_with_slope_at(wet_numerator, aw, bw, cw, s);
                    T hydrostatic = hf.value;
                    // Chain rule: the slope of the fraction is by the sine of the elevation, and
                    // the cosine turns it into a derivative by the elevation in radians.
                    T hydrostatic_derivative = hf.per_sine * c;
                    if constexpr (WithHeight) {
                        const T h = load_lanes<T>(b.height + i);
                        const height_slope<T> hc = height_correction_slope_at(s, c);
                        // Only the hydrostatic factor and its derivative get the height term; the
                        // wet ones are stored without it. The order product_first affects the
                        // rounding, so both branches of the kernel name the same one.
                        hydrostatic =
                            hydrostatic + height_term<height_order::product_first>(hc.per_km, h);
                        hydrostatic_derivative =
                            hydrostatic_derivative +
                            height_term<height_order::product_first>(hc.per_km_per_radian, h);
                    }
                    store_lanes(b.hydrostatic + i, hydrostatic);
                    store_lanes(b.hydrostatic_derivative + i, hydrostatic_derivative);
                    store_lanes(b.wet + i, wf.value);
                    store_lanes(b.wet_derivative + i, wf.per_sine * c);
                } else {
                    T hydrostatic = fraction_at(hydrostatic_numerator, ah, bh, ch, s);
                    if constexpr (WithHeight) {
                        hydrostatic = hydrostatic + height_term<height_order::product_first>(
                                                        height_correction_at(s),
                                                        load_lanes<T>(b.height + i));
                    }
                    store_lanes(b.hydrostatic + i, hydrostatic);
                    store_lanes(b.wet + i, fraction_at(wet_numerator, aw, bw, cw, s));
                }
            }
        }
    };
};

// What one thread keeps while it works through its points.
struct vmf3_work {
    // Sites are keyed by the bits of latitude and longitude together, seasons by the bits of the
    // epoch. The stages keep their contents between blocks, whereas the block is refilled each
    // time.
    stage<site_key, vmf3_site, 4096> sites;
    stage<epoch_key, vienna_season, 1024> seasons;
    vmf3_block block;

    explicit vmf3_work(vmf3_call& c)
        : sites(&c.sites, c.site_counts, c.count), seasons(&c.seasons, c.season_counts, c.count) {}
};

// The seasonal factors of a block: point by point, or each epoch once.
void block_seasons(vmf3_work& work, std::size_t n) {
    vmf3_block& b = work.block;
    // The direct way writes the factors straight into the per-point series and leaves the stage
    // without values for this block, so value(i) must not be asked for after it.
    if (work.seasons.direct(n)) {
        vienna_seasons(n, b.mjd, b.cos_annual, b.sin_annual, b.cos_semiannual, b.sin_semiannual,
                       b.angle, b.angle2);
        return;
    }
    work.seasons.resolve(
        n, [&b](std::size_t i) { return epoch_key{{bits_of(b.mjd[i])}}; },
        [&b](std::size_t count, const std::uint32_t* points, vienna_season* out) {
            // Gathers the missing epochs without gaps so that their sines and cosines are computed
            // together. With points = {0, 5}, key_mjd starts with mjd[0] and mjd[5], and out[1] is
            // the season of point 5.
            for (std::size_t t = 0; t < count; ++t) {
                b.key_mjd[t] = b.mjd[points[t]];
            }
            // The per-point series serve as working space here.
            vienna_seasons(count, b.key_mjd, b.cos_annual, b.sin_annual, b.cos_semiannual,
                           b.sin_semiannual, b.angle, b.angle2);
            for (std::size_t t = 0; t < count; ++t) {
                out[t] = {b.cos_annual[t], b.sin_annual[t], b.cos_semiannual[t],
                          b.sin_semiannual[t]};
            }
        });
    // Has to come after resolve, which leaves the factors of the computed epochs at the front of
    // these series, in an order that is not that of the points.
    for (std::size_t i = 0; i < n; ++i) {
        const vienna_season& s = work.seasons.value(i);
        b.cos_annual[i] = s.cos_annual;
        b.sin_annual[i] = s.sin_annual;
        b.cos_semiannual[i] = s.cos_semiannual;
        b.sin_semiannual[i] = s.sin_semiannual;
    }
}

// b and c of every point of a block: from parameters computed point by
// point in lanes, or from each site's kept parameters (one point after
// another, a point of the same site and epoch as the one before taking its
// values).
void block_bc(vmf3_work& work, std::size_t n) {
    vmf3_block& b = work.block;
    // The direct path loads these four series in whole lanes. The other path reads them point by
    // point and does not need the padding.
    for (double* series : {b.cos_annual, b.sin_annual, b.cos_semiannual, b.sin_semiannual}) {
        pad(n, series);
    }
    // Here column i of the parameters belongs to point i, so b and c can be summed in lanes
    // without any lookup.
    if (work.sites.direct(n)) {
        compute_sites(b, n, b.latitude, b.longitude, b.parameter);
        run_in_lanes<vmf3_bc_lanes>(b, n);
        return;
    }
    work.sites.resolve(
        n, [&b](std::size_t i) { return site_key{{bits_of(b.latitude[i]), bits_of(b.longitude[i])}}; },
        [&b](std::size_t count, const std::uint32_t* points, vmf3_site* out) {
            // Collects the sites still to be computed at the front of the key series, as
            // block_seasons does with epochs.
            for (std::size_t t = 0; t < count; ++t) {
                b.key_latitude[t] = b.latitude[points[t]];
                b.key_longitude[t] = b.longitude[points[t]];
            }
            compute_sites(b, count, b.key_latitude, b.key_longitude, b.parameter);
            // Turns the result round: the lanes leave one series per parameter, while a kept site
            // holds its 20 parameters together. The block's parameter array is just working space
            // on this path.
            for (std::size_t t = 0; t < count; ++t) {
                for (int p = 0; p < VMF3_PARAMETERS; ++p) {
                    out[t].parameter[p] = b.parameter[p][t];
                }
            }
        });
    // Null so that the first point matches no site; the test below then stops before it would read
    // b.mjd[-1].
    const vmf3_site* previous = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        const vmf3_site& site = work.sites.value(i);
        // The address stands for the site, and equal epoch bits mean equal seasonal factors, so b
        // and c are those of the point before. For one site at epochs 1, 1, 2 the second point
        // copies and the third is computed. Comparing bits lets repeated NaN epochs match too.
        if (&site == previous && bits_of(b.mjd[i]) == bits_of(b.mjd[i - 1])) {
            b.bh[i] = b.bh[i - 1];
            b.bw[i] = b.bw[i - 1];
            b.ch[i] = b.ch[i - 1];
            b.cw[i] = b.cw[i - 1];
            continue;
        }
        previous = &site;
        const vienna_season s{b.cos_annual[i], b.sin_annual[i], b.cos_semiannual[i],
                              b.sin_semiannual[i]};
        const vmf3_bc k = vmf3_bc_at(site, s);
        b.bh[i] = k.bh;
        b.bw[i] = k.bw;
        b.ch[i] = k.ch;
        b.cw[i] = k.cw;
    }
}

template <bool WithHeight>
void vmf3_range_of(vmf3_call& c, std::size_t begin, std::size_t end) {
    const auto work = c.works.take([&c] { return new vmf3_work(c); });
    vmf3_block& b = work->block;
    // The height is a template argument but the derivatives are a plain flag, tested once per
    // block to choose the kernel.
    const bool derivatives = wants_derivatives(c.in.out);
    for (std::size_t first = begin; first < end; first += B) {
        const std::size_t n = end - first < B ? end - first : B;
        b.mjd = block_values(c.in.mjd, c.count, first, n, b.mjd_copy);
        b.elevation = block_values(c.in.elevation, c.count, first, n, b.elevation_copy);
        b.latitude = block_values(c.in.latitude, c.count, first, n, b.latitude_copy);
        b.longitude = block_values(c.in.longitude, c.count, first, n, b.longitude_copy);
        // The height series has no data in the form without correction, so it is not touched
        // there.
        b.height = WithHeight ? block_values(c.in.height, c.count, first, n, b.height_copy)
                              : nullptr;
        b.ah = block_values(c.in.ah, c.count, first, n, b.ah_copy);
        b.aw = block_values(c.in.aw, c.count, first, n, b.aw_copy);
        // The seasons come first because block_bc reads the factors they leave in the block.
        block_seasons(*work, n);
        block_bc(*work, n);
        // The kept-sites path of block_bc writes exactly n entries, so b and c need padding before
        // the kernel loads whole lanes.
        for (double* series : {b.bh, b.bw, b.ch, b.cw}) {
            pad(n, series);
        }
        if (derivatives) {
            sines_cosines(n, b.elevation, b.sine, b.cosine);
            pad(n, b.sine);
            pad(n, b.cosine);
            run_in_lanes<vmf3_point_lanes<WithHeight, true>::template kernel>(b, n);
            // Passing n keeps the results computed from padding out of the caller's series.
            store_block(c.in.out, first, n, b.hydrostatic, b.wet, b.hydrostatic_derivative,
                        b.wet_derivative);
        } else {
            sines(n, b.elevation, b.sine);
            pad(n, b.sine);
            run_in_lanes<vmf3_point_lanes<WithHeight, false>::template kernel>(b, n);
            // No derivatives were computed, so null pointers go in their place and the stale
            // derivative series of the block are not passed on.
            store_block(c.in.out, first, n, b.hydrostatic, b.wet, nullptr, nullptr);
        }
    }
}

void vmf3_range(vmf3_call& c, std::size_t begin, std::size_t end) {
    // A null height pointer selects the form for the whole range; it is the one input that
    // given_series leaves as it came.
    if (c.in.height.data != nullptr) {
        vmf3_range_of<true>(c, begin, end);
    } else {
        vmf3_range_of<false>(c, begin, end);
    }
}

// A series not given reads NaN for every point (the height selects the form
// without the height correction instead).
vmf3_series given_series(input_series mjd, input_series elevation, input_series latitude,
                         input_series longitude, input_series height, input_series ah,
                         input_series aw, const mapping_outputs& out) {
    // Static, so that a series referring to this value stays valid after the function has
    // returned.
    static const double not_given = std::numeric_limits<double>::quiet_NaN();
    const auto given = [](input_series s) { return s.data != nullptr ? s : repeated(not_given); };
    return {given(mjd),       given(elevation), given(latitude), given(longitude),
            height,           given(ah),        given(aw),       out};
}

}  // namespace

void detail::vmf3_batch_range(std::size_t begin, std::size_t end, input_series mjd,
                              input_series elevation, input_series latitude,
                              input_series longitude, input_series height, input_series ah,
                              input_series aw, const mapping_outputs& out) {
    // The points are indexed from the start of the series, not from begin, so end serves as the
    // count and each series has to cover end points. The range runs on the calling thread.
    vmf3_call c(given_series(mjd, elevation, latitude, longitude, height, ah, aw, out), end);
    vmf3_range(c, begin, end);
}

bool detail::vmf3_in_chunks(std::size_t count, input_series mjd, input_series elevation,
                            input_series latitude, input_series longitude, input_series height,
                            input_series ah, input_series aw, const mapping_outputs& out,
                            unsigned threads, std::size_t chunk_points) {
    vmf3_call c(given_series(mjd, elevation, latitude, longitude, height, ah, aw, out), count);
    // The lambda holds c by reference, so all chunks must be done before this function returns.
    return run_in_chunks(count, threads, chunk_points, [&c](std::size_t begin, std::size_t end) {
        vmf3_range(c, begin, end);
    });
}

bool vmf3(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
          input_series longitude, input_series height, input_series ah, input_series aw,
          const mapping_outputs& out, const batch_options& options) {
    // With no output asked for there is nothing to compute, and the call reports success without
    // reading any input. One series given is enough to go on.
    if (out.hydrostatic == nullptr && out.wet == nullptr && out.hydrostatic_derivative == nullptr &&
        out.wet_derivative == nullptr) {
        return true;
    }
    vmf3_call c(given_series(mjd, elevation, latitude, longitude, height, ah, aw, out), count);
    return run_batch(count, options,
                     [&c](std::size_t begin, std::size_t end) { vmf3_range(c, begin, end); });
}

}  // namespace slantfac
