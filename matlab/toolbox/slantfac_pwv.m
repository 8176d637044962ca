%SLANTFAC_PWV Precipitable water vapour from radio zenith wet delays (Bevis).
%   PWV = SLANTFAC_PWV(ZWD, TM) returns the precipitable water vapour of N
%   radio zenith wet delays, in the unit of ZWD, as GNSS meteorology forms
%   it (Bevis et al. 1992, 1994):
%     PWV = Pi ZWD,  Pi = 1e6 / (rho_w R_v (k3 / TM + k2'))
%   with k2' = 22.1 K/hPa, k3 = 3.739e5 K^2/hPa (Bevis et al. 1994),
%   rho_w = 1000 kg/m^3 and R_v = 461.5 J/(kg K); Pi is about 0.15. The
%   integrated water vapour in kg/m^2 is 1000 PWV (PWV in m).
%
%   [PWV, TM] = SLANTFAC_PWV(ZWD, T, POS) takes the mean temperature TM of
%   GPT3 (the 5 x 5 degree grid built into the module, as for
%   SLANTFAC_GPT3) at the epochs T and the sites POS, and returns it too.
%
%   [PWV, TM] = SLANTFAC_PWV(ZWD, TS, 'Tm', 'bevis') takes Bevis' TM =
%   70.2 + 0.72 TS of surface temperatures TS (K); that relation depends on
%   the site and the season, which GPT3's TM follows. 'Tm', 'given' (the
%   default) reads the second input as TM.
%
%   Only RADIO zenith wet delays convert so (GNSS, VLBI: SLANTFAC_ZWD, an
%   estimated one). The non-hydrostatic delay of SLANTFAC_MENDES_PAVLIS, at
%   optical wavelengths, is some 70 times smaller per hPa of water vapour
%   and must not be converted.
%
%   Inputs, each a full, real double array:
%     ZWD  N zenith wet delays (m, or any length unit), as a vector.
%     TM   N mean temperatures of the water vapour, K (150 to 350).
%     T    N epochs as Modified Julian Dates, in days, as a vector.
%     POS  Nx3 array of [latitude longitude height] rows (degrees,
%          degrees, metres); GPT3's TM does not depend on the height.
%     TS   N surface temperatures, K (150 to 350).
%   Any input may instead hold a single point that serves all N.
%
%   Times: T is a Modified Julian Date. A MATLAB datetime D gives it as
%   convertTo(D, 'modifiedjuliandate'); a datenum (MATLAB and Octave) as
%   DATENUM - 678942, so datenum(2000, 1, 1, 12, 0, 0) - 678942 is 51544.5
%   (2000-01-01 12:00). The time scale (UTC, GPS time) is the caller's.
%
%   Outputs: N x 1 double columns (0x1 for N = 0): PWV in the unit of ZWD
%   (below 0 for a negative estimated ZWD), TM in K.
%
%   Refused values: a TM outside 150 to 350 K (in degrees Celsius, say)
%   fails with slantfac_pwv:TmDomain, a TS with :TsDomain, naming the value
%   and the point. NaN gives NaN. The other errors have the identifiers
%   slantfac_pwv:nargin, :nargout, :notDouble, :sparse, :complex,
%   :zwdShape, :TmShape, :TsShape, :tShape, :posColumns and :rows, :option
%   for an option, :grid when no GPT3 grid can be read, and :outOfMemory
%   when memory runs out (nothing is returned).
%
%   A ZWD of Askne and Nordius with Thayer's constants (SLANTFAC_ZWD)
%   converted with Bevis' constants gives a PWV about 0.6 % larger than
%   with Thayer's own.
%
%   Threads: SLANTFAC_NUM_THREADS, read at each call, sets the most threads
%   (see SLANTFAC_BATCH); kept threads and the grid are freed at clear mex.
%
%   The example: 0.2 m at TM = 270 K (Pi 0.1540141).
%
%   Example:
%     format long
%     pwv = slantfac_pwv(0.2, 270)
%   prints
%     pwv = 3.080282067475398e-02
%
%   References: M. Bevis, S. Businger, T. A. Herring, C. Rocken, R. A.
%   Anthes, R. H. Ware (1992), GPS meteorology: remote sensing of
%   atmospheric water vapor using the Global Positioning System, J.
%   Geophys. Res. 97(D14), 15787-15801; M. Bevis, S. Businger, S. Chiswell,
%   T. A. Herring, R. A. Anthes, C. Rocken, R. H. Ware (1994), GPS
%   meteorology: mapping zenith wet delays onto precipitable water, J. Appl.
%   Meteorol. 33, 379-386. GPT3's TM: D. Landskron, J. Boehm (2018), J.
%   Geod. 92, 349-360, and the VMF Data Server (doi:10.17616/R3RD2H; data of
%   the ECMWF).
%
%   See also SLANTFAC_ZWD, SLANTFAC_GPT3, SLANTFAC_DELAY.
