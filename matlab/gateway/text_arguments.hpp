// Text arguments as the hosts pass them: char arrays, and MATLAB's string
// scalars ("..." since R2016b), read as UTF-8 whole, whatever characters
// they hold. Shared by the options (name_value_options.hpp) and the file
// names of slantfac_vienna.
//
// A string scalar is an object the MEX interface cannot read: the host's
// own char function (mexCallMATLAB) turns it into a char row, which the
// host frees when the call ends. Octave has no string class ("..." is a
// char array there).
//
// Characters: MATLAB holds a char as a UTF-16 code unit (a character
// beyond U+FFFF as two, a surrogate pair), which is read here and written
// as UTF-8, the encoding of file names on Linux and the one the library
// takes on every platform; Octave holds the bytes of UTF-8 text, which
// are taken as they are. Reading the characters directly does not depend
// on the size of a buffer a conversion would need: a path is never cut.
// Text holding a NUL is refused: a file name or a word cannot hold one,
// and the part before it must not pass for the whole.
#ifndef SLANTFAC_GATEWAY_TEXT_ARGUMENTS_HPP
#define SLANTFAC_GATEWAY_TEXT_ARGUMENTS_HPP

#include <cstddef>
#include <cstdio>

#include "messages.hpp"
#include "mex.h"

namespace slantfac::gateway {

/// Whether the argument is a string array (MATLAB's string class).
inline bool is_string_object(const mxArray* a) {
    return mxIsClass(a, "string");
}

/// Whether the argument is text: a char array or a string array.
inline bool is_text(const mxArray* a) {
    return mxIsChar(a) || is_string_object(a);
}

/// The characters of a text argument as a char array: the argument itself
/// when it is char; for a string scalar, the char row the host's char
/// function gives (should that fail, the host ends the call with its
/// error); null for anything else (a string array of other than one
/// element, another class).
inline const mxArray* char_array_of(const mxArray* a) {
    if (mxIsChar(a)) {
        return a;
    }
    if (!is_string_object(a) || mxGetNumberOfElements(a) != 1) {
        return nullptr;
    }
    mxArray* text = nullptr;
    mxArray* input = const_cast<mxArray*>(a);
    detail::host_may_end_call = true;
    mexCallMATLAB(1, &text, 1, &input, "char");
    detail::host_may_end_call = false;
    return text;
}

/// Why a char array's characters cannot be read as text.
enum class text_fault {
    none,
    nul,           ///< a NUL character
    lone_surrogate ///< half of a UTF-16 surrogate pair, which encodes no character
};

/// The characters of a char array, column-major, as UTF-8: each byte is
/// passed to `put`. Stops at the first fault.
template <typename Put>
text_fault read_utf8(const mxArray* chars, Put put) {
    const mxChar* units = mxGetChars(chars);
    const std::size_t count = mxGetNumberOfElements(chars);
    for (std::size_t k = 0; k < count; ++k) {
        if constexpr (sizeof(mxChar) == 1) {
            // Octave: the bytes of UTF-8 text.
            if (units[k] == 0) {
                return text_fault::nul;
            }
            put(static_cast<char>(units[k]));
        } else {
            // MATLAB: UTF-16 code units.
            char32_t c = static_cast<char16_t>(units[k]);
            if (c == 0) {
                return text_fault::nul;
            }
            if (c >= 0xDC00 && c < 0xE000) {
                return text_fault::lone_surrogate;
            }
            if (c >= 0xD800 && c < 0xDC00) {
                const char32_t low = k + 1 < count ? static_cast<char16_t>(units[k + 1]) : 0;
                if (low < 0xDC00 || low >= 0xE000) {
                    return text_fault::lone_surrogate;
                }
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++k;
            }
            if (c < 0x80) {
                put(static_cast<char>(c));
            } else if (c < 0x800) {
                put(static_cast<char>(0xC0 | (c >> 6)));
                put(static_cast<char>(0x80 | (c & 0x3F)));
            } else if (c < 0x10000) {
                put(static_cast<char>(0xE0 | (c >> 12)));
                put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                put(static_cast<char>(0x80 | (c & 0x3F)));
            } else {
                put(static_cast<char>(0xF0 | (c >> 18)));
                put(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
                put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                put(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
    }
    return text_fault::none;
}

/// What a text fault means, for messages.
inline const char* text_fault_words(text_fault fault) {
    return fault == text_fault::nul ? "holds a NUL character"
                                    : "holds half of a UTF-16 surrogate pair, which is no character";
}

/// An array as the messages describe it: "a 2x1 string array", "a complex
/// 1x1 double array", "a sparse 3x3 double array".
inline void describe_array(const mxArray* a, char* text, std::size_t size) {
    const char* kind = mxIsDouble(a) ? "double" : mxIsChar(a) ? "char" : mxIsLogical(a) ? "logical"
                     : is_string_object(a) ? "string" : mxIsCell(a) ? "cell" : "non-double";
    const char* form = mxIsSparse(a) ? "sparse " : mxIsComplex(a) ? "complex " : "";
    std::snprintf(text, size, "a %s%llux%llu %s array", form,
                  static_cast<unsigned long long>(mxGetM(a)),
                  static_cast<unsigned long long>(mxGetN(a)), kind);
}

}  // namespace slantfac::gateway

#endif  // SLANTFAC_GATEWAY_TEXT_ARGUMENTS_HPP
