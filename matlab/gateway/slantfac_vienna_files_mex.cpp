// MEX entry of slantfac_vienna_files: [files, epochs, orography, content,
// descriptions, publication] = slantfac_vienna_files(product, t0, t1, NAME,
// VALUE...), the VMF Data Server's files of a product over a span, as the
// C++ core gives them (slantfac/vienna_server.hpp); slantfac_fetch.m
// downloads them. product and the options 'Resolution', 'Kind' and
// 'Variant' are text (char rows or string scalars), which the core
// checks. Texts come back as double arrays of character codes
// (cellstr(char(files)) gives the paths), as every output of the MEX
// layer is a double array. Errors, under identifiers
// slantfac_vienna_files:*, name the argument: :nargin, :nargout,
// :product, :t0, :t1 and :option for the call, and the core's refusals
// under the argument it names (:product, :kind, :resolution, :variant,
// :t0, :t1).
//
// As slantfac_vienna, in three steps, so that nothing with a destructor is
// on the stack while the host may end the call (messages.hpp): the call
// is read into fixed buffers, the core's answer into the module's storage
// with no host call, and the outputs are made from it. The storage is
// emptied at the next call and when the module is unloaded.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <slantfac/vienna_server.hpp>
#include "batch_arguments.hpp"
#include "delay_support.hpp"
#include "messages.hpp"
#include "mex.h"
#include "name_value_options.hpp"
#include "text_arguments.hpp"

namespace {

using slantfac::gateway::argument_kind;
using slantfac::gateway::argument_rule;
using slantfac::gateway::call_error;
using slantfac::gateway::check_call_counts;
using slantfac::gateway::function_rules;

constexpr const char* FUNCTION = "slantfac_vienna_files";
constexpr argument_rule ARGUMENTS[] = {{"product", argument_kind::values, "a product name"},
                                       {"t0", argument_kind::scalar, "the span's start (MJD)"},
                                       {"t1", argument_kind::scalar, "the span's end (MJD)"}};
constexpr function_rules RULES{FUNCTION, ARGUMENTS, 3, 3,
                               "files, epochs, orography, content, descriptions, publication", 6};

// The options, their texts as given (the core checks them); option texts
// are short words.
constexpr const char* OPTION_NAMES[] = {"Resolution", "Kind", "Variant"};
enum { RESOLUTION, KIND, VARIANT, OPTIONS };
constexpr std::size_t OPTION_TEXT = 64;

struct request {
    char product[OPTION_TEXT] = "";
    double t0 = 0.0;
    double t1 = 0.0;
    char option[OPTIONS][OPTION_TEXT] = {"", "grid", "operational"};
};

bool is_real_scalar(const mxArray* a) {
    return mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a) && mxGetNumberOfElements(a) == 1;
}

// A word of text (a char row or a string scalar) into `text`, or the
// error FUNCTION:RULE raised with `what` saying what it must be.
void read_word(const mxArray* a, const char* rule, const char* name, const char* what,
               char* text) {
    slantfac::gateway::text_fault fault = slantfac::gateway::text_fault::none;
    if (slantfac::gateway::detail::text_of(a, text, OPTION_TEXT, fault) && text[0] != '\0') {
        return;
    }
    char given[96];
    slantfac::gateway::describe_array(a, given, sizeof given);
    if (fault != slantfac::gateway::text_fault::none) {
        slantfac::gateway::detail::raise_error(FUNCTION, rule, "%s: the text given %s.", name,
                                               slantfac::gateway::text_fault_words(fault));
    }
    slantfac::gateway::detail::raise_error(FUNCTION, rule, "%s must be %s; it is %s.", name, what,
                                           given);
}

// Step 1: the call into `r`, or its error raised (and no return).
void read_request(int nrhs, const mxArray* prhs[], request& r) {
    using slantfac::gateway::detail::raise_error;
    read_word(prhs[0], "product", "product", "text ('VMF1', 'VMF3' or 'V3GR')", r.product);
    for (int k = 1; k <= 2; ++k) {
        if (!is_real_scalar(prhs[k])) {
            char given[96];
            slantfac::gateway::describe_array(prhs[k], given, sizeof given);
            raise_error(FUNCTION, ARGUMENTS[k].name, "%s must be a real double scalar, %s; it is %s.",
                        ARGUMENTS[k].name, ARGUMENTS[k].holds, given);
        }
    }
    r.t0 = mxGetPr(prhs[1])[0];
    r.t1 = mxGetPr(prhs[2])[0];
    char name[OPTION_TEXT];
    for (int k = 3; k < nrhs; k += 2) {
        slantfac::gateway::text_fault fault = slantfac::gateway::text_fault::none;
        const bool named = slantfac::gateway::detail::text_of(prhs[k], name, sizeof name, fault);
        int option = -1;
        for (int o = 0; o < OPTIONS; ++o) {
            if (named && name[0] != '\0' &&
                slantfac::gateway::detail::same_words(name, OPTION_NAMES[o])) {
                option = o;
            }
        }
        if (option < 0) {
            char given[96];
            slantfac::gateway::describe_array(prhs[k], given, sizeof given);
            if (named) {
                std::snprintf(given, sizeof given, "it is '%s'", name);
            }
            raise_error(FUNCTION, "option",
                        "options: a name must be one of 'Resolution', 'Kind', 'Variant'; %s%s.",
                        named ? "" : "it is ", given);
        }
        if (k + 1 >= nrhs) {
            raise_error(FUNCTION, "option", "%s: the option has no value after it.",
                        OPTION_NAMES[option]);
        }
        // An empty resolution stands for none (site-wise files, VMF1's one).
        const mxArray* value = prhs[k + 1];
        if (option == RESOLUTION && mxIsChar(value) && mxGetNumberOfElements(value) == 0) {
            r.option[option][0] = '\0';
            continue;
        }
        read_word(value, "option", OPTION_NAMES[option], "text", r.option[option]);
    }
}

