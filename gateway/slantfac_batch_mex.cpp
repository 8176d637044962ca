// MEX entry of slantfac_batch: [hydro, wet] = slantfac_batch(t, azel, pos)
// for N points per call.
//
// t holds N epochs (a vector), azel N rows of [azimuth elevation], pos N
// rows of [latitude longitude height]; any of them may instead hold a single
// point that serves all N. The outputs are N x 1 columns whose element k is
// what slantfac(t(k), azel(k,:), pos(k,:)) gives. Bad arguments fail with a
// message that names the argument, the rule and the size received, under
// an identifier slantfac_batch:*.
#include <cstdio>

#include <slantfac/mapping.hpp>
#include "mex.h"

namespace {

constexpr const char* ARGUMENT_NAMES[3] = {"t", "azel", "pos"};

// Raises the error; the host ends the call. The text is formatted here, into
// a buffer without a destructor, so that nothing is left to clean up.
template <typename... Values>
void fail(const char* identifier, const char* format, Values... values) {
    char message[256];
    std::snprintf(message, sizeof message, format, values...);
    mexErrMsgIdAndTxt(identifier, "%s", message);
}

unsigned long long rows_of(const mxArray* a) {
    return static_cast<unsigned long long>(mxGetM(a));
}

unsigned long long columns_of(const mxArray* a) {
    return static_cast<unsigned long long>(mxGetN(a));
}

// Checks the arguments; on success fills the number of points N and the
// number of points each argument holds (N, or 1 for one shared point).
bool check_arguments(int nlhs, int nrhs, const mxArray* prhs[], unsigned long long* n,
                     unsigned long long counts[3]) {
    if (nrhs != 3) {
        fail("slantfac_batch:nargin",
             "three inputs (t, azel, pos) are needed; %d were given.", nrhs);
        return false;
    }
    if (nlhs > 2) {
        fail("slantfac_batch:nargout",
             "at most two outputs (hydro, wet) can be given; %d were requested.", nlhs);
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        const mxArray* a = prhs[k];
        const char* name = ARGUMENT_NAMES[k];
        if (!mxIsDouble(a)) {
            fail("slantfac_batch:notDouble", "%s must be a double array; the %llux%llu array given is not.",
                 name, rows_of(a), columns_of(a));
            return false;
        }
        if (mxIsSparse(a)) {
            fail("slantfac_batch:sparse", "%s must be a full array; the %llux%llu array given is sparse.",
                 name, rows_of(a), columns_of(a));
            return false;
        }
        if (mxIsComplex(a)) {
            fail("slantfac_batch:complex", "%s must be real; the %llux%llu array given is complex.",
                 name, rows_of(a), columns_of(a));
            return false;
        }
    }
    const mxArray* t = prhs[0];
    const mxArray* azel = prhs[1];
    const mxArray* pos = prhs[2];
    if (rows_of(t) > 1 && columns_of(t) > 1) {
        fail("slantfac_batch:tShape", "t must be a vector of N epochs (Nx1 or 1xN); it is %llux%llu.",
             rows_of(t), columns_of(t));
        return false;
    }
    if (columns_of(azel) != 2) {
        fail("slantfac_batch:azelColumns",
             "azel must be Nx2 or 1x2, rows of [azimuth elevation]; it is %llux%llu.", rows_of(azel),
             columns_of(azel));
        return false;
    }
    if (columns_of(pos) != 3) {
        fail("slantfac_batch:posColumns",
             "pos must be Nx3 or 1x3, rows of [latitude longitude height]; it is %llux%llu.",
             rows_of(pos), columns_of(pos));
        return false;
    }

    counts[0] = rows_of(t) * columns_of(t);
    counts[1] = rows_of(azel);
    counts[2] = rows_of(pos);
    // N comes from the first argument that holds no point at all (N = 0),
    // else from the one with the most points.
    int source = 0;
    for (int k = 1; k < 3; ++k) {
        if (counts[source] != 0 && (counts[k] == 0 || counts[k] > counts[source])) {
            source = k;
        }
    }
    *n = counts[source];
    for (int k = 0; k < 3; ++k) {
        if (counts[k] != *n && counts[k] != 1) {
            const mxArray* a = prhs[k];
            fail("slantfac_batch:rows",
                 "%s must hold N points or 1, with N = %llu from %s; it is %llux%llu.",
                 ARGUMENT_NAMES[k], *n, ARGUMENT_NAMES[source], rows_of(a), columns_of(a));
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    unsigned long long n = 0;
    unsigned long long counts[3] = {0, 0, 0};
    if (!check_arguments(nlhs, nrhs, prhs, &n, counts)) {
        return;  // not reached: the host ends the call
    }
    const auto points = static_cast<std::size_t>(n);
    // mwSize is signed in some hosts (Octave); N came from a host's own
    // dimension, so it fits.
    const auto rows = static_cast<mwSize>(n);
    plhs[0] = mxCreateDoubleMatrix(rows, 1, mxREAL);
    double* wet = nullptr;
    if (nlhs >= 2) {
        plhs[1] = mxCreateDoubleMatrix(rows, 1, mxREAL);
        wet = mxGetPr(plhs[1]);
    }
    if (points == 0) {
        return;
    }
    // An argument with one point repeats it (stride 0). Columns are
    // contiguous, so a quantity's column starts at its slot times the rows.
    auto stride = [](unsigned long long count) -> std::size_t { return count == 1 ? 0 : 1; };
    const double* time = mxGetPr(prhs[0]);
    const double* azel = mxGetPr(prhs[1]);
    const double* pos = mxGetPr(prhs[2]);
    const auto azel_rows = static_cast<std::size_t>(counts[1]);
    const auto pos_rows = static_cast<std::size_t>(counts[2]);
    slantfac::evaluate_mapping_batch(
        points, time, stride(counts[0]), azel + slantfac::AZEL_ELEVATION * azel_rows,
        stride(counts[1]), pos + slantfac::POS_LATITUDE * pos_rows, stride(counts[2]),
        pos + slantfac::POS_HEIGHT * pos_rows, stride(counts[2]), mxGetPr(plhs[0]), wet,
        slantfac::threads_from_environment());
}
