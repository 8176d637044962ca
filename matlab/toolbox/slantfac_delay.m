%SLANTFAC_DELAY Tropospheric slant delays from GPT3 or a Vienna data set.
%   [TOTAL, HYDRO, WET, GRAD] = SLANTFAC_DELAY(T, AZEL, POS) returns the
%   slant delays of N observations and their parts, in metres, from GPT3
%   (the 5 x 5 degree grid built into the module, or the grid
%   SLANTFAC_GPT3_GRID names, as for SLANTFAC_GPT3: nothing to download):
%     TOTAL = HYDRO + WET + GRAD,  HYDRO = m_h ZHD,  WET = m_w ZWD,
%     GRAD  = m_g (G_N cos a + G_E sin a)
%   with ZHD of Saastamoinen/Davis from GPT3's pressure, ZWD of Askne-
%   Nordius from GPT3's e, Tm and lambda, VMF3 with the height correction
%   from GPT3's ah, aw, and GPT3's gradients with the gradient mapping
%   function of Chen and Herring (C = 0.0032).
%
%   SLANTFAC_DELAY(T, AZEL, POS, SOURCE) takes the zenith delays, the a
%   coefficients and the gradients from a Vienna data set SOURCE, made by
%   SLANTFAC_VIENNA and passed by value: VMF3 and V3GR grids with VMF3 (height
%   correction, gradients from V3GR), VMF1 grids with VMF1 (height
%   correction, no gradients), site-wise files with their mapping function
%   without height correction. A site-wise data set must hold one station,
%   whose records serve every point.
%
%   SLANTFAC_DELAY(..., NAME, VALUE, ...) takes options as name-value
%   pairs after the inputs (names and text values in any case, as char
%   rows or strings: 'Datum' and "Datum" alike):
%     'Datum'      'ellipsoidal' (the default) or 'orthometric': the datum
%                  of the heights in POS. Orthometric heights H are taken
%                  to H + N with GPT3's geoid undulation N (the grid
%                  SLANTFAC_DELAY takes, for a Vienna SOURCE too).
%     'Mapping'    the mapping function: 'automatic' (the default, the
%                  source's own, as above), 'vmf3' or 'vmf1' (in the form
%                  the source's a coefficients call for: with the height
%                  correction for GPT3 and grids, whose a coefficients refer
%                  to sea level, without it for site-wise files), 'vmf3_ht'
%                  or 'vmf1_ht' (with the height correction always), 'gmf'
%                  (at the height above mean sea level, the ellipsoidal one
%                  less GPT3's undulation) or 'niell'. GMF and Niell do not
%                  read the a coefficients. Each name means the same in
%                  Python's slantfac.slant_delay and in C++.
%     'GradientC'  the constant C of the gradient mapping function, a
%                  double scalar: 0.0032 (the default, Chen and Herring's),
%                  or 0.0031 as the IERS Conventions' APG routine uses.
%
%   [TOTAL, HYDRO, WET, GRAD, MW, MGN, MGE] = SLANTFAC_DELAY(...) also
%   returns the partials an estimator needs: MW = m_w (with respect to the
%   zenith wet delay), MGN = m_g cos a and MGE = m_g sin a (with respect to
%   the north and east gradients). Each output is computed only when asked
%   for.
%
%   Inputs, each a full, real double array:
%     T       N epochs as Modified Julian Dates, in days (UTC for the Vienna
%             files), as a vector.
%     AZEL    Nx2 array of [azimuth elevation] rows, in radians; azimuth from
%             north, positive towards east.
%     POS     Nx3 array of [latitude longitude height] rows: ellipsoidal
%             latitude in degrees, longitude in degrees (east positive, any
%             range), height in metres above the ELLIPSOID.
%     SOURCE  a data set from SLANTFAC_VIENNA.
%   Any of T, AZEL, POS may instead hold a single point that serves all N.
%
%   Times: T is a Modified Julian Date. A MATLAB datetime D gives it as
%   convertTo(D, 'modifiedjuliandate'); a datenum (MATLAB and Octave) as
%   DATENUM - 678942, so datenum(2000, 1, 1, 12, 0, 0) - 678942 is 51544.5
%   (2000-01-01 12:00). The time scale (UTC, GPS time) is the caller's.
%
%   Outputs: N x 1 double columns (0x1 for N = 0), metres (MW, MGN, MGE
%   dimensionless).
%
%   Heights: every height is ellipsoidal unless 'Datum' says
%   'orthometric', as GPT3, the lifting of the grid delays (Kouba 2008) and
%   the height correction expect. A height above mean sea level H is
%   H + UNDU above the ellipsoid (UNDU from SLANTFAC_GPT3), which
%   'Datum', 'orthometric' adds. Mixing the two costs about 0.3 mm of
%   zenith delay per metre of undulation, times the mapping function in
%   the slant delay: over the Earth's surface (area-weighted) less than
%   6 mm on 47% of it, 6 to 9 mm on 18%, more than 9 mm on 35%, up to
%   39 mm (the map of examples/slantfac_maps.py). Negative heights (below the
%   ellipsoid) are computed like any other.
%
%   Elevations are radians, and their range is not checked: an elevation
%   in degrees (45 for 45 degrees) is taken as radians and gives a
%   plausible but wrong delay; pass ELEVATION_DEG * pi / 180.
%
%   Low elevations: nothing is clamped or masked; the mapping functions
%   keep their formula values at every elevation. They are made for 3
%   degrees and above (VMF1's and VMF3's a come from ray tracing at 3
%   degrees, the gradient's C = 0.0032 matches a tilted atmosphere down to
%   5 degrees) and their errors grow fast below; at 0 degrees the height
%   correction is infinite and below 0 the values mean nothing physical.
%   Apply an elevation cut-off (3 to 5 degrees or more) before using the
%   delays.
%
%   Poles: within half a cell of a pole (latitudes of 87.5 degrees or more
%   on the 5 degree grid) GPT3 takes the nearest cell alone, so its delays
%   there change with the longitude, in steps of a cell.
%
%   Threads: SLANTFAC_NUM_THREADS, read at each call, sets the most threads
%   (see SLANTFAC_BATCH); kept threads and the grid are freed at clear mex.
%   Errors have the identifiers slantfac_delay:nargin, :nargout,
%   :notDouble, :sparse, :complex, :tShape, :azelColumns, :posColumns,
%   :sourceShape and :rows for the arguments; :grid when no GPT3 grid can
%   be read, :source for a SOURCE that is not a data set, :station for a
%   site-wise data set of several stations, and :span for an epoch outside
%   the data set's files (nothing is extrapolated), and :option for an
%   unknown option, one without a value or a value it does not allow (the
%   message lists what it allows), and :outOfMemory when memory runs out
%   during the call. After an error nothing is returned.
%
%   The example: Vienna (48.2 N, 16.37 E, 156 m), 7 degrees elevation, from
%   GPT3.
%
%   Example:
%     format long
%     [total, hydro, wet, grad] = slantfac_delay(58447.3, [0.7, 7 * pi / 180], [48.2, 16.37, 156])
%   prints
%     total = 18.16089338225790
%     hydro = 17.52671480761248
%     wet = 0.647583159288635
%     grad = -1.340458464321268e-02
%
%   References: D. Landskron, J. Boehm (2018), VMF3/GPT3: refined discrete
%   and empirical troposphere mapping functions, J. Geod. 92, 349-360,
%   doi:10.1007/s00190-017-1066-2; G. Chen, T. A. Herring (1997), J.
%   Geophys. Res. 102(B9), 20489-20502; J. Kouba (2008), J. Geod. 82,
%   193-205. The GPT3 grid and the Vienna files come from the VMF Data
%   Server of TU Wien (doi:10.17616/R3RD2H), whose products rest on data of
%   the European Centre for Medium-Range Weather Forecasts (ECMWF).
%
%   See also SLANTFAC_VIENNA, SLANTFAC_GPT3, SLANTFAC_VMF3, SLANTFAC_GRADIENT.
