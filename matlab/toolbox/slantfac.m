%SLANTFAC Niell (1996) hydrostatic and wet tropospheric mapping functions.
%   HYDRO = SLANTFAC(T, AZEL, POS) returns the hydrostatic mapping function,
%   with Niell's height correction, for one epoch, one direction and one
%   site. A mapping function is the dimensionless factor that scales a
%   zenith tropospheric delay to the slant delay along the direction.
%
%   [HYDRO, WET] = SLANTFAC(T, AZEL, POS) also returns the wet mapping
%   function.
%
%   Inputs, each a full (not sparse) double array:
%     T     epoch as a Modified Julian Date, in days (the fraction is the
%           time of day; MJD 0 is 1858-11-17 0 h). At least one element;
%           only T(1) is read.
%     AZEL  [azimuth elevation] in radians, a row of at least two columns.
%           Only the elevation AZEL(2) is read.
%     POS   [latitude longitude height], a row of at least three columns:
%           geodetic latitude in degrees (north positive), longitude (not
%           read) and height in metres. Only POS(1) and POS(3) are read.
%   Elements are taken in MATLAB's column-major order, so AZEL and POS are
%   meant as rows: a 2x1 AZEL or a 3x1 POS is refused, and of a 2x3 POS
%   the latitude is POS(1,1) and the height POS(1,2).
%   A complex input is accepted as a double array, and only its real part
%   is read; but the 64-bit modules for MATLAB R2018a and later, whose
%   interface keeps complex data interleaved, end such a call with MATLAB's
%   error: pass real(T) and so on there.
%
%   Times: T is a Modified Julian Date. A MATLAB datetime D gives it as
%   convertTo(D, 'modifiedjuliandate'); a datenum (MATLAB and Octave) as
%   DATENUM - 678942, so datenum(2000, 1, 1, 12, 0, 0) - 678942 is 51544.5
%   (2000-01-01 12:00). The time scale (UTC, GPS time) is the caller's.
%
%   Outputs:
%     HYDRO  hydrostatic mapping function, 1x1 double (dimensionless).
%     WET    wet mapping function, 1x1 double (dimensionless); computed
%            for every call, returned when asked for.
%
%   One call handles one point: further elements of T, AZEL and POS, and
%   any inputs after the third, are ignored. The season enters through the
%   day of the year, counted from 28 January 0 h of the epoch's calendar
%   year (reversed south of the equator); latitudes nearer the equator than
%   15 degrees or nearer a pole than 75 degrees take the values at 15 and
%   75 degrees. At the zenith (elevation pi/2) both outputs are exactly 1.
%   Values are not checked: at elevation 0 HYDRO is +-Inf (NaN at height
%   0), and NaN inputs give NaN outputs.
%
%   Errors: the call fails with the message "argin error" when there are
%   fewer than three inputs, when T is empty, AZEL has fewer than two
%   columns or POS fewer than three, or when an input is not a full double
%   array with at least one row and one column.
%
%   Example:
%     t = 51544.5;                        % 2000-01-01 12:00 UTC
%     azel = [0, 10*pi/180];              % elevation 10 degrees
%     pos = [45, 0, 1000];                % 45 N, 1000 m
%     [hydro, wet] = slantfac(t, azel, pos)
%     slant_delay = hydro * 2.3 + wet * 0.1   % zenith delays 2.3 m and 0.1 m
%
%   Reference: A. E. Niell (1996), Global mapping functions for the
%   atmosphere delay at radio wavelengths, J. Geophys. Res. 101(B2),
%   3227-3246.
%
%   See also BUILD_SLANTFAC.