// What the core gave, kept in the module's storage until the outputs are
// made.
struct answer {
    std::vector<slantfac::vienna_server_file> files;
    slantfac::vienna_server_file orography{};
    bool gridded = false;
};

answer& storage() {
    static answer kept;
    return kept;
}

extern "C" void release_vienna_files_module(void) {
    storage() = answer();
}

// Step 2: the core's answer into storage(), or `error` set: the core's
// refusal "FUNCTION: ARGUMENT: text" under the identifier of the argument
// (t0 and t1 for the core's start and end). A std::bad_alloc passes, to
// become outOfMemory.
void ask_core(const request& r, call_error& error) {
    answer& a = storage();
    try {
        a.files = slantfac::vienna_server_files(r.product, r.option[KIND], r.option[RESOLUTION],
                                                r.option[VARIANT], r.t0, r.t1);
        a.gridded = a.files.front().content == slantfac::vienna_server_content::grid;
        if (a.gridded) {
            a.orography = slantfac::vienna_server_orography(r.product, r.option[RESOLUTION]);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::invalid_argument& e) {
        std::string text = e.what();
        text = text.substr(std::min(text.size(), text.find(": ") + 2));
        std::string argument = text.substr(0, text.find(':'));
        const std::string rest = text.substr(std::min(text.size(), argument.size() + 2));
        argument = argument == "start" ? "t0" : argument == "end" ? "t1" : argument;
        error.set(FUNCTION, argument.c_str(), argument.c_str(), rest.c_str());
    }
}

// Texts as rows of character codes, padded with blanks to the longest:
// the field `text` of each file, or `one` alone when it is not null. No
// allocation but the host's, which ends the call itself when it fails.
mxArray* text_rows(const answer& a, std::string slantfac::vienna_server_file::*text,
                   const std::string* one = nullptr) {
    const std::size_t rows = one != nullptr ? 1 : a.files.size();
    const auto row = [&](std::size_t i) -> const std::string& {
        return one != nullptr ? *one : a.files[i].*text;
    };
    std::size_t width = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        width = std::max(width, row(i).size());
    }
    // mwSize is signed in some hosts (Octave); the sizes fit.
    mxArray* out = slantfac::gateway::host_call(mxCreateDoubleMatrix, static_cast<mwSize>(rows),
                                                static_cast<mwSize>(width), mxREAL);
    double* codes = mxGetPr(out);
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string& t = row(i);
        for (std::size_t j = 0; j < width; ++j) {
            codes[j * rows + i] = j < t.size() ? static_cast<unsigned char>(t[j]) : ' ';
        }
    }
    return out;
}

// Step 3: the outputs asked for (see the help), from the answer.
void make_outputs(int nlhs, mxArray* plhs[], const answer& a) {
    using file = slantfac::vienna_server_file;
    const std::size_t n = a.files.size();
    plhs[0] = text_rows(a, &file::path);
    if (nlhs > 1) {
        plhs[1] = slantfac::gateway::host_call(mxCreateDoubleMatrix, static_cast<mwSize>(n),
                                               static_cast<mwSize>(3), mxREAL);
        double* epochs = mxGetPr(plhs[1]);
        for (std::size_t i = 0; i < n; ++i) {
            epochs[i] = a.files[i].first_epoch;
            epochs[n + i] = a.files[i].last_epoch;
            epochs[2 * n + i] = a.files[i].published;
        }
    }
    if (nlhs > 2) {
        plhs[2] = a.gridded ? text_rows(a, &file::path, &a.orography.path)
                            : slantfac::gateway::host_call(mxCreateDoubleMatrix,
                                                           static_cast<mwSize>(0),
                                                           static_cast<mwSize>(0), mxREAL);
    }
    if (nlhs > 3) {
        const file& f = a.files.front();
        plhs[3] = slantfac::gateway::host_call(mxCreateDoubleMatrix, static_cast<mwSize>(1),
                                               static_cast<mwSize>(5), mxREAL);
        double* content = mxGetPr(plhs[3]);
        // In the codes of slantfac_vienna's data set: the product (1 VMF1,
        // 3 VMF3 and V3GR), 1 for a grid, 1 with gradients; then the grid's
        // spacings.
        content[0] = f.product == "VMF1" ? 1.0 : 3.0;
        content[1] = a.gridded ? 1.0 : 0.0;
        content[2] = f.product == "V3GR" ? 1.0 : 0.0;
        content[3] = f.latitude_spacing;
        content[4] = f.longitude_spacing;
    }
    if (nlhs > 4) {
        plhs[4] = text_rows(a, &file::description);
    }
    if (nlhs > 5) {
        plhs[5] = text_rows(a, &file::path, &a.files.front().publication);
    }
}

void vienna_files(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const int positional = slantfac::gateway::positional_count(nrhs, prhs, RULES.required);
    if (!check_call_counts(RULES, nlhs, positional)) {
        return;
    }
    // What a call before this one left (one the host ended) is freed.
    storage() = answer();
    mexAtExit(release_vienna_files_module);
    request r;
    read_request(nrhs, prhs, r);
    call_error error;
    ask_core(r, error);
    if (error.failed()) {
        storage() = answer();
        slantfac::gateway::raise_if_failed(error);
    }
    make_outputs(nlhs, plhs, storage());
    storage() = answer();
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(FUNCTION, [&] { vienna_files(nlhs, plhs, nrhs, prhs); });
}
