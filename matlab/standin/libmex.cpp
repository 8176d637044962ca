// The stand-in host's libmex.dll: calling a module's entry point, ending
// the call when the module raises an error, serving the module's calls of
// MATLAB functions, and keeping the function the module registers for its
// unload.
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "standin.hpp"

namespace {

// Where an error raised during the current call returns to, and what it
// said, whole. The host calls one module at a time.
std::jmp_buf* current_call = nullptr;
std::string error_message;
std::string error_identifier;

// What the module registered with mexAtExit, for the host's unload.
void (*registered_exit_function)(void) = nullptr;

// What serves mexCallMATLAB (set by the host program).
standin_matlab_function matlab_function = nullptr;

[[noreturn]] void end_call_with_error() {
    if (current_call == nullptr) {
        std::fprintf(stderr, "mex error outside a call: %s\n", error_message.c_str());
        std::abort();
    }
    std::longjmp(*current_call, 1);
}

}  // namespace

extern "C" {

void mexErrMsgTxt(const char* message) {
    error_message = message != nullptr ? message : "";
    error_identifier.clear();
    end_call_with_error();
}

void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...) {
    std::va_list values;
    va_start(values, format);
    std::va_list again;
    va_copy(again, values);
    const int length = std::vsnprintf(nullptr, 0, format, values);
    va_end(values);
    error_message.assign(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
    std::vsnprintf(&error_message[0], error_message.size(), format, again);
    va_end(again);
    error_message.resize(error_message.size() - 1);
    error_identifier = identifier != nullptr ? identifier : "";
    end_call_with_error();
}

int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name) {
    char message[512] = "mexhost serves no MATLAB function";
    if (matlab_function == nullptr ||
        matlab_function(nlhs, plhs, nrhs, prhs, name, message, sizeof message) != 0) {
        mexErrMsgIdAndTxt("mexhost:mexCallMATLAB", "%s", message);
    }
    return 0;
}

int mexAtExit(void (*exit_function)(void)) {
    registered_exit_function = exit_function;
    return 0;
}

void standin_set_matlab_function(standin_matlab_function function) {
    matlab_function = function;
}

standin_exit_function standin_take_exit_function() {
    standin_exit_function taken = registered_exit_function;
    registered_exit_function = nullptr;
    return taken;
}

int standin_call(standin_entry entry, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    std::jmp_buf call;
    current_call = &call;
    if (setjmp(call) != 0) {
        current_call = nullptr;
        return 1;
    }
    entry(nlhs, plhs, nrhs, prhs);
    current_call = nullptr;
    return 0;
}

void standin_error_text(const char** message, const char** identifier) {
    *message = error_message.c_str();
    *identifier = error_identifier.c_str();
}

}  // extern "C"
