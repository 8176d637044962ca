%SLANTFAC_FCULB FCULb optical mapping function with its elevation derivative.
%   M = SLANTFAC_FCULB(T, AZEL, POS) returns the FCULb mapping function of
%   Mendes et al. (2002) for N laser-ranging observations, as the IERS
%   Conventions (2010) routine FCUL_B.F computes it, for sites without a
%   temperature: the continued fraction of SLANTFAC_FCULA with coefficients
%   of the latitude, the height and the day of year, a_i = a_i0 + (a_i1 +
%   a_i2 phi^2) cos(2 pi (doy - 28) / 365.25) + a_i3 height + a_i4
%   cos(phi), phi^2 the latitude in degrees squared.
%
%   [M, DM] = SLANTFAC_FCULB(T, AZEL, POS) also returns dM/de, per radian.
%   Each output is computed only when asked for.
%
%   Inputs, each a full, real double array:
%     T     N epochs as Modified Julian Dates, in days, as a vector; the
%           day of year is the calendar one plus the time of day (1 January
%           0 h is 1.0), shifted by 365.25/2 days south of the equator
%           (latitude 0 is northern).
%     AZEL  Nx2 array of [azimuth elevation] rows, in radians; only the
%           elevation is read.
%     POS   Nx3 array of [latitude longitude height] rows: geodetic latitude
%           in degrees, longitude (not read), height in metres above the
%           ELLIPSOID.
%   Any input may instead hold a single point that serves all N points.
%
%   Times: T is a Modified Julian Date. A MATLAB datetime D gives it as
%   convertTo(D, 'modifiedjuliandate'); a datenum (MATLAB and Octave) as
%   DATENUM - 678942, so datenum(2000, 1, 1, 12, 0, 0) - 678942 is 51544.5
%   (2000-01-01 12:00). The time scale (UTC, GPS time) is the caller's.
%
%   Outputs: N x 1 double columns (0x1 for N = 0): M (dimensionless) and
%   DM (per radian).
%
%   Valid above 3 degrees of elevation and for wavelengths 0.355 to 1.064
%   micrometres. At the zenith M is exactly 1; nothing is clamped or
%   refused; a NaN input gives NaN. Errors have the identifiers
%   slantfac_fculb:nargin, :nargout, :notDouble, :sparse, :complex,
%   :tShape, :azelColumns, :posColumns and :rows. Memory running out during
%   the call gives slantfac_fculb:outOfMemory, and nothing is returned.
%
%   Threads: SLANTFAC_NUM_THREADS, read at each call, sets the most threads
%   (see SLANTFAC_BATCH); kept threads end at clear mex.
%
%   The example is FCUL_B.F's test case: 12 August 2009 (day 224, MJD
%   55055), 15 degrees; the routine prints 3.800758725284345996.
%
%   Example:
%     format long
%     m = slantfac_fculb(55055, [0, 15 * pi / 180], [30.67166667, 0, 2075])
%   prints
%     m = 3.800758725284346
%
%   References: V. B. Mendes, G. Prates, E. C. Pavlis, D. E. Pavlis, R. B.
%   Langley (2002), Improved mapping functions for atmospheric refraction
%   correction in SLR, Geophys. Res. Lett. 29(10), 1414,
%   doi:10.1029/2001GL014394 (Table 1); IERS Conventions (2010), section 9.1.
%
%   See also SLANTFAC_FCULA, SLANTFAC_MENDES_PAVLIS, SLANTFAC_OPTICAL_DELAY.
