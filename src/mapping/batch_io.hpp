// Writing a batch's outputs (its inputs are read with value_at of
// batch_runner.hpp), for every model's batch. Not installed.
#ifndef SLANTFAC_MAPPING_BATCH_IO_HPP
#define SLANTFAC_MAPPING_BATCH_IO_HPP

#include <slantfac/batch.hpp>
#include <slantfac/mapping_result.hpp>

#include <cstddef>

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

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_BATCH_IO_HPP
