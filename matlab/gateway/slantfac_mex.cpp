// MEX entry of slantfac: [hydro, wet] = slantfac(t, azel, pos).
//
// Checks the arguments' shapes and types, creates the 1x1 outputs and hands
// the data pointers to the mapping-function evaluator. Written against the
// published MEX interface only, so that the same source builds against
// MATLAB's, Octave's or the project's own minimal mex.h.
#include <slantfac/niell.hpp>
#include "messages.hpp"
#include "mex.h"

namespace {

bool is_full_double(const mxArray* array) {
    return mxIsDouble(array) && !mxIsSparse(array);
}

// Three inputs, then at least one row of t, two columns of azel and three of
// pos; then each input a full (not sparse) double array with at least one
// row and one column, so that the elements read exist. The checks run in
// this order and stop at the first failure, so that no input is touched
// before the count admits it; the row and column counts already known to be
// positive are not asked for again (each host call costs time in an
// interpreter's inner loop).
bool arguments_usable(int nrhs, const mxArray* prhs[]) {
    return nrhs >= 3 && mxGetM(prhs[0]) >= 1 && mxGetN(prhs[1]) >= 2 && mxGetN(prhs[2]) >= 3 &&
           is_full_double(prhs[0]) && mxGetN(prhs[0]) >= 1 &&
           is_full_double(prhs[1]) && mxGetM(prhs[1]) >= 1 &&
           is_full_double(prhs[2]) && mxGetM(prhs[2]) >= 1;
}

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    // The evaluator throws nothing: every error here is the host's own
    // (an argument refused, an output it cannot create).
    slantfac::gateway::detail::host_may_end_call = true;
    if (!arguments_usable(nrhs, prhs)) {
        mexErrMsgTxt("argin error");
        return;  // not reached: the host ends the call
    }
    // The evaluator reads t(1), the epoch (MJD); azel(2), the elevation
    // (rad); pos(1) and pos(3), the latitude (deg) and height (m): the slots
    // TIME_EPOCH, AZEL_ELEVATION, POS_LATITUDE and POS_HEIGHT.
    const double* time = mxGetPr(prhs[0]);
    const double* direction = mxGetPr(prhs[1]);
    const double* position = mxGetPr(prhs[2]);

    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    double* hydrostatic = mxGetPr(plhs[0]);
    double dropped_wet = 0.0;
    double* wet = &dropped_wet;
    if (nlhs >= 2) {
        plhs[1] = mxCreateDoubleMatrix(1, 1, mxREAL);
        wet = mxGetPr(plhs[1]);
    }
    slantfac::evaluate_mapping(time, direction, position, hydrostatic, wet);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway("slantfac", [&] { call(nlhs, plhs, nrhs, prhs); });
}
