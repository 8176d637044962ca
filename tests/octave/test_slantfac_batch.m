% slantfac_batch against slantfac point by point, its broadcast forms, its
% errors with their identifiers, and N = 0.

rand ("seed", 5);
n = 3000;
t = 51000 + 5000 * rand (n, 1);
t(1:40:end) = t(2:40:end);              % shared epochs
t([5 77 300]) = [NaN, Inf, -Inf];
el = -0.1 + 1.7 * rand (n, 1);
el([9 10 11 12]) = [0, -0, pi / 2, NaN];
lat = 180 * rand (n, 1) - 90;
lat(1:3:end) = 49.145;                  % a few sites seen again and again
lat(2:7:end) = -42.8;
lat([13 14 15 16 17]) = [0, -0, NaN, Inf, -Inf];
h = 3000 * rand (n, 1);
h([20 21 22]) = [NaN, Inf, 0];
azel = [rand(n, 1), el];
pos = [lat, rand(n, 1), h];

function [hydro, wet] = one_by_one (t, azel, pos, n)
  hydro = zeros (n, 1);
  wet = zeros (n, 1);
  pick = @(a, k) a(min (k, rows (a)), :);
  for k = 1:n
    [hydro(k), wet(k)] = slantfac (t(min (k, numel (t))), pick (azel, k), pick (pos, k));
  end
end

forms = {
  "all N points",        t,      azel,       pos
  "t as a row",          t',     azel,       pos
  "one epoch",           t(7),   azel,       pos
  "one direction",       t,      azel(3, :), pos
  "one site",            t,      azel,       pos(4, :)
  "one epoch and site",  t(8),   azel,       pos(2, :)
};
for f = 1:rows (forms)
  [T, A, P] = forms{f, 2:4};
  [hydro, wet] = slantfac_batch (T, A, P);
  [want_hydro, want_wet] = one_by_one (T, A, P, n);
  assert (isequal (size (hydro), [n 1]) && isequal (size (wet), [n 1]), "%s: outputs must be Nx1", forms{f, 1});
  assert (isequaln (hydro, want_hydro), "%s: hydro differs from slantfac", forms{f, 1});
  assert (isequaln (wet, want_wet), "%s: wet differs from slantfac", forms{f, 1});
  assert (isequaln (slantfac_batch (T, A, P), want_hydro), "%s: one output", forms{f, 1});
end

% The same points in another order.
order = randperm (n);
[hydro, wet] = slantfac_batch (t(order), azel(order, :), pos(order, :));
[want_hydro, want_wet] = slantfac_batch (t, azel, pos);
assert (isequaln ([hydro, wet], [want_hydro(order), want_wet(order)]), "order of the points");

