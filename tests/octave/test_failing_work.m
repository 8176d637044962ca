% A module whose work fails as a gateway's can (fixture_failing, from
% tests/mexhost/fixtures/failing_module.cpp), run in the guard every
% gateway runs in: each failure is an Octave error with its identifier, no
% output is assigned, and the module serves the next call. A bad_alloc
% (thrown on the calling thread, or on a thread and rethrown after the
% join) is FUNCTION:outOfMemory; another exception FUNCTION:failed with its
% text; the module's own error passes whole; an output Octave cannot create
% is an error.

long = sprintf ("word%05d ", 0:299);
cases = {
  {1},       "failing_module:outOfMemory", "out of memory"
  {2},       "failing_module:failed",      "a chunk of the batch failed"
  {3},       "failing_module:failed",      "no std::exception"
  {4, long}, "failing_module:raised",      [long " (3000 bytes)"]
  {5},       "",                           ""
  {6},       "failing_module:outOfMemory", "out of memory"
};
for k = 1:rows (cases)
  [args, identifier, words] = cases{k, :};
  clear out;
  failed = false;
  try
    out = fixture_failing (args{:});
  catch err
    failed = true;
    if isempty (identifier)
      % Octave's own error for an array it cannot create, or the guard's.
      assert (! isempty (err.message), "case %d: an empty message", args{1});
    else
      assert (strcmp (err.identifier, identifier), "case %d: identifier %s, expected %s: %s",
              args{1}, err.identifier, identifier, err.message);
      assert (! isempty (strfind (err.message, words)), "case %d: the message lacks '%s': %s",
              args{1}, words(1:min (end, 40)), err.message);
    end
  end
  assert (failed, "case %d: the call returned", args{1});
  assert (! exist ("out", "var"), "case %d: an output was assigned", args{1});
  assert (fixture_failing (0) == 1, "the call after case %d failed", args{1});
end
printf ("%d failures, each an error, and the module went on\n", rows (cases));
