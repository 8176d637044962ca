%SLANTFAC_MENDES_PAVLIS Zenith delays at optical wavelengths (Mendes and Pavlis).
%   [ZTD, ZHD, ZNHD] = SLANTFAC_MENDES_PAVLIS(P, T, E, LAMBDA, POS) returns
%   the zenith tropospheric delays of N laser-ranging sites, in metres, as
%   the IERS Conventions (2010) routine FCUL_ZD_HPA.F computes them: the
%   total ZTD = ZHD + ZNHD, the hydrostatic ZHD = 0.002416579 f_h P / f_s
%   and the non-hydrostatic ZNHD = 1e-4 (5.316 f_nh - 3.759 f_h) E / f_s,
%   with f_s = 1 - 0.00266 cos(2 latitude) - 0.00000028 height and the
%   dispersions f_h, f_nh of the wavelength (TN36 eqs. 9.3 to 9.7, CO2 at
%   375 ppm). One optical mapping function, SLANTFAC_FCULA or
%   SLANTFAC_FCULB, scales ZTD to the elevation.
%
%   Inputs, each a full, real double array:
%     P       N surface pressures, hPa, as a vector.
%     T       N surface temperatures, K (150 to 350), as a vector. T does
%             not enter the formulas: it bounds E by the saturation pressure
%             (100 % relative humidity), so that a humidity in per cent
%             given as E is refused.
%     E       N water-vapour pressures, hPa, as a vector (from a relative
%             humidity: SLANTFAC_VAPOUR_PRESSURE).
%     LAMBDA  N laser wavelengths, micrometres (0.355 to 1.064; 0.532 for
%             frequency-doubled Nd:YAG), as a vector.
%     POS     Nx3 array of [latitude longitude height] rows: geodetic
%             latitude in degrees, longitude (not read), height in metres
%             above the ELLIPSOID (TN36's geodetic height).
%   Any input may instead hold a single point that serves all N points.
%
%   Outputs: N x 1 double columns (0x1 for N = 0), metres. ZNHD is no radio
%   zenith wet delay (about 0.16 mm per hPa of E, 70 times less):
%   SLANTFAC_PWV does not apply to it.
%
%   Refused values: a wavelength outside 0.355 to 1.064 micrometres fails
%   with slantfac_mendes_pavlis:lambdaDomain, a temperature outside 150 to
%   350 K with :TDomain, an E below 0 or above the saturation pressure with
%   :eDomain; the message names the argument, the domain, the value and the
%   point. A NaN is a missing value: never refused, it gives NaN (a NaN T
%   too, since E cannot be checked without it). The other errors have the
%   identifiers slantfac_mendes_pavlis:nargin, :nargout, :notDouble,
%   :sparse, :complex, :pShape, :TShape, :eShape, :lambdaShape, :posColumns
%   and :rows. Memory running out during the call gives
%   slantfac_mendes_pavlis:outOfMemory, and nothing is returned.
%
%   The routine's test case: its printed outputs (ZTD 1.935225924846803114
%   m) belong to a height of 2003.344 m, not to the 2010.344 m printed
%   beside them, which gives 3.8 micrometres more. Its single-precision
%   constants 0.00266 and 3.759 move ZTD by less than 1e-10 m from TN36's
%   doubles, which slantfac uses.
%
%   Threads: SLANTFAC_NUM_THREADS, read at each call, sets the most threads
%   (see SLANTFAC_BATCH); kept threads end at clear mex.
%
%   The example is FCUL_ZD_HPA.F's test case (McDonald Observatory).
%
%   Example:
%     format long
%     [ztd, zhd, znhd] = slantfac_mendes_pavlis(798.4188, 300.15, 14.322, 0.532, [30.67166667, 0, 2003.344])
%   prints
%     ztd = 1.935225924938708
%     zhd = 1.932992176593236
%     znhd = 2.233748345472663e-03
%
%   References: V. B. Mendes, E. C. Pavlis (2004), High-accuracy zenith
%   delay prediction at optical wavelengths, Geophys. Res. Lett. 31,
%   L14602, doi:10.1029/2004GL020308; IERS Conventions (2010), IERS
%   Technical Note 36, section 9.1.
%
%   See also SLANTFAC_FCULA, SLANTFAC_FCULB, SLANTFAC_OPTICAL_DELAY,
%   SLANTFAC_VAPOUR_PRESSURE.
