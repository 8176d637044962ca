%SLANTFAC_VAPOUR_PRESSURE Water-vapour pressure from relative humidity (CIPM-81/91).
%   E = SLANTFAC_VAPOUR_PRESSURE(RH, T, P) returns the water-vapour
%   pressure of N sites, in hPa, from the relative humidity, the
%   temperature and the pressure with the CIPM-81/91 formulas: E = RH f
%   e_sv, the saturation pressure over water e_sv = exp(A T^2 + B T + C +
%   D / T) Pa (A = 1.2378847e-5, B = -1.9121316e-2, C = 33.93711047,
%   D = -6.3431645e3) and the enhancement factor f = 1.00062 + 3.14e-8 p +
%   5.6e-7 t^2 (p in Pa, t in degrees Celsius). It is the relative-humidity
%   form of SLANTFAC_MENDES_PAVLIS and SLANTFAC_OPTICAL_DELAY.
%
%   Inputs, each a full, real double vector of N values:
%     RH  relative humidity as a FRACTION, 0 to 1 (40 % is 0.4)
%     T   air temperature, K (150 to 350)
%     P   total air pressure, hPa
%   Any input may instead hold a single value that serves all N points.
%
%   Output: E, an N x 1 double column (0x1 for N = 0), hPa.
%
%   Refused values: an RH outside 0 to 1 (a value in per cent) fails with
%   slantfac_vapour_pressure:rhDomain, a temperature outside 150 to 350 K
%   (in degrees Celsius, say) with :TDomain; the message names the
%   argument, the domain, the value and the point. NaN gives NaN. The other
%   errors have the identifiers slantfac_vapour_pressure:nargin, :nargout,
%   :notDouble, :sparse, :complex, :rhShape, :TShape, :pShape and :rows.
%   Memory running out during the call gives
%   slantfac_vapour_pressure:outOfMemory, and nothing is returned.
%
%   This formula reproduces the 14.322 hPa of the IERS routine
%   FCUL_ZD_HPA.F's test case at 300.15 K and 40 %, as the example shows;
%   Marini and Murray's gives 14.265 hPa there (9 micrometres of ZTD).
%
%   Example:
%     format long
%     e = slantfac_vapour_pressure(0.4, 300.15, 798.4188)
%   prints
%     e = 14.32220587137027
%
%   References: P. Giacomo (1982), Equation for the determination of the
%   density of moist air (1981), Metrologia 18, 33-40; R. S. Davis (1992),
%   Metrologia 29, 67-70; A. Picard et al. (2008), Metrologia 45, 149.
%
%   See also SLANTFAC_MENDES_PAVLIS, SLANTFAC_OPTICAL_DELAY.
