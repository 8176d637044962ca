// Surface meteorology as the optical models and the water-vapour
// conversion take it: the domains of their temperature and humidity
// inputs, the error an input outside them raises, and the water-vapour
// pressure from the relative humidity (CIPM-81/91).
//
// The optical models (Mendes-Pavlis, FCULa) and the precipitable water
// refuse an input they cannot use with input_domain_error, a
// std::invalid_argument that names the function, the argument, the domain
// and the value (and, in a batch, the point). A NaN input is a missing
// value, not a wrong one: it is never refused and gives NaN results.
//
// Reference (the water-vapour pressure):
//   Giacomo, P., 1982, "Equation for the determination of the density of
//   moist air (1981)", Metrologia 18, 33-40; Davis, R. S., 1992, "Equation
//   for the determination of the density of moist air (1981/91)",
//   Metrologia 29, 67-70; unchanged in CIPM-2007 (Picard et al. 2008,
//   Metrologia 45, 149).
#ifndef SLANTFAC_SURFACE_METEOROLOGY_HPP
#define SLANTFAC_SURFACE_METEOROLOGY_HPP

#include <cstddef>
#include <stdexcept>
#include <string>

namespace slantfac {

/// The temperatures (K) the optical models and the precipitable water take:
/// every air temperature at the Earth's surface and every mean temperature
/// of its water vapour lies between them (the extremes measured are 184 K
/// and 330 K), and no temperature written in degrees Celsius does, so that
/// a Celsius value given for kelvin is refused rather than computed with.
inline constexpr double LOWEST_TEMPERATURE = 150.0;
inline constexpr double HIGHEST_TEMPERATURE = 350.0;

/// An input outside the domain of the function it was given to.
///
/// what() reads "slantfac::FUNCTION: ARGUMENT: expected EXPECTED, received
/// VALUE", with ", at point K" (from 0) for a batch; the parts are kept for
/// hosts that name the argument and number the points their own way.
class input_domain_error : public std::invalid_argument {
public:
    /// point() of an error of a single-point function.
    static constexpr std::size_t NO_POINT = static_cast<std::size_t>(-1);

    input_domain_error(const std::string& function, const std::string& argument,
                       const std::string& expected, double received,
                       std::size_t point = NO_POINT);

    /// The function refused the input ("mendes_pavlis").
    const std::string& function() const noexcept { return function_; }
    /// The argument as the C++ function names it ("wavelength").
    const std::string& argument() const noexcept { return argument_; }
    /// What the argument must hold ("0.355 to 1.064 micrometres").
    const std::string& expected() const noexcept { return expected_; }
    /// The value refused.
    double received() const noexcept { return received_; }
    /// The batch point it belongs to (from 0), or NO_POINT.
    std::size_t point() const noexcept { return point_; }

private:
    std::string function_;
    std::string argument_;
    std::string expected_;
    double received_;
    std::size_t point_;
};

/// A number as the messages write it: the shortest of 15, 16 or 17
/// significant digits that reads back as the same double.
std::string number_text(double value);

/// The water-vapour pressure from the relative humidity (CIPM-81/91, as
/// Orekit's CIPM2007 and the IERS Conventions' sources use it with the
/// Mendes-Pavlis delay).
///
/// Given:
///   relative_humidity  relative humidity as a fraction, 0 to 1 (not in
///                      per cent: 40 % is 0.4).
///   temperature        air temperature (K).
///   pressure           total air pressure (hPa).
/// Returned (function value):
///   e = RH f e_sv, hPa: e_sv = exp(A T^2 + B T + C + D / T) / 100 the
///   saturation pressure over liquid water (the formula gives Pa), A =
///   1.2378847e-5 K^-2, B = -1.9121316e-2 K^-1, C = 33.93711047, D =
///   -6.3431645e3 K; f = 1.00062 + 3.14e-8 p + 5.6e-7 t^2 the
///   enhancement factor, p in Pa, t = T - 273.15 in degrees Celsius.
///
/// Throws:
///   input_domain_error for a relative humidity outside 0 to 1 (a value in
///   per cent above 1 is refused so, rather than read as a fraction) or a
///   temperature outside LOWEST_TEMPERATURE to HIGHEST_TEMPERATURE.
///
/// Notes:
/// 1. 300.15 K, 40 % and 798.4188 hPa give 14.32220587137027 hPa: the
///    14.322 hPa of the IERS routine FCUL_ZD_HPA.F's test case, whose
///    temperature and humidity the routine does not print (the Marini and
///    Murray formula gives 14.2651 hPa there; see
///    docs/mapping-functions-errata.md).
/// 2. The saturation pressure is fitted from 0 to 30 degrees Celsius and
///    continues smoothly outside: 6.112126 hPa at 273.15 K, 35.67938 hPa at
///    300.15 K.
/// 3. A NaN input gives NaN; the pressure is not checked.
double water_vapour_pressure(double relative_humidity, double temperature, double pressure);

/// The meteorology at a site as a user measured it: the values an optical
/// slant delay takes in place of GPT3's.
struct surface_meteorology {
    double pressure;               ///< total pressure, hPa
    double temperature;            ///< air temperature, K
    double water_vapour_pressure;  ///< e, hPa
};

}  // namespace slantfac

#endif  // SLANTFAC_SURFACE_METEOROLOGY_HPP
