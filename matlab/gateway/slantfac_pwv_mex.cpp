// MEX entry of slantfac_pwv: [pwv, Tm] = slantfac_pwv(zwd, Tm), the
// precipitable water of N radio zenith wet delays (Bevis et al. 1994) with
// the mean temperatures of their water vapour (K); [pwv, Tm] =
// slantfac_pwv(zwd, t, pos) with GPT3's Tm at the epochs and sites (the
// module's grid, delay_support.hpp); slantfac_pwv(zwd, Ts,
// 'Tm', 'bevis') with Bevis' Tm = 70.2 + 0.72 Ts from surface temperatures
// (K). Checked by batch_arguments.hpp under identifiers slantfac_pwv:*; a
// temperature outside 150 to 350 K fails with slantfac_pwv:TmDomain or
// :TsDomain (optical_support.hpp), a missing grid with slantfac_pwv:grid.
#include <vector>

#include <slantfac/gpt3.hpp>
#include <slantfac/precipitable_water.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "delay_support.hpp"
#include "messages.hpp"
#include "mex.h"
#include "name_value_options.hpp"
#include "optical_support.hpp"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ZWD{"zwd", argument_kind::vector, "zenith wet delays"};
// The counts of inputs and outputs, for the three forms at once.
constexpr argument_rule ANY_FORM[] = {ZWD, {"Tm", argument_kind::vector, "mean temperatures"},
                                      SITES};
constexpr function_rules COUNTS{"slantfac_pwv", ANY_FORM, 3, 2, "pwv, Tm", 2};
constexpr argument_rule GIVEN[] = {ZWD, {"Tm", argument_kind::vector, "mean temperatures"}};
constexpr function_rules GIVEN_RULES{"slantfac_pwv", GIVEN, 2, 2, "pwv, Tm", 2};
constexpr argument_rule BEVIS[] = {ZWD, {"Ts", argument_kind::vector, "surface temperatures"}};
constexpr function_rules BEVIS_RULES{"slantfac_pwv", BEVIS, 2, 2, "pwv, Tm", 2};
constexpr argument_rule FROM_GPT3[] = {ZWD, EPOCHS, SITES};
constexpr function_rules GPT3_RULES{"slantfac_pwv", FROM_GPT3, 3, 3, "pwv, Tm", 2};
enum { ZWD_ARGUMENT, SECOND, POS };
constexpr const char* TM_VALUES[] = {"given", "bevis"};
constexpr option_rule OPTIONS[] = {{"Tm", TM_VALUES, 2}};
enum { TM_OPTION };
constexpr argument_name NAMES[] = {{"mean_temperature", "Tm", nullptr},
                                   {"surface_temperature", "Ts", nullptr}};

// The mean temperatures into tm, then the precipitable water into pwv.
void compute(const batch_arguments& in, bool bevis, const slantfac::gpt3_grid* grid, double* pwv,
             double* tm) {
    std::vector<double> kept;
    if (tm == nullptr && (bevis || grid != nullptr)) {
        kept.resize(in.count);
        tm = kept.data();
    }
    slantfac::input_series mean_temperature = in.column(SECOND);
    if (grid != nullptr) {
        const slantfac::batch_options options = delay_run_options();
        slantfac::gpt3_outputs out;
        out.mean_temperature = tm;
        slantfac::gpt3(*grid, in.count, in.column(SECOND),
                       in.column(POS, slantfac::mex::POS_LATITUDE),
                       in.column(POS, slantfac::mex::POS_LONGITUDE),
                       in.column(POS, slantfac::mex::POS_HEIGHT), false, out, options);
        mean_temperature = slantfac::contiguous(tm);
    } else if (bevis) {
        slantfac::bevis_mean_temperature(in.count, in.column(SECOND), tm, batch_run_options());
        mean_temperature = slantfac::contiguous(tm);
    } else if (tm != nullptr) {
        for (std::size_t k = 0; k < in.count; ++k) {
            tm[k] = mean_temperature.data[k * mean_temperature.stride];
        }
    }
    slantfac::precipitable_water(in.count, in.column(ZWD_ARGUMENT), mean_temperature, pwv,
                                 batch_run_options());
}

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const int positional = positional_count(nrhs, prhs, COUNTS.required);
    check_call_counts(COUNTS, nlhs, positional);
    const option_values read = read_options(COUNTS.function, OPTIONS, 1, positional, nrhs, prhs);
    const bool bevis = read.choice[TM_OPTION] == 1;
    if (bevis && positional == 3) {
        detail::raise_error(COUNTS.function, "option",
                            "Tm: 'bevis' takes surface temperatures as the second of two "
                            "inputs, slantfac_pwv(zwd, Ts, 'Tm', 'bevis'); %d were given.",
                            positional);
    }
    const batch_arguments in =
        check_batch_arguments(positional == 3 ? GPT3_RULES : bevis ? BEVIS_RULES : GIVEN_RULES,
                              nlhs, positional, prhs);
    call_error error;
    const slantfac::gpt3_grid* grid =
        in.count > 0 && positional == 3 ? module_gpt3_grid(COUNTS.function, error) : nullptr;
    raise_if_failed(error);
    double* columns[2];
    create_output_columns(nlhs, plhs, in.count, columns, 2);
    if (in.count == 0) {
        return;
    }
    run_checked(COUNTS.function, NAMES, 2, error,
                [&] { compute(in, bevis, grid, columns[0], columns[1]); });
    raise_if_failed(error);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(COUNTS.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
