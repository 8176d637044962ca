// A word-for-word transcription of the Niell mapping-function algorithm,
// kept apart from the library's evaluator: one interp_latitude call per
// series, one sine per continued fraction and one more for the slope, and
// the calendar round trip through mjd_to_epoch and epoch_to_mjd. Tests
// compare the evaluator with it bit for bit; the benchmark times both.
#ifndef SLANTFAC_REFERENCE_LITERAL_MAPPING_HPP
#define SLANTFAC_REFERENCE_LITERAL_MAPPING_HPP

namespace slantfac_reference {

/// Same contract as slantfac::season_reference, through mjd_to_epoch and
/// epoch_to_mjd.
double literal_season_reference(double time);

/// Same contract as slantfac::evaluate_mapping.
void literal_evaluate_mapping(const double* time, const double* direction,
                              const double* position, double* hydrostatic_out,
                              double* wet_out);

}  // namespace slantfac_reference

#endif
