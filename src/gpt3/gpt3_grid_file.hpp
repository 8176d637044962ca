// The reader of a GPT3 grid's text, for the files on disk and the grid
// compiled into the library alike. Internal to the core.
#ifndef SLANTFAC_GPT3_GPT3_GRID_FILE_HPP
#define SLANTFAC_GPT3_GPT3_GRID_FILE_HPP

#include <slantfac/gpt3.hpp>

#include "datafile/text_file.hpp"

namespace slantfac::detail {

// The grid the file holds; throws data_file_error naming the file and the
// line for anything load_gpt3_grid refuses.
gpt3_grid read_gpt3_grid(text_file& file);

}  // namespace slantfac::detail

#endif  // SLANTFAC_GPT3_GPT3_GRID_FILE_HPP
