// The gradient mapping function of Chen and Herring (1997), which scales
// the horizontal gradients G_N, G_E of the troposphere into the slant
// delay: m_g(e) (G_N cos a + G_E sin a).
//
// Reference:
//   Chen, G., T. A. Herring, 1997, "Effects of atmospheric azimuthal
//   asymmetry on the analysis of space geodetic data", J. Geophys. Res.
//   102(B9), 20489-20502, doi:10.1029/97JB01739.
#ifndef SLANTFAC_GRADIENT_HPP
#define SLANTFAC_GRADIENT_HPP

#include <cstddef>

#include <slantfac/batch.hpp>

namespace slantfac {

/// The constant C of m_g(e) = 1 / (sin e tan e + C) that Chen and Herring,
/// the IERS Conventions (2003), TU Wien and Orekit use.
inline constexpr double CHEN_HERRING_C = 0.0032;
/// The constant of the IERS Conventions (2010) a-priori gradient routine
/// APG.F.
inline constexpr double APG_GRADIENT_C = 0.0031;

/// The gradient mapping function at one direction, with its partials.
struct gradient_result {
    double mapping;     ///< m_g(e) = 1 / (sin e tan e + C)
    double north;       ///< m_g(e) cos(a): the partial with respect to G_N
    double east;        ///< m_g(e) sin(a): the partial with respect to G_E
    double derivative;  ///< d m_g / d e, per radian
};

/// The gradient mapping function m_g at an elevation (radians).
///
/// Notes:
/// 1. m_g(e) = 1 / (sin e tan e + C), tan e formed as sin e / cos e. Sizes
///    with C = 0.0032: 92.38 at 5 degrees, 29.57 at 10, 13.78 at 15, 3.426
///    at 30, 0.665 at 60. C = 0.0031 (APG_GRADIENT_C) gives 0.9% more at 5
///    degrees.
/// 2. At elevation 0, m_g = 1/C; at the zenith it is near 6e-17 (cos e of
///    the double nearest pi/2), not 0. Negative elevations give the value
///    of |e| (sin e tan e is even). NaN or infinite elevations give NaN.
/// 3. The slant delay of gradients G_N, G_E (a length) is m_g (G_N cos a +
///    G_E sin a), a the azimuth from north towards east.
double gradient_mapping(double elevation, double c = CHEN_HERRING_C);

/// m_g with its azimuth partials and elevation derivative, for an azimuth
/// (radians from north, positive towards east) and an elevation (radians):
/// mapping is gradient_mapping's to the bit, north = m_g cos a, east = m_g
/// sin a, derivative = -(cos e tan e + sin e / cos^2 e) / (sin e tan e +
/// C)^2 per radian.
gradient_result gradient(double azimuth, double elevation, double c = CHEN_HERRING_C);

/// Where a batch writes the gradient results: N doubles each, or null.
struct gradient_outputs {
    double* mapping = nullptr;
    double* north = nullptr;
    double* east = nullptr;
    double* derivative = nullptr;
};

/// gradient for N points; azimuth may be "not given" (null data) when north
/// and east are not wanted. Element k of each output is, to the bit, what
/// gradient gives for point k, for every thread count and chunking.
/// Returns false when stopped. Throws std::invalid_argument, before it
/// writes anything, when count > 0 and the elevation, the C series or (with
/// north or east wanted) the azimuth is null; nothing else.
bool gradient(std::size_t count, input_series azimuth, input_series elevation, double c,
              const gradient_outputs& out, const batch_options& options = {});

/// The same with a constant C per point (a series: stride 0 repeats one).
bool gradient(std::size_t count, input_series azimuth, input_series elevation, input_series c,
              const gradient_outputs& out, const batch_options& options = {});

}  // namespace slantfac

#endif  // SLANTFAC_GRADIENT_HPP
