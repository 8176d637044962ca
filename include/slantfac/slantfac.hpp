// slantfac: the Niell (1996) tropospheric mapping functions, the calendar
// conversion they use and the batch machinery. Include this header for the
// whole library, or <slantfac/mapping.hpp>, <slantfac/timeconv.hpp> and
// <slantfac/batch.hpp> for their parts.
#ifndef SLANTFAC_SLANTFAC_HPP
#define SLANTFAC_SLANTFAC_HPP

#include <slantfac/batch.hpp>
#include <slantfac/mapping.hpp>
#include <slantfac/timeconv.hpp>

#endif  // SLANTFAC_SLANTFAC_HPP
