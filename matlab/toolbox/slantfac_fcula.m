%SLANTFAC_FCULA FCULa optical mapping function with its elevation derivative.
%   M = SLANTFAC_FCULA(AZEL, POS, T) returns the FCULa mapping function of
%   Mendes et al. (2002) for N laser-ranging observations, as the IERS
%   Conventions (2010) routine FCUL_A.F computes it: the continued fraction
%   of Marini in sin(e), 1 at the zenith, with coefficients a_i = a_i0 +
%   a_i1 t + a_i2 cos(latitude) + a_i3 height of the surface temperature t
%   in degrees Celsius (TN36 eq. 9.10, Table 9.1). It scales the whole
%   zenith delay of SLANTFAC_MENDES_PAVLIS: delay = M ZTD.
%
%   [M, DM] = SLANTFAC_FCULA(AZEL, POS, T) also returns dM/de, per radian.
%   Each output is computed only when asked for.
%
%   Inputs, each a full, real double array:
%     AZEL  Nx2 array of [azimuth elevation] rows, in radians; only the
%           elevation is read.
%     POS   Nx3 array of [latitude longitude height] rows: geodetic latitude
%           in degrees, longitude (not read), height in metres above the
%           ELLIPSOID (TN36's geodetic height; FCUL_A.F's header says
%           mean sea level: 30 m of undulation change M by 2.7e-5 at 15
%           degrees).
%     T     N surface temperatures, K (150 to 350), as a vector.
%   Any input may instead hold a single point that serves all N points.
%
%   Outputs: N x 1 double columns (0x1 for N = 0): M (dimensionless) and
%   DM (per radian).
%
%   Valid above 3 degrees of elevation and for wavelengths 0.355 to 1.064
%   micrometres (the wavelength does not enter it); horizontal gradients
%   are ignored. Special values: at the zenith M is exactly 1; nothing is
%   clamped; a NaN input gives NaN.
%
%   Refused values: a temperature outside 150 to 350 K (in degrees
%   Celsius, say) fails with slantfac_fcula:TDomain, naming the value and
%   the point. The other errors have the identifiers slantfac_fcula:nargin,
%   :nargout, :notDouble, :sparse, :complex, :azelColumns, :posColumns,
%   :TShape and :rows. Memory running out during the call gives
%   slantfac_fcula:outOfMemory, and nothing is returned.
%
%   Threads: SLANTFAC_NUM_THREADS, read at each call, sets the most threads
%   (see SLANTFAC_BATCH); kept threads end at clear mex.
%
%   The example is FCUL_A.F's test case (McDonald Observatory, 15 degrees;
%   the routine prints 3.800243667312344087).
%
%   Example:
%     format long
%     m = slantfac_fcula([0, 15 * pi / 180], [30.67166667, 0, 2075], 300.15)
%   prints
%     m = 3.800243667312344
%
%   References: V. B. Mendes, G. Prates, E. C. Pavlis, D. E. Pavlis, R. B.
%   Langley (2002), Improved mapping functions for atmospheric refraction
%   correction in SLR, Geophys. Res. Lett. 29(10), 1414,
%   doi:10.1029/2001GL014394; IERS Conventions (2010), section 9.1.
%
%   See also SLANTFAC_FCULB, SLANTFAC_MENDES_PAVLIS, SLANTFAC_OPTICAL_DELAY.
