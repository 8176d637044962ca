// Unit and season constants that several models of the core share.
// Internal to the core.
#ifndef SLANTFAC_COMMON_CONSTANTS_HPP
#define SLANTFAC_COMMON_CONSTANTS_HPP

namespace slantfac::detail {

// Degrees to radians: pi/180 as the double 0.017453292519943295 (the
// double nearest M_PI/180). Every model converts its latitude and
// longitude once, by one multiplication.
inline constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;

// 2 pi, as the double the seasonal phases of Niell, GMF and VMF1 are
// computed with (the double nearest 2 pi).
inline constexpr double TWO_PI = 6.283185307179586;

// Length of the seasonal cycle of the empirical models (days): the Julian
// year.
inline constexpr double SEASON_DAYS = 365.25;

// Metres per kilometre: Niell's height correction is per kilometre of
// height, GPT3's lapse rate per kilometre.
inline constexpr double METRES_PER_KILOMETRE = 1000.0;

}  // namespace slantfac::detail

#endif  // SLANTFAC_COMMON_CONSTANTS_HPP
