// Zenith tropospheric delays from surface meteorology: the hydrostatic
// delay of Saastamoinen (1972) in the form of Davis et al. (1985), and the
// wet delay of Askne and Nordius (1987) from the water-vapour pressure, the
// mean temperature and the water-vapour decrease factor (as GPT3 gives
// them).
//
// References:
//   Saastamoinen, J., 1972, "Atmospheric correction for the troposphere
//   and stratosphere in radio ranging of satellites", Geophys. Monogr.
//   Ser. 15, AGU.
//   Davis, J. L., T. A. Herring, I. I. Shapiro, A. E. E. Rogers, G. Elgered,
//   1985, Radio Science 20(6), 1593-1607.
//   Askne, J., H. Nordius, 1987, "Estimation of tropospheric delay for
//   microwaves from surface weather data", Radio Science 22(3), 379-386.
//   Petit, G., B. Luzum (eds.), 2010, IERS Conventions (2010), IERS
//   Technical Note 36, eq. 9.11.
#ifndef SLANTFAC_ZENITH_DELAY_HPP
#define SLANTFAC_ZENITH_DELAY_HPP

namespace slantfac {

/// The Saastamoinen constant of the hydrostatic delay, m/hPa
/// (10^-6 k1 R_d / g_m).
inline constexpr double SAASTAMOINEN_CONSTANT = 0.0022768;

/// The zenith hydrostatic delay.
///
/// Given:
///   pressure   total pressure at the site (hPa).
///   latitude   ellipsoidal latitude (degrees).
///   height     ellipsoidal height (metres).
/// Returned (function value):
///   0.0022768 p / (1 - 0.00266 cos(2 phi) - 0.00000028 h), metres.
///
/// Notes:
/// 1. The denominator is the mean gravity of the air column relative to
///    9.784 m/s^2. 1000 hPa at 48 degrees and 200 m give 2.27629456 m.
///    (TU Wien's saasthyd.m quotes 2.2695 m for that example, which its own
///    formula does not give.)
/// 2. Nothing is clamped; NaNs propagate.
double zenith_hydrostatic_delay(double pressure, double latitude, double height);

/// The zenith wet delay of Askne and Nordius.
///
/// Given:
///   water_vapour_pressure  e (hPa).
///   mean_temperature       Tm (K).
///   water_vapour_decrease  lambda (dimensionless).
/// Returned (function value):
///   1e-6 (k2' + k3 / Tm) R_d / ((lambda + 1) g_m) e, metres, with
///   k1 = 77.604 K/hPa, k2 = 64.79 K/hPa, k2' = k2 - k1 (18.0152 /
///   28.9644) K/hPa, k3 = 377600 K^2/hPa, g_m = 9.80665 m/s^2 and
///   R_d = 8.3143 / 28.965e-3 J/(kg K) (TU Wien's asknewet.m).
///
/// Notes:
/// 1. e = 10.9621 hPa, Tm = 273.8720 K, lambda = 2.8071 give 0.1176 m.
/// 2. Nothing is clamped; NaNs propagate.
double zenith_wet_delay(double water_vapour_pressure, double mean_temperature,
                        double water_vapour_decrease);

}  // namespace slantfac

#endif  // SLANTFAC_ZENITH_DELAY_HPP
