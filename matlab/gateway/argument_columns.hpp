// The columns of the MEX functions' arguments t, azel = [azimuth elevation]
// and pos = [latitude longitude height]: element k of a single-point
// argument, column k of an N-row one.
#ifndef SLANTFAC_GATEWAY_ARGUMENT_COLUMNS_HPP
#define SLANTFAC_GATEWAY_ARGUMENT_COLUMNS_HPP

namespace slantfac::mex {

inline constexpr int TIME_EPOCH = 0;
inline constexpr int AZEL_AZIMUTH = 0;
inline constexpr int AZEL_ELEVATION = 1;
inline constexpr int POS_LATITUDE = 0;
inline constexpr int POS_LONGITUDE = 1;
inline constexpr int POS_HEIGHT = 2;

}  // namespace slantfac::mex

#endif  // SLANTFAC_GATEWAY_ARGUMENT_COLUMNS_HPP
