% The MEX functions of the mapping-function family in Octave: every row of
% the case tables (cases_dir/*.txt) within its tolerance; the bits of the
% C++ core's single-point functions (the program core_values) on random
% points with special values, with every argument in turn holding one point
% for all N; the zenith exactly 1; outputs on request; N = 0; Niell's h and
% w those of slantfac_batch; and the refused calls of the table
% errors_file. The caller sets cases_dir, errors_file and core_values.

% Each function: its arguments, and the core function (with its inputs)
% that gives its outputs, with the height and without (an N x 2 pos).
signatures = {
  "slantfac_niell",    {"t", "azel", "pos"},             "niell",    "mjd elevation latitude height",                 ""
  "slantfac_gmf",      {"t", "azel", "pos"},             "gmf",      "mjd elevation latitude longitude height",       ""
  "slantfac_vmf1",     {"t", "azel", "pos", "ah", "aw"}, "vmf1_ht",  "mjd elevation latitude height ah aw",           "vmf1 mjd elevation latitude ah aw"
  "slantfac_vmf3",     {"t", "azel", "pos", "ah", "aw"}, "vmf3_ht",  "mjd elevation latitude longitude height ah aw", "vmf3 mjd elevation latitude longitude ah aw"
  "slantfac_gradient", {"azel", "c"},                    "gradient", "azimuth elevation c",                           ""
};
columns_of = struct ("t", {{"mjd"}}, "azel", {{"azimuth", "elevation"}},
                     "pos", {{"latitude", "longitude", "height"}}, "ah", {{"ah"}}, "aw", {{"aw"}}, "c", {{"c"}});
defaults = struct ("azimuth", 0, "longitude", 0, "c", 0.0032);
expected_columns = {"hydrostatic", "wet", "hydrostatic_derivative", "wet_derivative"};

function v = quantity (P, name, defaults)
  % The column of quantity NAME of the points P (a struct of columns), or
  % its default.
  if isfield (P, name)
    v = P.(name);
  else
    v = repmat (defaults.(name), numel (P.(fieldnames (P){1})), 1);
  end
end

function args = call_arguments (names, P, with_height, single, columns_of, defaults)
  % The call's arguments for the points P: each argument holds every
  % point's row, except SINGLE, which holds point 1's alone; pos is N x 2
  % without the height; c is passed when P has one (its first value).
  args = {};
  for k = 1:numel (names)
    name = names{k};
    cols = columns_of.(name);
    if strcmp (name, "pos") && ! with_height
      cols = cols(1:2);
    end
    if strcmp (name, "c") && ! isfield (P, "c")
      continue;
    end
    a = [];
    for c = 1:numel (cols)
      a = [a, quantity(P, cols{c}, defaults)];
    end
    if strcmp (name, single) || strcmp (name, "c")
      a = a(1, :);
    end
    args{end + 1} = a;
  end
end

function out = core_results (program, fn, inputs, P, defaults)
  % The core's four results for every point, as an N x 4 matrix.
  names = strsplit (inputs);
  values = [];
  for k = 1:numel (names)
    values = [values, quantity(P, names{k}, defaults)];
  end
  lines = arrayfun (@(r) hex_line (fn, values(r, :)), (1:rows (values))', "UniformOutput", false);
  out = reshape (hex2num (strsplit (strjoin (core_replies (program, lines), " "))), 4, [])';
end

function P = random_points (n)
  % N points with NaN and infinities in every quantity, the poles and the
  % equator, longitudes -180, 180 and 360, elevation 0 and the zenith,
  % height 0, and points that share a site and an epoch.
  P.mjd = 44000 + 18000 * rand (n, 1);
  P.azimuth = -pi + 3 * pi * rand (n, 1);
  P.elevation = -0.1 + 1.7 * rand (n, 1);
  P.latitude = -90 + 180 * rand (n, 1);
  P.longitude = -200 + 600 * rand (n, 1);
  P.height = -500 + 5500 * rand (n, 1);
  P.ah = 1e-3 + 1.9e-2 * rand (n, 1);
  P.aw = 1e-4 + 1.9e-3 * rand (n, 1);
  for q = {"mjd", "latitude", "longitude", "height"}
    P.(q{1})(2:7:end) = P.(q{1})(1:7:end - 1);
  end
  specials = {"mjd", [NaN, Inf, -Inf]; "elevation", [0, -0, pi / 2, NaN, Inf];
              "latitude", [90, -90, 0, -0, NaN, Inf, -Inf]; "longitude", [-180, 180, 360, NaN, Inf];
              "height", [0, -0, NaN, Inf]; "ah", [0, NaN]; "aw", [0, NaN]; "azimuth", [0, pi, NaN, Inf]};
  k = 3;
  for s = 1:rows (specials)
    for v = specials{s, 2}
      P.(specials{s, 1})(k) = v;
      k += 3;
    end
  end
end

function P = points_of (table, rows_wanted)
  % The points of table rows, as a struct of columns by column name.
  P = struct ();
  for c = 1:numel (table.columns)
    P.(table.columns{c}) = table.values(rows_wanted, c);
  end
end

function [data, note] = split_note (line)
  % A table line's data, and the note after its '#' (if any).
  mark = index (line, "#");
  if mark == 0
    data = line;
    note = "";
  else
    data = line(1:mark - 1);
    note = strtrim (line(mark + 1:end));
  end
  data = strtrim (data);
end

function table = read_cases (file)
  % A case table: its column names, values (one row per case) and notes.
  table = struct ("columns", {{}}, "values", [], "notes", {{}});
  fid = fopen (file, "r");
  assert (fid >= 0, "cannot open %s", file);
  while ischar (line = fgetl (fid))
    [data, note] = split_note (line);
    if isempty (data)
      continue;
    elseif strncmp (data, "columns:", 8)
      table.columns = strsplit (strtrim (data(9:end)));
    else
      values = str2double (strsplit (data));
      assert (numel (values) == numel (table.columns) && ! any (isnan (values) & ! strcmpi (strsplit (data), "nan")),
              "%s: cannot read '%s'", file, line);
      table.values(end + 1, :) = values;
      table.notes{end + 1} = note;
    end
  end
  fclose (fid);
  assert (! isempty (table.values), "%s holds no case", file);
end

function a = notation_argument (text)
  % An argument in the stand-in host's notation CLASS[+sparse][+complex]:MxN[=v,...].
  [kind, rest] = strtok (text, ":");
  flags = strsplit (kind, "+");
  [dims, values] = strtok (rest(2:end), "=");
  mn = str2double (strsplit (dims, "x"));
  switch flags{1}
    case "double", a = zeros (mn);
    case "single", a = zeros (mn, "single");
    case "int32", a = zeros (mn, "int32");
    case "logical", a = false (mn);
    case "char", a = repmat ("a", mn);
    case "cell", a = cell (mn);
    otherwise, error ("unknown class in '%s'", text);
  end
  if ! isempty (values)
    v = str2double (strsplit (values(2:end), ","));
    a(1:numel (v)) = v;
  end
  if any (strcmp (flags, "sparse"))
    a = sparse (a);
  end
  if any (strcmp (flags, "complex"))
    a = complex (a, 0);
  end
end

n = 240;
rand ("seed", 14);
tables = dir (fullfile (cases_dir, "*.txt"));
checked_rows = 0;
for f = 1:rows (signatures)
  [name, names, core_ht, inputs_ht, core_plain] = signatures{f, :};
  fn = str2func (name);
  gradient = strcmp (name, "slantfac_gradient");
  forms = {true, core_ht, inputs_ht};
  if ! isempty (core_plain)
    [plain_function, plain_inputs] = strtok (core_plain);
    forms(2, :) = {false, plain_function, strtrim(plain_inputs)};
  end

  % The case table of the model, one batch call per form (and per c).
  model = name(10:end);
  if any (strcmp ({tables.name}, [model ".txt"]))
    table = read_cases (fullfile (cases_dir, [model ".txt"]));
    col = @(c) find (strcmp (table.columns, c));
    heights = zeros (rows (table.values), 1);
    if ! isempty (col ("height"))
      heights = table.values(:, col ("height"));
    end
    for form = 1:rows (forms)
      with_height = forms{form, 1};
      if with_height
        group = find (! isnan (heights));
      else
        group = find (isnan (heights) | heights == 0);  % height 0: the same values in both forms
      end
      constants = 0;
      if gradient
        constants = unique (table.values(group, col ("c")))';
      end
      for c = constants
        in_group = group;
        if gradient
          in_group = group(table.values(group, col ("c")) == c);
        end
        P = points_of (table, in_group);
        outputs = cell (1, 4);
        [outputs{:}] = fn (call_arguments (names, P, with_height, "", columns_of, defaults){:});
        results = struct ();
        for s = 1:4
          results.(expected_columns{s}) = outputs{s};
        end
        if gradient
          % The slant delay (m) of the gradients G_N, G_E (mm).
          results = struct ("mapping", outputs{1}, "derivative", outputs{4},
                            "delay", (outputs{2} .* P.north + outputs{3} .* P.east) / 1000);
        end
        for r = 1:numel (in_group)
          row = in_group(r);
          for q = fieldnames (results)'
            if isempty (col (q{1})) || isnan (table.values(row, col (q{1})))
              continue;
            end
            want = table.values(row, col (q{1}));
            got = results.(q{1})(r);
            assert (abs (got - want) <= table.values(row, col ("tolerance")),
                    "%s (pos with%s height), %s: %s %.17g, expected %.17g", name,
                    {"out", ""}{with_height + 1}, table.notes{row}, q{1}, got, want);
          end
        end
        checked_rows += numel (in_group);
      end
    end
  end

  % Random points with special values against the core, every argument in
  % turn holding one point; without c the gradient's constant is 0.0032.
  P = random_points (n);
  point_arguments = names(! strcmp (names, "c"));
  singles = [{""}, point_arguments];
  if numel (point_arguments) == 1
    singles = {""};                   % one point would make N = 1
  end
  for form = 1:rows (forms)
    for s = singles
      Q = P;
      if ! isempty (s{1})
        for q = columns_of.(s{1})
          Q.(q{1})(:) = P.(q{1})(1);
        end
      end
      if gradient
        Q.c = repmat (0.0031, n, 1);
      end
      outputs = cell (1, 4);
      [outputs{:}] = fn (call_arguments (names, Q, forms{form, 1}, s{1}, columns_of, defaults){:});
      want = core_results (core_values, forms{form, 2}, forms{form, 3}, Q, defaults);
      for k = 1:4
        assert (isequal (size (outputs{k}), [n 1]), "%s: output %d is not %dx1", name, k, n);
        assert (same_bits (outputs{k}, want(:, k)),
                "%s (pos with%s height, one point of '%s'): output %d differs from the core", name,
                {"out", ""}{forms{form, 1} + 1}, s{1}, k);
      end
    end
  end
  if gradient
    outputs = cell (1, 4);
    [outputs{:}] = fn ([P.azimuth, P.elevation]);
    want = core_results (core_values, "gradient", "azimuth elevation c", setfield (P, "c", repmat (0.0032, n, 1)), defaults);
    assert (same_bits ([outputs{:}], want), "%s without c: not the core's values with c = 0.0032", name);
  end

  % Fewer outputs: the same values.
  args = call_arguments (names, P, true, "", columns_of, defaults);
  full = cell (1, 4);
  [full{:}] = fn (args{:});
  for nout = 1:3
    part = cell (1, nout);
    [part{:}] = fn (args{:});
    assert (same_bits ([part{:}], [full{1:nout}]), "%s with %d outputs", name, nout);
  end

  % N = 0: 0x1 outputs.
  empty = cellfun (@(a) zeros (0, columns (a)), args, "UniformOutput", false);
  if gradient
    empty = empty(1);
  end
  [full{:}] = fn (empty{:});
  assert (all (cellfun (@(o) isequal (size (o), [0 1]), full)), "%s, N = 0", name);

  % The zenith: exactly 1 in both forms.
  if ! gradient
    Z = struct ("mjd", 50000 + 10000 * rand (7, 1), "elevation", repmat (pi / 2, 7, 1),
                "latitude", [-90; -45; -0; 0; 30; 89.9; 90], "longitude", 360 * rand (7, 1) - 180,
                "height", 3000 * rand (7, 1), "ah", 1e-3 + 1e-3 * rand (7, 1), "aw", 1e-4 + 1e-3 * rand (7, 1));
    for form = 1:rows (forms)
      [h, w] = fn (call_arguments (names, Z, forms{form, 1}, "", columns_of, defaults){:});
      assert (all ([h; w] == 1), "%s: not exactly 1 at the zenith", name);
    end
  end
end
printf ("%d table rows checked\n", checked_rows);

% Niell's h and w are slantfac_batch's.
P = random_points (n);
args = call_arguments (signatures{1, 2}, P, true, "", columns_of, defaults);
[h, w] = slantfac_niell (args{:});
[want_h, want_w] = slantfac_batch (args{:});
assert (same_bits ([h, w], [want_h, want_w]), "slantfac_niell's h and w differ from slantfac_batch's");

% The calls each function must refuse.
fid = fopen (errors_file, "r");
refused = 0;
while ischar (line = fgetl (fid))
  [data, note] = split_note (line);
  fields = strsplit (data);
  if isempty (fields{1})
    continue;
  end
  [name, nout, identifier, words] = fields{1:4};
  args = cellfun (@notation_argument, fields(5:end), "UniformOutput", false);
  outputs = cell (1, str2double (nout));
  failed = false;
  try
    [outputs{:}] = feval (name, args{:});
  catch err
    failed = true;
    assert (strcmp (err.identifier, identifier), "%s: identifier %s, expected %s", note, err.identifier, identifier);
    for word = strsplit (words, ",")
      assert (! isempty (strfind (err.message, word{1})), "%s: '%s' lacks '%s'", note, err.message, word{1});
    end
  end
  assert (failed, "%s: the call was accepted", note);
  refused += 1;
end
fclose (fid);
printf ("%d calls refused\n", refused);
