// What the MEX functions of the laser-ranging models and the precipitable
// water share (slantfac_mendes_pavlis, slantfac_vapour_pressure,
// slantfac_fcula, slantfac_fculb, slantfac_optical_delay, slantfac_pwv):
// the core's refusal of an input outside its domain, raised as
// FUNCTION:NAMEDomain with the argument named as the function's help names
// it, and the point counted from 1.
//
// The core checks every point of a batch before it computes (and throws
// input_domain_error for the first one refused); the work runs in a
// function that catches that into a call_error (delay_support.hpp), which
// the gateway raises once every C++ object is gone. The output columns
// exist by then; the host discards them with the error, so that nothing is
// assigned.
#ifndef SLANTFAC_GATEWAY_OPTICAL_SUPPORT_HPP
#define SLANTFAC_GATEWAY_OPTICAL_SUPPORT_HPP

#include <cstdio>
#include <string>

#include <slantfac/surface_meteorology.hpp>
#include "delay_support.hpp"

namespace slantfac::gateway {

/// An argument of the core, by its C++ name, the MEX argument that holds
/// it, and how a message names it (the MEX argument itself, or one of its
/// columns: "met(:, 2)").
struct argument_name {
    const char* core;   ///< "temperature"
    const char* mex;    ///< "met"
    const char* shown;  ///< "met(:, 2)", or null for the MEX name
};

/// The refusal as FUNCTION:NAMEDomain, "SHOWN: expected ..., received V at
/// point K" (K from 1).
inline void set_domain_error(call_error& error, const char* function,
                             const input_domain_error& e, const argument_name* names,
                             int name_count) {
    const char* name = e.argument().c_str();
    const char* shown = name;
    for (int k = 0; k < name_count; ++k) {
        if (e.argument() == names[k].core) {
            name = names[k].mex;
            shown = names[k].shown != nullptr ? names[k].shown : names[k].mex;
        }
    }
    std::string text = "expected " + e.expected() + ", received " + number_text(e.received());
    if (e.point() != input_domain_error::NO_POINT) {
        text += " at point " + std::to_string(e.point() + 1);
    }
    char rule[64];
    std::snprintf(rule, sizeof rule, "%sDomain", name);
    error.set(function, rule, shown, text.c_str());
}

/// work() with the core's refusal of a value left in `error` (as
/// set_domain_error says); anything else it throws (a failed allocation,
/// say) passes to the guard of messages.hpp (FUNCTION:outOfMemory,
/// FUNCTION:failed).
template <typename Work>
void run_checked(const char* function, const argument_name* names, int name_count,
                 call_error& error, Work&& work) {
    try {
        work();
    } catch (const input_domain_error& e) {
        set_domain_error(error, function, e, names, name_count);
    }
}

}  // namespace slantfac::gateway

#endif  // SLANTFAC_GATEWAY_OPTICAL_SUPPORT_HPP
