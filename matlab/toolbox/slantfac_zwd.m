%SLANTFAC_ZWD Zenith wet delay of Askne and Nordius.
%   ZWD = SLANTFAC_ZWD(E, TM, LA) returns the zenith wet delay for N
%   points from the water-vapour pressure, the mean temperature and the
%   water-vapour decrease factor, as SLANTFAC_GPT3 gives them, in metres:
%   1e-6 (k2' + k3 / TM) R_d / ((LA + 1) g_m) E (TU Wien's asknewet.m).
%
%   Inputs, each a full, real double vector of N values:
%     E       water-vapour pressure at the site, hPa
%     TM      mean temperature of the water vapour, K
%     LA      water-vapour decrease factor lambda (dimensionless)
%   Any input may instead hold a single value that serves all N points.
%
%   Output: ZWD, an N x 1 double column (0x1 for N = 0), metres.
%
%   Heights: no height enters; E must be the water-vapour pressure at the
%   site's height (SLANTFAC_GPT3 gives it at the ellipsoidal height asked
%   for). Nothing is clamped; NaN propagates.
%
%   Errors have the identifiers slantfac_zwd:nargin, :nargout, :notDouble,
%   :sparse, :complex, :eShape, :TmShape, :laShape and :rows.
%   Memory running out during the call gives slantfac_zwd:outOfMemory,
%   and nothing is returned.
%
%   The example is asknewet.m's: e = 10.9621 hPa, Tm = 273.8720 K,
%   lambda = 2.8071 give 0.1176 m.
%
%   Example:
%     format long
%     zwd = slantfac_zwd(10.9621, 273.8720, 2.8071)
%   prints
%     zwd = 0.117594957528845
%
%   References: J. Askne, H. Nordius (1987), Estimation of tropospheric
%   delay for microwaves from surface weather data, Radio Science 22(3),
%   379-386. With GPT3's values: D. Landskron, J. Boehm (2018), J. Geod. 92,
%   349-360, and the VMF Data Server (doi:10.17616/R3RD2H; data of the
%   ECMWF).
%
%   See also SLANTFAC_ZHD, SLANTFAC_GPT3, SLANTFAC_DELAY.
