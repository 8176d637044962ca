// slantfac: the Niell (1996) tropospheric mapping functions and the calendar
// conversion they use. Include this header for the whole library, or
// <slantfac/mapping.hpp> and <slantfac/timeconv.hpp> for their parts.
#ifndef SLANTFAC_SLANTFAC_HPP
#define SLANTFAC_SLANTFAC_HPP

#include <slantfac/mapping.hpp>
#include <slantfac/timeconv.hpp>

#endif  // SLANTFAC_SLANTFAC_HPP
