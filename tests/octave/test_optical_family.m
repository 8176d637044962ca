% The laser-ranging family's MEX functions (slantfac_mendes_pavlis,
% slantfac_vapour_pressure, slantfac_fcula, slantfac_fculb,
% slantfac_optical_delay, slantfac_pwv) in Octave: every case of the
% reference table (table_file) within its tolerance; the C++ core's bits
% (the program core_values, reading the grid grid_file) on random points in
% one batch call each, with every option and form; the zenith exactly 1;
% outputs only as many as asked for and N = 0; the refused options. (The
% refused arguments and values are rows of tests/data/mex_argument_errors.txt,
% which the mapping family's test runs.) The caller sets table_file,
% grid_file and core_values.

1;

function [outputs, cases] = read_table (file)
  outputs = struct ();
  cases = {};
  for line = strsplit (fileread (file), "\n")
    words = strsplit (strtrim (line{1}));
    if isempty (words{1}) || words{1}(1) == "#"
      continue;
    elseif strcmp (words{1}, "outputs")
      outputs.(words{2}) = words(3:end);
      continue;
    end
    arrow = find (strcmp (words, "->"));
    c.function = words{1};
    c.inputs = cellfun (@(w) str2double (strsplit (w, ",")), words(2:arrow - 1), "UniformOutput", false);
    c.expected = words(arrow + 1:end - 1);
    c.tol = str2double (strrep (words{end}, "tol=", ""));
    cases{end + 1} = c;
  end
end

function out = core_results (program, grid, lines, count)
  % The core's results for the lines that ask for values, COUNT a line.
  replies = core_replies (program, lines, grid);
  replies = replies(! strcmp (replies, "optical_options"));
  out = reshape (hex2num (strsplit (strjoin (replies, " "))), count, [])';
end

saved = getenv ("SLANTFAC_GPT3_GRID");
unwind_protect
  % No grid named: the modules take the one built into them.
  unsetenv ("SLANTFAC_GPT3_GRID");
  clear slantfac_optical_delay slantfac_pwv;

  [outputs, cases] = read_table (table_file);
  assert (numel (cases) >= 30, "the table was not read");
  for k = 1:numel (cases)
    c = cases{k};
    names = outputs.(c.function);
    got = cell (1, numel (names));
    [got{:}] = feval (c.function, c.inputs{:});
    for e = c.expected
      pair = strsplit (e{1}, "=");
      value = got{strcmp (names, pair{1})};
      assert (abs (value - str2double (pair{2})) <= c.tol, "%s: %s = %.17g, expected %s within %g",
              c.function, pair{1}, value, pair{2}, c.tol);
    end
  end

  % The core's bits on random points: observation-like values in every
  % argument, NaN in a few.
  rand ("seed", 2004);
  n = 40;
  t = 45000 + 17000 * rand (n, 1);
  azel = [2 * pi * rand(n, 1), 0.03 + 1.54 * rand(n, 1)];
  pos = [180 * rand(n, 1) - 90, 540 * rand(n, 1) - 180, 4000 * rand(n, 1) - 100];
  lambda = 0.355 + 0.709 * rand (n, 1);
  p = 600 + 450 * rand (n, 1);
  T = 240 + 70 * rand (n, 1);
  rh = rand (n, 1);
  e = slantfac_vapour_pressure (rh, T, p);
  zwd = 0.4 * rand (n, 1) - 0.01;
  azel(3, 2) = NaN;
  pos(5, 3) = NaN;
  p(7) = NaN;
  T(9) = NaN;
  rows_of = @(name, m) arrayfun (@(k) hex_line (name, m(k, :)), (1:n)', "UniformOutput", false);
  el = azel(:, 2);
  checks = {
    "slantfac_mendes_pavlis", 3, {p, T, e, lambda, pos}, rows_of("mendes_pavlis", [p, T, e, lambda, pos(:, [1 3])])
    "slantfac_mendes_pavlis", 3, {p(1), T(1), e(1), lambda, pos(1, :)}, ...
        rows_of("mendes_pavlis", [repmat([p(1), T(1), e(1)], n, 1), lambda, repmat(pos(1, [1 3]), n, 1)])
    "slantfac_vapour_pressure", 1, {rh, T, p}, rows_of("vapour_pressure", [rh, T, p])
    "slantfac_fcula", 2, {azel, pos, T}, rows_of("fcula", [el, pos(:, [1 3]), T])
    "slantfac_fculb", 2, {t, azel, pos}, rows_of("fculb", [t, el, pos(:, [1 3])])
    "slantfac_fculb", 2, {t(1), azel, pos(1, :)}, rows_of("fculb", [repmat(t(1), n, 1), el, repmat(pos(1, [1 3]), n, 1)])
    "slantfac_optical_delay", 4, {t, azel, pos, lambda}, rows_of("optical", [t, el, pos, lambda])
    "slantfac_optical_delay", 4, {t, azel, pos, lambda, "mapping", "FCULB", "Datum", "orthometric"}, ...
        [{"optical_options 1 1"}; rows_of("optical", [t, el, pos, lambda])]
    "slantfac_optical_delay", 4, {t, azel, pos, lambda, [p, T, e]}, rows_of("optical_measured", [t, el, pos, lambda, p, T, e])
    "slantfac_optical_delay", 4, {t, azel, pos, 0.532, [p(2), T(2), e(2)], "Mapping", "fculb"}, ...
        [{"optical_options 1 0"}; rows_of("optical_measured", [t, el, pos, repmat([0.532, p(2), T(2), e(2)], n, 1)])]
    "slantfac_pwv", 1, {zwd, T}, rows_of("pwv", [zwd, T])
  };
  for f = 1:rows (checks)
    [name, count, args, lines] = checks{f, :};
    got = cell (1, count);
    [got{:}] = feval (name, args{:});
    want = core_results (core_values, grid_file, lines, count);
    assert (same_bits ([got{:}], want), "%s (check %d): the batch's bits differ from the core's", name, f);
  end

  % The precipitable water's other forms: Bevis' Tm, and GPT3's Tm (that
  % of slantfac_gpt3), both returned with the water.
  [pwv, tm] = slantfac_pwv (zwd, T, "Tm", "bevis");
  bevis = core_results (core_values, grid_file, rows_of ("bevis", T), 1);
  assert (same_bits (tm, bevis), "Bevis' Tm");
  assert (same_bits (pwv, core_results (core_values, grid_file, rows_of ("pwv", [zwd, bevis]), 1)), "PWV of Bevis' Tm");
  [pwv, tm] = slantfac_pwv (zwd, t, pos);
  [~, ~, ~, gpt3_tm] = slantfac_gpt3 (t, pos);
  assert (same_bits (tm, gpt3_tm), "GPT3's Tm");
  assert (same_bits (pwv, slantfac_pwv (zwd, gpt3_tm)), "PWV of GPT3's Tm");

  % The zenith exactly 1; the outputs asked for only; N = 0.
  zenith = [zeros(5, 1), repmat(pi / 2, 5, 1)];
  sites = [-90 0 100; -30 10 0; 0 20 2000; 45 30 500; 90 40 -50];
  assert (all (slantfac_fcula (zenith, sites, 280) == 1) && all (slantfac_fculb (58000.3, zenith, sites) == 1));
  [~, ~, ~, m] = slantfac_optical_delay (58000.3, zenith, sites, 0.532);
  assert (all (m == 1), "the optical mapping function at the zenith");
  total = slantfac_optical_delay (t, azel, pos, lambda);
  assert (isequal (size (total), [n, 1]));
  for name = {"slantfac_fcula", "slantfac_fculb", "slantfac_optical_delay", "slantfac_mendes_pavlis", "slantfac_pwv", "slantfac_vapour_pressure"}
    args = struct ("slantfac_fcula", {{zeros(0, 2), zeros(0, 3), zeros(0, 1)}}, ...
                   "slantfac_fculb", {{zeros(0, 1), zeros(0, 2), zeros(0, 3)}}, ...
                   "slantfac_optical_delay", {{zeros(0, 1), zeros(0, 2), zeros(0, 3), 0.532}}, ...
                   "slantfac_mendes_pavlis", {{zeros(0, 1), 290, 10, 0.532, [45 0 0]}}, ...
                   "slantfac_pwv", {{zeros(0, 1), 270}}, ...
                   "slantfac_vapour_pressure", {{zeros(0, 1), 290, 1000}}).(name{1});
    empty = feval (name{1}, args{:});
    assert (isequal (size (empty), [0, 1]), "%s: N = 0", name{1});
  end

  % Refused options: FUNCTION:option naming the option and what it allows.
  site = {58447, [0, 0.3], [40, 10, 0], 0.532};
  refused = {
    "slantfac_optical_delay", [site, {"Mapping", "vmf3"}], {"Mapping", "'fcula', 'fculb'", "'vmf3'"}
    "slantfac_optical_delay", [site, {"GradientC", 0.0031}], {"'Mapping', 'Datum'", "'GradientC'"}
    "slantfac_pwv", {0.2, 288, "Tm", "surface"}, {"Tm", "'given', 'bevis'", "'surface'"}
    "slantfac_pwv", {0.2, 58447, [40, 10, 0], "Tm", "bevis"}, {"Tm", "second of two"}
  };
  for r = 1:rows (refused)
    [name, args, words] = refused{r, :};
    try
      feval (name, args{:});
      error ("%s accepted the options", name);
    catch err
      assert (strcmp (err.identifier, [name ":option"]), "expected %s:option, got %s: %s", name,
              err.identifier, err.message);
      for w = words
        assert (! isempty (strfind (err.message, w{1})), "%s:option: the message lacks '%s': %s",
                name, w{1}, err.message);
      end
    end
  end
unwind_protect_cleanup
  if isempty (saved)
    unsetenv ("SLANTFAC_GPT3_GRID");
  else
    setenv ("SLANTFAC_GPT3_GRID", saved);
  end
end_unwind_protect
