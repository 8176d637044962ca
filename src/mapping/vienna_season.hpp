// The seasonal terms of TU Wien's Vienna models, VMF3 and GPT3: the annual
// and semi-annual factors of an epoch, and a quantity's value from its five
// terms. Internal to the core.
#ifndef SLANTFAC_MAPPING_VIENNA_SEASON_HPP
#define SLANTFAC_MAPPING_VIENNA_SEASON_HPP

#include <cstddef>

#include "batch/lanes.hpp"
#include "common/elementary.hpp"
#include "timeconv/day_count.hpp"

namespace slantfac::detail {

// pi as TU Wien's code has it (MATLAB's pi): the double nearest to pi.
inline constexpr double VIENNA_PI = 3.141592653589793;
// The period of the seasonal terms (days).
inline constexpr double VIENNA_YEAR_DAYS = 365.25;

// The seasonal factors of an epoch: cos w, sin w, cos 2w and sin 2w with w
// = 2 pi doy / 365.25, doy the calendar day of year plus the time of day
// (calendar_day_of_year). TU Wien forms the arguments as doy/365.25*2*pi
// and doy/365.25*4*pi, i.e. ((doy / 365.25) x 2) x pi and ((doy / 365.25) x
// 4) x pi. Multiplying by 2 or 4 is exact and commutes with the rounding of
// the product with pi (no overflow or underflow is possible for a day of
// year), so the second argument is exactly twice the first, and both equal
// (doy / 365.25) x 2pi as well. All four are 0 for GPT3's static model.
struct vienna_season {
    double cos_annual;
    double sin_annual;
    double cos_semiannual;
    double sin_semiannual;
};

inline vienna_season vienna_season_at(double mjd) {
    const double year_fraction = calendar_day_of_year(mjd) / VIENNA_YEAR_DAYS;
    const double annual = year_fraction * 2.0 * VIENNA_PI;
    const double semiannual = year_fraction * 4.0 * VIENNA_PI;
    return {cosine(annual), sine(annual), cosine(semiannual), sine(semiannual)};
}

// The seasonal factors of n epochs (MJD) into the four series, each the
// bits vienna_season_at gives, with the elementary functions of the whole
// block called together (annual and semiannual: n angles each, working
// space).
inline void vienna_seasons(std::size_t n, const double* mjd, double* cos_annual,
                           double* sin_annual, double* cos_semiannual, double* sin_semiannual,
                           double* annual, double* semiannual) {
    for (std::size_t k = 0; k < n; ++k) {
        const double year_fraction = calendar_day_of_year(mjd[k]) / VIENNA_YEAR_DAYS;
        annual[k] = year_fraction * 2.0 * VIENNA_PI;
        semiannual[k] = year_fraction * 4.0 * VIENNA_PI;
    }
    sines_cosines(n, annual, sin_annual, cos_annual);
    sines_cosines(n, semiannual, sin_semiannual, cos_semiannual);
}

// X = A0 + A1 cos w + B1 sin w + A2 cos 2w + B2 sin 2w from the terms A0,
// A1, B1, A2, B2 in that order, summed left to right: for a double and for
// lanes alike (terms and factors of either kind).
template <typename A0, typename A1, typename B1, typename A2, typename B2, typename F>
SLANTFAC_LANES_INLINE auto seasonal_sum(const A0& a0, const A1& a1, const B1& b1, const A2& a2,
                                        const B2& b2, const F& cos_annual, const F& sin_annual,
                                        const F& cos_semiannual, const F& sin_semiannual) {
    return a0 + a1 * cos_annual + b1 * sin_annual + a2 * cos_semiannual + b2 * sin_semiannual;
}

inline double seasonal_value(const double* terms, const vienna_season& s) {
    return seasonal_sum(terms[0], terms[1], terms[2], terms[3], terms[4], s.cos_annual,
                        s.sin_annual, s.cos_semiannual, s.sin_semiannual);
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_VIENNA_SEASON_HPP
