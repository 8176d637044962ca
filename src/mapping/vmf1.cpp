/*
 * Evaluates VMF1 at a single point and over whole series, with or without the height correction
 * and the elevation derivatives. A single call forms the season and latitude terms, turns them
 * with ah and aw into a pair of fractions and evaluates those at the sine of the elevation. The
 * batch does the same by blocks: a range copies up to B epochs and latitudes into its thread's
 * vmf1_work, block_terms fills in their season and latitude terms, and a loop over the points
 * forms and stores the results. The threads share one vmf1_batch, from whose kept values the
 * stages of each work are built.
 */
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>

#include <cstdint>

#include "batch/batch_runner.hpp"
#include "batch/grouping.hpp"
#include "mapping/batch_io.hpp"
#include "mapping/niell_internal.hpp"
#include "mapping/vmf1_internal.hpp"

namespace slantfac {

using namespace detail;

namespace {

// The elevation and the height play no part here, so all four single-point forms start from these
// fractions. The batch calls vmf1_fractions with the same terms, which keeps the two paths on one
// set of expressions.
fraction_pair vmf1_point_fractions(double mjd, double latitude, double ah, double aw) {
    return vmf1_fractions(empirical_season_at(mjd), empirical_latitude_of(latitude), ah, aw);
}

}  // namespace

mapping_result vmf1(double mjd, double elevation, double latitude, double ah, double aw) {
    // The flag false selects the form without height correction, and 0.0 merely fills the height
    // argument. The height_order argument fixes the order of the products in the height term;
    // rounding depends on it, so the batch loop has to name the same order.
    return height_corrected_results<height_order::kilometres_first>(vmf1_point_fractions(mjd, latitude, ah, aw), sine(elevation), false,
                             0.0);
}

mapping_result vmf1_ht(double mjd, double elevation, double latitude, double height, double ah,
                       double aw) {
    return height_corrected_results<height_order::kilometres_first>(vmf1_point_fractions(mjd, latitude, ah, aw), sine(elevation), true,
                             height);
}

mapping_derivatives vmf1_derivatives(double mjd, double elevation, double latitude, double ah,
                                     double aw) {
    // The cosine goes in beside the sine because a derivative by elevation is the derivative by
    // the sine times the cosine. The elevation is thus in radians.
    return height_corrected_derivatives<height_order::kilometres_first>(vmf1_point_fractions(mjd, latitude, ah, aw), sine(elevation),
                                 cosine(elevation), false, 0.0);
}

mapping_derivatives vmf1_ht_derivatives(double mjd, double elevation, double latitude,
                                        double height, double ah, double aw) {
    return height_corrected_derivatives<height_order::kilometres_first>(vmf1_point_fractions(mjd, latitude, ah, aw), sine(elevation),
                                 cosine(elevation), true, height);
}

namespace {

// Declared ahead because the two types refer to each other: vmf1_batch holds the works, and a
// vmf1_work is constructed from a vmf1_batch.
struct vmf1_work;

// What one batch call shares between its threads: the inputs and outputs,
// and each epoch's season and each latitude's terms, computed once in the
// call however the points are ordered (batch/grouping.hpp).
struct vmf1_batch {
    // A height whose data pointer is null selects the form without height correction.
    input_series mjd, elevation, latitude, height, ah, aw;
    mapping_outputs out;
    std::size_t count;
    shared_values<epoch_key, empirical_season> seasons;
    // An epoch_key holds the bits of one double, so it serves for a latitude as well.
    shared_values<epoch_key, empirical_latitude> latitudes;
    stage_counts season_counts, latitude_counts;
    // Declared last and so destroyed first, while the shared values that the stages of a work
    // point to still exist.
    work_states<vmf1_work> works;

    vmf1_batch(std::size_t n, input_series t, input_series e, input_series lat,
               input_series h, input_series a_h, input_series a_w, const mapping_outputs& o)
        : mjd(t), elevation(e), latitude(lat), height(h), ah(a_h), aw(a_w), out(o), count(n),
          seasons(most_kept_keys<epoch_key, empirical_season>(n)),
          latitudes(most_kept_keys<epoch_key, empirical_latitude>(n)) {}
};

constexpr std::size_t B = STAGE_BLOCK;

// What one thread keeps while it works through its points: the epochs and
// latitudes it met last, and a block's epochs and latitudes.
struct vmf1_work {
    stage<epoch_key, empirical_season, 1024> seasons;
    stage<epoch_key, empirical_latitude, 1024> latitudes;
    // Entry i belongs to point first + i of the range, so the lambdas in block_terms can index by
    // the position in the block.
    double mjd[B], latitude[B];
    empirical_season season[B];
    empirical_latitude latitude_terms[B];

