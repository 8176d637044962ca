%SLANTFAC_GPT3 GPT3 pressure, temperature, humidity, VMF3 coefficients and gradients.
%   [P, T, DT, TM, E, AH, AW, LA, UNDU, GN_H, GE_H, GN_W, GE_W] =
%   SLANTFAC_GPT3(T, POS) returns the empirical Global Pressure and
%   Temperature model 3 (GPT3, 5 x 5 degree grid) for N points, time-
%   varying, in the output order of TU Wien's gpt3_5_fast.
%
%   SLANTFAC_GPT3(T, POS, STATIC) with STATIC true (or 1) returns the mean
%   values (no annual or semi-annual terms; T is then not read); false (or
%   0) is the default.
%
%   SLANTFAC_GPT3(T, POS, 'Datum', DATUM) and SLANTFAC_GPT3(T, POS, STATIC,
%   'Datum', DATUM) say the datum of the heights in POS: 'ellipsoidal' (the
%   default) or 'orthometric', heights H above mean sea level taken to
%   H + UNDU (names and values in any case, as char rows or strings).
%
%   Inputs, each a full, real double array:
%     T       N epochs as Modified Julian Dates, in days, as a vector.
%     POS     Nx3 array of [latitude longitude height] rows: ellipsoidal
%             latitude in degrees (north positive), longitude in degrees
%             (east positive, any range), height in metres above the
%             ELLIPSOID.
%     STATIC  a logical scalar, or a double scalar 0 or 1: true for the
%             mean values. Any other value (NaN, 2) is refused.
%   Any input may instead hold a single point that serves all N points.
%
%   Times: T is a Modified Julian Date. A MATLAB datetime D gives it as
%   convertTo(D, 'modifiedjuliandate'); a datenum (MATLAB and Octave) as
%   DATENUM - 678942, so datenum(2000, 1, 1, 12, 0, 0) - 678942 is 51544.5
%   (2000-01-01 12:00). The time scale (UTC, GPS time) is the caller's.
%
%   Outputs: N x 1 double columns (0x1 for N = 0), each computed only when
%   asked for; the first nine are valid at the given height.
%     P       pressure, hPa
%     T       temperature, degrees Celsius
%     DT      temperature lapse rate, degrees per km (negative: cooler upwards)
%     TM      mean temperature of the water vapour, K
%     E       water-vapour pressure, hPa
%     AH, AW  the hydrostatic and wet VMF3 a coefficients, at sea level:
%             use them with SLANTFAC_VMF3 and an Nx3 POS (height correction)
%     LA      water-vapour decrease factor lambda (dimensionless)
%     UNDU    geoid undulation N, m
%     GN_H, GE_H, GN_W, GE_W  hydrostatic and wet north and east
%             gradients, m
%
%   Heights: the datum is the ellipsoid unless 'Datum' says 'orthometric'.
%   A height above mean sea level H is H + UNDU above the ellipsoid, UNDU
%   the grid's undulation there (it has no seasonal term), which 'Datum',
%   'orthometric' adds. Taking H for the ellipsoidal height moves
%   the site by N (20 to 50 m in much of Europe and North America), which
%   costs about 0.3 mm of zenith delay per metre: over the Earth's surface
%   (area-weighted) less than 6 mm on 47% of it, 6 to 9 mm on 18%, more
%   than 9 mm on 35%, up to 39 mm (the map of examples/slantfac_maps.py).
%   Negative heights are computed like any other.
%
%   Grid: the 5 x 5 degree grid gpt3_5.grd is built into the module, so no
%   file needs to sit beside it (nor in data/ below it); another grid file
%   (gpt3_1.grd, 1 x 1 degree) is used when SLANTFAC_GPT3_GRID names it.
%   The grid is read at the first call and kept until clear mex.
%
%   Special values: within 2.5 degrees of a pole (latitudes of 87.5 degrees
%   or more) the nearest cell is used alone, so the values there change
%   with the longitude, in steps of 5 degrees; elsewhere the four surrounding cells, each reduced to the height
%   first, are interpolated bilinearly. A NaN or infinite latitude or
%   longitude, or a latitude beyond +-90, gives NaN; the height is not
%   clamped.
%
%   Threads: SLANTFAC_NUM_THREADS, read at each call, sets the most threads
%   (see SLANTFAC_BATCH); kept threads and the grid are freed at clear mex.
%   Errors have the identifiers slantfac_gpt3:nargin, :nargout, :notDouble,
%   :sparse, :complex, :tShape, :posColumns, :staticShape, :staticValue
%   (STATIC neither true nor false), :rows, :grid (no grid found, or a
%   grid refused: the message names the file and the line), :option (an
%   unknown option, or a value 'Datum' does not allow: the message lists
%   what it allows) and :outOfMemory (memory ran out during the call).
%   After an error nothing is returned.
%
%   The example is Orekit's first GPT3 case (TU Wien's gpt3_5.m): Vienna,
%   MJD 56141, 156 m.
%
%   Example:
%     format long
%     [p, T, dT, Tm, e, ah] = slantfac_gpt3(56141, [48.20, 16.37, 156])
%   prints
%     p = 1002.577297099499
%     T = 22.06023945230685
%     dT = -6.505174020707003
%     Tm = 281.0647669620287
%     e = 16.67658341467618
%     ah = 1.258153998327930e-03
%   (gpt3_5.m: p = 1002.577297099, T = 22.060239452, ah = 0.001258154).
%
%   Reference: D. Landskron, J. Boehm (2018), VMF3/GPT3: refined discrete
%   and empirical troposphere mapping functions, J. Geod. 92, 349-360,
%   doi:10.1007/s00190-017-1066-2. The grid comes from the VMF Data Server
%   of TU Wien (doi:10.17616/R3RD2H), whose products rest on data of the
%   European Centre for Medium-Range Weather Forecasts (ECMWF).
%
%   See also SLANTFAC_DELAY, SLANTFAC_ZHD, SLANTFAC_ZWD, SLANTFAC_VMF3.
