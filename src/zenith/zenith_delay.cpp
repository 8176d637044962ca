#include <slantfac/zenith_delay.hpp>

#include "zenith/column_gravity.hpp"

namespace slantfac {

namespace {

// Refractivity constants (K/hPa, K^2/hPa) and the molar masses of water
// and dry air (g/mol) that convert k2 to k2'.
constexpr double K1 = 77.604;
constexpr double K2 = 64.79;
constexpr double K3 = 377600.0;
constexpr double WATER_MOLAR_MASS = 18.0152;
constexpr double DRY_AIR_MOLAR_MASS_GRAMS = 28.9644;
constexpr double K2_PRIME = K2 - K1 * (WATER_MOLAR_MASS / DRY_AIR_MOLAR_MASS_GRAMS);

constexpr double GRAVITY = 9.80665;             // m/s^2
constexpr double GAS_CONSTANT = 8.3143;          // J/(K mol)
constexpr double DRY_AIR_MOLAR_MASS = 28.965e-3; // kg/mol
constexpr double DRY_AIR_GAS_CONSTANT = GAS_CONSTANT / DRY_AIR_MOLAR_MASS;
constexpr double REFRACTIVITY_UNIT = 1e-6;

}  // namespace

double zenith_hydrostatic_delay(double pressure, double latitude, double height) {
    return SAASTAMOINEN_CONSTANT * pressure / detail::column_gravity(latitude, height);
}

double zenith_wet_delay(double water_vapour_pressure, double mean_temperature,
                        double water_vapour_decrease) {
    return REFRACTIVITY_UNIT * (K2_PRIME + K3 / mean_temperature) * DRY_AIR_GAS_CONSTANT /
           ((water_vapour_decrease + 1.0) * GRAVITY) * water_vapour_pressure;
}

}  // namespace slantfac
