/*
 * The part of MATLAB's MEX interface that the slantfac modules use, for
 * builds without MATLAB: declarations of the host functions as MATLAB's
 * published documentation describes them, where every size is a size_t and
 * the functions use the C calling convention. The host (MATLAB, or the test
 * stand-in) provides the definitions in libmx and libmex (libmx.dll and
 * libmex.dll on Windows, libmx.so and libmex.so on Linux).
 *
 * Two interface levels are served, each with its own names in the host's
 * libraries (the lists a module may import are mexapi/<level>/libmx.def and
 * libmex.def):
 *
 *   plain      32-bit Windows MATLAB up to R2015b: the names as written
 *              below (mxGetM, mxGetPr, ...). The default.
 *   API 800    64-bit MATLAB R2018a and later (interleaved complex), chosen
 *              by defining SLANTFAC_MEX_API_800 before including this file:
 *              every function below is exported by the host with the
 *              suffix _800 (mxGetM_800, mxGetPr_800, ...). Macros map each
 *              plain name to its _800 name, so that a gateway written with
 *              the plain names calls the API 800 functions, and code that
 *              defines the functions (the stand-in host) defines the _800
 *              names. A module of this level also exports
 *              mexfilerequiredapiversion, declared below.
 *
 * Builds against MATLAB or Octave use the host's own mex.h instead; the
 * gateway sources compile unchanged against either.
 */
#ifndef SLANTFAC_MEXAPI_MEX_H
#define SLANTFAC_MEXAPI_MEX_H

#include <stddef.h>

#ifdef SLANTFAC_MEX_API_800
#define mxGetM mxGetM_800
#define mxGetN mxGetN_800
#define mxGetPr mxGetPr_800
#define mxIsDouble mxIsDouble_800
#define mxIsSparse mxIsSparse_800
#define mxIsComplex mxIsComplex_800
#define mxCreateDoubleMatrix mxCreateDoubleMatrix_800
#define mxGetNumberOfElements mxGetNumberOfElements_800
#define mxIsChar mxIsChar_800
#define mxGetChars mxGetChars_800
#define mxIsClass mxIsClass_800
#define mxIsLogical mxIsLogical_800
#define mxGetLogicals mxGetLogicals_800
#define mxIsCell mxIsCell_800
#define mxGetCell mxGetCell_800
#define mexErrMsgTxt mexErrMsgTxt_800
#define mexErrMsgIdAndTxt mexErrMsgIdAndTxt_800
#define mexAtExit mexAtExit_800
#define mexCallMATLAB mexCallMATLAB_800
#endif

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#endif

/* An array owned by the host; only reached through the functions below. */
typedef struct mxArray_tag mxArray;

/* Array dimensions and indices. */
typedef size_t mwSize;
typedef size_t mwIndex;

/* A character of a char array: a UTF-16 code unit (a character beyond
 * U+FFFF takes two, a surrogate pair). */
#ifdef __cplusplus
typedef char16_t mxChar;
#else
typedef unsigned short mxChar;
#endif

/* An element of a logical array. */
#ifdef __cplusplus
typedef bool mxLogical;
#else
typedef unsigned char mxLogical;
#endif

/* Whether a new numeric array has an imaginary part; only real arrays are
 * created here. */
typedef enum { mxREAL = 0 } mxComplexity;

/* libmx: array access. */
size_t mxGetM(const mxArray* array);  /* number of rows */
size_t mxGetN(const mxArray* array);  /* number of columns (product of all but the first dimension) */
/* The real double data, column-major. In API 800 only for a real double
 * array: a complex array there holds its real and imaginary parts
 * interleaved, and has no block of real parts to point to. */
double* mxGetPr(const mxArray* array);
bool mxIsDouble(const mxArray* array);  /* class double, real or complex */
bool mxIsSparse(const mxArray* array);
bool mxIsComplex(const mxArray* array);
mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity); /* zero-filled */
size_t mxGetNumberOfElements(const mxArray* array); /* product of all dimensions */
bool mxIsChar(const mxArray* array);  /* class char */
/* The characters of a char array, column-major; null for another class. */
mxChar* mxGetChars(const mxArray* array);
/* Whether the array is of the class named (its class name, as MATLAB's
 * class function gives it: "double", "char", "string", ...). */
bool mxIsClass(const mxArray* array, const char* name);
bool mxIsLogical(const mxArray* array);  /* class logical */
/* The elements of a logical array, column-major; null for another class. */
mxLogical* mxGetLogicals(const mxArray* array);
bool mxIsCell(const mxArray* array);  /* class cell */
/* Element `index` (column-major) of a cell array: null for an empty
 * element, an index beyond the array or an array that is not a cell. The
 * cell owns it. */
mxArray* mxGetCell(const mxArray* array, mwIndex index);

/* libmex: interaction with the host. Both raise an error in the host, the
 * second with a message identifier and a printf-style text; they end the
 * MEX call and do not return to the caller. */
void mexErrMsgTxt(const char* message);
void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...);
/* Calls the MATLAB function `name` with the nrhs inputs prhs and nlhs
 * outputs, created in plhs (arrays the host frees when the MEX call ends).
 * Returns 0; when the function fails the host ends the MEX call with its
 * error. */
int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name);
/* Registers the function the host calls before it unloads the module
 * (clear mex, clear functions, or the host's exit); a later registration
 * replaces an earlier one. Returns 0. */
int mexAtExit(void (*exit_function)(void));

/* The module's entry point, called by the host. */
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

#ifdef SLANTFAC_MEX_API_800
/* The module's second export in API 800, asked by the host before the
 * first call: the release that built the module, as the hexadecimal digits
 * of its name (0x2018a for R2018a), and the interface it was built for
 * (SLANTFAC_MEX_API_800_VERSION). */
#define SLANTFAC_MEX_API_800_RELEASE 0x2018aU
#define SLANTFAC_MEX_API_800_VERSION 0x08000000U
void mexfilerequiredapiversion(unsigned int* built_by_release, unsigned int* target_api_version);
#endif

#ifdef __cplusplus
}
#endif

#endif /* SLANTFAC_MEXAPI_MEX_H */
