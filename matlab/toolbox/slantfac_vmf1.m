%SLANTFAC_VMF1 Vienna Mapping Function 1 (VMF1) with elevation derivatives.
%   [H, W] = SLANTFAC_VMF1(T, AZEL, POS, AH, AW) returns the VMF1
%   hydrostatic and wet mapping functions for N points from the a
%   coefficients AH and AW of the VMF1 site-wise or grid files.
%
%   [H, W, DH, DW] = SLANTFAC_VMF1(...) also returns dH/de and dW/de, the
%   derivatives with respect to the elevation, per radian. Each output is
%   computed only when asked for.
%
%   Inputs, each a full, real double array:
%     T       N epochs as Modified Julian Dates, in days, as a vector.
%     AZEL    Nx2 array of [azimuth elevation] rows, in radians; only the
%             elevation is read.
%     POS     Nx3 array of [latitude longitude height] rows, or Nx2 array
%             of [latitude longitude] rows: ellipsoidal latitude in degrees
%             (north positive), longitude in degrees (not read), height in
%             metres above the ELLIPSOID.
%     AH, AW  the hydrostatic and wet a coefficients, vectors of N.
%   Any input may instead hold a single point that serves all N points.
%
%   The two forms:
%     POS Nx3  vmf1_ht (the corrected 2012 routine): Niell's height
%              correction at the ellipsoidal height, for the a coefficients
%              of the VMF1 grid, which refer to sea level.
%     POS Nx2  vmf1 (site-wise): no height correction, for the a
%              coefficients of the site-wise files, which refer to the site.
%   With height 0 the first form gives the second's values.
%
%   Height: the correction takes the ellipsoidal height. A height above mean
%   sea level instead differs by the geoid undulation, up to about 100 m,
%   and 100 m changes H by 2.2e-3 at 5 degrees elevation (5 mm of slant
%   delay for a 2.3 m zenith hydrostatic delay).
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
%   The c coefficient of H is that of the reference routines (0.062 plus the
%   seasonal terms, day count MJD - 44239 + 1 - 28, southern constants for
%   latitudes below 0), not Table 1 of the paper, which TU Wien lists as
%   incorrect.
%
%   Special values: at the zenith (elevation pi/2 as a double) H and W are
%   exactly 1. At elevation 0 with a height correction, H is Inf for a
%   positive height, -Inf for a negative one and NaN at height 0; W stays
%   finite. A NaN input gives NaN where it enters.
%
%   Threads: SLANTFAC_NUM_THREADS, read at each call, sets the most threads
%   (see SLANTFAC_BATCH); kept threads end at clear mex. Errors have the
%   identifiers slantfac_vmf1:nargin, :nargout, :notDouble, :sparse,
%   :complex, :tShape, :azelColumns, :posColumns, :ahShape, :awShape and
%   :rows; the message names the argument, the rule and the size received.
%   Memory running out during the call gives slantfac_vmf1:outOfMemory,
%   and nothing is returned.
%
%   The example is the IERS test of vmf1_ht, as corrected in 2012.
%
%   Example:
%     format long
%     lat = 0.6708665767 * 180 / pi;  el = pi / 2 - 1.278564131;
%     [h, w] = slantfac_vmf1(55055, [0, el], [lat, 0, 824.17], 0.00127683, 0.00060955)
%   prints
%     h = 3.425088087972572
%     w = 3.448299714692572
%   (vmf1_ht: 3.425088087972572470 and 3.448299714692572238).
%
%   Reference: J. Boehm, B. Werl, H. Schuh (2006), Troposphere mapping
%   functions for GPS and very long baseline interferometry from European
%   Centre for Medium-Range Weather Forecasts operational analysis data,
%   J. Geophys. Res. 111, B02406, doi:10.1029/2005JB003629. Cite the VMF
%   Data Server (doi:10.17616/R3RD2H) for the coefficients.
%
%   See also SLANTFAC_VMF3, SLANTFAC_GMF, SLANTFAC_NIELL, SLANTFAC_GRADIENT.
