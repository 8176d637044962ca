%SLANTFAC_OPTICAL_DELAY Optical slant delays of laser ranging from GPT3 or measured meteorology.
%   [TOTAL, HYDRO, NONHYDRO, M] = SLANTFAC_OPTICAL_DELAY(T, AZEL, POS, LAMBDA)
%   returns the tropospheric slant delays of N laser-ranging observations,
%   in metres, as the IERS Conventions (2010), section 9.1, form them: the
%   Mendes-Pavlis zenith delay (SLANTFAC_MENDES_PAVLIS) scaled by one
%   mapping function, FCULa (SLANTFAC_FCULA) by default,
%     TOTAL = M ZTD,  HYDRO = M ZHD,  NONHYDRO = M ZNHD,
%   with the surface pressure, temperature and water-vapour pressure of GPT3
%   (the 5 x 5 degree grid built into the module, as for SLANTFAC_GPT3:
%   nothing to download). M is the partial with respect to ZTD.
%   No horizontal gradients enter (TN36 ignores them; up to 5 cm at low
%   elevations).
%
%   SLANTFAC_OPTICAL_DELAY(T, AZEL, POS, LAMBDA, MET) takes the meteorology
%   measured at each point instead: MET is Nx3, rows of [pressure
%   temperature water-vapour-pressure] in hPa, K and hPa (e from a relative
%   humidity: SLANTFAC_VAPOUR_PRESSURE).
%
%   SLANTFAC_OPTICAL_DELAY(..., NAME, VALUE, ...) takes options as
%   name-value pairs after the inputs (names and text values in any case):
%     'Mapping'  'fcula' (the default, of the temperature) or 'fculb' (of
%                the day of year).
%     'Datum'    'ellipsoidal' (the default) or 'orthometric': the datum of
%                the heights in POS. Orthometric heights H are taken to
%                H + N with GPT3's geoid undulation N (the grid beside this
%                function, with MET too).
%
%   Inputs, each a full, real double array:
%     T       N epochs as Modified Julian Dates, in days, as a vector:
%             GPT3's season and FCULb's day of year.
%     AZEL    Nx2 array of [azimuth elevation] rows, in radians; only the
%             elevation is read.
%     POS     Nx3 array of [latitude longitude height] rows: ellipsoidal
%             latitude in degrees, longitude in degrees (east positive),
%             height in metres above the ELLIPSOID.
%     LAMBDA  N laser wavelengths, micrometres (0.355 to 1.064), a vector.
%     MET     Nx3 array of [pressure temperature water-vapour-pressure].
%   Any input may instead hold a single point that serves all N.
%
%   Times: T is a Modified Julian Date. A MATLAB datetime D gives it as
%   convertTo(D, 'modifiedjuliandate'); a datenum (MATLAB and Octave) as
%   DATENUM - 678942, so datenum(2000, 1, 1, 12, 0, 0) - 678942 is 51544.5
%   (2000-01-01 12:00). The time scale (UTC, GPS time) is the caller's.
%
%   Outputs: N x 1 double columns (0x1 for N = 0), metres (M
%   dimensionless); each computed only when asked for.
%
%   Heights: GPT3, Mendes-Pavlis and FCUL all take the ellipsoidal height
%   (TN36's geodetic height), which 'Datum', 'orthometric' makes of a height
%   above mean sea level; 30 m of undulation change the delay by about 0.1
%   mm at 15 degrees.
%
%   Low elevations: nothing is clamped; FCULa and FCULb are fitted down to
%   3 degrees and keep their formula values below it. Apply an elevation
%   cut-off.
%
%   Refused values: a wavelength outside 0.355 to 1.064 micrometres fails
%   with slantfac_optical_delay:lambdaDomain; measured values as
%   SLANTFAC_MENDES_PAVLIS and SLANTFAC_FCULA refuse them, with
%   :metDomain naming the column (GPT3's values are the model's and are
%   used as they are). The other errors have the identifiers
%   slantfac_optical_delay:nargin, :nargout, :notDouble, :sparse, :complex,
%   :tShape, :azelColumns, :posColumns, :lambdaShape, :metColumns and :rows
%   for the arguments, :option for an option, :grid when no GPT3 grid can
%   be read, and :outOfMemory when memory runs out (nothing is returned).
%
%   Threads: SLANTFAC_NUM_THREADS, read at each call, sets the most threads
%   (see SLANTFAC_BATCH); kept threads and the grid are freed at clear mex.
%
%   The example is Orekit's test case: McDonald Observatory, 38 degrees,
%   0.532 micrometres, with e from 40 % relative humidity at 300.15 K.
%
%   Example:
%     format long
%     e = slantfac_vapour_pressure(0.4, 300.15, 798.4188);
%     [total, hydro, nonhydro] = slantfac_optical_delay(55055, [0, 38 * pi / 180], [30.67166667, 255.98, 2010.344], 0.532, [798.4188, 300.15, e])
%   prints
%     total = 3.136995060564340
%     hydro = 3.133374109622415
%     nonhydro = 3.620950941924103e-03
%
%   References: V. B. Mendes, E. C. Pavlis (2004), Geophys. Res. Lett. 31,
%   L14602, doi:10.1029/2004GL020308; V. B. Mendes et al. (2002), Geophys.
%   Res. Lett. 29(10), 1414, doi:10.1029/2001GL014394; IERS Conventions
%   (2010), section 9.1. GPT3: D. Landskron, J. Boehm (2018), J. Geod. 92,
%   349-360, doi:10.1007/s00190-017-1066-2; its grid comes from the VMF
%   Data Server of TU Wien (doi:10.17616/R3RD2H), whose products rest on
%   data of the European Centre for Medium-Range Weather Forecasts (ECMWF).
%
%   See also SLANTFAC_MENDES_PAVLIS, SLANTFAC_FCULA, SLANTFAC_FCULB,
%   SLANTFAC_VAPOUR_PRESSURE, SLANTFAC_GPT3.
