// MEX entry of slantfac_zwd: zwd = slantfac_zwd(e, Tm, la), the zenith wet
// delay of Askne and Nordius for N points. Checked by batch_arguments.hpp
// under identifiers slantfac_zwd:*.
#include <slantfac/zenith_delay.hpp>
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {{"e", argument_kind::vector, "water-vapour pressures"},
                                       {"Tm", argument_kind::vector, "mean temperatures"},
                                       {"la", argument_kind::vector, "water-vapour decrease factors"}};
constexpr function_rules RULES{"slantfac_zwd", ARGUMENTS, 3, 3, "zwd", 1};
enum { E, TM, LA };

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const batch_arguments in = check_batch_arguments(RULES, nlhs, nrhs, prhs);
    double* zwd = nullptr;
    create_output_columns(nlhs, plhs, in.count, &zwd, 1);
    const slantfac::input_series e = in.column(E);
    const slantfac::input_series tm = in.column(TM);
    const slantfac::input_series la = in.column(LA);
    for (std::size_t k = 0; k < in.count; ++k) {
        zwd[k] = slantfac::zenith_wet_delay(e.data[k * e.stride], tm.data[k * tm.stride],
                                            la.data[k * la.stride]);
    }
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
