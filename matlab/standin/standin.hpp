// The stand-in MEX host: our own libmx and libmex for running the modules
// in tests, without MATLAB, and the program that loads a module and calls
// it (mexhost.cpp). Arrays are a simple record; an error raised by a module
// unwinds to the host with longjmp, as the real host ends the MEX call.
//
// The same sources build the host of each interface level: the plain names
// of 32-bit Windows (libmx.dll, libmex.dll), and API 800 of 64-bit MATLAB
// (compiled with SLANTFAC_MEX_API_800: the _800 names, complex data
// interleaved; libmx.dll and libmex.dll on Windows x64, libmx.so and
// libmex.so on Linux). The libraries export the names of their level, from
// mexapi/<level>/*.def, and the stand-in's own entries declared here,
// which the host program uses.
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

/// Most bytes the stand-in's arrays may hold at one time. A real host
/// fails to create an array when memory runs out; the stand-in fails at
/// this fixed budget instead, so that a size too large fails alike on
/// every platform, and sizes whose element count or byte count do not fit
/// in a size_t fail before anything is allocated.
inline constexpr std::size_t STANDIN_ARRAY_MEMORY = std::size_t{256} << 20;

/// Host side of libmx: a new m x n array of the class, sparse and complex
/// as asked, its data (for double arrays) zero-filled; a null pointer when
/// it cannot be created (see STANDIN_ARRAY_MEMORY). Free with
/// standin_destroy_array.
mxArray* standin_create_array(standin_class cls, bool sparse, bool complex, std::size_t m,
                              std::size_t n);
void standin_destroy_array(mxArray* array);
/// The characters of a char array (m x n bytes, column-major), null for
/// other classes.
char* standin_char_data(const mxArray* array);
/// Puts `element` (owned by the cell from then on) at `index` of a cell
/// array, destroying what was there; false when the array is no cell or the
/// index is beyond it.
bool standin_set_cell(mxArray* array, std::size_t index, mxArray* element);
/// Number of arrays created through mxCreateDoubleMatrix so far.
std::size_t standin_created_by_module();
/// The real parts of a double array, whatever the level stores: the first
/// one, and the distance between consecutive ones in doubles (1, or 2 for
/// the interleaved complex data of API 800). Null for other classes.
double* standin_real_parts(const mxArray* array, std::size_t* stride);

/// Host side of libmex: calls entry(nlhs, plhs, nrhs, prhs). Returns 0 when
/// it returns normally; 1 when it raised an error, with the error's text
/// (and identifier, empty for mexErrMsgTxt) copied into the buffers.
typedef void (*standin_entry)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
int standin_call(standin_entry entry, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                 char* message, std::size_t message_size, char* identifier,
                 std::size_t identifier_size);

/// Host side of libmex: the function the module last registered with
/// mexAtExit (null if none), which the host calls before it unloads the
/// module; the registration is forgotten.
typedef void (*standin_exit_function)(void);
standin_exit_function standin_take_exit_function();
}

#endif
