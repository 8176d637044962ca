%SLANTFAC_VMF3 Vienna Mapping Function 3 (VMF3) with elevation derivatives.
%   [H, W] = SLANTFAC_VMF3(T, AZEL, POS, AH, AW) returns the VMF3
%   hydrostatic and wet mapping functions for N points from the a
%   coefficients AH and AW of the VMF3 site-wise or grid files, or of GPT3.
%
%   [H, W, DH, DW] = SLANTFAC_VMF3(...) also returns dH/de and dW/de, the
%   derivatives with respect to the elevation, per radian. Each output is
%   computed only when asked for.
%
%   Inputs, each a full, real double array:
%     T       N epochs as Modified Julian Dates, in days, as a vector.
%     AZEL    Nx2 array of [azimuth elevation] rows, in radians; only the
%             elevation is read.
%     POS     Nx3 array of [latitude longitude height] rows, or Nx2 array
%             of [latitude longitude] rows: ellipsoidal latitude in degrees
%             (north positive), longitude in degrees (east positive, any
%             range), height in metres above the ELLIPSOID.
%     AH, AW  the hydrostatic and wet a coefficients, vectors of N.
%   Any input may instead hold a single point that serves all N points.
%
%   The two forms:
%     POS Nx3  vmf3_ht: Niell's height correction at the ellipsoidal
%              height, for the a coefficients of the VMF3 grids and of
%              GPT3, which refer to sea level.
%     POS Nx2  vmf3 (site-wise): no height correction, for the a
%              coefficients of the site-wise files.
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
%   Conventions of TU Wien's vmf3.m (2016/2018): b and c from the degree-12
%   expansions with annual and semi-annual terms, and the day of year of
%   the calendar, 1 January 0h being 1.0, plus the time of day (no 28-day
%   shift; Orekit's day of year differs by half a day or the fraction).
%
%   Special values: at the zenith (elevation pi/2 as a double) H and W are
%   exactly 1. At elevation 0 with a height correction, H is Inf for a
%   positive height, -Inf for a negative one and NaN at height 0; W stays
%   finite. A NaN input gives NaN where it enters.
%
%   Threads: SLANTFAC_NUM_THREADS, read at each call, sets the most threads
%   (see SLANTFAC_BATCH); kept threads end at clear mex. Errors have the
%   identifiers slantfac_vmf3:nargin, :nargout, :notDouble, :sparse,
%   :complex, :tShape, :azelColumns, :posColumns, :ahShape, :awShape and
%   :rows; the message names the argument, the rule and the size received.
%   Memory running out during the call gives slantfac_vmf3:outOfMemory,
%   and nothing is returned.
%
%   The example is Orekit's case from vmf3.m: the 5x5 grid node 37.5/277.5
%   of 25 November 2018, 0h, at 38 degrees elevation, site-wise form.
%
%   Example:
%     format long
%     [h, w] = slantfac_vmf3(58447, [0, 38 * pi / 180], [37.5, 277.5], 0.00123462, 0.00047101)
%   prints
%     h = 1.621023724058733
%     w = 1.623023296655445
%   (vmf3.m: 1.621024 and 1.623023).
%
%   Reference: D. Landskron, J. Boehm (2018), VMF3/GPT3: refined discrete
%   and empirical troposphere mapping functions, J. Geod. 92, 349-360,
%   doi:10.1007/s00190-017-1066-2. Cite the VMF Data Server
%   (doi:10.17616/R3RD2H) for the coefficients.
%
%   See also SLANTFAC_VMF1, SLANTFAC_GMF, SLANTFAC_NIELL, SLANTFAC_GRADIENT.
