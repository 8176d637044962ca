// MEX entry of slantfac_vmf3: [h, w, dh, dw] = slantfac_vmf3(t, azel, pos,
// ah, aw), VMF3 for N points with the elevation derivatives on request.
//
// pos is N x 3, [latitude longitude height], for vmf3_ht at the
// ellipsoidal height, or N x 2, [latitude longitude], for the site-wise
// vmf3 without height correction. ah and aw hold the N a coefficients. Any
// argument may hold one point serving all N. Checked by batch_arguments.hpp
// under identifiers slantfac_vmf3:*.
#include <slantfac/vmf3.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {EPOCHS, DIRECTIONS, SITES_HEIGHT_OPTIONAL,
                                       HYDROSTATIC_COEFFICIENTS, WET_COEFFICIENTS};
constexpr function_rules RULES{"slantfac_vmf3", ARGUMENTS, 5, 5, "h, w, dh, dw", 4};
enum { T, AZEL, POS, AH, AW };

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const batch_arguments in = check_batch_arguments(RULES, nlhs, nrhs, prhs);
    const slantfac::mapping_outputs out = create_mapping_outputs(nlhs, plhs, in.count);
    if (in.count == 0) {
        return;
    }
    // An N x 2 pos has no height column: the series is "not given", which
    // selects vmf3 without height correction.
    slantfac::vmf3(in.count, in.column(T), in.column(AZEL, slantfac::mex::AZEL_ELEVATION),
                   in.column(POS, slantfac::mex::POS_LATITUDE), in.column(POS, slantfac::mex::POS_LONGITUDE),
                   in.column(POS, slantfac::mex::POS_HEIGHT), in.column(AH), in.column(AW), out,
                   batch_run_options());
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
