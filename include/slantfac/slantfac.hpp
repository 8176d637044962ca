// slantfac: tropospheric mapping functions (Niell 1996, GMF, VMF1, VMF3 and
// the Chen-Herring gradient mapping function), GPT3, the zenith delays, the
// Vienna data files, slant delays in one call, the laser-ranging models of
// the IERS Conventions (Mendes-Pavlis, FCULa, FCULb) and their slant delay,
// precipitable water from zenith wet delays, the calendar conversion they
// use and the batch machinery. Include this header for the whole library,
// or the header of each part.
#ifndef SLANTFAC_SLANTFAC_HPP
#define SLANTFAC_SLANTFAC_HPP

#include <slantfac/batch.hpp>
#include <slantfac/data_file_error.hpp>
#include <slantfac/fcul.hpp>
#include <slantfac/gmf.hpp>
#include <slantfac/gpt3.hpp>
#include <slantfac/gradient.hpp>
#include <slantfac/mapping_result.hpp>
#include <slantfac/mendes_pavlis.hpp>
#include <slantfac/niell.hpp>
#include <slantfac/niell_tables.hpp>
#include <slantfac/optical_delay.hpp>
#include <slantfac/precipitable_water.hpp>
#include <slantfac/slant_delay.hpp>
#include <slantfac/surface_meteorology.hpp>
#include <slantfac/timeconv.hpp>
#include <slantfac/vienna_data.hpp>
#include <slantfac/vienna_server.hpp>
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>
#include <slantfac/zenith_delay.hpp>

#endif  // SLANTFAC_SLANTFAC_HPP
