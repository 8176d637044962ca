// A MEX function that only creates the outputs slantfac creates (1x1 real
// doubles, the second when asked for): the host's cost of a call that
// returns values, without argument checks or computation.
#include "mex.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int /*nrhs*/, const mxArray* /*prhs*/[]) {
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    if (nlhs >= 2) {
        plhs[1] = mxCreateDoubleMatrix(1, 1, mxREAL);
    }
}
