%SLANTFAC_ZHD Zenith hydrostatic delay of Saastamoinen and Davis.
%   ZHD = SLANTFAC_ZHD(P, POS) returns the zenith hydrostatic delay for N
%   points, 0.0022768 P / (1 - 0.00266 cos(2 lat) - 0.00000028 h), in
%   metres.
%
%   Inputs, each a full, real double array:
%     P       N total pressures at the site, in hPa, as a vector.
%     POS     Nx3 array of [latitude longitude height] rows: ellipsoidal
%             latitude in degrees, longitude in degrees (not read), height
%             in metres above the ELLIPSOID.
%   Any input may instead hold a single point that serves all N points.
%
%   Output: ZHD, an N x 1 double column (0x1 for N = 0), metres.
%
%   Heights: the height enters the mean gravity of the air column and is
%   ellipsoidal (a height above mean sea level differs by the geoid
%   undulation, which SLANTFAC_GPT3 gives; 100 m change ZHD by 0.06 mm).
%   The pressure must be the pressure at that height: a sea-level pressure
%   overstates ZHD by about 0.3 mm per metre of height. Negative heights
%   are computed like any other; nothing is clamped and NaN propagates.
%
%   TU Wien's saasthyd.m quotes 2.2695 m for its own example (1000 hPa, 48
%   degrees, 200 m), which its formula does not give: the formula gives the
%   value below. Errors have the identifiers slantfac_zhd:nargin, :nargout,
%   :notDouble, :sparse, :complex, :pShape, :posColumns and :rows.
%   Memory running out during the call gives slantfac_zhd:outOfMemory,
%   and nothing is returned.
%
%   Example:
%     format long
%     zhd = slantfac_zhd(1000, [48, 0, 200])
%   prints
%     zhd = 2.276294558553360
%
%   References: J. Saastamoinen (1972), Atmospheric correction for the
%   troposphere and stratosphere in radio ranging of satellites, Geophys.
%   Monogr. Ser. 15, AGU; J. L. Davis et al. (1985), Radio Science 20(6),
%   1593-1607. With GPT3's pressure: D. Landskron, J. Boehm (2018), J. Geod.
%   92, 349-360, and the VMF Data Server (doi:10.17616/R3RD2H; data of the
%   ECMWF).
%
%   See also SLANTFAC_ZWD, SLANTFAC_GPT3, SLANTFAC_DELAY.
