// The Vienna Mapping Functions VMF1 and VMF3: the header of earlier
// releases, kept so that code including it still builds. New code includes
// <slantfac/vmf1.hpp> or <slantfac/vmf3.hpp>.
#ifndef SLANTFAC_VIENNA_HPP
#define SLANTFAC_VIENNA_HPP

#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>

#endif  // SLANTFAC_VIENNA_HPP
