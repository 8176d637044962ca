// The orography files of the three Vienna grids, compiled into the library
// (their text in orography_ell*_text.cpp, which
// scripts/generate_embedded_data.py writes from the files the VMF Data
// Server publishes). Internal to the core.
#ifndef SLANTFAC_VIENNA_OROGRAPHY_TEXTS_HPP
#define SLANTFAC_VIENNA_OROGRAPHY_TEXTS_HPP

#include "datafile/embedded_file.hpp"

namespace slantfac::detail {

// orography_ell: the VMF1 grid, 2.0 x 2.5 degrees, 91 x 144 nodes.
extern const embedded_file OROGRAPHY_ELL_FILE;
// orography_ell_1x1: the VMF3 and V3GR grids of 1 x 1 degree, 180 x 360 cells.
extern const embedded_file OROGRAPHY_ELL_1X1_FILE;
// orography_ell_5x5: the VMF3 and V3GR grids of 5 x 5 degrees, 36 x 72 cells.
extern const embedded_file OROGRAPHY_ELL_5X5_FILE;

}  // namespace slantfac::detail

#endif  // SLANTFAC_VIENNA_OROGRAPHY_TEXTS_HPP
