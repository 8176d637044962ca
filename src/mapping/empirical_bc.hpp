// The b and c coefficients that GMF and VMF1 share (Boehm et al. 2006,
// GMF.F step 5 and vmf1.f): fixed b_h, b_w, c_w, and a seasonal c_h with a
// hemisphere switch, on the continuous day count of GMF. Not installed.
#ifndef SLANTFAC_MAPPING_EMPIRICAL_BC_HPP
#define SLANTFAC_MAPPING_EMPIRICAL_BC_HPP

#include <slantfac/niell.hpp>

#include "common/elementary.hpp"

namespace slantfac::detail {

inline constexpr double EMPIRICAL_B_H = 0.0029;
inline constexpr double EMPIRICAL_B_W = 0.00146;
inline constexpr double EMPIRICAL_C_W = 0.04391;
inline constexpr double EMPIRICAL_C0_H = 0.062;
inline constexpr double NORTH_C11_H = 0.005;
inline constexpr double NORTH_C10_H = 0.001;
inline constexpr double SOUTH_C11_H = 0.007;
inline constexpr double SOUTH_C10_H = 0.002;
// pi, as the double nearest it: the phase of the southern c_h.
inline constexpr double SOUTHERN_PHASE = 3.141592653589793;
// MJD 44239 is 1980-01-01; the day count is shifted by Niell's 28 days.
inline constexpr double DAY_COUNT_ORIGIN_MJD = 44239.0;
inline constexpr double DAY_COUNT_SHIFT_DAYS = 28.0;

// The continuous day count doy = MJD - 44239 + 1 - 28 (left to right; not
// reduced to a day of the year).
inline double empirical_day_count(double mjd) {
    return mjd - DAY_COUNT_ORIGIN_MJD + 1.0 - DAY_COUNT_SHIFT_DAYS;
}

// The seasonal phase omega = (doy / 365.25) 2 pi, in the order in which
// vmf1.f and GMF.F write it (doy/365.25d0*twopi).
inline double empirical_phase(double mjd) {
    return (empirical_day_count(mjd) / SEASON_DAYS) * TWO_PI;
}

// The cosines of an epoch's phase: cos(omega) (GMF's a terms and the
// northern c_h) and cos(omega + pi) (the southern c_h), the latter formed as
// the routines form it rather than as -cos(omega).
struct empirical_season {
    double northern;
    double southern;
};

inline empirical_season empirical_season_at(double mjd) {
    const double omega = empirical_phase(mjd);
    return {cosine(omega), cosine(omega + SOUTHERN_PHASE)};
}

// Latitude-dependent part of c_h: the hemisphere (southern for latitudes
// strictly below zero; 0 and -0 are northern, as in GMF.F) and 1 - cos(lat).
struct empirical_latitude {
    bool southern;
    double one_minus_cos;
};

inline empirical_latitude empirical_latitude_of(double latitude_degrees, double cos_latitude) {
    return {latitude_degrees < 0.0, 1.0 - cos_latitude};
}

inline empirical_latitude empirical_latitude_of(double latitude_degrees) {
    return empirical_latitude_of(latitude_degrees,
                                 cosine(latitude_degrees * RADIANS_PER_DEGREE));
}

// c_h = c0h + ((cos(omega + psi) + 1) c11h / 2 + c10h) (1 - cos(lat)).
inline double empirical_c_h(const empirical_season& season, const empirical_latitude& latitude) {
    const double c11 = latitude.southern ? SOUTH_C11_H : NORTH_C11_H;
    const double c10 = latitude.southern ? SOUTH_C10_H : NORTH_C10_H;
    const double seasonal = latitude.southern ? season.southern : season.northern;
    return EMPIRICAL_C0_H + (((seasonal + 1.0) * c11) / 2.0 + c10) * latitude.one_minus_cos;
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_EMPIRICAL_BC_HPP
