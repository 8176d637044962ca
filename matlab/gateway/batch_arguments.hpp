// What every batch-shaped MEX function of slantfac shares: its arguments
// checked against rules written as data, its N x 1 output columns, and the
// options its batch runs with.
//
// A batch-shaped function takes N points per call. Each argument is
//   a vector     N values (Nx1 or 1xN), e.g. t, ah, aw;
//   rows         an N x C array, one row per point, e.g. azel (C = 2) and
//                pos (C = 3, or 2 where the function allows no height);
//   a scalar     one value for the call, e.g. the gradient's c;
//   a flag       true or false for the call: a logical scalar, or a double
//                scalar that is 0 or 1 (NaN and any other number are
//                refused, not taken for true), e.g. gpt3's static;
//   values       a vector of any length that belongs to the call, not to
//                a point, e.g. a data set passed by value (its length is
//                `points`; it takes no part in finding N);
// and any vector or rows argument may instead hold a single point that
// serves all N (read with stride 0). N is taken from the first argument
// that holds no point at all (N = 0), else from the one with the most
// points. Each output is an N x 1 double column.
//
// A bad call fails, before any output exists, with the error
// FUNCTION:RULE, whose message names the argument, the rule and the size
// received:
//   nargin        too few or too many inputs
//   nargout       more outputs than the function has
//   notDouble     an input is not a double array (a flag: neither a
//                 logical nor a double array)
//   sparse        an input is sparse
//   complex       an input is complex
//   NAMEShape     a vector argument is a matrix, a scalar or flag one not
//                 1x1
//   NAMEColumns   a rows argument has another number of columns
//   NAMEValue     a flag is a double other than 0 and 1
//   rows          an argument holds neither N points nor 1
// The checks run in this order, argument by argument within each, and stop
// at the first failure.
//
// Header-only, so that each gateway source compiles alone, with MATLAB's,
// Octave's or the project's own mex.h. Errors end the call through the
// host (mexErrMsgIdAndTxt does not return; the stand-in host leaves by
// longjmp): nothing here holds an object with a destructor while a check
// can fail.
#ifndef SLANTFAC_GATEWAY_BATCH_ARGUMENTS_HPP
#define SLANTFAC_GATEWAY_BATCH_ARGUMENTS_HPP

#include <cmath>
#include <cstddef>
#include <cstdio>

#include <slantfac/batch.hpp>
#include <slantfac/mapping_result.hpp>
#include "messages.hpp"
#include "mex.h"

namespace slantfac::gateway {

/// The kinds of argument a batch-shaped function takes.
enum class argument_kind { vector, rows, scalar, flag, values };

/// One argument: its name as the help and the messages use it, its kind
/// and what it holds.
///
///   vector  `holds` says what the N values are ("epochs").
///   rows    `columns` is the width of a row and `holds` its fields
///           ("azimuth elevation"); a `narrower` width other than 0 is
///           accepted too, with the fields `narrower_holds` (pos as
///           [latitude longitude], no height).
///   scalar  `holds` says what the value is.
///   flag    `holds` says what true means.
///   values  `holds` says what the vector holds.
struct argument_rule {
    const char* name;
    argument_kind kind;
    const char* holds;
    unsigned columns = 1;
    unsigned narrower = 0;
    const char* narrower_holds = nullptr;
};

/// The arguments shared by the functions, written once.
inline constexpr argument_rule EPOCHS{"t", argument_kind::vector, "epochs"};
inline constexpr argument_rule DIRECTIONS{"azel", argument_kind::rows, "azimuth elevation", 2};
inline constexpr argument_rule SITES{"pos", argument_kind::rows, "latitude longitude height", 3};
inline constexpr argument_rule SITES_HEIGHT_OPTIONAL{
    "pos", argument_kind::rows, "latitude longitude height", 3, 2, "latitude longitude"};
inline constexpr argument_rule HYDROSTATIC_COEFFICIENTS{"ah", argument_kind::vector,
                                                        "hydrostatic a coefficients"};
inline constexpr argument_rule WET_COEFFICIENTS{"aw", argument_kind::vector, "wet a coefficients"};

/// The most arguments a function takes.
inline constexpr int MOST_ARGUMENTS = 8;

/// A function's signature: its name (the prefix of its error
/// identifiers), its arguments in order, of which the first `required`
/// must be given, and the names of its outputs.
struct function_rules {
    const char* function;
    const argument_rule* arguments;
    int argument_count;
    int required;
    const char* outputs;  ///< the output names as the nargout message lists them
    int output_count;
};

/// One argument as checked.
struct checked_argument {
    const double* data = nullptr;  ///< null when the argument was not given (or is a flag)
    bool given = false;            ///< whether the argument was given
    bool flag = false;             ///< a flag's value
    std::size_t points = 0;        ///< N, or 1 for a single point serving all N
    std::size_t columns = 0;       ///< of a rows argument as given
};

/// The arguments of a call that passed every check.
struct batch_arguments {
    std::size_t count = 0;  ///< N
    int given = 0;          ///< inputs given
    checked_argument argument[MOST_ARGUMENTS];

