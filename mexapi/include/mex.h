/*
 * The part of MATLAB's MEX interface that the slantfac modules use, for
 * builds without MATLAB: declarations of the host functions as MATLAB's
 * published documentation describes them for 32-bit Windows (and any other
 * ILP32 or LP64 host), where every size is a size_t and the functions use
 * the C calling convention. The host (MATLAB, or the test stand-in)
 * provides the definitions in libmx.dll and libmex.dll.
 *
 * Builds against MATLAB or Octave use the host's own mex.h instead; the
 * gateway sources compile unchanged against either.
 */
#ifndef SLANTFAC_MEXAPI_MEX_H
#define SLANTFAC_MEXAPI_MEX_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#endif

/* An array owned by the host; only reached through the functions below. */
typedef struct mxArray_tag mxArray;

/* Array dimensions and indices. */
typedef size_t mwSize;

/* Whether a new numeric array has an imaginary part; only real arrays are
 * created here. */
typedef enum { mxREAL = 0 } mxComplexity;

/* libmx: array access. */
size_t mxGetM(const mxArray* array);  /* number of rows */
size_t mxGetN(const mxArray* array);  /* number of columns (product of all but the first dimension) */
double* mxGetPr(const mxArray* array);  /* the real double data, column-major */
bool mxIsDouble(const mxArray* array);  /* class double, real or complex */
bool mxIsSparse(const mxArray* array);
bool mxIsComplex(const mxArray* array);
mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity); /* zero-filled */

/* libmex: interaction with the host. Both raise an error in the host, the
 * second with a message identifier and a printf-style text; they end the
 * MEX call and do not return to the caller. */
void mexErrMsgTxt(const char* message);
void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...);

/* The module's entry point, called by the host. */
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

#ifdef __cplusplus
}
#endif

#endif /* SLANTFAC_MEXAPI_MEX_H */
