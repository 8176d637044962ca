// MEX entry of slantfac_delay: [total, hydro, wet, grad, mw, mgn, mge] =
// slantfac_delay(t, azel, pos, source, NAME, VALUE...), the slant delays of
// N observations with their parts and partials, from GPT3 on the module's
// grid (delay_support.hpp: built in, or SLANTFAC_GPT3_GRID's) or from a
// Vienna data set passed by value (a double vector from slantfac_vienna).
// The options (name_value_options.hpp, errors slantfac_delay:option):
// 'Datum' ('ellipsoidal' or 'orthometric', taken to H + N with the module's GPT3
// undulation), 'Mapping' (a slantfac::mapping_choice by name, 'automatic'
// for the source's own) and 'GradientC' (the gradient mapping's C).
// Checked by batch_arguments.hpp under identifiers slantfac_delay:*; a
// data set that cannot be read
// fails with slantfac_delay:source, an epoch outside its span with
// slantfac_delay:span, a site-wise data set of several stations with
// slantfac_delay:station, a missing grid with slantfac_delay:grid.
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <slantfac/slant_delay.hpp>
#include <slantfac/vienna_data.hpp>
#include "argument_columns.hpp"
#include "batch_arguments.hpp"
#include "delay_support.hpp"
#include "messages.hpp"
#include "mex.h"
#include "name_value_options.hpp"

namespace {

using namespace slantfac::gateway;

constexpr argument_rule ARGUMENTS[] = {
    EPOCHS, DIRECTIONS, SITES, {"source", argument_kind::values, "a data set from slantfac_vienna"}};
constexpr function_rules RULES{"slantfac_delay", ARGUMENTS, 4, 3,
                               "total, hydro, wet, grad, mw, mgn, mge", 7};
enum { T, AZEL, POS, SOURCE };
constexpr option_rule OPTIONS[] = {DATUM_OPTION, MAPPING_OPTION, {"GradientC"}};
enum { DATUM, MAPPING, GRADIENT_C };

// The core's options of the call; orthometric heights are converted with
// the module's grid, whatever the source.
slantfac::slant_delay_options call_options(const option_values& read,
                                           const slantfac::gpt3_grid* grid) {
    slantfac::slant_delay_options options;
    options.mapping = static_cast<slantfac::mapping_choice>(read.choice[MAPPING]);
    if (read.choice[DATUM] == 1) {
        options.datum = slantfac::height_datum::orthometric;
        options.undulation_grid = *grid;
    }
    if (read.given[GRADIENT_C]) {
        options.gradient_c = read.scalar[GRADIENT_C];
    }
    return options;
}

// The source of the call: GPT3 on the kept grid, or the data set of the
// source argument.
slantfac::delay_source call_source(const batch_arguments& in, const slantfac::gpt3_grid* grid,
                                   call_error& error) {
    if (in.given <= SOURCE) {
        return slantfac::delay_source::gpt3(*grid);
    }
    const slantfac::vienna_data data =
        slantfac::vienna_data_from_values(in.argument[SOURCE].data, in.argument[SOURCE].points);
    if (data.gridded()) {
        return slantfac::delay_source::vienna(data);
    }
    const std::vector<std::string> stations = data.stations();
    if (stations.size() != 1) {
        std::string names;
        for (const std::string& name : stations) {
            names += (names.empty() ? "" : ", ") + name;
        }
        const std::string text = "a site-wise data set must hold one station, whose records "
                                 "serve every point; this one holds " +
                                 std::to_string(stations.size()) + " (" + names +
                                 "): load the station's records alone";
        error.set(RULES.function, "station", "source", text.c_str());
        return slantfac::delay_source();
    }
    return slantfac::delay_source::station(data, stations.front());
}

// The delays into `out`; any failure is left in `error`, every object of
// the work destroyed on return, but for a failed allocation, which unwinds
// to the guard.
void compute(const batch_arguments& in, const slantfac::gpt3_grid* grid, const option_values& read,
             const slantfac::slant_delay_outputs& out, const slantfac::batch_options& options,
             call_error& error) {
    try {
        const slantfac::delay_source source = call_source(in, grid, error);
        if (error.failed()) {
            return;
        }
        slantfac::slant_delay(in.count, in.column(T), in.column(AZEL, slantfac::mex::AZEL_AZIMUTH),
                              in.column(AZEL, slantfac::mex::AZEL_ELEVATION),
                              in.column(POS, slantfac::mex::POS_LATITUDE),
                              in.column(POS, slantfac::mex::POS_LONGITUDE),
                              in.column(POS, slantfac::mex::POS_HEIGHT), source,
                              call_options(read, grid), out, options);
    } catch (const std::bad_alloc&) {
        throw;  // to the guard: slantfac_delay:outOfMemory
    } catch (const slantfac::vienna_span_error& e) {
        error.set(RULES.function, "span", "t", e.what());
    } catch (const std::invalid_argument& e) {
        error.set(RULES.function, "source", "source", e.what());
    } catch (const std::exception& e) {
        error.set(RULES.function, "failed", "source", e.what());
    }
}

// The call, run by mexFunction in the guard that turns a C++ exception
// into the host's error.
void call(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const int positional = positional_count(nrhs, prhs, RULES.required);
    const batch_arguments in = check_batch_arguments(RULES, nlhs, positional, prhs);
    const option_values read = read_options(RULES.function, OPTIONS, 3, positional, nrhs, prhs);
    call_error error;
    const bool needs_grid = positional <= SOURCE || read.choice[DATUM] == 1;
    const slantfac::gpt3_grid* grid =
        in.count > 0 && needs_grid ? module_gpt3_grid(RULES.function, error) : nullptr;
    raise_if_failed(error);
    double* columns[7];
    create_output_columns(nlhs, plhs, in.count, columns, 7);
    if (in.count == 0) {
        return;
    }
    slantfac::slant_delay_outputs out;
    out.total = columns[0];
    out.hydrostatic = columns[1];
    out.wet = columns[2];
    out.gradient = columns[3];
    out.wet_mapping = columns[4];
    out.gradient_north = columns[5];
    out.gradient_east = columns[6];
    compute(in, grid, read, out, delay_run_options(), error);
    raise_if_failed(error);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    slantfac::gateway::run_gateway(RULES.function, [&] { call(nlhs, plhs, nrhs, prhs); });
}
