%SLANTFAC_GMF Global Mapping Function (GMF) with elevation derivatives.
%   [H, W] = SLANTFAC_GMF(T, AZEL, POS) returns the GMF hydrostatic mapping
%   function, with Niell's height correction, and the GMF wet mapping
%   function for N points, as the IERS Conventions (2010) routine GMF.F
%   computes them.
%
%   [H, W, DH, DW] = SLANTFAC_GMF(T, AZEL, POS) also returns dH/de and
%   dW/de, the derivatives with respect to the elevation, per radian. Each
%   output is computed only when asked for.
%
%   Inputs, each a full, real double array:
%     T     N epochs as Modified Julian Dates, in days (the fraction is the
%           time of day), as a vector (Nx1 or 1xN).
%     AZEL  Nx2 array of [azimuth elevation] rows, in radians; only the
%           elevation is read.
%     POS   Nx3 array of [latitude longitude height] rows: latitude in
%           degrees (north positive), longitude in degrees (east positive,
%           any range), height in metres above MEAN SEA LEVEL.
%   Any input may instead hold a single point (one epoch, one row) that
%   serves all N points.
%
%   Height: GMF.F takes the height above mean sea level (other programs
%   pass the ellipsoidal height). The two differ by the geoid undulation,
%   up to about 100 m, and 100 m changes H by 2.2e-3 at 5 degrees elevation
%   (5 mm of slant delay for a 2.3 m zenith hydrostatic delay).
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
%   Conventions of GMF.F: the season runs on the continuous day count
%   MJD - 44239 + 1 - 28, the Legendre functions are unnormalised, and a
%   latitude below 0 takes the southern constants (latitude 0 is northern).
%
%   Special values: at the zenith (elevation pi/2 as a double) H and W are
%   exactly 1. At elevation 0 the height correction's 1/sin(e) is infinite:
%   H is Inf for a positive height, -Inf for a negative one and NaN at
%   height 0, while W stays finite. A NaN input gives NaN where it enters
%   (the height does not enter W).
%
%   Threads: SLANTFAC_NUM_THREADS, read at each call, sets the most threads
%   (see SLANTFAC_BATCH); kept threads end at clear mex. Errors have the
%   identifiers slantfac_gmf:nargin, :nargout, :notDouble, :sparse,
%   :complex, :tShape, :azelColumns, :posColumns and :rows; the message
%   names the argument, the rule and the size received.
%   Memory running out during the call gives slantfac_gmf:outOfMemory,
%   and nothing is returned.
%
%   The example is GMF.F's own test case, Green Bank.
%
%   Example:
%     format long
%     t = 55055;  el = pi / 2 - 1.278564131;
%     pos = [0.6708665767 * 180 / pi, -1.393397187 * 180 / pi, 844.715];
%     [h, w] = slantfac_gmf(t, [0, el], pos)
%   prints
%     h = 3.425245519339139
%     w = 3.449589116182419
%   (GMF.F: 3.425245519339138678 and 3.449589116182419257).
%
%   Reference: J. Boehm, A. E. Niell, P. Tregoning, H. Schuh (2006), Global
%   Mapping Functions (GMF): A new empirical mapping function based on
%   numerical weather model data, Geophys. Res. Lett. 33, L07304,
%   doi:10.1029/2005GL025545; IERS Conventions (2010), chapter 9.
%
%   See also SLANTFAC_NIELL, SLANTFAC_VMF1, SLANTFAC_VMF3,
%   SLANTFAC_GRADIENT.
