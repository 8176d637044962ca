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
    // A string array (MATLAB's string class): an object the MEX interface
    // cannot read; the host's char function (mexCallMATLAB) turns a
    // string scalar into a char row.
    STANDIN_STRING,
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
/// The characters of a char array (m x n UTF-16 code units, column-major),
/// null for other classes.
char16_t* standin_char_data(const mxArray* array);
/// The elements of a logical array (m x n, column-major), null for other
/// classes.
bool* standin_logical_data(const mxArray* array);
/// Sets the text of a 1x1 string array (a copy of `length` UTF-16 code
/// units); false for another array.
bool standin_set_string_text(mxArray* array, const char16_t* text, std::size_t length);
/// The text of a string array (its length in `length`), null for other
/// classes.
const char16_t* standin_string_text(const mxArray* array, std::size_t* length);
/// Counts `array` among the arrays of the current call that the host frees
/// when the call ends (the outputs of mexCallMATLAB).
void standin_add_temporary(mxArray* array);
/// What MATLAB does when a MEX call ends: frees the arrays created during
/// the call (by mxCreate*, or as outputs of mexCallMATLAB) except the
/// `count` arrays of `kept`, the outputs returned.
void standin_release_temporaries(mxArray* const* kept, std::size_t count);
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
/// it returns normally; 1 when it raised an error, whose text and
/// identifier (empty for mexErrMsgTxt), whole, standin_error_text gives
/// until the next call.
typedef void (*standin_entry)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
int standin_call(standin_entry entry, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
/// The message and the identifier of the error that ended the last call.
void standin_error_text(const char** message, const char** identifier);

/// Host side of libmex: the function that serves the module's
/// mexCallMATLAB, set by the host program (which has the arrays); it
/// returns 0, or 1 with a message in `message` (`size` bytes) when the
/// call fails, which then ends the MEX call with the error
/// mexhost:mexCallMATLAB.
typedef int (*standin_matlab_function)(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[],
                                       const char* name, char* message, std::size_t size);
void standin_set_matlab_function(standin_matlab_function function);

/// Host side of libmex: the function the module last registered with
/// mexAtExit (null if none), which the host calls before it unloads the
/// module; the registration is forgotten.
typedef void (*standin_exit_function)(void);
standin_exit_function standin_take_exit_function();
}

#endif
