// The errors the gateways raise: a formatted message under the identifier
// FUNCTION:RULE, and lists of words in messages. Shared by the argument
// and the option checks.
#ifndef SLANTFAC_GATEWAY_MESSAGES_HPP
#define SLANTFAC_GATEWAY_MESSAGES_HPP

#include <cstddef>
#include <cstdio>

#include "mex.h"

namespace slantfac::gateway::detail {

// Raises FUNCTION:RULE with the formatted text; the host ends the call.
// The text is formatted into buffers without destructors, so that nothing
// is left to clean up.
template <typename... Values>
void raise_error(const char* function, const char* rule, const char* format, Values... values) {
    char identifier[96];
    char message[400];
    std::snprintf(identifier, sizeof identifier, "%s:%s", function, rule);
    std::snprintf(message, sizeof message, format, values...);
    mexErrMsgIdAndTxt(identifier, "%s", message);
}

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
