// MEX entry of slantfac_fcula: [m, dm] = slantfac_fcula(azel, pos, T), the
// FCULa optical mapping function for N points with its elevation
// derivative on request. azel holds N rows of [azimuth elevation]
// (radians; the elevation is read), pos N rows of [latitude longitude
// height] (degrees, degrees, metres; the longitude is not read), T N
// surface temperatures (K). Checked by batch_arguments.hpp under
// identifiers slantfac_fcula:*; a temperature outside 150 to 350 K fails
// with slantfac_fcula:TDomain (optical_support.hpp).
#include <slantfac/fcul.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"
#include "optical_support.hpp"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {DIRECTIONS, SITES,
                                       {"T", argument_kind::vector, "surface temperatures"}};
constexpr function_rules RULES{"slantfac_fcula", ARGUMENTS, 3, 3, "m, dm", 2};
enum { AZEL, POS, TEMPERATURE };
constexpr argument_name NAMES[] = {{"temperature", "T", nullptr}};

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const batch_arguments in = check_batch_arguments(RULES, nlhs, nrhs, prhs);
    double* columns[2];
    create_output_columns(nlhs, plhs, in.count, columns, 2);
    if (in.count == 0) {
        return;
    }
    call_error error;
    run_checked(RULES.function, NAMES, 1, error, [&] {
        slantfac::fcul_outputs out;
        out.mapping = columns[0];
        out.derivative = columns[1];
        slantfac::fcula(in.count, in.column(AZEL, slantfac::mex::AZEL_ELEVATION),
                        in.column(POS, slantfac::mex::POS_LATITUDE),
                        in.column(POS, slantfac::mex::POS_HEIGHT), in.column(TEMPERATURE), out,
                        batch_run_options());
    });
    raise_if_failed(error);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