    /// Column `column` of argument `index` (0 for a vector) as a series
    /// over the N points: columns are contiguous, one point repeats with
    /// stride 0. "Not given" (null data) for an argument not given or a
    /// column its narrower form lacks.
    input_series column(int index, unsigned column = 0) const {
        const checked_argument& a = argument[index];
        if (a.data == nullptr || column >= a.columns) {
            return {};
        }
        return {a.data + column * a.points, a.points == 1 ? std::size_t{0} : std::size_t{1}};
    }

    /// A flag argument's value, or `otherwise` when it was not given.
    bool flag(int index, bool otherwise) const {
        return argument[index].given ? argument[index].flag : otherwise;
    }

    /// A scalar argument's value, or `otherwise` when it was not given.
    double scalar(int index, double otherwise) const {
        return argument[index].data != nullptr ? argument[index].data[0] : otherwise;
    }
};

namespace detail {

inline unsigned long long rows_of(const mxArray* a) {
    return static_cast<unsigned long long>(mxGetM(a));
}

inline unsigned long long columns_of(const mxArray* a) {
    return static_cast<unsigned long long>(mxGetN(a));
}

// A count as the messages write it, for the counts of arguments and
// outputs a function can have.
inline const char* count_word(int n) {
    constexpr const char* WORDS[] = {"no",  "one", "two",    "three",  "four",
                                     "five", "six", "seven",  "eight",  "nine",
                                     "ten",  "eleven", "twelve", "thirteen"};
    constexpr int WORD_COUNT = sizeof WORDS / sizeof WORDS[0];
    return n >= 0 && n < WORD_COUNT ? WORDS[n] : "many";
}

// Raises FUNCTION:RULE with the formatted text; the host ends the call.
template <typename... Values>
void fail(const function_rules& rules, const char* rule, const char* format, Values... values) {
    raise_error(rules.function, rule, format, values...);
}

// The argument names, as "t, azel, pos".
inline void list_names(const function_rules& rules, char* text, std::size_t size) {
    const char* names[MOST_ARGUMENTS];
    for (int k = 0; k < rules.argument_count; ++k) {
        names[k] = rules.arguments[k].name;
    }
    list_words(names, rules.argument_count, "", text, size);
}

inline bool counts_as_point_argument(const argument_rule& rule) {
    return rule.kind == argument_kind::vector || rule.kind == argument_kind::rows;
}

}  // namespace detail

/// Checks the numbers of inputs and outputs of a call against the rules:
/// true, or FUNCTION:nargin or FUNCTION:nargout raised (the host ends the
/// call there; false should the error return).
inline bool check_call_counts(const function_rules& rules, int nlhs, int nrhs) {
    using detail::fail;
    if (nrhs < rules.required || nrhs > rules.argument_count) {
        char names[128];
        detail::list_names(rules, names, sizeof names);
        if (rules.required == rules.argument_count) {
            fail(rules, "nargin", "%s inputs (%s) are needed; %d were given.",
                 detail::count_word(rules.required), names, nrhs);
        } else {
            fail(rules, "nargin", "%s %s %s inputs (%s) are needed; %d were given.",
                 detail::count_word(rules.required),
                 rules.argument_count == rules.required + 1 ? "or" : "to",
                 detail::count_word(rules.argument_count), names, nrhs);
        }
        return false;
    }
    if (nlhs > rules.output_count) {
        fail(rules, "nargout", "at most %s %s (%s) can be given; %d were requested.",
             detail::count_word(rules.output_count), rules.output_count == 1 ? "output" : "outputs",
             rules.outputs, nlhs);
        return false;
    }
    return true;
}

/// Checks a call against the rules (see the notes at the top); on success
/// returns the arguments, else raises the error and does not return.
inline batch_arguments check_batch_arguments(const function_rules& rules, int nlhs, int nrhs,
                                             const mxArray* prhs[]) {
    using detail::columns_of;
    using detail::fail;
    using detail::rows_of;
    batch_arguments in;
    if (!check_call_counts(rules, nlhs, nrhs)) {
        return in;
    }
    in.given = nrhs;
    for (int k = 0; k < nrhs; ++k) {
        const mxArray* a = prhs[k];
        const char* name = rules.arguments[k].name;
        if (rules.arguments[k].kind == argument_kind::flag) {
            if (!mxIsDouble(a) && !mxIsLogical(a)) {
                fail(rules, "notDouble",
                     "%s must be a logical or double array; the %llux%llu array given is neither.",
                     name, rows_of(a), columns_of(a));
                return in;
            }
        } else if (!mxIsDouble(a)) {
            fail(rules, "notDouble", "%s must be a double array; the %llux%llu array given is not.",
                 name, rows_of(a), columns_of(a));
            return in;
        }
        if (mxIsSparse(a)) {
            fail(rules, "sparse", "%s must be a full array; the %llux%llu array given is sparse.",
                 name, rows_of(a), columns_of(a));
            return in;
        }
        if (mxIsComplex(a)) {
            fail(rules, "complex", "%s must be real; the %llux%llu array given is complex.", name,
                 rows_of(a), columns_of(a));
            return in;
        }
    }
    for (int k = 0; k < nrhs; ++k) {
        const mxArray* a = prhs[k];
        const argument_rule& rule = rules.arguments[k];
        char identifier[64];
        const unsigned long long m = rows_of(a);
        const unsigned long long n = columns_of(a);
        checked_argument& checked = in.argument[k];
        switch (rule.kind) {
        case argument_kind::vector:
            if (m > 1 && n > 1) {
                std::snprintf(identifier, sizeof identifier, "%sShape", rule.name);
                fail(rules, identifier, "%s must be a vector of N %s (Nx1 or 1xN); it is %llux%llu.",
                     rule.name, rule.holds, m, n);
                return in;
            }
            checked.points = static_cast<std::size_t>(m * n);
            checked.columns = 1;
            break;
        case argument_kind::rows:
            if (n != rule.columns && (rule.narrower == 0 || n != rule.narrower)) {
                std::snprintf(identifier, sizeof identifier, "%sColumns", rule.name);
                if (rule.narrower == 0) {
                    fail(rules, identifier, "%s must be Nx%u or 1x%u, rows of [%s]; it is %llux%llu.",
                         rule.name, rule.columns, rule.columns, rule.holds, m, n);
                } else {
                    fail(rules, identifier,
                         "%s must be Nx%u or 1x%u, rows of [%s], or Nx%u or 1x%u, rows of [%s]; "
                         "it is %llux%llu.",
                         rule.name, rule.columns, rule.columns, rule.holds, rule.narrower,
                         rule.narrower, rule.narrower_holds, m, n);
                }
                return in;
            }
            checked.points = static_cast<std::size_t>(m);
            checked.columns = static_cast<std::size_t>(n);
            break;
        case argument_kind::values:
            if (m > 1 && n > 1) {
                std::snprintf(identifier, sizeof identifier, "%sShape", rule.name);
                fail(rules, identifier, "%s must be a vector, %s; it is %llux%llu.", rule.name,
                     rule.holds, m, n);
                return in;
            }
            checked.points = static_cast<std::size_t>(m * n);
            checked.columns = 1;
            break;
        case argument_kind::scalar:
            if (m != 1 || n != 1) {
                std::snprintf(identifier, sizeof identifier, "%sShape", rule.name);
                fail(rules, identifier, "%s must be a scalar, the %s; it is %llux%llu.", rule.name,
                     rule.holds, m, n);
                return in;
            }
            checked.points = 1;
            checked.columns = 1;
            break;
        case argument_kind::flag:
            if (m != 1 || n != 1) {
                std::snprintf(identifier, sizeof identifier, "%sShape", rule.name);
                fail(rules, identifier, "%s must be a scalar, true or false (%s); it is %llux%llu.",
                     rule.name, rule.holds, m, n);
                return in;
            }
            if (mxIsLogical(a)) {
                checked.flag = mxGetLogicals(a)[0];
            } else {
                const double value = mxGetPr(a)[0];
                if (value != 0.0 && value != 1.0) {
                    // NaN and the infinities spelled as MATLAB does, on
                    // every C runtime.
                    char written[32];
                    if (std::isnan(value)) {
                        std::snprintf(written, sizeof written, "NaN");
                    } else if (std::isinf(value)) {
                        std::snprintf(written, sizeof written, "%sInf", value < 0 ? "-" : "");
                    } else {
                        std::snprintf(written, sizeof written, "%.17g", value);
                    }
                    std::snprintf(identifier, sizeof identifier, "%sValue", rule.name);
                    fail(rules, identifier,
                         "%s must be true or false (%s): a logical, or a double 0 or 1; it is %s.",
                         rule.name, rule.holds, written);
                    return in;
                }
                checked.flag = value == 1.0;
            }
            checked.points = 1;
            checked.columns = 1;
            break;
        }
        checked.given = true;
    }

    // N: from the first point argument that holds no point at all, else
    // from the one with the most points.
    int source = -1;
    for (int k = 0; k < nrhs; ++k) {
        if (!detail::counts_as_point_argument(rules.arguments[k])) {
            continue;
        }
        const std::size_t points = in.argument[k].points;
        if (source < 0 || (in.argument[source].points != 0 &&
                           (points == 0 || points > in.argument[source].points))) {
            source = k;
        }
    }
    in.count = source < 0 ? 1 : in.argument[source].points;
    for (int k = 0; k < nrhs; ++k) {
        const std::size_t points = in.argument[k].points;
        if (detail::counts_as_point_argument(rules.arguments[k]) && points != in.count &&
            points != 1) {
            const mxArray* a = prhs[k];
            fail(rules, "rows", "%s must hold N points or 1, with N = %llu from %s; it is %llux%llu.",
                 rules.arguments[k].name, static_cast<unsigned long long>(in.count),
                 rules.arguments[source].name, rows_of(a), columns_of(a));
            return in;
        }
    }
    // Data are read only once every check has passed, and only where there
    // is a point to read.
    for (int k = 0; k < nrhs; ++k) {
        if (in.argument[k].points > 0 && rules.arguments[k].kind != argument_kind::flag) {
            in.argument[k].data = mxGetPr(prhs[k]);
        }
    }
    return in;
}

/// Creates the N x 1 double output columns of slots 0 to max(nlhs, 1) - 1
/// (slot 0 always: a call without outputs still fills ans) and returns
/// their data; the other entries of `columns` (up to `slots`) are null,
/// the results not wanted.
inline void create_output_columns(int nlhs, mxArray* plhs[], std::size_t count, double** columns,
                                  int slots) {
    // mwSize is signed in some hosts (Octave); N came from a host's own
    // dimension, so it fits.
    const auto rows = static_cast<mwSize>(count);
    const int wanted = nlhs > 1 ? nlhs : 1;
    for (int k = 0; k < slots; ++k) {
        columns[k] = nullptr;
        if (k < wanted) {
            plhs[k] = host_call(mxCreateDoubleMatrix, rows, static_cast<mwSize>(1), mxREAL);
            columns[k] = mxGetPr(plhs[k]);
        }
    }
}

/// The hydrostatic, wet and derivative columns of a mapping function,
/// [h, w, dh, dw], as far as nlhs asks for them.
inline mapping_outputs create_mapping_outputs(int nlhs, mxArray* plhs[], std::size_t count) {
    double* columns[4];
    create_output_columns(nlhs, plhs, count, columns, 4);
    mapping_outputs out;
    out.hydrostatic = columns[0];
    out.wet = columns[1];
    out.hydrostatic_derivative = columns[2];
    out.wet_derivative = columns[3];
    return out;
}

namespace detail {
extern "C" inline void release_batch_threads(void) {
    slantfac::release_threads();
}
}  // namespace detail

/// The options a gateway's batch runs with: the thread count of
/// SLANTFAC_NUM_THREADS, read at each call. Each call also registers the
/// module's exit function with the host (mexAtExit; by default
/// release_threads), so that the threads the batches keep between calls end
/// before the host unloads the module (`clear mex`, `clear functions`, or
/// the host's exit). Registering again replaces the same function; it keeps
/// the registration alive in a host that calls the exit function without
/// unloading the module.
inline batch_options batch_run_options(void (*exit_function)(void) = detail::release_batch_threads) {
    mexAtExit(exit_function);
    batch_options options;
    options.threads = threads_from_environment();
    return options;
}

}  // namespace slantfac::gateway

#endif  // SLANTFAC_GATEWAY_BATCH_ARGUMENTS_HPP
