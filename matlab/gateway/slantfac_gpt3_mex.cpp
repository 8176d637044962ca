// MEX entry of slantfac_gpt3: [p, T, dT, Tm, e, ah, aw, la, undu, Gn_h,
// Ge_h, Gn_w, Ge_w] = slantfac_gpt3(t, pos, static, 'Datum', DATUM), GPT3
// for N points in the output order of TU Wien's gpt3_5_fast, on the
// module's grid (delay_support.hpp: built in, or SLANTFAC_GPT3_GRID's).
// pos is N x 3, [latitude
// longitude height]; static, a flag (true or false, 1 or 0), selects the
// mean values when true;
// the heights are ellipsoidal, or orthometric with 'Datum',
// 'orthometric' (taken to H + N with the grid's undulation). Checked by
// batch_arguments.hpp under identifiers slantfac_gpt3:*, the options by
// name_value_options.hpp under slantfac_gpt3:option.
#include <vector>

#include <slantfac/gpt3.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "delay_support.hpp"
#include "messages.hpp"
#include "mex.h"
#include "name_value_options.hpp"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {
    EPOCHS, SITES, {"static", argument_kind::flag, "true for the mean values"}};
constexpr function_rules RULES{"slantfac_gpt3", ARGUMENTS, 3, 2,
                               "p, T, dT, Tm, e, ah, aw, la, undu, Gn_h, Ge_h, Gn_w, Ge_w", 13};
enum { T, POS, STATIC };
constexpr option_rule OPTIONS[] = {DATUM_OPTION};
enum { DATUM };

// GPT3 into `out`, with no host call (the grid is read already): the
// heights converted are freed on return, or as a failed allocation (theirs
// or the batch's) unwinds to the guard, which raises
// slantfac_gpt3:outOfMemory.
void compute(const slantfac::gpt3_grid& grid, const batch_arguments& in, bool orthometric,
             const slantfac::gpt3_outputs& out) {
    const slantfac::batch_options options = delay_run_options();
    slantfac::input_series height = in.column(POS, slantfac::mex::POS_HEIGHT);
    std::vector<double> heights;
    if (orthometric) {
        heights = ellipsoidal_heights(grid, in.count, in.column(POS, slantfac::mex::POS_LATITUDE),
                                      in.column(POS, slantfac::mex::POS_LONGITUDE), height, options);
        height = slantfac::contiguous(heights.data());
    }
    slantfac::gpt3(grid, in.count, in.column(T), in.column(POS, slantfac::mex::POS_LATITUDE),
                   in.column(POS, slantfac::mex::POS_LONGITUDE), height, in.flag(STATIC, false),
                   out, options);
}

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const int positional = positional_count(nrhs, prhs, RULES.required);
    const batch_arguments in = check_batch_arguments(RULES, nlhs, positional, prhs);
    const option_values options =
        read_options(RULES.function, OPTIONS, 1, positional, nrhs, prhs);
    call_error error;
    const slantfac::gpt3_grid* grid = in.count > 0 ? module_gpt3_grid(RULES.function, error) : nullptr;
    raise_if_failed(error);
    double* columns[13];
    create_output_columns(nlhs, plhs, in.count, columns, 13);
    if (in.count == 0) {
        return;
    }
    slantfac::gpt3_outputs out;
    out.pressure = columns[0];
    out.temperature = columns[1];
    out.temperature_lapse_rate = columns[2];
    out.mean_temperature = columns[3];
    out.water_vapour_pressure = columns[4];
    out.ah = columns[5];
    out.aw = columns[6];
    out.water_vapour_decrease = columns[7];
    out.undulation = columns[8];
    out.gn_h = columns[9];
    out.ge_h = columns[10];
    out.gn_w = columns[11];
    out.ge_w = columns[12];
    compute(*grid, in, options.choice[DATUM] == 1, out);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
