// What the MEX functions of the slant-delay family share (slantfac_gpt3,
// slantfac_delay, slantfac_vienna): the GPT3 grid found beside the module
// and kept, the exit function that frees it with the batch threads, and
// errors of the C++ core turned into the host's errors.
//
// The GPT3 grid is the first of
//   1. FOLDER/gpt3_5.grd, FOLDER the module's own folder;
//   2. FOLDER/data/gpt3_5.grd (the toolbox's layout, and the build
//      trees');
//   3. FOLDER/../data/gpt3_5.grd (the installed Octave package: pkg puts
//      the modules into a folder for the platform, PACKAGE/ARCH-api-vNN/,
//      and inst/data/ into PACKAGE/data/);
//   4. the file SLANTFAC_GPT3_GRID names;
// read at the first call that needs it and kept until the host unloads the
// module (clear mex), when the exit function frees it.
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

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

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

namespace slantfac::detail {

// The core's reading of an environment variable as the system holds it
// (defined in src/common/environment.cpp, declared here because the
// gateways include the library's public headers alone): UTF-8 on Windows,
// where std::getenv would read the C runtime's private copy, blind to
// MATLAB's setenv; empty when not set.
std::string environment_value(const char* name);

}  // namespace slantfac::detail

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

#ifdef _WIN32
// UTF-8 text as UTF-16, for the system's wide-character calls.
inline std::wstring wide_of(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 1) {
        return std::wstring();
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], size);
    wide.resize(static_cast<std::size_t>(size) - 1);
    return wide;
}
#endif

// Whether the file at the UTF-8 path can be opened (by its wide name on
// Windows, where the ANSI code page cannot write every name).
inline bool file_exists(const std::string& path) {
#ifdef _WIN32
    std::FILE* file = _wfopen(wide_of(path).c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (file != nullptr) {
        std::fclose(file);
        return true;
    }
    return false;
}

}  // namespace detail

/// The folder of the module this code is linked into, without a trailing
/// separator, as UTF-8 (on Windows from the system's wide-character name,
/// so that any folder name is written whole); empty when the system does
/// not say.
inline std::string module_folder() {
#ifdef _WIN32
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&module_folder), &module)) {
        return std::string();
    }
    std::wstring wide(260, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, &wide[0], static_cast<DWORD>(wide.size()));
        if (length == 0) {
            return std::string();
        }
        if (length < wide.size()) {
            wide.resize(length);
            break;
        }
        wide.resize(wide.size() * 2);
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return std::string();
    }
    std::string path(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &path[0], size, nullptr, nullptr);
    path.resize(static_cast<std::size_t>(size) - 1);
    const std::size_t separator = path.find_last_of("\\/");
#else
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&module_folder), &info) == 0 || info.dli_fname == nullptr) {
        return std::string();
    }
    const std::string path = info.dli_fname;
    const std::size_t separator = path.rfind('/');
#endif
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

/// The batch options of a call (thread count from SLANTFAC_NUM_THREADS),
/// with the family's exit function registered: it ends the kept threads
/// and frees the kept grid.
inline batch_options delay_run_options() {
    return batch_run_options(detail::release_delay_module);
}

/// The kept GPT3 grid, read at the first call (see the notes at the top);
/// null with the error set (FUNCTION:grid) when no grid can be read.
inline const gpt3_grid* module_gpt3_grid(const char* function, call_error& error) {
    if (detail::kept_gpt3_grid != nullptr) {
        return detail::kept_gpt3_grid;
    }
    // The grid read below is freed by the module's exit function.
    mexAtExit(detail::release_delay_module);
    std::string not_beside;
    try {
        const std::string folder = module_folder();
        std::string path;
        for (const char* place : {"/gpt3_5.grd", "/data/gpt3_5.grd", "/../data/gpt3_5.grd"}) {
            if (path.empty() && !folder.empty() && detail::file_exists(folder + place)) {
                path = folder + place;
            }
        }
        if (path.empty()) {
            not_beside = "gpt3_5.grd is in none of " + folder + ", " + folder + "/data and " +
                         folder + "/../data, and " + GPT3_GRID_VARIABLE;
            const std::string variable = slantfac::detail::environment_value(GPT3_GRID_VARIABLE);
            if (variable.empty()) {
                error.set(function, "grid", "grid", (not_beside + " is not set").c_str());
                return nullptr;
            }
            path = variable;
        }
        detail::kept_gpt3_grid = new gpt3_grid(load_gpt3_grid(path));
    } catch (const std::bad_alloc&) {
        throw;  // to the guard: FUNCTION:outOfMemory
    } catch (const std::exception& e) {
        const std::string text = not_beside.empty() ? e.what() : not_beside + " names " + e.what();
        error.set(function, "grid", "grid", text.c_str());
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
