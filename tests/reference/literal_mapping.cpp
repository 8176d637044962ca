/*
 * Interpolates nine coefficient series at the absolute latitude, varies the hydrostatic a, b and c
 * with a yearly cosine counted from 28 January, and puts them through continued fractions. The wet
 * coefficients have no seasonal part, and only the hydrostatic result takes a height term.
 */
#include "literal_mapping.hpp"

#include <cmath>

#include <slantfac/niell.hpp>
#include <slantfac/niell_tables.hpp>
#include <slantfac/timeconv.hpp>

namespace slantfac_reference {

using namespace slantfac;

namespace {

double interp(const double* series, double x) {
    return interp_latitude(LATITUDE_GRID, series, LATITUDE_COUNT, x);
}

}  // namespace

double literal_season_reference(double time) {
    epoch calendar;
    mjd_to_epoch(&time, nullptr, calendar);
    calendar[EPOCH_MONTH] = 1.0;
    calendar[EPOCH_DAY] = 28.0;
    double t0 = 0.0;
    // A field count of 3 leaves the time of day out, so every time within one year gives midnight
    // of 28 January.
    epoch_to_mjd(calendar, &t0, nullptr, 3);
    return t0;
}

void literal_evaluate_mapping(const double* time, const double* direction,
                              const double* position, double* hydrostatic_out,
                              double* wet_out) {
    // t, azel = [azimuth elevation], pos = [latitude longitude height].
    const double t = time[0];
    const double e = direction[1];
    const double latitude = position[0];
    const double height = position[2];

    const double t0 = literal_season_reference(t);

    double s = std::cos(((t - t0) * 6.283185307179586) / 365.25);
    // Flipping the sign shifts the season by half a year: at t = t0, a is avg_a - amp_a in the
    // north and avg_a + amp_a in the south.
    if (latitude < 0.0) {
        s = -s;
    }
    const double x = latitude < 0.0 ? -latitude : latitude;

    const double avg_a = interp(HYDRO_AVG_A, x);
    const double amp_a = interp(HYDRO_AMP_A, x);
    const double avg_b = interp(HYDRO_AVG_B, x);
    const double amp_b = interp(HYDRO_AMP_B, x);
    const double avg_c = interp(HYDRO_AVG_C, x);
    const double amp_c = interp(HYDRO_AMP_C, x);
    const double wet_a = interp(WET_A, x);
    const double wet_b = interp(WET_B, x);
    const double wet_c = interp(WET_C, x);

    const double a = avg_a - amp_a * s;
    const double b = avg_b - amp_b * s;
    const double c = avg_c - amp_c * s;

    // Height is in metres, hence the 1000; regrouping the product and division could change the
    // last bit.
    const double dm = 1.0 / std::sin(e) - continued_fraction(e, A_HT, B_HT, C_HT);
    *hydrostatic_out = continued_fraction(e, a, b, c) + (dm * height) / 1000.0;
    *wet_out = continued_fraction(e, wet_a, wet_b, wet_c);
}

}  // namespace slantfac_reference
