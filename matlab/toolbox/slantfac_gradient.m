%SLANTFAC_GRADIENT Gradient mapping function of Chen and Herring (1997).
%   MG = SLANTFAC_GRADIENT(AZEL) returns m_g(e) = 1/(sin(e) tan(e) + C),
%   C = 0.0032, for N directions: the factor that scales the horizontal
%   gradients G_N, G_E of the troposphere into the slant delay
%   m_g(e) (G_N cos(a) + G_E sin(a)).
%
%   [MG, MGN, MGE, DMG] = SLANTFAC_GRADIENT(AZEL) also returns the partials
%   of that delay with respect to G_N and G_E, MGN = m_g(e) cos(a) and
%   MGE = m_g(e) sin(a), and DMG = d m_g/de, per radian. Each output is
%   computed only when asked for.
%
%   SLANTFAC_GRADIENT(AZEL, C) takes the constant C instead: 0.0032 is the
%   value of Chen and Herring, the IERS Conventions (2003), TU Wien and
%   Orekit; the IERS Conventions (2010) a-priori gradient routine APG.F uses
%   0.0031, which changes m_g by 0.9% at 5 degrees and 0.3% at 10 degrees.
%
%   Inputs, each a full, real double array:
%     AZEL  Nx2 array of [azimuth elevation] rows, in radians (azimuth
%           from north, positive towards east), or one row.
%     C     a scalar, dimensionless (default 0.0032).
%
%   Outputs: N x 1 double columns (0x1 for N = 0): MG (dimensionless),
%   MGN and MGE (dimensionless), DMG (per radian).
%
%   Special values: m_g is 1/C at elevation 0 (312.5 for C = 0.0032) and
%   nearly 0 at the zenith (about 6e-17: tan(e) of pi/2 as a double is
%   finite). A NaN azimuth gives NaN in MGN and MGE alone; a NaN
%   elevation NaN in every output. Sizes with C = 0.0032: m_g is 92.38 at
%   5 degrees, 29.57 at 10, 13.78 at 15, 3.426 at 30 and 0.665 at 60.
%
%   Threads: SLANTFAC_NUM_THREADS, read at each call, sets the most threads
%   (see SLANTFAC_BATCH). Errors have the identifiers
%   slantfac_gradient:nargin, :nargout, :notDouble, :sparse, :complex,
%   :azelColumns and :cShape; the message names the argument, the rule and
%   the size received.
%   Memory running out during the call gives slantfac_gradient:outOfMemory,
%   and nothing is returned.
%
%   Example:
%     format long
%     [mg, mgn, mge, dmg] = slantfac_gradient([pi / 4, 5 * pi / 180])
%   prints
%     mg = 92.37756284534741
%     mgn = 65.32080111743161
%     mge = 65.32080111743161
%     dmg = -1493.199840552769
%
%   Reference: G. Chen, T. A. Herring (1997), Effects of atmospheric
%   azimuthal asymmetry on the analysis of space geodetic data, J. Geophys.
%   Res. 102(B9), 20489-20502, doi:10.1029/97JB01739.
%
%   See also SLANTFAC_NIELL, SLANTFAC_GMF, SLANTFAC_VMF1, SLANTFAC_VMF3.
