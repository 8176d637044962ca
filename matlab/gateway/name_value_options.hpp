// Trailing name-value options of the MEX functions, as MATLAB's own
// functions take them: f(..., 'Datum', 'orthometric', 'Mapping', 'gmf').
// Option names and the values of a choice are matched without regard to
// case; a later pair overrides an earlier one of the same name.
//
// Names and values of a choice are text: a char row, or a string scalar
// (MATLAB's "...", text_arguments.hpp). The options begin at the first
// text argument at or after the function's required inputs; the inputs
// before it are the positional ones, checked by batch_arguments.hpp. A bad
// option fails with FUNCTION:option, whose message names the option and
// lists what it allows:
//   an unknown name       the names the function takes;
//   a name without value  the name;
//   a value not allowed   the values of the choice, or "a real double
//                         scalar" for a number;
// and says what was given (the text, or the array: "a complex 1x1 double
// array"); text holding a NUL is refused, not read up to it.
//
// Header-only, with no object with a destructor alive while a check can
// fail (mexErrMsgIdAndTxt does not return).
#ifndef SLANTFAC_GATEWAY_NAME_VALUE_OPTIONS_HPP
#define SLANTFAC_GATEWAY_NAME_VALUE_OPTIONS_HPP

#include <cctype>
#include <cstddef>
#include <cstdio>

#include <slantfac/slant_delay.hpp>

#include "messages.hpp"
#include "mex.h"
#include "text_arguments.hpp"

namespace slantfac::gateway {

/// One option: its name as the help spells it, and either the names of
/// its choices (value_count of them, the first the default) or none for
/// a real scalar value.
struct option_rule {
    const char* name;
    const char* const* values = nullptr;
    int value_count = 0;
};

/// The options of a call as read: for each rule, whether it was given,
/// the index of its choice and, for a scalar, its value.
struct option_values {
    static constexpr int MOST = 4;
    bool given[MOST] = {};
    int choice[MOST] = {};
    double scalar[MOST] = {};
};

/// The choices shared by the functions, in the C++ core's order
/// (height_datum; mapping_choice, whose names the core's MAPPING_NAMES
/// table gives every host).
inline constexpr const char* DATUM_VALUES[] = {"ellipsoidal", "orthometric"};
inline constexpr option_rule DATUM_OPTION{"Datum", DATUM_VALUES, 2};
inline constexpr option_rule MAPPING_OPTION{"Mapping", slantfac::MAPPING_NAMES,
                                            slantfac::MAPPING_CHOICES};

namespace detail {

inline bool same_words(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

// The UTF-8 text of a char row or string scalar into `text` (cut to its
// size: options and their values are short words, and a longer one
// matches none): false for another array or a char matrix, with `fault`
// none, or for text holding a NUL (or half a surrogate pair), with `fault`
// saying so.
inline bool text_of(const mxArray* a, char* text, std::size_t size, text_fault& fault) {
    text[0] = '\0';
    fault = text_fault::none;
    const mxArray* chars = char_array_of(a);
    if (chars == nullptr || mxGetM(chars) > 1) {
        return false;
    }
    std::size_t used = 0;
    fault = read_utf8(chars, [&](char c) {
        if (used + 1 < size) {
            text[used++] = c;
        }
    });
    text[used] = '\0';
    return fault == text_fault::none;
}

// Raises FUNCTION:option with the formatted text.
template <typename... Values>
void option_error(const char* function, const char* format, Values... values) {
    raise_error(function, "option", format, values...);
}

}  // namespace detail

/// The number of positional inputs of a call: the index of the first text
/// argument (char or string) at or after `required`, or nrhs when there
/// is none.
inline int positional_count(int nrhs, const mxArray* prhs[], int required) {
    for (int k = required; k < nrhs; ++k) {
        if (is_text(prhs[k])) {
            return k;
        }
    }
    return nrhs;
}

/// Reads the name-value pairs prhs[first..nrhs-1] against the rules (see
/// the notes at the top); on success returns them, else raises
/// FUNCTION:option and does not return.
inline option_values read_options(const char* function, const option_rule* rules, int rule_count,
                                  int first, int nrhs, const mxArray* prhs[]) {
    option_values read;
    char name[64];
    char value[64];
    char allowed[256];
    char given[96];
    text_fault fault = text_fault::none;
    for (int k = first; k < nrhs; k += 2) {
        const bool named = detail::text_of(prhs[k], name, sizeof name, fault);
        int rule = -1;
        for (int r = 0; r < rule_count; ++r) {
            if (named && name[0] != '\0' && detail::same_words(name, rules[r].name)) {
                rule = r;
            }
        }
        if (rule < 0) {
            const char* names[option_values::MOST];
            for (int r = 0; r < rule_count; ++r) {
                names[r] = rules[r].name;
            }
            detail::list_words(names, rule_count, "'", allowed, sizeof allowed);
            if (fault != text_fault::none) {
                detail::option_error(function, "options: a name must be one of %s; the text given %s.",
                                     allowed, text_fault_words(fault));
            }
            if (!named) {
                describe_array(prhs[k], given, sizeof given);
                detail::option_error(function, "options: a name must be one of %s; %s is not text.",
                                     allowed, given);
            }
            detail::option_error(function, "options: a name must be one of %s; it is '%s'.", allowed,
                                 name);
            return read;
        }
        const option_rule& r = rules[rule];
        if (k + 1 >= nrhs) {
            detail::option_error(function, "%s: the option has no value after it.", r.name);
            return read;
        }
        const mxArray* a = prhs[k + 1];
        if (r.values == nullptr) {
            if (!mxIsDouble(a) || mxIsComplex(a) || mxIsSparse(a) || mxGetNumberOfElements(a) != 1) {
                describe_array(a, given, sizeof given);
                detail::option_error(function, "%s must be a real double scalar; it is %s.", r.name,
                                     given);
                return read;
            }
            read.scalar[rule] = mxGetPr(a)[0];
        } else {
            const bool is_word = detail::text_of(a, value, sizeof value, fault);
            int choice = -1;
            for (int c = 0; c < r.value_count; ++c) {
                if (is_word && value[0] != '\0' && detail::same_words(value, r.values[c])) {
                    choice = c;
                }
            }
            if (choice < 0) {
                detail::list_words(r.values, r.value_count, "'", allowed, sizeof allowed);
                if (fault != text_fault::none) {
                    detail::option_error(function, "%s must be one of %s; the text given %s.", r.name,
                                         allowed, text_fault_words(fault));
                }
                if (!is_word) {
                    describe_array(a, given, sizeof given);
                    detail::option_error(function, "%s must be one of %s; it is %s, not text.", r.name,
                                         allowed, given);
                }
                detail::option_error(function, "%s must be one of %s; it is '%s'.", r.name, allowed,
                                     value);
                return read;
            }
            read.choice[rule] = choice;
        }
        read.given[rule] = true;
    }
    return read;
}

}  // namespace slantfac::gateway

#endif  // SLANTFAC_GATEWAY_NAME_VALUE_OPTIONS_HPP
