// MEX entry of slantfac_gmf: [h, w, dh, dw] = slantfac_gmf(t, azel, pos),
// the Global Mapping Function for N points with the elevation derivatives
// on request.
//
// t holds N epochs (MJD), azel N rows of [azimuth elevation] (radians),
// pos N rows of [latitude longitude height] (degrees, degrees, metres above
// mean sea level); any may hold one point serving all N. Checked by
// batch_arguments.hpp under identifiers slantfac_gmf:*.
#include <slantfac/gmf.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {EPOCHS, DIRECTIONS, SITES};
constexpr function_rules RULES{"slantfac_gmf", ARGUMENTS, 3, 3, "h, w, dh, dw", 4};
enum { T, AZEL, POS };

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const batch_arguments in = check_batch_arguments(RULES, nlhs, nrhs, prhs);
    const slantfac::mapping_outputs out = create_mapping_outputs(nlhs, plhs, in.count);
    if (in.count == 0) {
        return;
    }
    slantfac::gmf(in.count, in.column(T), in.column(AZEL, slantfac::mex::AZEL_ELEVATION),
                  in.column(POS, slantfac::mex::POS_LATITUDE), in.column(POS, slantfac::mex::POS_LONGITUDE),
                  in.column(POS, slantfac::mex::POS_HEIGHT), out, batch_run_options());
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
