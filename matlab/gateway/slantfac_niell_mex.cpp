// MEX entry of slantfac_niell: [h, w, dh, dw] = slantfac_niell(t, azel, pos),
// Niell (1996) for N points with the elevation derivatives on request.
//
// The arguments are those of slantfac_batch (t, azel = [azimuth elevation],
// pos = [latitude longitude height]; any may hold one point serving all N),
// checked by batch_arguments.hpp under identifiers slantfac_niell:*. h and w
// are slantfac_batch's values to the bit; dh and dw are computed only when
// asked for.
#include <slantfac/niell.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {EPOCHS, DIRECTIONS, SITES};
constexpr function_rules RULES{"slantfac_niell", ARGUMENTS, 3, 3, "h, w, dh, dw", 4};
enum { T, AZEL, POS };

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const batch_arguments in = check_batch_arguments(RULES, nlhs, nrhs, prhs);
    const slantfac::mapping_outputs out = create_mapping_outputs(nlhs, plhs, in.count);
    if (in.count == 0) {
        return;
    }
    slantfac::niell(in.count, in.column(T), in.column(AZEL, slantfac::mex::AZEL_ELEVATION),
                    in.column(POS, slantfac::mex::POS_LATITUDE), in.column(POS, slantfac::mex::POS_HEIGHT),
                    out, batch_run_options());
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
