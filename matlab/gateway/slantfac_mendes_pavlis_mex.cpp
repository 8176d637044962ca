// MEX entry of slantfac_mendes_pavlis: [ztd, zhd, znhd] =
// slantfac_mendes_pavlis(p, T, e, lambda, pos), the zenith delays at optical
// wavelengths of Mendes and Pavlis for N points (p, e in hPa, T in K,
// lambda in micrometres, pos N x 3 [latitude longitude height], the
// longitude not read). Checked by batch_arguments.hpp under identifiers
// slantfac_mendes_pavlis:*; a value outside its domain fails with
// slantfac_mendes_pavlis:lambdaDomain, :TDomain or :eDomain
// (optical_support.hpp).
#include <slantfac/mendes_pavlis.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "messages.hpp"
#include "mex.h"
#include "optical_support.hpp"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {{"p", argument_kind::vector, "pressures"},
                                       {"T", argument_kind::vector, "temperatures"},
                                       {"e", argument_kind::vector, "water-vapour pressures"},
                                       {"lambda", argument_kind::vector, "wavelengths"},
                                       SITES};
constexpr function_rules RULES{"slantfac_mendes_pavlis", ARGUMENTS, 5, 5, "ztd, zhd, znhd", 3};
enum { P, TEMPERATURE, E, LAMBDA, POS };
constexpr argument_name NAMES[] = {{"pressure", "p", nullptr},
                                   {"temperature", "T", nullptr},
                                   {"water_vapour_pressure", "e", nullptr},
                                   {"wavelength", "lambda", nullptr}};

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const batch_arguments in = check_batch_arguments(RULES, nlhs, nrhs, prhs);
    double* columns[3];
    create_output_columns(nlhs, plhs, in.count, columns, 3);
    if (in.count == 0) {
        return;
    }
    call_error error;
    run_checked(RULES.function, NAMES, 4, error, [&] {
        const slantfac::mendes_pavlis_outputs out{columns[1], columns[2], columns[0]};
        slantfac::mendes_pavlis(in.count, in.column(P), in.column(TEMPERATURE), in.column(E),
                                in.column(LAMBDA), in.column(POS, slantfac::mex::POS_LATITUDE),
                                in.column(POS, slantfac::mex::POS_HEIGHT), out,
                                batch_run_options());
    });
    raise_if_failed(error);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
