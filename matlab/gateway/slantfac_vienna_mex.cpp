// MEX entry of slantfac_vienna: source = slantfac_vienna(files, orography),
// a Vienna data set read from its files and returned by value, as the
// double column of vienna_data_values (slantfac_delay reads it back).
// files is a char row or a cell array of char rows; orography a char row,
// for grids. Errors, under identifiers slantfac_vienna:*, name the
// argument; a refused file (slantfac_vienna:file) names the file and the
// line. Nothing is returned unless every file was read.
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include <slantfac/vienna_data.hpp>
#include "delay_support.hpp"
#include "mex.h"

namespace {

using slantfac::gateway::argument_kind;
using slantfac::gateway::argument_rule;
using slantfac::gateway::call_error;
using slantfac::gateway::check_call_counts;
using slantfac::gateway::function_rules;

constexpr const char* FUNCTION = "slantfac_vienna";
// The counts of inputs and outputs, checked as every function's are.
constexpr argument_rule ARGUMENTS[] = {{"files", argument_kind::values, "file names"},
                                       {"orography", argument_kind::values, "a file name"}};
constexpr function_rules RULES{FUNCTION, ARGUMENTS, 2, 1, "source", 1};

bool is_char_row(const mxArray* a) {
    return a != nullptr && mxIsChar(a) && mxGetM(a) == 1 && mxGetN(a) > 0;
}

std::string text_of(const mxArray* a) {
    std::vector<char> text(mxGetNumberOfElements(a) + 1, '\0');
    // mwSize and mwIndex are signed in some hosts (Octave); the sizes came
    // from the host's own arrays, so they fit.
    mxGetString(a, text.data(), static_cast<mwSize>(text.size()));
    return std::string(text.data());
}

// The data set's values, or null with `error` set.
std::vector<double>* load_data_set_values(int nrhs, const mxArray* prhs[], call_error& error) {
    std::string orography;
    try {
        std::vector<std::string> files;
        if (mxIsChar(prhs[0])) {
            files.push_back(text_of(prhs[0]));
        } else {
            for (std::size_t k = 0; k < mxGetNumberOfElements(prhs[0]); ++k) {
                files.push_back(text_of(mxGetCell(prhs[0], static_cast<mwIndex>(k))));
            }
        }
        orography = nrhs > 1 ? text_of(prhs[1]) : std::string();
        return new std::vector<double>(
            slantfac::vienna_data_values(slantfac::load_vienna(files, orography)));
    } catch (const slantfac::data_file_error& e) {
        error.set(FUNCTION, "file",
                  !orography.empty() && e.path() == orography ? "orography" : "files", e.what());
    } catch (const std::invalid_argument& e) {
        const bool about_orography = std::strstr(e.what(), "orography") != nullptr;
        error.set(FUNCTION, about_orography ? "orography" : "files",
                  about_orography ? "orography" : "files", e.what());
    } catch (const std::exception& e) {
        error.set(FUNCTION, "failed", "files", e.what());
    }
    return nullptr;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (!check_call_counts(RULES, nlhs, nrhs)) {
        return;
    }
    const mxArray* files = prhs[0];
    if (mxIsCell(files)) {
        const std::size_t count = mxGetNumberOfElements(files);
        if (count == 0) {
            mexErrMsgIdAndTxt("slantfac_vienna:files",
                              "files must name one file or more; the cell array given is empty.");
        }
        for (std::size_t k = 0; k < count; ++k) {
            if (!is_char_row(mxGetCell(files, static_cast<mwIndex>(k)))) {
                mexErrMsgIdAndTxt("slantfac_vienna:files",
                                  "files{%llu} must be a char row (a file name); it is not.",
                                  static_cast<unsigned long long>(k + 1));
            }
        }
    } else if (!is_char_row(files)) {
        mexErrMsgIdAndTxt("slantfac_vienna:files",
                          "files must be a char row or a cell array of char rows (file names); "
                          "the %llux%llu array given is neither.",
                          static_cast<unsigned long long>(mxGetM(files)),
                          static_cast<unsigned long long>(mxGetN(files)));
    }
    if (nrhs > 1 && !is_char_row(prhs[1])) {
        mexErrMsgIdAndTxt("slantfac_vienna:orography",
                          "orography must be a char row (a file name); the %llux%llu array given "
                          "is not.",
                          static_cast<unsigned long long>(mxGetM(prhs[1])),
                          static_cast<unsigned long long>(mxGetN(prhs[1])));
    }
    call_error error;
    std::vector<double>* values = load_data_set_values(nrhs, prhs, error);
    slantfac::gateway::raise_if_failed(error);
    // mwSize is signed in some hosts (Octave); the count fits.
    plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(values->size()), 1, mxREAL);
    std::memcpy(mxGetPr(plhs[0]), values->data(), values->size() * sizeof(double));
    delete values;
}
