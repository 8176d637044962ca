// Writing a batch's outputs (its inputs are read with value_at of
// batch_runner.hpp), for every model's batch. Not installed.
#ifndef SLANTFAC_MAPPING_BATCH_IO_HPP
#define SLANTFAC_MAPPING_BATCH_IO_HPP

#include <slantfac/batch.hpp>
#include <slantfac/mapping_result.hpp>

#include <cstddef>
#include <cstring>

#include "batch/batch_runner.hpp"

namespace slantfac::detail {

// Whether a batch must compute the derivatives.
inline bool wants_derivatives(const mapping_outputs& out) {
    return out.hydrostatic_derivative != nullptr || out.wet_derivative != nullptr;
}

// Stores the wanted results of point k.
inline void store(const mapping_outputs& out, std::size_t k, double hydrostatic, double wet) {
    if (out.hydrostatic != nullptr) {
        out.hydrostatic[k] = hydrostatic;
    }
    if (out.wet != nullptr) {
        out.wet[k] = wet;
    }
}

inline void store(const mapping_outputs& out, std::size_t k, const mapping_derivatives& r) {
    store(out, k, r.hydrostatic, r.wet);
    if (out.hydrostatic_derivative != nullptr) {
        out.hydrostatic_derivative[k] = r.hydrostatic_derivative;
    }
    if (out.wet_derivative != nullptr) {
        out.wet_derivative[k] = r.wet_derivative;
    }
}

// Stores the wanted results of the n points from `first` on, from a
// block's arrays (a null array: not computed, and its output not written).
inline void store_block(const mapping_outputs& out, std::size_t first, std::size_t n,
                        const double* hydrostatic, const double* wet,
                        const double* hydrostatic_derivative, const double* wet_derivative) {
    const auto copy = [first, n](double* target, const double* values) {
        if (target != nullptr && values != nullptr) {
            std::memcpy(target + first, values, n * sizeof(double));
        }
    };
    copy(out.hydrostatic, hydrostatic);
    copy(out.wet, wet);
    copy(out.hydrostatic_derivative, hydrostatic_derivative);
    copy(out.wet_derivative, wet_derivative);
}

// The lanes a block's arrays are padded to: the widest lanes (batch/lanes.hpp).
inline constexpr std::size_t LANE_PADDING = 8;

// Fills out[n..) up to the next multiple of LANE_PADDING with out[n - 1].
inline void pad(std::size_t n, double* out) {
    const double last = n > 0 ? out[n - 1] : 0.0;
    for (std::size_t i = n; i % LANE_PADDING != 0; ++i) {
        out[i] = last;
    }
}

// Points first .. first + n - 1 of a series into out[0..n), and the
// padding after them (up to a whole number of the widest lanes) filled
// with the last point's value, so that lanes may run over the whole of it.
inline void gather(const input_series& series, std::size_t first, std::size_t n, double* out) {
    const double* p = series.data + first * series.stride;
    if (series.stride == 1) {
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = p[i];
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = p[i * series.stride];
        }
    }
    pad(n, out);
}

// The values of points first .. first + n - 1 of a series of count points,
// as lanes may read them (padded): the series itself where it is
// contiguous and has the padding's values after the block, else a copy in
// `copy` (PADDED doubles at least).
inline const double* block_values(const input_series& series, std::size_t count,
                                  std::size_t first, std::size_t n, double* copy) {
    if (series.stride == 1 && first + n + LANE_PADDING <= count) {
        return series.data + first;
    }
    gather(series, first, n, copy);
    return copy;
}

// Asks the processor to bring points first .. first + n - 1 of a
// contiguous series into its caches ahead of their block: the passes over
// a block each read one series, too briefly for the processor to find the
// stream on its own.
inline void prefetch(const input_series& series, std::size_t count, std::size_t first,
                     std::size_t n) {
#if defined(__GNUC__) || defined(__clang__)
    if (series.stride != 1 || first >= count) {
        return;
    }
    const std::size_t end = first + n < count ? first + n : count;
    for (std::size_t k = first; k < end; k += 8) {
        __builtin_prefetch(series.data + k);
    }
#else
    (void)series;
    (void)count;
    (void)first;
    (void)n;
#endif
}

// The number of lanes of width W that cover n values.
inline std::size_t lane_groups(std::size_t n, int width) {
    return (n + static_cast<std::size_t>(width) - 1) / static_cast<std::size_t>(width);
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_BATCH_IO_HPP