% Enough points that the batch is split over threads (each takes at least
% 25 000), shaped as GNSS data with special values: every thread count set
% through SLANTFAC_NUM_THREADS, which is read at each call, gives the bits
% of one thread; sampled points are those of slantfac.
big = 200000;
epoch_of = floor ((0:big - 1)' / 40);
T = 60310 + epoch_of * 30 / 86400;
site_latitudes = [49.145; -42.805; 0; 75; -25.9];
site_of = mod (floor ((0:big - 1)' / 8), 5) + 1;
A = [zeros(big, 1), 0.05 + 1.52 * rand(big, 1)];
P = [site_latitudes(site_of), zeros(big, 1), 1000 * site_of];
T([11 1001 50001]) = [NaN, Inf, -Inf];
A([12 1002 50002], 2) = [0, -0, NaN];
P([13 1003 50003], 1) = [-0, NaN, -Inf];
P([14 1004], 3) = [NaN, Inf];
saved = getenv ("SLANTFAC_NUM_THREADS");
unwind_protect
  setenv ("SLANTFAC_NUM_THREADS", "1");
  [one_hydro, one_wet] = slantfac_batch (T, A, P);
  for setting = {"2", "3", "7", ""}
    if isempty (setting{1})
      unsetenv ("SLANTFAC_NUM_THREADS");   % as many threads as the machine has
    else
      setenv ("SLANTFAC_NUM_THREADS", setting{1});
    end
    [hydro, wet] = slantfac_batch (T, A, P);
    assert (isequaln ([hydro, wet], [one_hydro, one_wet]),
            "SLANTFAC_NUM_THREADS='%s': results differ from one thread", setting{1});
  end
unwind_protect_cleanup
  if isempty (saved)
    unsetenv ("SLANTFAC_NUM_THREADS");
  else
    setenv ("SLANTFAC_NUM_THREADS", saved);
  end
end_unwind_protect
sample = [1:40:big, 11:14, 1001:1004, 50001:50003];
[want_hydro, want_wet] = one_by_one (T(sample), A(sample, :), P(sample, :), numel (sample));
assert (isequaln ([one_hydro(sample), one_wet(sample)], [want_hydro, want_wet]),
        "the split batch differs from slantfac");

% A single point of each: N = 1.
[hydro, wet] = slantfac_batch (51571, [0, pi / 2], [45, 0, 500]);
assert (hydro == 1 && wet == 1, "zenith");

% N = 0.
[hydro, wet] = slantfac_batch (zeros (0, 1), zeros (0, 2), zeros (0, 3));
assert (isequal (size (hydro), [0 1]) && isequal (size (wet), [0 1]) && isa (hydro, "double"), "N = 0");
hydro = slantfac_batch ([], [0, 1], [45, 0, 0]);
assert (isequal (size (hydro), [0 1]), "N = 0 from an empty t");

% Errors: identifier, and words the message must contain.
bad = {
  @() slantfac_batch (t, azel),                       "slantfac_batch:nargin",      {"three inputs", "2"}
  @() slantfac_batch (t, azel, pos, 1),               "slantfac_batch:nargin",      {"three inputs", "4"}
  @() slantfac_batch (single (t), azel, pos),         "slantfac_batch:notDouble",   {"t", "double", "3000x1"}
  @() slantfac_batch (t, int32 (azel), pos),          "slantfac_batch:notDouble",   {"azel", "double"}
  @() slantfac_batch (t, azel, pos > 0),              "slantfac_batch:notDouble",   {"pos", "double"}
  @() slantfac_batch (t, azel, {1, 2, 3}),            "slantfac_batch:notDouble",   {"pos"}
  @() slantfac_batch (sparse (t), azel, pos),         "slantfac_batch:sparse",      {"t", "sparse"}
  @() slantfac_batch (t, sparse (azel), pos),         "slantfac_batch:sparse",      {"azel", "sparse"}
  @() slantfac_batch (t, azel, pos + 1i),             "slantfac_batch:complex",     {"pos", "complex"}
  @() slantfac_batch (t + 1i, azel, pos),             "slantfac_batch:complex",     {"t", "complex"}
  @() slantfac_batch (ones (3, 2), azel(1:3, :), pos), "slantfac_batch:tShape",     {"t", "vector", "3x2"}
  @() slantfac_batch (t, azel', pos),                 "slantfac_batch:azelColumns", {"azel", "Nx2 or 1x2", "2x3000"}
  @() slantfac_batch (1, [0.1; 0.2; 0.3], pos(1, :)), "slantfac_batch:azelColumns", {"azel", "3x1"}
  @() slantfac_batch (t, [azel, azel], pos),          "slantfac_batch:azelColumns", {"azel", "3000x4"}
  @() slantfac_batch (t, azel, pos(:, 1:2)),          "slantfac_batch:posColumns",  {"pos", "Nx3 or 1x3", "3000x2"}
  @() slantfac_batch (t, azel, pos'),                 "slantfac_batch:posColumns",  {"pos", "3x3000"}
  @() slantfac_batch (t, azel(1:5, :), pos),          "slantfac_batch:rows",        {"azel", "N = 3000", "5x2"}
  @() slantfac_batch (t(1:5), azel, pos(1, :)),       "slantfac_batch:rows",        {"t", "N = 3000", "azel", "5x1"}
  @() slantfac_batch (t(1:4), azel(1:4, :), pos(1:2, :)), "slantfac_batch:rows",    {"pos", "N = 4", "2x3"}
  @() slantfac_batch (zeros (0, 1), azel(1:2, :), pos), "slantfac_batch:rows",      {"azel", "N = 0", "2x2"}
};
for k = 1:rows (bad)
  failed = false;
  try
    bad{k, 1} ();
  catch err
    failed = true;
    assert (strcmp (err.identifier, bad{k, 2}), "case %d: identifier %s, expected %s", k, err.identifier, bad{k, 2});
    for word = bad{k, 3}
      assert (! isempty (strfind (err.message, word{1})), "case %d: '%s' lacks '%s'", k, err.message, word{1});
    end
  end
  assert (failed, "case %d (%s) was accepted", k, bad{k, 2});
end
try
  [a, b, c] = slantfac_batch (t, azel, pos);
  error ("three outputs were accepted");
catch err
  assert (strcmp (err.identifier, "slantfac_batch:nargout"), err.message);
end

% help slantfac_batch shows its help file.
text = evalc ("help slantfac_batch");
assert (! isempty (strfind (text, "SLANTFAC_BATCH(T, AZEL, POS)")) && ! isempty (strfind (text, "slantfac_batch:rows")),
        "help slantfac_batch");
