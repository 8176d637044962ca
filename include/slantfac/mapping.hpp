// The Niell (1996) mapping functions and their building blocks: the header
// of earlier releases, kept so that code including it still builds. New
// code includes <slantfac/niell.hpp> (and <slantfac/niell_tables.hpp> for
// the tables).
#ifndef SLANTFAC_MAPPING_HPP
#define SLANTFAC_MAPPING_HPP

#include <slantfac/niell.hpp>
#include <slantfac/niell_tables.hpp>

#endif  // SLANTFAC_MAPPING_HPP
