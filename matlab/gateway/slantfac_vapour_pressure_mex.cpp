// MEX entry of slantfac_vapour_pressure: e = slantfac_vapour_pressure(rh,
// T, p), the water-vapour pressure (hPa) of CIPM-81/91 from the relative
// humidity (a fraction), the temperature (K) and the pressure (hPa) for N
// points. Checked by batch_arguments.hpp under identifiers
// slantfac_vapour_pressure:*; a value outside its domain fails with
// slantfac_vapour_pressure:rhDomain or :TDomain (optical_support.hpp).
#include <cstddef>

#include <slantfac/surface_meteorology.hpp>
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"
#include "optical_support.hpp"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {{"rh", argument_kind::vector, "relative humidities"},
                                       {"T", argument_kind::vector, "temperatures"},
                                       {"p", argument_kind::vector, "pressures"}};
constexpr function_rules RULES{"slantfac_vapour_pressure", ARGUMENTS, 3, 3, "e", 1};
enum { RH, TEMPERATURE, P };
constexpr argument_name NAMES[] = {{"relative_humidity", "rh", nullptr},
                                   {"temperature", "T", nullptr}};

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const batch_arguments in = check_batch_arguments(RULES, nlhs, nrhs, prhs);
    double* e = nullptr;
    create_output_columns(nlhs, plhs, in.count, &e, 1);
    const slantfac::input_series rh = in.column(RH);
    const slantfac::input_series t = in.column(TEMPERATURE);
    const slantfac::input_series p = in.column(P);
    call_error error;
    run_checked(RULES.function, NAMES, 2, error, [&] {
        for (std::size_t k = 0; k < in.count; ++k) {
            try {
                e[k] = slantfac::water_vapour_pressure(rh.data[k * rh.stride], t.data[k * t.stride],
                                                       p.data[k * p.stride]);
            } catch (const slantfac::input_domain_error& refused) {
                // The single-point function names no point: this one's.
                throw slantfac::input_domain_error(refused.function(), refused.argument(),
                                                   refused.expected(), refused.received(), k);
            }
        }
    });
    raise_if_failed(error);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
