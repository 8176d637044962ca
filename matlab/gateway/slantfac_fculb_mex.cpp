// MEX entry of slantfac_fculb: [m, dm] = slantfac_fculb(t, azel, pos), the
// FCULb optical mapping function for N points with its elevation
// derivative on request. t holds N epochs (MJD), azel N rows of [azimuth
// elevation] (radians; the elevation is read), pos N rows of [latitude
// longitude height] (degrees, degrees, metres; the longitude is not read).
// Checked by batch_arguments.hpp under identifiers slantfac_fculb:*; no
// value is refused.
#include <slantfac/fcul.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {EPOCHS, DIRECTIONS, SITES};
constexpr function_rules RULES{"slantfac_fculb", ARGUMENTS, 3, 3, "m, dm", 2};
enum { T, AZEL, POS };

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const batch_arguments in = check_batch_arguments(RULES, nlhs, nrhs, prhs);
    double* columns[2];
    create_output_columns(nlhs, plhs, in.count, columns, 2);
    if (in.count == 0) {
        return;
    }
    slantfac::fcul_outputs out;
    out.mapping = columns[0];
    out.derivative = columns[1];
    slantfac::fculb(in.count, in.column(T), in.column(AZEL, slantfac::mex::AZEL_ELEVATION),
                    in.column(POS, slantfac::mex::POS_LATITUDE),
                    in.column(POS, slantfac::mex::POS_HEIGHT), out, batch_run_options());
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
