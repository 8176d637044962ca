// A MEX function that only creates the outputs slantfac_batch creates for N
// points (N x 1 real doubles, N the number of elements of the first input;
// the second when asked for): the host's own cost of handing back N-point
// results, against which slantfac_batch is timed.
#include "mex.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const mwSize n = nrhs > 0 ? mxGetM(prhs[0]) * mxGetN(prhs[0]) : 0;
    plhs[0] = mxCreateDoubleMatrix(n, 1, mxREAL);
    if (nlhs >= 2) {
        plhs[1] = mxCreateDoubleMatrix(n, 1, mxREAL);
    }
}
