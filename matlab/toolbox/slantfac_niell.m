%SLANTFAC_NIELL Niell (1996) mapping functions with elevation derivatives.
%   [H, W] = SLANTFAC_NIELL(T, AZEL, POS) returns the hydrostatic mapping
%   function, with Niell's height correction, and the wet mapping function
%   for N points: the values of SLANTFAC_BATCH, to the last bit.
%
%   [H, W, DH, DW] = SLANTFAC_NIELL(T, AZEL, POS) also returns their
%   derivatives with respect to the elevation, dH/de and dW/de, per radian
%   (the partials an estimator needs for an elevation-dependent model).
%   Each output is computed only when asked for.
%
%   Inputs, each a full, real double array:
%     T     N epochs as Modified Julian Dates, in days (the fraction is the
%           time of day), as a vector (Nx1 or 1xN).
%     AZEL  Nx2 array of [azimuth elevation] rows, in radians; only the
%           elevation is read.
%     POS   Nx3 array of [latitude longitude height] rows: geodetic
%           latitude in degrees (north positive), longitude in degrees (not
%           read), height in metres above the ellipsoid.
%   Any input may instead hold a single point (one epoch, one row) that
%   serves all N points.
%
%   Height: Niell's height correction adds (1/sin(e) - m_ht(e)) * H/1000 to
%   H. It takes the height above the ellipsoid; a height above mean sea
%   level instead differs by the geoid undulation (up to about 100 m),
%   and 100 m of height changes H by 2.2e-3 at 5 degrees elevation (5 mm
%   of slant delay for a 2.3 m zenith hydrostatic delay).
%
%   Times: T is a Modified Julian Date. A MATLAB datetime D gives it as
%   convertTo(D, 'modifiedjuliandate'); a datenum (MATLAB and Octave) as
%   DATENUM - 678942, so datenum(2000, 1, 1, 12, 0, 0) - 678942 is 51544.5
%   (2000-01-01 12:00). The time scale (UTC, GPS time) is the caller's.
%
%   Outputs: N x 1 double columns (0x1 for N = 0).
%     H, W    the hydrostatic and wet mapping functions (dimensionless).
%     DH, DW  dH/de and dW/de, per radian.
%
%   Special values: at the zenith (elevation pi/2 as a double) H and W are
%   exactly 1. At elevation 0 the height correction's 1/sin(e) is infinite:
%   H is Inf for a positive height, -Inf for a negative one and NaN at
%   height 0, while W stays finite. A NaN input gives NaN where it enters
%   (the time and the height do not enter W). Latitudes beyond +-75 degrees
%   take the 75 degree coefficients, those within +-15 the 15 degree ones.
%
%   Threads and errors are those of SLANTFAC_BATCH: SLANTFAC_NUM_THREADS,
%   read at each call, sets the most threads; kept threads end at clear
%   mex. Errors have the identifiers slantfac_niell:nargin, :nargout,
%   :notDouble, :sparse, :complex, :tShape, :azelColumns, :posColumns and
%   :rows; the message names the argument, the rule and the size received.
%   Memory running out during the call gives slantfac_niell:outOfMemory,
%   and nothing is returned.
%
%   Example:
%     format long
%     [h, w, dh, dw] = slantfac_niell(51544.5, [0, 5 * pi / 180], [45, 0, 100])
%   prints
%     h = 10.15158667795108
%     w = 10.75088421039269
%     dh = -92.88882399878788
%     dw = -108.7375241304371
%
%   Reference: A. E. Niell (1996), Global mapping functions for the
%   atmosphere delay at radio wavelengths, J. Geophys. Res. 101(B2),
%   3227-3246.
%
%   See also SLANTFAC_BATCH, SLANTFAC_GMF, SLANTFAC_VMF1, SLANTFAC_VMF3,
%   SLANTFAC_GRADIENT.
