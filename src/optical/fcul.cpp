/*
 * Computes two optical mapping functions of elevation, both as a continued fraction whose three
 * coefficients are linear fits to the site. FCULa takes the surface temperature, FCULb replaces it
 * with a cosine of the day of year. Single-point functions and batches build the fraction through
 * the same two helpers and evaluate it at the sine of the elevation, with a slope where a
 * derivative is wanted. Temperatures are checked before any fraction is built, and in a batch for
 * all points before the work is handed out.
 */
#include <slantfac/fcul.hpp>

#include "batch/batch_runner.hpp"
#include "common/constants.hpp"
#include "common/elementary.hpp"
#include "optical/optical_internal.hpp"
#include "timeconv/day_count.hpp"

namespace slantfac {

using namespace detail;

namespace {

// FCULa's coefficients a_i = a_i0 + a_i1 t_s + a_i2 cos(phi) + a_i3 H:
// TN36 Table 9.1 as FCUL_A.F (2009-08-13) writes them, t_s in degrees
// Celsius, H in metres. Mendes' fcula (2000) and GROOPS have the same
// twelve values (Orekit's a21 is 234.4e-8: docs/mapping-functions-errata.md).
struct fcula_row {
    double a0, per_celsius, per_cos_latitude, per_metre;
};
// Rows are in the order in which prepare_fraction takes the coefficients, outermost first, so they
// must not be reordered.
constexpr fcula_row FCULA[3] = {
    {0.121008e-2, 0.17295e-5, 0.3191e-4, -0.18478e-7},
    {0.304965e-2, 0.2346e-5, -0.1035e-3, -0.1856e-7},
    {0.68777e-1, 0.1972e-4, -0.3458e-2, 0.1060e-6},
};

// FCULb's coefficients a_i = a_i0 + (a_i1 + a_i2 phi^2) cos(2 pi (doy -
// 28) / 365.25) + a_i3 H + a_i4 cos(phi): Mendes et al. (2002) Table 1 as
// Mendes' fculb (2000) and the C++ port of FCUL_B.F write them (the same
// fifteen values; the signs are the routines', which reproduce FCUL_B.F's
// test case), phi^2 in degrees squared, H in metres.
struct fculb_row {
    double a0, seasonal, seasonal_per_square_degree, per_metre, per_cos_latitude;
};
constexpr fculb_row FCULB[3] = {
    {0.116131e-2, -0.9338e-5, -0.5958e-8, -0.24627e-7, 0.12864e-3},
    {0.298151e-2, -0.569e-5, -0.1655e-7, -0.2725e-7, 0.3020e-4},
    {0.681839e-1, 0.935e-4, -0.2394e-6, 0.304e-7, -0.2308e-2},
};

// FCULb's season: its phase day (28 January, Niell's), the length of its
// year, and the half year by which the southern season is shifted
// (fculb's 365.25 / 2, which its comment calls 182.5).
constexpr double FCULB_PHASE_DAY = 28.0;
constexpr double FCULB_SOUTHERN_SHIFT = SEASON_DAYS / 2.0;

double cos_latitude_of(double latitude) { return cosine(latitude * RADIANS_PER_DEGREE); }

// The fraction's slope is per unit of sine, so the chain rule multiplies it by cos(e), the
// derivative of sin(e). Elevation enters in radians, unlike latitude, and the derivative is
// therefore per radian.
fcul_derivative with_derivative(const prepared_fraction& f, double elevation) {
    const sine_and_cosine e = sine_cosine(elevation);
    const fraction_with_slope m = evaluate_fraction_with_slope(f, e.sine);
    return {m.value, m.per_sine * e.cosine};
}

// The public functions take kelvin while the coefficients are per degree Celsius: 288.15 K goes on
// as 15.
prepared_fraction fcula_fraction_at(double latitude, double height, double temperature) {
    return fcula_fraction(temperature - KELVIN_AT_ZERO_CELSIUS, cos_latitude_of(latitude),
                          height);
}

// Latitude is passed on twice: in degrees for its sign and square, and as a cosine for the linear
// term.
prepared_fraction fculb_fraction_at(double mjd, double latitude, double height) {
    return fculb_fraction(mjd, latitude, cos_latitude_of(latitude), height);
}

void check_fcula_temperature(double temperature, std::size_t point) {
    check_temperature("fcula", "temperature", temperature, point);
}

// Writes one point to whichever outputs are present. With a derivative wanted, one evaluation
// serves both values; otherwise the cosine and the slope are not computed. With both pointers null
// nothing is written.
void store(const fcul_outputs& out, std::size_t k, const prepared_fraction& f,
           double elevation) {
    if (out.derivative != nullptr) {
        const fcul_derivative r = with_derivative(f, elevation);
        if (out.mapping != nullptr) {
            out.mapping[k] = r.mapping;
        }
        out.derivative[k] = r.derivative;
    } else if (out.mapping != nullptr) {
        out.mapping[k] = evaluate_fraction(f, sine(elevation));
    }
}

}  // namespace

namespace detail {

// A NaN temperature passes the domain check and makes all three coefficients NaN here.
prepared_fraction fcula_fraction(double temperature_celsius, double cos_latitude,
                                 double height) {
    double a[3];
    for (int i = 0; i < 3; ++i) {
        const fcula_row& r = FCULA[i];
        // For example, at 15 degrees Celsius, latitude 45 (cosine 0.7071) and height 0, the first
        // row gives 0.00121008 + 0.00002594 + 0.00002256 = 0.00125859.
        a[i] = r.a0 + r.per_celsius * temperature_celsius + r.per_cos_latitude * cos_latitude +
               r.per_metre * height;
    }
    return prepare_fraction(a[0], a[1], a[2]);
}

prepared_fraction fculb_fraction(double mjd, double latitude, double cos_latitude,
                                 double height) {
    double doy = calendar_day_of_year(mjd);
    // Half a period turns the cosine below into its negative, which swaps the seasons: day 28
    // gives +1 in the north, and in the south day 28 + 182.625 gives -1. The day may run past the
    // end of the year, since the cosine is periodic. The equator counts as north.
    if (latitude < 0.0) {
        doy = doy + FCULB_SOUTHERN_SHIFT;
    }
    const double season = cosine(TWO_PI * (doy - FCULB_PHASE_DAY) / SEASON_DAYS);
    // The square and the cosine of latitude are the same for both hemispheres, so only the shift
    // above tells them apart. It must stay in degrees: at latitude 45 it is 2025, and the first
    // row's seasonal amplitude becomes -0.9338e-5 - 0.5958e-8 x 2025 = -2.140e-5.
    const double square_degrees = latitude * latitude;
    double a[3];
    for (int i = 0; i < 3; ++i) {
        const fculb_row& r = FCULB[i];
        a[i] = r.a0 + (r.seasonal + r.seasonal_per_square_degree * square_degrees) * season +
               r.per_metre * height + r.per_cos_latitude * cos_latitude;
    }
    return prepare_fraction(a[0], a[1], a[2]);
}

}  // namespace detail

double fcula(double elevation, double latitude, double height, double temperature) {
    // NO_POINT marks the error as coming from a single-point call, where a batch gives the index.
    check_fcula_temperature(temperature, input_domain_error::NO_POINT);
    return evaluate_fraction(fcula_fraction_at(latitude, height, temperature), sine(elevation));
}

fcul_derivative fcula_derivative(double elevation, double latitude, double height,
                                 double temperature) {
    check_fcula_temperature(temperature, input_domain_error::NO_POINT);
    return with_derivative(fcula_fraction_at(latitude, height, temperature), elevation);
}

// Needs no temperature, so unlike fcula it makes no domain check.
double fculb(double mjd, double elevation, double latitude, double height) {
    return evaluate_fraction(fculb_fraction_at(mjd, latitude, height), sine(elevation));
}

fcul_derivative fculb_derivative(double mjd, double elevation, double latitude, double height) {
    return with_derivative(fculb_fraction_at(mjd, latitude, height), elevation);
}

bool fcula(std::size_t count, input_series elevation, input_series latitude,
           input_series height, input_series temperature, const fcul_outputs& out,
           const batch_options& options) {
    require_series("fcula", "elevation", elevation, count);
    require_series("fcula", "latitude", latitude, count);
    require_series("fcula", "height", height, count);
    require_series("fcula", "temperature", temperature, count);
    // Runs after the series have been required, because it reads the temperature of every point,
    // and before run_batch, so that a refused temperature throws while the outputs are still
    // untouched.
    check_points(count, [&](std::size_t k) {
        check_fcula_temperature(value_at(temperature, k), k);
    });
    return run_batch(count, options, [&](std::size_t begin, std::size_t end) {
        // Each call reads and writes only indices begin to end - 1 and keeps no state between
        // points, so the ranges can be worked in any order.
        for (std::size_t k = begin; k < end; ++k) {
            store(out, k,
                  fcula_fraction_at(value_at(latitude, k), value_at(height, k),
                                    value_at(temperature, k)),
                  value_at(elevation, k));
        }
    });
}

bool fculb(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
           input_series height, const fcul_outputs& out, const batch_options& options) {
    require_series("fculb", "mjd", mjd, count);
    require_series("fculb", "elevation", elevation, count);
    require_series("fculb", "latitude", latitude, count);
    require_series("fculb", "height", height, count);
    // There is no check_points pass here, as no input of this model has a domain check in this
    // function.
    return run_batch(count, options, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            store(out, k,
                  fculb_fraction_at(value_at(mjd, k), value_at(latitude, k), value_at(height, k)),
                  value_at(elevation, k));
        }
    });
}

}  // namespace slantfac
