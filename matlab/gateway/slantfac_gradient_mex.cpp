// MEX entry of slantfac_gradient: [mg, mgn, mge, dmg] =
// slantfac_gradient(azel) or slantfac_gradient(azel, c), the Chen and
// Herring (1997) gradient mapping function for N directions.
//
// azel holds N rows of [azimuth elevation] (radians); c, a scalar, is the
// constant of m_g = 1 / (sin e tan e + c), CHEN_HERRING_C (0.0032) when not
// given. The outputs are m_g, m_g cos(a), m_g sin(a) and d m_g / d e, each
// computed only when asked for. Checked by batch_arguments.hpp under
// identifiers slantfac_gradient:*.
#include <slantfac/gradient.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule GRADIENT_CONSTANT{"c", argument_kind::scalar,
                                          "constant C of m_g = 1/(sin e tan e + C)"};
constexpr argument_rule ARGUMENTS[] = {DIRECTIONS, GRADIENT_CONSTANT};
constexpr function_rules RULES{"slantfac_gradient", ARGUMENTS, 2, 1, "mg, mgn, mge, dmg", 4};
enum { AZEL, C };

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const batch_arguments in = check_batch_arguments(RULES, nlhs, nrhs, prhs);
    double* columns[4];
    create_output_columns(nlhs, plhs, in.count, columns, 4);
    if (in.count == 0) {
        return;
    }
    slantfac::gradient_outputs out;
    out.mapping = columns[0];
    out.north = columns[1];
    out.east = columns[2];
    out.derivative = columns[3];
    slantfac::gradient(in.count, in.column(AZEL, slantfac::mex::AZEL_AZIMUTH),
                       in.column(AZEL, slantfac::mex::AZEL_ELEVATION),
                       in.scalar(C, slantfac::CHEN_HERRING_C), out, batch_run_options());
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
