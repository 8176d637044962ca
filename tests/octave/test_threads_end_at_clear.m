% The threads a batch keeps between calls end when Octave unloads the
% module: with SLANTFAC_NUM_THREADS=4 a batch of 200 000 points runs on
% Octave's thread and three of the module's own, the same three serve the
% next call, and after the module is cleared none is left (counted in
% /proc/self/task). For every batch-shaped function. `clear mex` is
% MATLAB's form; Octave 7 clears MEX functions with `clear functions` or
% by name.

tasks = @() sort (str2double (setdiff ({dir("/proc/self/task").name}, {".", ".."})));
n = 200000;
azel = [zeros(n, 1), 0.05 + 1.5 * rand(n, 1)];
saved = getenv ("SLANTFAC_NUM_THREADS");
unwind_protect
  setenv ("SLANTFAC_NUM_THREADS", "4");
  calls = {
    "slantfac_batch",    {60310.5, azel, [45, 0, 100]}
    "slantfac_niell",    {60310.5, azel, [45, 0, 100]}
    "slantfac_gmf",      {60310.5, azel, [45, 0, 100]}
    "slantfac_vmf1",     {60310.5, azel, [45, 0, 100], 0.0012, 0.0006}
    "slantfac_vmf3",     {60310.5, azel, [45, 0], 0.0012, 0.0006}
    "slantfac_gradient", {azel}
    "slantfac_gpt3",     {60310.5, [linspace(-80, 80, n)', zeros(n, 1), repmat(100, n, 1)]}
    "slantfac_delay",    {60310.5, azel, [45, 0, 100]}
  };
  for f = 1:rows (calls)
    [name, args] = calls{f, :};
    for clearing = {"clear functions", ["clear " name]}
      eval (["clear " name]);
      before = tasks ();
      [h1, w1] = feval (name, args{:});
      first = setdiff (tasks (), before);
      [h2, w2] = feval (name, args{:});
      second = setdiff (tasks (), before);
      assert (numel (first) == 3, "%s, %s: %d threads kept after the first call, expected 3",
              name, clearing{1}, numel (first));
      assert (isequal (first, second), "%s, %s: the second call did not reuse the kept threads",
              name, clearing{1});
      assert (isequaln ([h1, w1], [h2, w2]), "%s, %s: the two calls differ", name, clearing{1});
      eval (clearing{1});
      left = setdiff (tasks (), before);
      for wait = 1:100                  % a joined thread may be listed a moment longer
        if isempty (left)
          break;
        end
        pause (0.01);
        left = setdiff (tasks (), before);
      end
      assert (isempty (left), "%s, %s: %d threads left after the module was cleared",
              name, clearing{1}, numel (left));
    end
  end
unwind_protect_cleanup
  if isempty (saved)
    unsetenv ("SLANTFAC_NUM_THREADS");
  else
    setenv ("SLANTFAC_NUM_THREADS", saved);
  end
end_unwind_protect
