% Time per point of slantfac_batch against the ways an Octave user could do
% the same work: a loop of slantfac calls, and a vectorised m-file
% evaluation of the same formulas. One run over the same 10^6 points shaped
% as GNSS data: 30 s epochs in time order, five sites, eight satellites per
% site and epoch at elevations from 3 degrees to the zenith; then the same
% points shuffled; then 10^7 such points in time order, on all cores and on
% one, beside the host's own cost of handing back two 10^7-point columns
% (column_outputs_mex) and the vectorised m-file. Run with the built
% modules on the path, for example:
%   octave-cli --eval "addpath(fullfile(pwd, 'build/default/octave')); run('bench/octave/slantfac_batch_timing.m')"
% SLANTFAC_NUM_THREADS is set here for each measurement and restored at the
% end.

1;

function [hydro, wet] = niell_vectorised (t, el, lat, h)
  % The Niell mapping functions written as a user would, vectorised over
  % column vectors of epochs (MJD), elevations (rad), latitudes (deg) and
  % heights (m).
  grid = [15 30 45 60 75];
  coefficients = [  % one row per series, one column per grid latitude
    1.2769934e-3 1.2683230e-3 1.2465397e-3 1.2196049e-3 1.2045996e-3
    2.9153695e-3 2.9152299e-3 2.9288445e-3 2.9022565e-3 2.9024912e-3
    62.610505e-3 62.837393e-3 63.721774e-3 63.824265e-3 64.258455e-3
    0.0          1.2709626e-5 2.6523662e-5 3.4000452e-5 4.1202191e-5
    0.0          2.1414979e-5 3.0160779e-5 7.2562722e-5 11.723375e-5
    0.0          9.0128400e-5 4.3497037e-5 84.795348e-5 170.37206e-5
    5.8021897e-4 5.6794847e-4 5.8118019e-4 5.9727542e-4 6.1641693e-4
    1.4275268e-3 1.5138625e-3 1.4572752e-3 1.5007428e-3 1.7599082e-3
    4.3472961e-2 4.6729510e-2 4.3908931e-2 4.4626982e-2 5.4736038e-2];
  % Linear interpolation at |latitude|, held to the 15 and 75 degree ends.
  x = min (max (abs (lat), 15), 75);
  i = min (floor ((x - 15) / 15) + 1, 4);
  r = (x - grid(i)') / 15;
  k = (1 - r) .* coefficients(:, i)' + r .* coefficients(:, i + 1)';

  % Year of each epoch, and the MJD of 28 January of that year.
  n = floor (t + 2468570);
  c = floor (n / 36524.25);
  d = n - floor (36524.25 * c + 0.75);
  e = floor ((d + 1) / 365.25025);
  f = d - floor (365.25 * e) + 31;
  g = floor (f / 30.59);
  y = (c - 49) * 100 + e + floor (g / 11) - 1;
  t0 = 365 * y - 679004 + floor (y / 400) - floor (y / 100) + floor (y / 4) + 428 + 28;
  s = cos ((t - t0) * 2 * pi / 365.25);
  s(lat < 0) = -s(lat < 0);

  sine = sin (el);
  fraction = @(a, b, c) (1 + a ./ (1 + b ./ (1 + c))) ./ (sine + a ./ (sine + b ./ (sine + c)));
  dm = 1 ./ sine - fraction (2.53e-5, 5.49e-3, 1.14e-3);
  hydro = fraction (k(:, 1) - k(:, 4) .* s, k(:, 2) - k(:, 5) .* s, k(:, 3) - k(:, 6) .* s) ...
          + dm .* h / 1000;
  wet = fraction (k(:, 7), k(:, 8), k(:, 9));
end

function s = best_time (f, repeats, outputs)
  % Best of the runs of f, asked for the given number of outputs.
  s = Inf;
  results = cell (1, outputs);
  for r = 1:repeats
    start = tic ();
    [results{:}] = f ();
    s = min (s, toc (start));
  end
end

function [t, azel, pos] = observations (points)
  % GNSS-shaped points: 30 s epochs in time order, five sites, eight
  % satellites per site and epoch, elevations from 3 to 90 degrees.
  sites = [49.145, 12.878, 666; -42.805, 147.438, 41; 35.0, -106.0, 1200; 67.9, 21.1, 300; -25.9, 27.7, 1400];
  satellites = 8;
  per_epoch = rows (sites) * satellites;
  epochs = ceil (points / per_epoch);
  t = reshape (repmat (60310 + (0:epochs - 1) * 30 / 86400, per_epoch, 1), [], 1)(1:points);
  site = reshape (repmat (kron ((1:rows (sites))', ones (satellites, 1)), 1, epochs), [], 1)(1:points);
  el = (3 + 87 * rand (points, 1)) * pi / 180;
  azel = [360 * rand(points, 1) * pi / 180, el];
  pos = sites(site, :);
end

function use_threads (setting)
  % SLANTFAC_NUM_THREADS for the calls that follow; "" leaves it unset (all
  % cores).
  if isempty (setting)
    unsetenv ("SLANTFAC_NUM_THREADS");
  else
    setenv ("SLANTFAC_NUM_THREADS", setting);
  end
end

saved_threads = getenv ("SLANTFAC_NUM_THREADS");
cores = nproc ();
points = 1e6;
rand ("seed", 3);
[t, azel, pos] = observations (points);
el = azel(:, 2);
shuffle = randperm (points);
use_threads ("");

[hydro, wet] = slantfac_batch (t, azel, pos);
[vh, vw] = niell_vectorised (t, el, pos(:, 1), pos(:, 3));
agreement = max (abs ([vh - hydro; vw - wet]) ./ [hydro; wet]);

repeats = 5;
ts = t(shuffle);
azels = azel(shuffle, :);
poss = pos(shuffle, :);
batch_ordered = best_time (@() slantfac_batch (t, azel, pos), repeats, 2);
batch_hydro_only = best_time (@() slantfac_batch (t, azel, pos), repeats, 1);
batch_shuffled = best_time (@() slantfac_batch (ts, azels, poss), repeats, 2);
use_threads ("1");
batch_one_thread = best_time (@() slantfac_batch (t, azel, pos), repeats, 2);
use_threads ("");
vectorised_ordered = best_time (@() niell_vectorised (t, el, pos(:, 1), pos(:, 3)), repeats, 2);

subset = 1e5;
function loop_calls (t, azel, pos, n)
  for k = 1:n
    [h, w] = slantfac (t(k), azel(k, :), pos(k, :));
  end
end
loop = best_time (@() loop_calls (t, azel, pos, subset), 3, 0) / subset * points;

ns = @(seconds) 1e9 * seconds / points;
printf ("Octave %s, %d cores, %d points (%d epochs x 5 sites x 8 satellites), best of %d runs\n", ...
        OCTAVE_VERSION, cores, points, points / 40, repeats);
printf ("  nanoseconds per point\n");
printf ("  slantfac_batch, time-ordered        %8.1f   (all cores)\n", ns (batch_ordered));
printf ("  slantfac_batch, hydro alone         %8.1f\n", ns (batch_hydro_only));
printf ("  slantfac_batch, shuffled            %8.1f\n", ns (batch_shuffled));
printf ("  slantfac_batch, one thread          %8.1f\n", ns (batch_one_thread));
printf ("  vectorised m-file, time-ordered     %8.1f   %.1fx slower than slantfac_batch\n", ...
        ns (vectorised_ordered), vectorised_ordered / batch_ordered);
printf ("  loop of slantfac, scaled from %d   %8.1f   %.1fx slower than slantfac_batch\n", ...
        subset, ns (loop), loop / batch_ordered);
printf ("  largest relative difference, m-file against slantfac_batch: %.2g\n", agreement);

% 10^7 points in time order. The m-file's temporaries take a few GB.
clear ts azels poss hydro wet vh vw;
points = 1e7;
[t, azel, pos] = observations (points);
big_repeats = 3;
use_threads ("");
big_all = best_time (@() slantfac_batch (t, azel, pos), big_repeats, 2);
use_threads ("1");
big_one = best_time (@() slantfac_batch (t, azel, pos), big_repeats, 2);
use_threads ("");
big_host = best_time (@() column_outputs_mex (t), big_repeats, 2);
big_vectorised = best_time (@() niell_vectorised (t, azel(:, 2), pos(:, 1), pos(:, 3)), 2, 2);
use_threads (saved_threads);

ns = @(seconds) 1e9 * seconds / points;
printf ("%d points, time-ordered\n", points);
printf ("  nanoseconds per point\n");
printf ("  slantfac_batch, all %2d cores        %8.1f\n", cores, ns (big_all));
printf ("  slantfac_batch, one thread          %8.1f   %.1fx all cores\n", ns (big_one), big_one / big_all);
printf ("  the host creating the two columns   %8.1f   (column_outputs_mex: no computation)\n", ns (big_host));
printf ("  vectorised m-file                   %8.1f   %.1fx slower than slantfac_batch on all cores\n", ...
        ns (big_vectorised), big_vectorised / big_all);
printf ("  at best (the host's own cost alone) the m-file would be %.0fx slower\n", big_vectorised / big_host);
