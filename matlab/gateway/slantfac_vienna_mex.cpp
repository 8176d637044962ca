// MEX entry of slantfac_vienna: source = slantfac_vienna(files, orography),
// a Vienna data set read from its files and returned by value, as the
// double column of vienna_data_values (slantfac_delay reads it back).
// files is text (a char row or a string scalar) or a cell array of such;
// orography is text, for grids. File names are taken whole, as UTF-8
// (text_arguments.hpp). Errors, under identifiers slantfac_vienna:*, name
// the argument; a refused file (slantfac_vienna:file) names the file and
// the line. Nothing is returned unless every file was read.
//
// The work is done in three steps, so that nothing with a destructor is on
// the stack while the host may end the call (text_arguments.hpp,
// messages.hpp): the names are read into the module's storage, the files
// are read into it with no host call, and the output is created and
// filled from it. The storage is emptied at the next call and when the
// module is unloaded.
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <slantfac/vienna_data.hpp>
#include "delay_support.hpp"
#include "messages.hpp"
#include "mex.h"
#include "text_arguments.hpp"

namespace {

using slantfac::gateway::argument_kind;
using slantfac::gateway::argument_rule;
using slantfac::gateway::call_error;
using slantfac::gateway::function_rules;
using slantfac::gateway::text_fault;

constexpr const char* FUNCTION = "slantfac_vienna";
// The counts of inputs and outputs, checked as every function's are.
constexpr argument_rule ARGUMENTS[] = {{"files", argument_kind::values, "file names"},
                                       {"orography", argument_kind::values, "a file name"}};
constexpr function_rules RULES{FUNCTION, ARGUMENTS, 2, 1, "source", 1};

// The call's file names and the data set's values, in module storage.
struct call_storage {
    std::vector<std::string> files;
    std::string orography;
    std::vector<double> values;
};

call_storage& storage() {
    static call_storage kept;
    return kept;
}

extern "C" void release_vienna_module(void) {
    storage() = call_storage();
    slantfac::gateway::detail::release_delay_module();
}

// The UTF-8 text of the file name `a` into `text`, or the error raised:
// `name` is the argument as the messages name it ("files", "files{2}",
// "orography"), `rule` the identifier's.
void read_file_name(const mxArray* a, const char* name, const char* rule, std::string& text) {
    const mxArray* chars = slantfac::gateway::char_array_of(a);
    char given[96];
    if (chars == nullptr || mxGetM(chars) != 1 || mxGetN(chars) == 0) {
        slantfac::gateway::describe_array(a, given, sizeof given);
        slantfac::gateway::detail::raise_error(
            FUNCTION, rule, "%s must be a file name, a char row or a string scalar; it is %s.", name,
            given);
    }
    text.clear();
    const text_fault fault =
        slantfac::gateway::read_utf8(chars, [&text](char c) { text += c; });
    if (fault != text_fault::none) {
        slantfac::gateway::detail::raise_error(FUNCTION, rule, "%s: the file name %s.", name,
                                               slantfac::gateway::text_fault_words(fault));
    }
}

// Step 1: the file names of the call into storage(), or the error raised.
void read_file_names(int nrhs, const mxArray* prhs[]) {
    call_storage& kept = storage();
    const mxArray* files = prhs[0];
    if (mxIsCell(files)) {
        const std::size_t count = mxGetNumberOfElements(files);
        if (count == 0) {
            slantfac::gateway::detail::raise_error(
                FUNCTION, "files", "files must name one file or more; the cell array given is empty.");
        }
        kept.files.resize(count);
        for (std::size_t k = 0; k < count; ++k) {
            char name[48];
            std::snprintf(name, sizeof name, "files{%llu}", static_cast<unsigned long long>(k + 1));
            const mxArray* element = mxGetCell(files, static_cast<mwIndex>(k));
            if (element == nullptr) {
                slantfac::gateway::detail::raise_error(
                    FUNCTION, "files", "%s must be a file name, a char row or a string scalar; it is "
                    "empty.", name);
            }
            read_file_name(element, name, "files", kept.files[k]);
        }
    } else {
        kept.files.resize(1);
        read_file_name(files, "files", "files", kept.files[0]);
    }
    if (nrhs > 1) {
        read_file_name(prhs[1], "orography", "orography", kept.orography);
    }
}

// Step 2: the data set of the files into storage().values; any failure is
// left in `error` (a std::bad_alloc passes, to become outOfMemory).
void load_data_set_values(call_error& error) {
    call_storage& kept = storage();
    try {
        kept.values = slantfac::vienna_data_values(slantfac::load_vienna(kept.files, kept.orography));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const slantfac::data_file_error& e) {
        error.set(FUNCTION, "file",
                  !kept.orography.empty() && e.path() == kept.orography ? "orography" : "files",
                  e.what());
    } catch (const std::invalid_argument& e) {
        const bool about_orography = std::strstr(e.what(), "orography") != nullptr;
        error.set(FUNCTION, about_orography ? "orography" : "files",
                  about_orography ? "orography" : "files", e.what());
    } catch (const std::exception& e) {
        error.set(FUNCTION, "failed", "files", e.what());
    }
}

void vienna(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (!slantfac::gateway::check_call_counts(RULES, nlhs, nrhs)) {
        return;
    }
    // What a call before this one left (one the host ended) is freed.
    storage() = call_storage();
    mexAtExit(release_vienna_module);
    read_file_names(nrhs, prhs);
    call_error error;
    load_data_set_values(error);
    if (error.failed()) {
        storage() = call_storage();
        slantfac::gateway::raise_if_failed(error);
    }
    // Step 3. mwSize is signed in some hosts (Octave); the count fits.
    const std::vector<double>& values = storage().values;
    plhs[0] = slantfac::gateway::host_call(mxCreateDoubleMatrix, static_cast<mwSize>(values.size()),
                                           static_cast<mwSize>(1), mxREAL);
    std::memcpy(mxGetPr(plhs[0]), values.data(), values.size() * sizeof(double));
    storage() = call_storage();
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(FUNCTION, [&] { vienna(nlhs, plhs, nrhs, prhs); });
}
