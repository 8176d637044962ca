// The column gravity of the Saastamoinen hydrostatic delay, which the
// zenith delay from pressure and the lifting of Vienna grid delays share.
// Internal to the core.
#ifndef SLANTFAC_ZENITH_COLUMN_GRAVITY_HPP
#define SLANTFAC_ZENITH_COLUMN_GRAVITY_HPP

#include "common/elementary.hpp"

namespace slantfac::detail {

// Saastamoinen (1972) as Davis et al. (1985) give it: the mean gravity of
// the air column over the site relative to 9.784 m/s^2,
//   f(phi, h) = 1 - 0.00266 cos(2 phi) - 0.28e-6 h,
// latitude phi in degrees, ellipsoidal height h in metres.
inline constexpr double GRAVITY_LATITUDE_TERM = 0.00266;
inline constexpr double GRAVITY_HEIGHT_TERM = 0.28e-6;  // per metre

inline double column_gravity(double latitude, double height) {
    return 1.0 - GRAVITY_LATITUDE_TERM * cosine(2.0 * (latitude * RADIANS_PER_DEGREE)) -
           GRAVITY_HEIGHT_TERM * height;
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_ZENITH_COLUMN_GRAVITY_HPP
