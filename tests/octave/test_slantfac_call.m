% The slantfac call as MATLAB code sees it: argument checks, shapes, the
% elements read, outputs, and values.

t = 51544.5;
azel = [0, pi / 6];
pos = [45, 0, 0];
[h0, w0] = slantfac (t, azel, pos);

% Unusable arguments.
bad = {
  "no input",            @() slantfac()
  "one input",           @() slantfac(t)
  "two inputs",          @() slantfac(t, azel)
  "1x0 t",               @() slantfac(zeros(1, 0), azel, pos)
  "0x1 t",               @() slantfac(zeros(0, 1), azel, pos)
  "[] t",                @() slantfac([], azel, pos)
  "2x1 azel",            @() slantfac(t, azel', pos)
  "0x2 azel",            @() slantfac(t, zeros(0, 2), pos)
  "scalar azel",         @() slantfac(t, 0.5, pos)
  "3x1 pos",             @() slantfac(t, azel, pos')
  "1x2 pos",             @() slantfac(t, azel, [45 0])
  "0x3 pos",             @() slantfac(t, azel, zeros(0, 3))
  "single t",            @() slantfac(single(t), azel, pos)
  "int32 azel",          @() slantfac(t, int32([0 1]), pos)
  "logical pos",         @() slantfac(t, azel, [true false true])
  "char t",              @() slantfac("51544", azel, pos)
  "cell azel",           @() slantfac(t, {0, 1}, pos)
  "struct pos",          @() slantfac(t, azel, struct("lat", {1, 2, 3}))
  "sparse t",            @() slantfac(sparse(t), azel, pos)
  "sparse azel",         @() slantfac(t, sparse(azel), pos)
  "sparse pos",          @() slantfac(t, azel, sparse(pos))
  "function handle t",   @() slantfac(@sin, azel, pos)
};
for k = 1:rows (bad)
  expect_argin_error (bad{k, 2}, bad{k, 1});
end

% A refused call is an ordinary error and assigns nothing.
h = "untouched";
w = "untouched";
try
  [h, w] = slantfac (t, azel', pos);
catch err
  assert (strcmp (err.message, "slantfac: argin error"), err.message);
end
assert (strcmp (h, "untouched") && strcmp (w, "untouched"), "a refused call assigned its outputs");

% Accepted shapes, read by linear index: the elevation of a 1x4 azel is
% its second element; a 2x3 pos gives pos(1,1) as the latitude and pos(1,2)
% (linear index 3) as the height.
[h, w] = slantfac (t, [99, pi / 6, 7, 7], pos);
assert (isequal ([h, w], [h0, w0]), "1x4 azel");
[h, w] = slantfac (t, azel, [45, 500, 1; -80, 2, 3]);
[h_ref, w_ref] = slantfac (t, azel, [45, 0, 500]);
assert (isequal ([h, w], [h_ref, w_ref]), "2x3 pos");
assert (h != h0, "2x3 pos: the height must be read from pos(1,2)");
[h, w] = slantfac ([t, 60000, NaN], azel, pos);
assert (isequal ([h, w], [h0, w0]), "vector t gives the first epoch's result");
[h, w] = slantfac ([t; 60000], [0, 9; pi / 6, 9], [45, 0, 9; 9, 9, 9]);
assert (isequal ([h, w], [h0, w0]), "2x2 azel and 2x3 pos: linear indices 2, and 1 and 3");
[h, w] = slantfac (t, azel, pos, "ignored", {}, 5);
assert (isequal ([h, w], [h0, w0]), "inputs after the third are ignored");
[h, w] = slantfac (t + 2i, azel, pos);
assert (isequal ([h, w], [h0, w0]), "complex double: the real part is read");

% Outputs.
h = slantfac (t, azel, pos);
assert (isequal (h, h0), "one output");
assert (isa (h0, "double") && isreal (h0) && isequal (size (h0), [1 1]), "hydro is 1x1 real");
assert (isa (w0, "double") && isreal (w0) && isequal (size (w0), [1 1]), "wet is 1x1 real");
slantfac (t, azel, pos);
assert (isequal (ans, h0), "no output requested: hydro still goes to ans");
three_outputs_given = true;
try
  [a, b, c] = slantfac (t, azel, pos);
catch
  three_outputs_given = false;
end
assert (! three_outputs_given, "a third output is never created");

% Values.
[h, w] = slantfac (51571, [0, pi / 2], [45, 0, 500]);
assert (h == 1 && w == 1, "zenith gives exactly 1 and 1");
[worked, notes] = worked_examples ();  % t, elevation, latitude, height, hydro, wet
for k = 1:rows (worked)
  [h, w] = slantfac (worked(k, 1), [0, worked(k, 2)], [worked(k, 3), 0, worked(k, 4)]);
  tol = 0.5 * 10 .^ (floor (log10 (worked(k, 5:6))) - 8);
  assert (abs ([h, w] - worked(k, 5:6)) <= tol, "worked example %d (%s)", k, notes{k});
end
[h, w] = slantfac (51571, [0, 0], [45, 0, 100]);
assert (h == Inf && abs (w - 57.1386383) < 1e-7, "horizon");
[h, w] = slantfac (NaN, [0, 0.3], [45, 0, 100]);
assert (isnan (h) && ! isnan (w), "NaN time");
