// The results every mapping function of slantfac gives, and where a batch
// writes them.
#ifndef SLANTFAC_MAPPING_RESULT_HPP
#define SLANTFAC_MAPPING_RESULT_HPP

namespace slantfac {

/// A hydrostatic and a wet mapping function at one point (dimensionless).
struct mapping_result {
    double hydrostatic;  ///< hydrostatic, with the height correction where the model has one
    double wet;          ///< wet
};

/// A hydrostatic and a wet mapping function at one point, with their
/// derivatives with respect to the elevation (per radian), as estimation
/// software needs them: the same hydrostatic and wet values, to the bit, as
/// the plain form of the same function gives.
struct mapping_derivatives {
    double hydrostatic;             ///< hydrostatic mapping function
    double wet;                     ///< wet mapping function
    double hydrostatic_derivative;  ///< d(hydrostatic)/d(elevation), per radian
    double wet_derivative;          ///< d(wet)/d(elevation), per radian
};

/// Where a batch of N points writes its results: N doubles each, or null
/// for a result not wanted (it is then not computed). Element k belongs to
/// point k.
struct mapping_outputs {
    double* hydrostatic = nullptr;
    double* wet = nullptr;
    double* hydrostatic_derivative = nullptr;
    double* wet_derivative = nullptr;
};

}  // namespace slantfac

#endif  // SLANTFAC_MAPPING_RESULT_HPP
