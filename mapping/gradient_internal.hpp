// The gradient batch with a chosen chunking, for tests. Not installed.
#ifndef SLANTFAC_MAPPING_GRADIENT_INTERNAL_HPP
#define SLANTFAC_MAPPING_GRADIENT_INTERNAL_HPP

#include <slantfac/gradient.hpp>

namespace slantfac::detail {

// The gradient batch in chunks of chunk_points on exactly `threads`
// threads.
bool gradient_in_chunks(std::size_t count, input_series azimuth, input_series elevation,
                        double c, const gradient_outputs& out, unsigned threads,
                        std::size_t chunk_points);

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_GRADIENT_INTERNAL_HPP
