/*
 * Turns a zenith wet delay into precipitable water by a factor that depends on the mean
 * temperature of the water vapour, and estimates that temperature from the surface temperature by
 * a straight line. The output of bevis_mean_temperature can be fed to the other functions as their
 * mean temperature. Scalar forms check and compute at once; batch forms check the series, the
 * output pointer and every temperature before computing.
 */
#include <slantfac/precipitable_water.hpp>

#include "batch/batch_runner.hpp"
#include "optical/optical_internal.hpp"

namespace slantfac {

using namespace detail;

namespace {

// Bevis et al. (1994): k2' = 22.1 K/hPa and k3 = 3.739e5 K^2/hPa, here per
// Pa as the factor 1e6 of Pi wants them; the density of liquid water
// (kg/m^3) and the specific gas constant of water vapour (J/(kg K)) as
// used with them.
constexpr double K2_PRIME = 0.221;  // K/Pa
constexpr double K3 = 3739.0;       // K^2/Pa
constexpr double WATER_DENSITY = 1000.0;
constexpr double WATER_VAPOUR_GAS_CONSTANT = 461.5;
constexpr double REFRACTIVITY_SCALE = 1e6;

// Bevis et al. (1992): Tm = 70.2 K + 0.72 Ts.
constexpr double BEVIS_OFFSET = 70.2;  // K
constexpr double BEVIS_SLOPE = 0.72;

// The factor has no unit and grows with the temperature. At 270 K, 3739 / 270 + 0.221 is 14.069,
// times 461500 is about 6.493e6, and 1e6 over that is 0.154. The callers check the temperature
// first, since it is a divisor here.
double factor_of(double mean_temperature) {
    return REFRACTIVITY_SCALE /
           (WATER_DENSITY * WATER_VAPOUR_GAS_CONSTANT * (K3 / mean_temperature + K2_PRIME));
}

}  // namespace

double water_vapour_factor(double mean_temperature) {
    check_temperature("water_vapour_factor", "mean_temperature", mean_temperature,
                      input_domain_error::NO_POINT);
    return factor_of(mean_temperature);
}

// The result has the unit of the delay: 0.2 m at 270 K gives about 0.031 m of water.
double precipitable_water(double zenith_wet_delay, double mean_temperature) {
    check_temperature("precipitable_water", "mean_temperature", mean_temperature,
                      input_domain_error::NO_POINT);
    return factor_of(mean_temperature) * zenith_wet_delay;
}

// Kelvin in and out: 288.15 K gives 70.2 + 207.468 = 277.668 K.
double bevis_mean_temperature(double surface_temperature) {
    check_temperature("bevis_mean_temperature", "surface_temperature", surface_temperature,
                      input_domain_error::NO_POINT);
    return BEVIS_OFFSET + BEVIS_SLOPE * surface_temperature;
}

bool precipitable_water(std::size_t count, input_series zenith_wet_delay,
                        input_series mean_temperature, double* pwv_out,
                        const batch_options& options) {
    require_series("precipitable_water", "zenith_wet_delay", zenith_wet_delay, count);
    require_series("precipitable_water", "mean_temperature", mean_temperature, count);
    require_values("precipitable_water", "pwv_out", pwv_out, count);
    check_points(count, [&](std::size_t k) {
        check_temperature("precipitable_water", "mean_temperature", value_at(mean_temperature, k),
                          k);
    });
    // Each point writes only its own element, so ranges can run independently.
    return run_batch(count, options, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            pwv_out[k] = factor_of(value_at(mean_temperature, k)) * value_at(zenith_wet_delay, k);
        }
    });
}

bool bevis_mean_temperature(std::size_t count, input_series surface_temperature, double* tm_out,
                            const batch_options& options) {
    require_series("bevis_mean_temperature", "surface_temperature", surface_temperature, count);
    require_values("bevis_mean_temperature", "tm_out", tm_out, count);
    check_points(count, [&](std::size_t k) {
        check_temperature("bevis_mean_temperature", "surface_temperature",
                          value_at(surface_temperature, k), k);
    });
    return run_batch(count, options, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            // The scalar form writes out the same line; change both together so that they keep
            // agreeing.
            tm_out[k] = BEVIS_OFFSET + BEVIS_SLOPE * value_at(surface_temperature, k);
        }
    });
}

}  // namespace slantfac
