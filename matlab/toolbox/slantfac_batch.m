%SLANTFAC_BATCH Niell (1996) mapping functions for many points in one call.
%   HYDRO = SLANTFAC_BATCH(T, AZEL, POS) returns the hydrostatic mapping
%   function, with Niell's height correction, for N points at once.
%
%   [HYDRO, WET] = SLANTFAC_BATCH(T, AZEL, POS) also returns the wet
%   mapping function (computed only when asked for).
%
%   Inputs, each a full, real double array:
%     T     N epochs as Modified Julian Dates, in days (the fraction is the
%           time of day), as a vector (Nx1 or 1xN).
%     AZEL  Nx2 array of [azimuth elevation] rows, in radians; only the
%           elevation column is read.
%     POS   Nx3 array of [latitude longitude height] rows: geodetic
%           latitude in degrees (north positive), longitude (not read),
%           height in metres.
%   Any of the three may instead hold a single point (one epoch, one row)
%   that applies to all N points, for example one site observed at many
%   epochs and elevations.
%
%   Times: T is a Modified Julian Date. A MATLAB datetime D gives it as
%   convertTo(D, 'modifiedjuliandate'); a datenum (MATLAB and Octave) as
%   DATENUM - 678942, so datenum(2000, 1, 1, 12, 0, 0) - 678942 is 51544.5
%   (2000-01-01 12:00). The time scale (UTC, GPS time) is the caller's.
%
%   Outputs:
%     HYDRO  Nx1 double column of hydrostatic mapping functions.
%     WET    Nx1 double column of wet mapping functions.
%   With N = 0 both are 0x1.
%
%   Element k of each output is exactly (to the last bit) what
%   SLANTFAC(T(k), AZEL(k,:), POS(k,:)) gives, whatever the order of the
%   points and the number of threads; where that is NaN, it is NaN here
%   too, though possibly with the other sign bit (IEEE arithmetic does not
%   fix which NaN propagates). Epochs in time order with a handful of sites
%   are the fastest case: work that depends only on the site and the epoch
%   is shared between the points that have the very same values.
%
%   Threads: a call with 50 000 points or more is shared among the
%   machine's cores, at most one thread per 25 000 points; fewer points are
%   evaluated on the calling thread. The threads wait, idle, for the next
%   call, and end when the module is cleared (clear mex in MATLAB, clear
%   functions in Octave) or the host exits. The environment variable
%   SLANTFAC_NUM_THREADS, read at each
%   call, sets the most threads to use, for example
%     setenv('SLANTFAC_NUM_THREADS', '4')   % at most 4 threads
%     setenv('SLANTFAC_NUM_THREADS', '1')   % the calling thread only
%   Unset, empty, or anything but a whole number from 1 to 4096, it means
%   as many threads as the machine has.
%
%   Errors, each with its message identifier:
%     slantfac_batch:nargin       not exactly three inputs
%     slantfac_batch:nargout      more than two outputs
%     slantfac_batch:notDouble    an input is not a double array
%     slantfac_batch:sparse       an input is sparse
%     slantfac_batch:complex      an input is complex
%     slantfac_batch:tShape       T is a matrix, not a vector
%     slantfac_batch:azelColumns  AZEL does not have two columns
%     slantfac_batch:posColumns   POS does not have three columns
%     slantfac_batch:rows         an input holds neither N points nor 1
%     slantfac_batch:outOfMemory  memory ran out during the call
%   The message names the argument, the rule and the size received. After
%   an error nothing is returned.
%
%   Example:
%     t = 60310 + (0:29)' * 30 / 86400;        % 15 minutes of 30 s epochs
%     el = linspace(5, 90, 30)' * pi / 180;
%     [hydro, wet] = slantfac_batch(t, [zeros(30, 1), el], [49.145 12.878 666]);
%     slant = hydro * 2.3 + wet * 0.1;          % zenith delays 2.3 m and 0.1 m
%
%   Reference: A. E. Niell (1996), Global mapping functions for the
%   atmosphere delay at radio wavelengths, J. Geophys. Res. 101(B2),
%   3227-3246.
%
%   See also SLANTFAC, BUILD_SLANTFAC.
