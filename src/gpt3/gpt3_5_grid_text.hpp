// The GPT3 5 x 5 degree grid compiled into the library (the text of
// data/gpt3_5.grd, in gpt3_5_grid_text.cpp, which
// scripts/generate_embedded_data.py writes). Internal to the core.
#ifndef SLANTFAC_GPT3_GPT3_5_GRID_TEXT_HPP
#define SLANTFAC_GPT3_GPT3_5_GRID_TEXT_HPP

#include "datafile/embedded_file.hpp"

namespace slantfac::detail {

extern const embedded_file GPT3_5_GRID_FILE;

}  // namespace slantfac::detail

#endif  // SLANTFAC_GPT3_GPT3_5_GRID_TEXT_HPP
