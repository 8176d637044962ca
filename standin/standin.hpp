// The stand-in MEX host: our own libmx.dll and libmex.dll for running the
// Windows modules in tests, without MATLAB. Arrays are a simple record; an
// error raised by a module unwinds to the host with longjmp, as the real
// host ends the MEX call.
#ifndef SLANTFAC_STANDIN_STANDIN_HPP
#define SLANTFAC_STANDIN_STANDIN_HPP

#include <cstddef>

#include "mex.h"

extern "C" {

/// Classes of the stand-in's arrays: enough to offer a module every kind of
/// argument its checks must tell apart.
enum standin_class {
    STANDIN_DOUBLE,
    STANDIN_SINGLE,
    STANDIN_INT32,
    STANDIN_LOGICAL,
    STANDIN_CHAR,
    STANDIN_CELL,
    STANDIN_STRUCT,
};

/// Host side of libmx: a new m x n array of the class, sparse and complex
/// as asked, its real data (for double arrays) zero-filled. Free with
/// standin_destroy_array.
mxArray* standin_create_array(standin_class cls, bool sparse, bool complex, std::size_t m,
                              std::size_t n);
void standin_destroy_array(mxArray* array);
/// Number of arrays created through mxCreateDoubleMatrix so far.
std::size_t standin_created_by_module();

/// Host side of libmex: calls entry(nlhs, plhs, nrhs, prhs). Returns 0 when
/// it returns normally; 1 when it raised an error, with the error's text
/// (and identifier, empty for mexErrMsgTxt) copied into the buffers.
typedef void (*standin_entry)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
int standin_call(standin_entry entry, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                 char* message, std::size_t message_size, char* identifier,
                 std::size_t identifier_size);
}

#endif
