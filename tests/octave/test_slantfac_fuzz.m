% Seeded fuzz of the slantfac call: argument lists of every class Octave
% has, 0 to 5 inputs and 0 to 2 outputs. Each call must either return 1x1
% real doubles equal to the result for the elements it reads, or fail with
% "argin error" -- whichever the shapes and types predict.

rand ("seed", 20261222);
randn ("seed", 20261222);

function v = random_array (kind)
  % Sizes 0 to 3 by 0 to 4, now and then a third dimension.
  dims = [randi([0 3]), randi([0 4])];
  if (rand () < 0.15)
    dims(end + 1) = randi ([0 3]);
  end
  values = 50 * randn ([dims, 1]);
  if (numel (values) > 0 && rand () < 0.2)
    values(randi (numel (values))) = [NaN, Inf, -Inf, 0, -0](randi (5));
  end
  switch (kind)
    case "double"
      v = values;
    case "complex"
      v = complex (values, randn (size (values)));
    case "single"
      v = single (values);
    case "int"
      classes = {"int8", "uint8", "int16", "uint16", "int32", "uint32", "int64", "uint64"};
      v = cast (values, classes{randi(numel (classes))});
    case "logical"
      v = values > 0;
    case "char"
      values(! isfinite (values)) = 0;
      v = char (65 + mod (round (abs (values)), 26));
    case "cell"
      v = num2cell (values);
    case "struct"
      v = struct ("x", num2cell (values));
    case "sparse"
      v = sparse (reshape (values, size (values, 1), []));
    case "sparse logical"
      v = sparse (reshape (values, size (values, 1), []) > 0);
    case "handle"
      v = @(x) x + 1;
    case "range"
      v = 1:randi([0 4]);
  end
end

kinds = {"double", "double", "double", "double", "complex", "single", "int", ...
         "logical", "char", "cell", "struct", "sparse", "sparse logical", ...
         "handle", "range"};

function ok = usable (v, min_columns)
  % What the module accepts: a full double array with at least one row and
  % min_columns columns (the trailing dimensions count as columns).
  ok = isa (v, "double") && ! issparse (v) && size (v, 1) >= 1 ...
       && numel (v) / size (v, 1) >= min_columns;
end

accepted = 0;
refused = 0;
for trial = 1:4000
  nargs = randi ([0 5]);
  args = cell (1, nargs);
  for k = 1:nargs
    if (k <= 3 && rand () < 0.45)
      % A usable shape often, so that acceptance is exercised as well.
      args{k} = 100 * rand (randi ([1 2]), [1 2 3](k) + randi ([0 1]));
    else
      args{k} = random_array (kinds{randi(numel (kinds))});
    end
  end
  nout = randi ([0 2]);
  expect_ok = nargs >= 3 && usable (args{1}, 1) && usable (args{2}, 2) && usable (args{3}, 3);

  outs = cell (1, max (nout, 1));
  failure = "";
  try
    if (nout == 0)
      slantfac (args{:});
      outs{1} = ans;
    else
      [outs{1:nout}] = slantfac (args{:});
    end
  catch err
    failure = err.message;
  end

  what = sprintf ("trial %d (%d inputs, %d outputs)", trial, nargs, nout);
  if (expect_ok)
    assert (isempty (failure), "%s: refused with '%s'", what, failure);
    t = real (args{1}(1));
    el = real (args{2}(2));
    lat = real (args{3}(1));
    h = real (args{3}(3));
    [want_h, want_w] = slantfac (t, [0, el], [lat, 0, h]);
    want = {want_h, want_w};
    for k = 1:numel (outs)
      assert (isa (outs{k}, "double") && isreal (outs{k}) && isequal (size (outs{k}), [1 1]),
              "%s: output %d is not a 1x1 real double", what, k);
      assert (isequaln (outs{k}, want{k}), "%s: output %d differs", what, k);
    end
    accepted += 1;
  else
    assert (! isempty (strfind (failure, "argin error")),
            "%s: expected 'argin error', got '%s'", what, failure);
    refused += 1;
  end
end
printf ("%d calls accepted, %d refused\n", accepted, refused);
assert (accepted > 200 && refused > 200, "the fuzz must exercise both outcomes");
