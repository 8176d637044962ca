// The stand-in host's libmex.dll: calling a module's entry point, ending
// the call when the module raises an error, and keeping the function the
// module registers for its unload.
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "standin.hpp"

namespace {

// Where an error raised during the current call returns to, and what it
// said. The host calls one module at a time.
std::jmp_buf* current_call = nullptr;
char error_message[1024];
char error_identifier[256];

// What the module registered with mexAtExit, for the host's unload.
void (*registered_exit_function)(void) = nullptr;

[[noreturn]] void end_call_with_error() {
    if (current_call == nullptr) {
        std::fprintf(stderr, "mex error outside a call: %s\n", error_message);
        std::abort();
    }
    std::longjmp(*current_call, 1);
}

void copy_text(char* to, std::size_t size, const char* from) {
    std::snprintf(to, size, "%s", from != nullptr ? from : "");
}

}  // namespace

extern "C" {

void mexErrMsgTxt(const char* message) {
    copy_text(error_message, sizeof error_message, message);
    error_identifier[0] = '\0';
    end_call_with_error();
}

void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...) {
    std::va_list values;
    va_start(values, format);
    std::vsnprintf(error_message, sizeof error_message, format, values);
    va_end(values);
    copy_text(error_identifier, sizeof error_identifier, identifier);
    end_call_with_error();
}

int mexAtExit(void (*exit_function)(void)) {
    registered_exit_function = exit_function;
    return 0;
}

standin_exit_function standin_take_exit_function() {
    standin_exit_function taken = registered_exit_function;
    registered_exit_function = nullptr;
    return taken;
}

int standin_call(standin_entry entry, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                 char* message, std::size_t message_size, char* identifier,
                 std::size_t identifier_size) {
    std::jmp_buf call;
    current_call = &call;
    if (setjmp(call) != 0) {
        current_call = nullptr;
        copy_text(message, message_size, error_message);
        copy_text(identifier, identifier_size, error_identifier);
        return 1;
    }
    entry(nlhs, plhs, nrhs, prhs);
    current_call = nullptr;
    return 0;
}

}  // extern "C"
