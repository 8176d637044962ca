// MEX entry of slantfac_vmf1: [h, w, dh, dw] = slantfac_vmf1(t, azel, pos,
// ah, aw), VMF1 for N points with the elevation derivatives on request.
//
// pos is N x 3, [latitude longitude height], for vmf1_ht at the
// ellipsoidal height, or N x 2, [latitude longitude], for the site-wise
// vmf1 without height correction; the longitude is not read. ah and aw
// hold the N a coefficients. Any argument may hold one point serving all
// N. Checked by batch_arguments.hpp under identifiers slantfac_vmf1:*.
#include <slantfac/vmf1.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {EPOCHS, DIRECTIONS, SITES_HEIGHT_OPTIONAL,
                                       HYDROSTATIC_COEFFICIENTS, WET_COEFFICIENTS};
constexpr function_rules RULES{"slantfac_vmf1", ARGUMENTS, 5, 5, "h, w, dh, dw", 4};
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
    // selects vmf1 without height correction.
    slantfac::vmf1(in.count, in.column(T), in.column(AZEL, slantfac::mex::AZEL_ELEVATION),
                   in.column(POS, slantfac::mex::POS_LATITUDE), in.column(POS, slantfac::mex::POS_HEIGHT),
                   in.column(AH), in.column(AW), out, batch_run_options());
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
