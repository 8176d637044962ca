// MEX entry of slantfac_zhd: zhd = slantfac_zhd(p, pos), the zenith
// hydrostatic delay of Saastamoinen and Davis for N points (p in hPa, pos
// N x 3 [latitude longitude height]). Checked by batch_arguments.hpp under
// identifiers slantfac_zhd:*.
#include <slantfac/zenith_delay.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {{"p", argument_kind::vector, "pressures"}, SITES};
constexpr function_rules RULES{"slantfac_zhd", ARGUMENTS, 2, 2, "zhd", 1};
enum { P, POS };

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const batch_arguments in = check_batch_arguments(RULES, nlhs, nrhs, prhs);
    double* zhd = nullptr;
    create_output_columns(nlhs, plhs, in.count, &zhd, 1);
    const slantfac::input_series p = in.column(P);
    const slantfac::input_series latitude = in.column(POS, slantfac::mex::POS_LATITUDE);
    const slantfac::input_series height = in.column(POS, slantfac::mex::POS_HEIGHT);
    for (std::size_t k = 0; k < in.count; ++k) {
        zhd[k] = slantfac::zenith_hydrostatic_delay(p.data[k * p.stride],
                                                    latitude.data[k * latitude.stride],
                                                    height.data[k * height.stride]);
    }
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
