// Word-for-word transcriptions of the reference routines of GMF, VMF3 and
// GPT3, kept apart from the library: each call does every step the routine
// does, as the routine does it. GMF as the IERS routine GMF.F (the Legendre
// functions from their explicit sum with factorials, cos(m lon) and sin(m
// lon) of every term, the four syntheses); VMF3 as TU Wien's vmf3.m and
// vmf3_ht.m (the day of year through the calendar, the harmonics by their
// recursion into a degree-by-order table, each of the 20 seasonal
// parameters summed over the 91 terms on its own); GPT3 as TU Wien's
// gpt3_5_fast.m (the day of year and the four seasonal factors, the cell
// search, every quantity of each of the four cells, the bilinear
// combination). Where a routine writes the same sine or seasonal factor
// into several expressions, it is formed once here, which only makes the
// baselines faster. The benchmarks time the library's batches against
// them; a test checks that they agree with the library to the last few
// digits.
#ifndef SLANTFAC_REFERENCE_LITERAL_MODELS_HPP
#define SLANTFAC_REFERENCE_LITERAL_MODELS_HPP

#include <vector>

namespace slantfac_reference {

/// GMF at one point, as GMF.F: mjd (days), elevation (rad), latitude and
/// longitude (degrees), height above mean sea level (m).
void literal_gmf(double mjd, double elevation, double latitude, double longitude, double height,
                 double* hydrostatic_out, double* wet_out);

/// VMF3 with the height correction at one point, as vmf3_ht.m: mjd (days),
/// elevation (rad), latitude and longitude (degrees), ellipsoidal height
/// (m), the a coefficients.
void literal_vmf3_ht(double mjd, double elevation, double latitude, double longitude,
                     double height, double ah, double aw, double* hydrostatic_out,
                     double* wet_out);

/// GPT3's 13 quantities at one point, as gpt3_5_fast.m (time-varying), in
/// the order of slantfac::gpt3_result: pressure (hPa), temperature (deg C),
/// lapse rate (K/km), mean temperature (K), water-vapour pressure (hPa), ah,
/// aw, lambda, undulation (m), Gn_h, Ge_h, Gn_w, Ge_w (m). `grid` is the
/// 5 degree grid as slantfac::gpt3_grid_values gives it.
void literal_gpt3(const std::vector<double>& grid, double mjd, double latitude,
                  double longitude, double height, double* quantities_out);

}  // namespace slantfac_reference

#endif
