// MEX entry of slantfac_optical_delay: [total, hydro, nonhydro, m] =
// slantfac_optical_delay(t, azel, pos, lambda, met, NAME, VALUE...), the
// optical slant delays of N laser-ranging observations: the Mendes-Pavlis
// zenith delay mapped with FCULa (or FCULb), from GPT3 on the module's
// grid (delay_support.hpp) or from the measured meteorology
// met, N rows of [pressure temperature water-vapour pressure] (hPa, K,
// hPa). The options (name_value_options.hpp, errors
// slantfac_optical_delay:option): 'Mapping' ('fcula' or 'fculb') and
// 'Datum' ('ellipsoidal' or 'orthometric', taken to H + N with the module's
// GPT3 undulation). Checked by batch_arguments.hpp under identifiers
// slantfac_optical_delay:*; a value outside its domain fails with
// slantfac_optical_delay:lambdaDomain or :metDomain (optical_support.hpp),
// a missing grid with slantfac_optical_delay:grid.
#include <slantfac/optical_delay.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "delay_support.hpp"
#include "messages.hpp"
#include "mex.h"
#include "name_value_options.hpp"
#include "optical_support.hpp"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {
    EPOCHS, DIRECTIONS, SITES, {"lambda", argument_kind::vector, "wavelengths"},
    {"met", argument_kind::rows, "pressure temperature water-vapour-pressure", 3}};
constexpr function_rules RULES{"slantfac_optical_delay", ARGUMENTS, 5, 4,
                               "total, hydro, nonhydro, m", 4};
enum { T, AZEL, POS, LAMBDA, MET };
constexpr const char* OPTICAL_MAPPING_VALUES[] = {"fcula", "fculb"};
constexpr option_rule OPTIONS[] = {{"Mapping", OPTICAL_MAPPING_VALUES, 2}, DATUM_OPTION};
enum { MAPPING, DATUM };
// The columns of met, as the core names what they hold.
constexpr argument_name NAMES[] = {{"wavelength", "lambda", nullptr},
                                   {"pressure", "met", "met(:, 1)"},
                                   {"temperature", "met", "met(:, 2)"},
                                   {"water_vapour_pressure", "met", "met(:, 3)"}};

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const int positional = positional_count(nrhs, prhs, RULES.required);
    const batch_arguments in = check_batch_arguments(RULES, nlhs, positional, prhs);
    const option_values read = read_options(RULES.function, OPTIONS, 2, positional, nrhs, prhs);
    const bool measured = in.given > MET;
    const bool orthometric = read.choice[DATUM] == 1;
    call_error error;
    const slantfac::gpt3_grid* grid = in.count > 0 && (!measured || orthometric)
                                          ? module_gpt3_grid(RULES.function, error)
                                          : nullptr;
    raise_if_failed(error);
    double* columns[4];
    create_output_columns(nlhs, plhs, in.count, columns, 4);
    if (in.count == 0) {
        return;
    }
    run_checked(RULES.function, NAMES, 4, error, [&] {
        slantfac::optical_delay_options options;
        options.mapping = read.choice[MAPPING] == 1 ? slantfac::optical_mapping::fculb
                                                    : slantfac::optical_mapping::fcula;
        if (orthometric) {
            options.datum = slantfac::height_datum::orthometric;
            options.undulation_grid = *grid;
        }
        slantfac::optical_delay_outputs out;
        out.total = columns[0];
        out.hydrostatic = columns[1];
        out.non_hydrostatic = columns[2];
        out.mapping = columns[3];
        const slantfac::input_series t = in.column(T);
        const slantfac::input_series e = in.column(AZEL, slantfac::mex::AZEL_ELEVATION);
        const slantfac::input_series lat = in.column(POS, slantfac::mex::POS_LATITUDE);
        const slantfac::input_series lon = in.column(POS, slantfac::mex::POS_LONGITUDE);
        const slantfac::input_series h = in.column(POS, slantfac::mex::POS_HEIGHT);
        const slantfac::input_series wavelength = in.column(LAMBDA);
        if (measured) {
            const slantfac::meteorology_series met{in.column(MET, 0), in.column(MET, 1),
                                                   in.column(MET, 2)};
            slantfac::optical_slant_delay(in.count, t, e, lat, lon, h, wavelength, met, options,
                                          out, delay_run_options());
        } else {
            slantfac::optical_slant_delay(in.count, t, e, lat, lon, h, wavelength, *grid, options,
                                          out, delay_run_options());
        }
    });
    raise_if_failed(error);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
