%SLANTFAC_VIENNA Reads a Vienna data set (VMF1/VMF3 grids or site-wise files).
%   SOURCE = SLANTFAC_VIENNA(FILES, OROGRAPHY) reads the grid files FILES
%   (VMF1 VMFG_YYYYMMDD.Hhh, VMF3 VMF3_YYYYMMDD.Hhh 1 x 1 or 5 x 5, or
%   V3GR_YYYYMMDD.Hhh with gradients, one kind and one grid, epoch after
%   epoch, 6 hours apart) with the heights of their grid points OROGRAPHY
%   (orography_ell, orography_ell_5x5 or orography_ell_1x1), and returns the
%   data set by value, as a double column for SLANTFAC_DELAY.
%
%   SOURCE = SLANTFAC_VIENNA(FILES) reads grid files with the orography the
%   VMF Data Server publishes for their grid, which is built into the
%   module.
%
%   SOURCE = SLANTFAC_VIENNA(FILES) reads site-wise files (VMF1 .vmf1_g,
%   VMF3, V3GR); SLANTFAC_DELAY uses a site-wise data set of one station.
%
%   Inputs:
%     FILES      a file name (a char row or a string scalar), or a
%                cell array of file names.
%     OROGRAPHY  a file name, for grids (optional: the built-in one).
%   File names are read whole, in any characters (as UTF-8, the encoding
%   of file names on Linux); a name holding a NUL character is refused.
%
%   Output: SOURCE, a double column: the data set's values in slantfac's
%   tagged layout (version 1). It carries everything SLANTFAC_DELAY needs:
%   the files may be deleted, and SOURCE saved, sent or passed to workers.
%   It answers at any epoch from the first file's to the last's, linearly
%   in time, and nowhere else.
%
%   Heights: the grids' ah, aw refer to sea level and their zenith delays
%   to the orography (ellipsoidal heights); SLANTFAC_DELAY lifts the delays
%   to the site's ellipsoidal height (Kouba 2008). Site-wise values refer to
%   the station. Low elevations: see SLANTFAC_DELAY.
%
%   Errors, under identifiers slantfac_vienna:nargin, :nargout, :files and
%   :orography for the arguments, and slantfac_vienna:file for a file
%   refused: the message names the argument, the file and the line (a
%   truncated file, a row count or spacing that does not match the header,
%   a field that is not a number, an epoch that is not a calendar date and
%   time, an epoch out of order, files of different grids),
%   slantfac_vienna:outOfMemory when memory runs out. Nothing is
%   returned unless every file was read.
%
%   The example writes the one record of a site-wise VMF3 file (the values
%   of the 5 x 5 grid node 37.5/277.5 of 25 November 2018, at Orekit's
%   epoch) and gives Orekit's slant delay at 10 degrees elevation. SOURCE
%   holds the data: the file may be deleted once it is read.
%
%   Example:
%     format long
%     file = [tempname() '.vmf3_g'];
%     fid = fopen (file, 'w');
%     fprintf (fid, 'OREKIT 51544.49925713 0.00123462 0.00047101 2.1993 0.0690 1000.0 10.0 5.0\n');
%     fclose (fid);
%     source = slantfac_vienna (file);
%     total = slantfac_delay (51544.49925713, [0, 10 * pi / 180], [37.5, 277.5, 100], source)
%   prints
%     total = 12.60407984695974
%   (Orekit: 12.6041 m).
%
%   References: J. Boehm, B. Werl, H. Schuh (2006), J. Geophys. Res. 111,
%   B02406 (VMF1); D. Landskron, J. Boehm (2018), VMF3/GPT3: refined
%   discrete and empirical troposphere mapping functions, J. Geod. 92,
%   349-360 (VMF3); J. Kouba (2008), J. Geod. 82, 193-205. Cite the VMF Data
%   Server of TU Wien (doi:10.17616/R3RD2H) for the files, and acknowledge
%   the European Centre for Medium-Range Weather Forecasts (ECMWF), whose
%   data they rest on.
%
%   See also SLANTFAC_DELAY, SLANTFAC_GPT3.
