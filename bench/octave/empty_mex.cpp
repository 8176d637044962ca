// A MEX function that does nothing: the host's own cost of a call, against
// which the slantfac call is timed.
#include "mex.h"

extern "C" void mexFunction(int /*nlhs*/, mxArray* /*plhs*/[], int /*nrhs*/,
                            const mxArray* /*prhs*/[]) {}
