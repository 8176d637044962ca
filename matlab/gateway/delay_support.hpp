// What the MEX functions of the slant-delay family share (slantfac_gpt3,
// slantfac_delay, slantfac_vienna): the GPT3 grid, kept, the exit function
// that frees it with the batch threads, and errors of the C++ core turned
// into the host's errors.
//
// The GPT3 grid is the file SLANTFAC_GPT3_GRID names, when it is set and
// not empty, else the grid compiled into the library (no file needed,
// wherever the modules are installed); read at the first call that needs
// it and kept until the host unloads the module (clear mex), when the exit
// function frees it.
//
// Errors: the host's mexErrMsgIdAndTxt does not return (the stand-in host
// leaves by longjmp, Octave and MATLAB by their own unwinding), so every
// C++ object is destroyed before it is called: the work that can throw
// runs in a function that catches the core's errors and returns a
// call_error, which the gateway raises from a frame that holds no object
// with a destructor. A failed allocation passes to the guard of
// messages.hpp (FUNCTION:outOfMemory).
#ifndef SLANTFAC_GATEWAY_DELAY_SUPPORT_HPP
#define SLANTFAC_GATEWAY_DELAY_SUPPORT_HPP

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include <slantfac/batch.hpp>
#include <slantfac/gpt3.hpp>
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"

namespace slantfac::gateway {

/// An error to raise once the C++ objects of the work are gone: its
/// identifier and its message (whole, whatever its length) are kept in
/// the module's error storage (messages.hpp), so that the object itself
/// holds nothing to destroy.
struct call_error {
    bool set_ = false;

    bool failed() const { return set_; }
    void set(const char* function, const char* rule, const char* argument, const char* text) {
        detail::error_identifier().assign(function).append(":").append(rule);
        detail::error_message().assign(argument).append(": ").append(text);
        set_ = true;
    }
};

/// Raises the error, if any (does not return then).
inline void raise_if_failed(const call_error& error) {
    if (error.failed()) {
        detail::raise_text(detail::error_identifier().c_str(), detail::error_message().c_str());
    }
}

namespace detail {

// The grid, once read; freed by the exit function.
inline const gpt3_grid* kept_gpt3_grid = nullptr;

extern "C" inline void release_delay_module(void) {
    slantfac::release_threads();
    delete kept_gpt3_grid;
    kept_gpt3_grid = nullptr;
}

}  // namespace detail

/// The batch options of a call (thread count from SLANTFAC_NUM_THREADS),
/// with the family's exit function registered: it ends the kept threads
/// and frees the kept grid.
inline batch_options delay_run_options() {
    return batch_run_options(detail::release_delay_module);
}

/// The kept GPT3 grid, read at the first call (see the notes at the top);
/// null with the error set (FUNCTION:grid) when the grid the variable
/// names cannot be read.
inline const gpt3_grid* module_gpt3_grid(const char* function, call_error& error) {
    if (detail::kept_gpt3_grid != nullptr) {
        return detail::kept_gpt3_grid;
    }
    // The grid read below is freed by the module's exit function.
    mexAtExit(detail::release_delay_module);
    try {
        // The file SLANTFAC_GPT3_GRID names (read as the system holds it,
        // so that MATLAB's setenv is seen on Windows too), else the
        // built-in grid.
        const std::string variable = gpt3_grid_path();
        detail::kept_gpt3_grid =
            new gpt3_grid(variable.empty() ? builtin_gpt3_grid() : load_gpt3_grid(variable));
    } catch (const std::bad_alloc&) {
        throw;  // to the guard: FUNCTION:outOfMemory
    } catch (const data_file_error& e) {
        const std::string text = std::string(GPT3_GRID_VARIABLE) + " names " + e.what() +
                                 " (unset it for the built-in grid)";
        error.set(function, "grid", "grid", text.c_str());
        return nullptr;
    } catch (const std::exception& e) {
        error.set(function, "grid", "grid", e.what());
        return nullptr;
    }
    return detail::kept_gpt3_grid;
}

/// The ellipsoidal heights of N points given their orthometric heights:
/// H + N, as gpt3_ellipsoidal_heights gives them (the grid's undulation).
inline std::vector<double> ellipsoidal_heights(const gpt3_grid& grid, std::size_t count,
                                               input_series latitude, input_series longitude,
                                               input_series height,
                                               const batch_options& options) {
    std::vector<double> heights(count);
    gpt3_ellipsoidal_heights(grid, count, latitude, longitude, height, heights.data(), options);
    return heights;
}

}  // namespace slantfac::gateway

#endif  // SLANTFAC_GATEWAY_DELAY_SUPPORT_HPP
