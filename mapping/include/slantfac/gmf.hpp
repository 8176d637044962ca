// Global Mapping Function (GMF) of Boehm, Niell, Tregoning and Schuh (2006).
//
// Reference:
//   Boehm, J., A. E. Niell, P. Tregoning, H. Schuh, 2006, "Global Mapping
//   Functions (GMF): A new empirical mapping function based on numerical
//   weather model data", Geophys. Res. Lett. 33, L07304,
//   doi:10.1029/2005GL025545. The algorithm is that of the IERS Conventions
//   (2010) routine GMF.F.
#ifndef SLANTFAC_GMF_HPP
#define SLANTFAC_GMF_HPP

#include <cstddef>

#include <slantfac/batch.hpp>
#include <slantfac/mapping_result.hpp>

namespace slantfac {

/// GMF hydrostatic (with Niell's height correction) and wet mapping
/// functions at one point.
///
/// Given:
///   mjd        epoch, Modified Julian Date (days; the fraction is the time
///              of day).
///   elevation  elevation angle (radians).
///   latitude   geodetic latitude (degrees, north positive).
///   longitude  longitude (degrees, east positive; any range).
///   height     height above mean sea level, as GMF.F expects (metres).
mapping_result gmf(double mjd, double elevation, double latitude, double longitude, double height);

/// gmf with the derivatives with respect to the elevation (per radian).
mapping_derivatives gmf_derivatives(double mjd, double elevation, double latitude,
                                    double longitude, double height);

/// gmf for N points. Each input is a series (see input_series); the outputs
/// not wanted are null. Element k of each output is, to the bit, what
/// gmf_derivatives gives for the inputs of point k, for every thread count.
/// Returns false when options.stop_requested stopped it, else true.
bool gmf(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
         input_series longitude, input_series height, const mapping_outputs& out,
         const batch_options& options = {});

}  // namespace slantfac

#endif  // SLANTFAC_GMF_HPP
