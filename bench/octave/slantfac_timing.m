% Per-call time of slantfac in Octave against an empty MEX function built
% the same way (the host's own cost of a call), and against one that only
% creates slantfac's outputs, in one run over the same arguments. Run with the built modules on the path, for example:
%   octave-cli --eval "addpath(fullfile(pwd, 'build/default/octave')); run('bench/octave/slantfac_timing.m')"

calls = 200000;
repeats = 5;
rand ("seed", 1);
t = 51544 + 3650 * rand (calls, 1);
azel = [zeros(calls, 1), 0.05 + 1.5 * rand(calls, 1)];
pos = [180 * rand(calls, 1) - 90, zeros(calls, 1), 3000 * rand(calls, 1)];

function s = loop_only (t, azel, pos)
  start = tic ();
  for k = 1:numel (t)
    a = t(k); b = azel(k, :); c = pos(k, :);
  end
  s = toc (start);
end

function s = empty_calls (t, azel, pos)
  start = tic ();
  for k = 1:numel (t)
    empty_mex (t(k), azel(k, :), pos(k, :));
  end
  s = toc (start);
end

function s = outputs_calls (t, azel, pos)
  start = tic ();
  for k = 1:numel (t)
    outputs_mex (t(k), azel(k, :), pos(k, :));
  end
  s = toc (start);
end

function s = slantfac_calls (t, azel, pos)
  % No output requested, as for the empty function: hydro goes to ans.
  start = tic ();
  for k = 1:numel (t)
    slantfac (t(k), azel(k, :), pos(k, :));
  end
  s = toc (start);
end

function s = slantfac_two_outputs (t, azel, pos)
  start = tic ();
  for k = 1:numel (t)
    [h, w] = slantfac (t(k), azel(k, :), pos(k, :));
  end
  s = toc (start);
end

best = Inf (1, 5);
for r = 1:repeats
  best = min (best, [loop_only(t, azel, pos), empty_calls(t, azel, pos), ...
                     outputs_calls(t, azel, pos), slantfac_calls(t, azel, pos), ...
                     slantfac_two_outputs(t, azel, pos)]);
end
per_call = 1e6 * best / calls;
printf ("Octave %s, %d calls, best of %d runs (microseconds per call)\n", OCTAVE_VERSION, calls, repeats);
printf ("  loop and argument indexing alone   %7.3f\n", per_call(1));
printf ("  empty_mex(t, azel, pos)            %7.3f\n", per_call(2));
printf ("  outputs_mex(t, azel, pos)          %7.3f   %.3fx the empty call\n", per_call(3), per_call(3) / per_call(2));
printf ("  slantfac(t, azel, pos)             %7.3f   %.3fx the empty call, %.3fx outputs_mex\n", ...
        per_call(4), per_call(4) / per_call(2), per_call(4) / per_call(3));
printf ("  [hydro, wet] = slantfac(...)       %7.3f   %.3fx the empty call\n", per_call(5), per_call(5) / per_call(2));