    explicit vmf1_work(vmf1_batch& b)
        : seasons(&b.seasons, b.season_counts, b.count),
          latitudes(&b.latitudes, b.latitude_counts, b.count) {}
};

// The seasons and latitude terms of the n points of a block: point by
// point, or each epoch and latitude once.
void block_terms(vmf1_work& w, std::size_t n) {
    // Epochs and latitudes are decided separately: a block may take its seasons point by point and
    // still look its latitudes up, or the reverse.
    if (w.seasons.direct(n)) {
        for (std::size_t i = 0; i < n; ++i) {
            w.season[i] = empirical_season_at(w.mjd[i]);
        }
    } else {
        // The first lambda gives the key of point i, and the second computes the values still to
        // be found. Keys compare bit patterns, so two epochs share a season only if they are the
        // same double; +0 and -0 count as different.
        w.seasons.resolve(
            n, [&w](std::size_t i) { return epoch_key{{bits_of(w.mjd[i])}}; },
            [&w](std::size_t todo, const std::uint32_t* points, empirical_season* values) {
                for (std::size_t t = 0; t < todo; ++t) {
                    // The index t counts the values to compute and points[t] is a place in the
                    // block: with points = {0, 5}, values[1] is the season of w.mjd[5].
                    values[t] = empirical_season_at(w.mjd[points[t]]);
                }
            });
        for (std::size_t i = 0; i < n; ++i) {
            w.season[i] = w.seasons.value(i);
        }
    }
    if (w.latitudes.direct(n)) {
        for (std::size_t i = 0; i < n; ++i) {
            w.latitude_terms[i] = empirical_latitude_of(w.latitude[i]);
        }
    } else {
        w.latitudes.resolve(
            n, [&w](std::size_t i) { return epoch_key{{bits_of(w.latitude[i])}}; },
            [&w](std::size_t todo, const std::uint32_t* points, empirical_latitude* values) {
                for (std::size_t t = 0; t < todo; ++t) {
                    values[t] = empirical_latitude_of(w.latitude[points[t]]);
                }
            });
        for (std::size_t i = 0; i < n; ++i) {
            w.latitude_terms[i] = w.latitudes.value(i);
        }
    }
}

template <bool Derivatives>
void vmf1_range_of(vmf1_batch& b, std::size_t begin, std::size_t end) {
    // The work is held for the whole range, so what its stages have kept carries over from one
    // block to the next.
    const auto work = b.works.take([&b] { return new vmf1_work(b); });
    vmf1_work& w = *work;
    const bool has_height = b.height.data != nullptr;
    for (std::size_t first = begin; first < end; first += B) {
        // The last block takes what remains: a range of B + 3 points gives blocks of B and 3.
        // Hence n is at least 1 and never exceeds the arrays of the work.
        const std::size_t n = end - first < B ? end - first : B;
        for (std::size_t i = 0; i < n; ++i) {
            w.mjd[i] = value_at(b.mjd, first + i);
            w.latitude[i] = value_at(b.latitude, first + i);
        }
        block_terms(w, n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = first + i;
            const fraction_pair f =
                vmf1_fractions(w.season[i], w.latitude_terms[i], value_at(b.ah, k), value_at(b.aw, k));
            const double e = value_at(b.elevation, k);
            // The height series is read only if it was given, as its data pointer may be null; the
            // 0.0 then goes with has_height false.
            const double h = has_height ? value_at(b.height, k) : 0.0;
            if constexpr (Derivatives) {
                store(b.out, k, height_corrected_derivatives<height_order::kilometres_first>(f, sine(e), cosine(e), has_height, h));
            } else {
                const mapping_result r = height_corrected_results<height_order::kilometres_first>(f, sine(e), has_height, h);
                store(b.out, k, r.hydrostatic, r.wet);
            }
        }
    }
}

// The two instances: with the derivatives, and the plain loop.
void vmf1_range(vmf1_batch& b, std::size_t begin, std::size_t end) {
    // Decided once per range, so the loop over the points has no test for the derivatives and the
    // plain form computes no cosine.
    if (wants_derivatives(b.out)) {
        vmf1_range_of<true>(b, begin, end);
    } else {
        vmf1_range_of<false>(b, begin, end);
    }
}

}  // namespace

bool vmf1(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
          input_series height, input_series ah, input_series aw, const mapping_outputs& out,
          const batch_options& options) {
    // The height may be left out (the form without height correction).
    require_series("vmf1", "mjd", mjd, count);
    require_series("vmf1", "elevation", elevation, count);
    require_series("vmf1", "latitude", latitude, count);
    require_series("vmf1", "ah", ah, count);
    require_series("vmf1", "aw", aw, count);
    // The lambda below refers to b on this stack frame, so every range must be finished before
    // run_batch returns.
    vmf1_batch b(count, mjd, elevation, latitude, height, ah, aw, out);
    return run_batch(count, options,
                     [&b](std::size_t begin, std::size_t end) { vmf1_range(b, begin, end); });
}

// Runs the same range function as vmf1, so splitting the points differently changes only which of
// them meet in a block and in a thread's stages.
bool detail::vmf1_in_chunks(std::size_t count, input_series mjd, input_series elevation,
                            input_series latitude, input_series height, input_series ah,
                            input_series aw, const mapping_outputs& out, unsigned threads,
                            std::size_t chunk_points) {
    vmf1_batch b(count, mjd, elevation, latitude, height, ah, aw, out);
    return run_in_chunks(count, threads, chunk_points,
                         [&b](std::size_t begin, std::size_t end) { vmf1_range(b, begin, end); });
}

}  // namespace slantfac
