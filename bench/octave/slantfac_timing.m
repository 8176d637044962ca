% Per-call time of slantfac in Octave against an empty MEX function built
% the same way (the host's own cost of a call), and against one that only
% creates slantfac's outputs, in one run over the same arguments. Run with
% the built modules on the path, for example:
%   octave-cli --eval "addpath(fullfile(pwd, 'build/default/octave')); run('bench/octave/slantfac_timing.m')"

calls = 200000;
repeats = 5;
rand ("seed", 1);
t = 51544 + 3650 * rand (calls, 1);
azel = [zeros(calls, 1), 0.05 + 1.5 * rand(calls, 1)];
pos = [180 * rand(calls, 1) - 90, zeros(calls, 1), 3000 * rand(calls, 1)];

function s = loop_time (statement, t, azel, pos)
  % Seconds for a loop over all points whose body is STATEMENT, written in
  % terms of t(k), azel(k, :) and pos(k, :). The loop is parsed once and
  % then runs as ordinary code, so every variant pays the same loop cost.
  code = sprintf ("for k = 1:numel (t)\n  %s;\nend", statement);
  start = tic ();
  eval (code);
  s = toc (start);
end

statements = {
  "a = t(k); b = azel(k, :); c = pos(k, :)"     % the loop and indexing alone
  "empty_mex (t(k), azel(k, :), pos(k, :))"
  "outputs_mex (t(k), azel(k, :), pos(k, :))"
  "slantfac (t(k), azel(k, :), pos(k, :))"      % no output requested: hydro goes to ans
  "[h, w] = slantfac (t(k), azel(k, :), pos(k, :))"
};
best = Inf (1, numel (statements));
for r = 1:repeats
  for j = 1:numel (statements)
    best(j) = min (best(j), loop_time (statements{j}, t, azel, pos));
  end
end
per_call = 1e6 * best / calls;
printf ("Octave %s, %d calls, best of %d runs (microseconds per call)\n", OCTAVE_VERSION, calls, repeats);
printf ("  loop and argument indexing alone   %7.3f\n", per_call(1));
printf ("  empty_mex(t, azel, pos)            %7.3f\n", per_call(2));
printf ("  outputs_mex(t, azel, pos)          %7.3f   %.3fx the empty call\n", per_call(3), per_call(3) / per_call(2));
printf ("  slantfac(t, azel, pos)             %7.3f   %.3fx the empty call, %.3fx outputs_mex\n", ...
        per_call(4), per_call(4) / per_call(2), per_call(4) / per_call(3));
printf ("  [hydro, wet] = slantfac(...)       %7.3f   %.3fx the empty call\n", per_call(5), per_call(5) / per_call(2));
