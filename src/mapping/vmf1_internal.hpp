// The steps of VMF1 (vmf1.f, vmf1_ht.f as corrected in 2012) that the
// single-point and the batch evaluator share. Not installed.
#ifndef SLANTFAC_MAPPING_VMF1_INTERNAL_HPP
#define SLANTFAC_MAPPING_VMF1_INTERNAL_HPP

#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>

#include "mapping/empirical_bc.hpp"
#include "mapping/fraction.hpp"

namespace slantfac::detail {

// The fractions of VMF1 from the caller's a coefficients, with b and c as
// in GMF: b_h = 0.0029 and the seasonal c_h, b_w = 0.00146, c_w = 0.04391.
inline fraction_pair vmf1_fractions(const empirical_season& season,
                                    const empirical_latitude& latitude, double ah, double aw) {
    return {prepare_fraction(ah, EMPIRICAL_B_H, empirical_c_h(season, latitude)),
            prepare_fraction(aw, EMPIRICAL_B_W, EMPIRICAL_C_W)};
}

// The vmf1 batch in chunks of chunk_points on exactly `threads` threads
// (for tests of the chunking).
bool vmf1_in_chunks(std::size_t count, input_series mjd, input_series elevation,
                    input_series latitude, input_series height, input_series ah, input_series aw,
                    const mapping_outputs& out, unsigned threads, std::size_t chunk_points);

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_VMF1_INTERNAL_HPP
