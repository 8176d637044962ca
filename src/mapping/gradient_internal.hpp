// The arithmetic of the gradient mapping function that the single-point
// form, the batch and the slant delays share, and the gradient batch with a
// chosen chunking, for tests. Not installed.
#ifndef SLANTFAC_MAPPING_GRADIENT_INTERNAL_HPP
#define SLANTFAC_MAPPING_GRADIENT_INTERNAL_HPP

#include <slantfac/gradient.hpp>

namespace slantfac::detail {

// m_g = 1 / (sin e tan e + C) and its elevation derivative
// -(cos e tan e + sin e / cos^2 e) / (sin e tan e + C)^2, with tan e
// formed as sin e / cos e, from the sine and the cosine of the elevation
// (so that a caller that has them for another model computes them once).
// The derivative is 0 and not computed unless want_derivative.
struct gradient_terms {
    double mapping;
    double derivative;
};

inline gradient_terms gradient_terms_of(double sine, double cosine, double c,
                                        bool want_derivative) {
    const double tangent = sine / cosine;
    const double denominator = sine * tangent + c;
    gradient_terms g{1.0 / denominator, 0.0};
    if (want_derivative) {
        g.derivative =
            -(cosine * tangent + sine / (cosine * cosine)) / (denominator * denominator);
    }
    return g;
}

// The gradient batch in chunks of chunk_points on exactly `threads`
// threads.
bool gradient_in_chunks(std::size_t count, input_series azimuth, input_series elevation,
                        double c, const gradient_outputs& out, unsigned threads,
                        std::size_t chunk_points);

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_GRADIENT_INTERNAL_HPP
