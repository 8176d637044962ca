// MEX entry of slantfac_batch: [hydro, wet] = slantfac_batch(t, azel, pos)
// for N points per call.
//
// t holds N epochs (a vector), azel N rows of [azimuth elevation], pos N
// rows of [latitude longitude height]; any of them may instead hold a single
// point that serves all N. The outputs are N x 1 columns whose element k is
// what slantfac(t(k), azel(k,:), pos(k,:)) gives. Bad arguments fail with a
// message that names the argument, the rule and the size received, under
// an identifier slantfac_batch:* (the checks of batch_arguments.hpp).
#include <slantfac/niell.hpp>

#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {EPOCHS, DIRECTIONS, SITES};
constexpr function_rules RULES{"slantfac_batch", ARGUMENTS, 3, 3, "hydro, wet", 2};
enum { T, AZEL, POS };

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const batch_arguments in = check_batch_arguments(RULES, nlhs, nrhs, prhs);
    double* columns[2];
    create_output_columns(nlhs, plhs, in.count, columns, 2);
    if (in.count == 0) {
        return;
    }
    const slantfac::input_series time = in.column(T);
    const slantfac::input_series elevation = in.column(AZEL, slantfac::mex::AZEL_ELEVATION);
    const slantfac::input_series latitude = in.column(POS, slantfac::mex::POS_LATITUDE);
    const slantfac::input_series height = in.column(POS, slantfac::mex::POS_HEIGHT);
    slantfac::evaluate_mapping_batch(in.count, time.data, time.stride, elevation.data,
                                     elevation.stride, latitude.data, latitude.stride, height.data,
                                     height.stride, columns[0], columns[1], batch_run_options());
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
