/*
 * Holds the range checks of the optical functions, the exception they throw, and the conversion of
 * relative humidity to water vapour pressure. A failed check passes the function, argument,
 * expected range, received value and point to input_domain_error, which keeps them as fields and
 * also joins them into one message. The saturation and enhancement formulas serve both the
 * conversion and the upper limit for a given vapour pressure, so the two agree.
 */
#include <slantfac/surface_meteorology.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/elementary.hpp"
#include "optical/optical_internal.hpp"

namespace slantfac {

namespace {

// A humidity given as 40 reads "slantfac::water_vapour_pressure: relative_humidity: expected a
// fraction from 0 to 1 (40 % is 0.4), received 40".
std::string message_of(const std::string& function, const std::string& argument,
                       const std::string& expected, double received, std::size_t point) {
    std::string text = "slantfac::" + function + ": " + argument + ": expected " + expected +
                       ", received " + number_text(received);
    // NO_POINT marks a scalar call, which has no index to report.
    if (point != input_domain_error::NO_POINT) {
        text += ", at point " + std::to_string(point);
    }
    return text;
}

// CIPM-81/91 (Giacomo 1982, Davis 1992), as Orekit's CIPM2007 writes the
// constants: the saturation pressure exp(A T^2 + B T + C + D / T) in Pa,
// and the enhancement factor alpha + beta p + gamma t^2 (p in Pa, t in
// degrees Celsius).
constexpr double SATURATION_A = 1.2378847e-5;  // K^-2
constexpr double SATURATION_B = -1.9121316e-2; // K^-1
constexpr double SATURATION_C = 33.93711047;
constexpr double SATURATION_D = -6.3431645e3;  // K
constexpr double ENHANCEMENT_ALPHA = 1.00062;
constexpr double ENHANCEMENT_BETA = 3.14e-8;   // Pa^-1
constexpr double ENHANCEMENT_GAMMA = 5.6e-7;   // degrees Celsius^-2
constexpr double PASCALS_PER_HECTOPASCAL = 100.0;

}  // namespace

// The base class is initialised before the members, so the message is built from the parameters.
input_domain_error::input_domain_error(const std::string& function, const std::string& argument,
                                       const std::string& expected, double received,
                                       std::size_t point)
    : std::invalid_argument(message_of(function, argument, expected, received, point)),
      function_(function),
      argument_(argument),
      expected_(expected),
      received_(received),
      point_(point) {}

// Gives the shortest of 15, 16 or 17 digits that reads back as the same double: 0.1 stays "0.1",
// while the sum 0.1 + 0.2 needs all 17 and becomes 0.30000000000000004. Seventeen always suffice.
std::string number_text(double value) {
    // The longest text is 24 characters (sign, 17 digits, point, exponent such as e-308) plus the
    // terminator.
    char text[32];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        // NaN never equals itself, so it needs its own way out of the loop.
        if (std::isnan(value) || std::strtod(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

// Temperature in kelvin, pressure and result in hPa. At 0.5, 293.15 K and 1013.25 hPa the
// saturation pressure is about 23.39 hPa and the enhancement 1.0040, giving about 11.74 hPa.
double water_vapour_pressure(double relative_humidity, double temperature, double pressure) {
    detail::check_relative_humidity("water_vapour_pressure", relative_humidity,
                                    input_domain_error::NO_POINT);
    detail::check_temperature("water_vapour_pressure", "temperature", temperature,
                              input_domain_error::NO_POINT);
    return relative_humidity * detail::enhancement_factor_of(pressure, temperature) *
           detail::saturation_vapour_pressure_of(temperature);
}

namespace detail {

// The fit yields pascals, hence the division. The temperature is a divisor, so callers check its
// range first.
double saturation_vapour_pressure_of(double temperature) {
    const double t = temperature;
    return exponential(SATURATION_A * t * t + SATURATION_B * t + SATURATION_C +
                       SATURATION_D / t) /
           PASCALS_PER_HECTOPASCAL;
}

double enhancement_factor_of(double pressure, double temperature) {
    const double celsius = temperature - KELVIN_AT_ZERO_CELSIUS;
    // The coefficient wants pascals, so the hPa pressure is scaled back up; at 1013.25 hPa this
    // term adds about 0.0032.
    return ENHANCEMENT_ALPHA + ENHANCEMENT_BETA * (pressure * PASCALS_PER_HECTOPASCAL) +
           ENHANCEMENT_GAMMA * celsius * celsius;
}

void check_temperature(const char* function, const char* argument, double temperature,
                       std::size_t point) {
    // Both limits are allowed. NaN fails both comparisons and passes, so a missing value in a
    // batch leads to a NaN result and not to an exception; the wavelength and humidity checks
    // behave the same way.
    if (temperature < LOWEST_TEMPERATURE || temperature > HIGHEST_TEMPERATURE) {
        throw input_domain_error(function, argument,
                                 "a temperature in kelvin from " +
                                     number_text(LOWEST_TEMPERATURE) + " to " +
                                     number_text(HIGHEST_TEMPERATURE) + " K",
                                 temperature, point);
    }
}

void check_wavelength(const char* function, double wavelength, std::size_t point) {
    if (wavelength < SHORTEST_OPTICAL_WAVELENGTH || wavelength > LONGEST_OPTICAL_WAVELENGTH) {
        throw input_domain_error(function, "wavelength",
                                 number_text(SHORTEST_OPTICAL_WAVELENGTH) + " to " +
                                     number_text(LONGEST_OPTICAL_WAVELENGTH) +
                                     " micrometres, where the model is valid",
                                 wavelength, point);
    }
}

void check_relative_humidity(const char* function, double relative_humidity, std::size_t point) {
    if (relative_humidity < 0.0 || relative_humidity > 1.0) {
        throw input_domain_error(function, "relative_humidity",
                                 "a fraction from 0 to 1 (40 % is 0.4)", relative_humidity,
                                 point);
    }
}

void check_water_vapour_pressure(const char* function, double water_vapour_pressure,
                                 double temperature, double pressure, std::size_t point) {
    // Comes first because the saturation limit below divides by the temperature.
    check_temperature(function, "temperature", temperature, point);
    if (water_vapour_pressure < 0.0) {
        throw input_domain_error(function, "water_vapour_pressure", "a pressure of 0 hPa or more",
                                 water_vapour_pressure, point);
    }
    // The same factors in the same order as in water_vapour_pressure, so a humidity of exactly 1
    // gives exactly this limit and passes; another order could miss it by a rounding.
    const double saturation =
        enhancement_factor_of(pressure, temperature) * saturation_vapour_pressure_of(temperature);
    // With a NaN temperature or pressure the limit is NaN and nothing is thrown here.
    if (water_vapour_pressure > saturation) {
        throw input_domain_error(
            function, "water_vapour_pressure",
            "at most " + number_text(saturation) + " hPa, the saturation pressure at " +
                number_text(temperature) + " K and " + number_text(pressure) +
                " hPa (100 % relative humidity)",
            water_vapour_pressure, point);
    }
}

}  // namespace detail

}  // namespace slantfac
