// The errors the gateways raise: a formatted message under the identifier
// FUNCTION:RULE, kept whole whatever its length; the guard every
// mexFunction runs its work in, which turns a C++ exception into such an
// error; and lists of words in messages. Shared by every gateway.
//
// How a host ends a call with an error differs: the stand-in host leaves
// mexErrMsgIdAndTxt by longjmp, Octave by throwing its own exception (a
// std::runtime_error), MATLAB by its own unwinding. So
//   - nothing with a destructor is alive on the stack when the host is
//     asked to end the call: the message is formatted into module storage,
//     which the next error reuses;
//   - the guard passes on, untouched, whatever leaves a host function that
//     may end the call (host_call below marks those calls), and converts
//     what the module itself throws.
#ifndef SLANTFAC_GATEWAY_MESSAGES_HPP
#define SLANTFAC_GATEWAY_MESSAGES_HPP

#include <cstddef>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "mex.h"

namespace slantfac::gateway::detail {

// True from the moment the module calls a host function that may end the
// call (an error, a failed mxCreate*, mexCallMATLAB) until it returns; an
// exception that leaves the module while it is set is the host's own.
inline bool host_may_end_call = false;

// The message and identifier of the error being raised. In module storage
// rather than on the stack, since the host does not return.
inline std::string& error_message() {
    static std::string text;
    return text;
}

inline std::string& error_identifier() {
    static std::string text;
    return text;
}

// The printf-style text into `text`, whole (any length); a format given
// no values is the text itself.
template <typename... Values>
void format_into(std::string& text, const char* format, Values... values) {
    if constexpr (sizeof...(Values) == 0) {
        text.assign(format);
    } else {
        const int length = std::snprintf(nullptr, 0, format, values...);
        if (length <= 0) {
            text.clear();
            return;
        }
        text.assign(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(&text[0], text.size(), format, values...);
        text.resize(static_cast<std::size_t>(length));
    }
}

// Hands the error to the host, which ends the call.
inline void raise_text(const char* identifier, const char* text) {
    host_may_end_call = true;
    mexErrMsgIdAndTxt(identifier, "%s", text);
}

// Raises FUNCTION:RULE with the formatted text, kept whole; the host ends
// the call.
template <typename... Values>
void raise_error(const char* function, const char* rule, const char* format, Values... values) {
    std::string& identifier = error_identifier();
    identifier.assign(function).append(":").append(rule);
    format_into(error_message(), format, values...);
    raise_text(identifier.c_str(), error_message().c_str());
}

// The message of the exception being handled, other than a
// std::bad_alloc (called in a handler), into error_message().
inline void describe_current_exception() {
    try {
        try {
            throw;
        } catch (const std::exception& e) {
            error_message().assign("the computation stopped: ").append(e.what());
        } catch (...) {
            error_message().assign(
                "the computation stopped with an exception that is no std::exception");
        }
    } catch (...) {
        // No memory left for the text: the identifier still says it.
        error_message().clear();
    }
}

// A std::bad_alloc's message, which needs no memory of its own.
inline constexpr const char* OUT_OF_MEMORY_MESSAGE =
    "out of memory: the computation could not allocate the working memory it needs; nothing was "
    "returned. Free memory, or pass fewer points per call.";

}  // namespace slantfac::gateway::detail

namespace slantfac::gateway {

/// Calls `call` (a host function that may end the MEX call with the
/// host's own error: mxCreate*, mexCallMATLAB) with `arguments`, marked so
/// that run_gateway lets the host's unwinding pass.
template <typename Call, typename... Arguments>
auto host_call(Call call, Arguments... arguments) {
    detail::host_may_end_call = true;
    auto result = call(arguments...);
    detail::host_may_end_call = false;
    return result;
}

/// Runs a gateway's work so that no exception crosses mexFunction, where
/// it would end the host process. An exception the work throws becomes
/// the error FUNCTION:outOfMemory (a std::bad_alloc, from any allocation,
/// the core's batches included: their threads are joined before it is
/// rethrown; also the one Octave throws when an mxCreate* function finds
/// no memory) or FUNCTION:failed (any other, with its text). The host's
/// own error (mexErrMsgIdAndTxt, and the host functions called through
/// host_call) passes unchanged. The outputs created before the error are
/// not returned: the host discards plhs when a call ends with an error, as
/// MATLAB documents.
template <typename Work>
void run_gateway(const char* function, Work&& work) {
    detail::host_may_end_call = false;
    bool out_of_memory = false;
    try {
        work();
        return;
    } catch (const std::bad_alloc&) {
        out_of_memory = true;
    } catch (...) {
        if (detail::host_may_end_call) {
            throw;
        }
        detail::describe_current_exception();
    }
    // Raised once the exception is gone; the identifier fits in a buffer
    // of fixed size, so that an out-of-memory error needs no memory.
    char identifier[128];
    std::snprintf(identifier, sizeof identifier, "%s:%s", function,
                  out_of_memory ? "outOfMemory" : "failed");
    detail::raise_text(identifier, out_of_memory ? detail::OUT_OF_MEMORY_MESSAGE
                                                 : detail::error_message().c_str());
}

}  // namespace slantfac::gateway

namespace slantfac::gateway::detail {

// The words as "a, b, c", each between `quote`s.
inline void list_words(const char* const* words, int count, const char* quote, char* text,
                       std::size_t size) {
    std::size_t used = 0;
    text[0] = '\0';
    for (int k = 0; k < count && used < size; ++k) {
        const int n = std::snprintf(text + used, size - used, "%s%s%s%s", k > 0 ? ", " : "", quote,
                                    words[k], quote);
        used += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

}  // namespace slantfac::gateway::detail

#endif  // SLANTFAC_GATEWAY_MESSAGES_HPP
