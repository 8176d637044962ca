%SLANTFAC_VIENNA_FILES Which VMF Data Server files hold a Vienna product over a span.
%   FILES = SLANTFAC_VIENNA_FILES(PRODUCT, T0, T1) gives the paths, below
%   the root of TU Wien's VMF Data Server (https://vmf.geo.tuwien.ac.at),
%   of the files that hold PRODUCT ('VMF1', 'VMF3' or 'V3GR', VMF3 with
%   gradients) from T0 to T1 (MJD, UTC): grids from the epoch at or before
%   T0 through the epoch at or after T1 (one file each 6 hours, 00, 06, 12
%   and 18 h, each in the folder of its own year: a span to 23:59 needs the
%   next day's 00 h file), or the daily site-wise files of the days of
%   those epochs. SLANTFAC_FETCH downloads them; nothing is downloaded here.
%
%   [...] = SLANTFAC_VIENNA_FILES(..., NAME, VALUE) with the options
%     'Resolution'  grids: '2.5x2' (VMF1, its only one and the default),
%                   '1x1' or '5x5' (VMF3, V3GR).
%     'Kind'        'grid' (the default), or 'GNSS', 'VLBI', 'DORIS' for
%                   the daily site-wise files.
%     'Variant'     'operational' (the default), 'forecast' or
%                   'era-interim' (or the server's 'OP', 'FC', 'EI').
%   PRODUCT and the options' names and values are text (char rows or string
%   scalars), matched without regard to case.
%
%   [FILES, EPOCHS, OROGRAPHY, CONTENT, DESCRIPTIONS, PUBLICATION] = ...
%   Outputs (texts as double arrays of character codes, one a row, padded
%   with blanks: cellstr (char (FILES)) gives a cell array of the paths):
%     FILES         N rows, the server paths, in time order, such as
%                   trop_products/GRID/1x1/VMF3/VMF3_OP/2018/VMF3_20181125.H00.
%     EPOCHS        N x 3: the first and last epoch each file holds (MJD;
%                   the same for a grid, 0 h and 18 h of the day for a
%                   site-wise file), and the day from which the server is
%                   expected to hold it (operational: two days after its
%                   date; forecast: its own day; NaN for ERA-Interim).
%     OROGRAPHY     grids: the path of their orography file
%                   (station_coord_files/orography_ell, _1x1, _5x5); empty
%                   for site-wise files.
%     CONTENT       1 x 5: the product as SLANTFAC_VIENNA's data sets code
%                   it (1 VMF1, 3 VMF3 and V3GR), 1 for grids (else 0), 1
%                   with gradients (V3GR), and the grids' latitude and
%                   longitude spacing in degrees (NaN for site-wise files).
%     DESCRIPTIONS  N rows, what each file is, for messages ('VMF3
%                   operational grid, 1x1 degrees, 2018-11-25 06:00').
%     PUBLICATION   when the variant's files appear on the server.
%
%   Errors, under identifiers slantfac_vienna_files:nargin, :nargout,
%   :product, :t0, :t1 and :option for the call, and :product, :kind,
%   :resolution, :variant, :t0, :t1 for a request the server cannot answer:
%   an unknown name, a combination the server lacks (VMF1 at 1x1, VMF1 from
%   ERA-Interim), T1 before T0, a span before the product's first date
%   (VMF3 and V3GR operational 2008-01-01, ERA-Interim and VMF1 1980-01-01;
%   the message names it) or longer than 100 years; and
%   slantfac_vienna_files:outOfMemory when memory runs out.
%
%   The example lists the 5 x 5 VMF3 grids from 31 December 2018 20:00 to
%   1 January 2019 01:00: the 18 h file of 2018 and two files in the 2019
%   folder.
%
%   Example:
%     [files, epochs] = slantfac_vienna_files ('VMF3', 58483 + 20/24, 58484 + 1/24, 'Resolution', '5x5');
%     paths = cellstr (char (files))
%     first = epochs(1, 1)
%   prints
%     first = 58483.75
%
%   The layout, and where its facts come from: docs/vmf-data.md. Cite the
%   VMF Data Server of TU Wien (doi:10.17616/R3RD2H) for the files, and
%   acknowledge the European Centre for Medium-Range Weather Forecasts
%   (ECMWF), whose data they rest on. Reference: D. Landskron, J. Boehm
%   (2018), J. Geod. 92, 349-360 (VMF3).
%
%   See also SLANTFAC_FETCH, SLANTFAC_VIENNA.
