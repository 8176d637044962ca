% The slant-delay family's MEX functions in Octave: every case of the table
% (table_file) within its tolerance, the C++ core's bits (the program
% core_values, reading the grid grid_file) on random points in one batch
% call each, refused files with the argument, the file and the line and
% nothing assigned, the errors of slantfac_delay, the name-value options
% (orthometric heights as H + N, a chosen mapping and C as the core's,
% names and values in any case, refusals under FUNCTION:option), and the
% GPT3 grid built into the modules with SLANTFAC_GPT3_GRID unset. The
% caller sets table_file, data_dir (tests/data/troposphere), grid_file and
% core_values.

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
    c.inputs = words(2:arrow - 1);
    c.expected = words(arrow + 1:end - 1);
    c.tol = str2double (strrep (words{end}, "tol=", ""));
    cases{end + 1} = c;
  end
end

function source = load_source (data_dir, names)
  files = strcat ([data_dir "/"], strsplit (names, "+"));
  if numel (files) > 1
    source = slantfac_vienna (files(1:end - 1), files{end});
  else
    source = slantfac_vienna (files{1});
  end
end

function out = core_results (program, grid, lines, count)
  % The core's results for the lines that ask for values (not those that
  % set the source or the options), COUNT a line.
  replies = core_replies (program, lines, grid);
  replies = replies(! strcmp (replies, "source") & ! strcmp (replies, "options"));
  out = reshape (hex2num (strsplit (strjoin (replies, " "))), count, [])';
end

saved = getenv ("SLANTFAC_GPT3_GRID");
unwind_protect
  % No grid named: the modules take the one built into them.
  unsetenv ("SLANTFAC_GPT3_GRID");
  clear slantfac_gpt3 slantfac_delay;

  [outputs, cases] = read_table (table_file);
  for k = 1:numel (cases)
    c = cases{k};
    args = {};
    for input = c.inputs
      if strncmp (input{1}, "source=", 7)
        args{end + 1} = load_source (data_dir, input{1}(8:end));
      else
        args{end + 1} = str2double (strsplit (input{1}, ","));
      end
    end
    names = outputs.(c.function);
    got = cell (1, numel (names));
    [got{:}] = feval (c.function, args{:});
    for e = c.expected
      pair = strsplit (e{1}, "=");
      value = got{strcmp (names, pair{1})};
      assert (abs (value - str2double (pair{2})) <= c.tol, "%s %s: %s = %.12g, expected %s within %g",
              c.function, strjoin (c.inputs, " "), pair{1}, value, pair{2}, c.tol);
    end
  end

  % The core's bits on random points.
  rand ("seed", 15);
  n = 24;
  t = 50000 + 12000 * rand (n, 1);
  pos = [180 * rand(n, 1) - 90, 720 * rand(n, 1) - 360, 5200 * rand(n, 1) - 200];
  pos(1:2, :) = [89.9, 10, 0; -87.5, 181, 30];
  azel = [2 * pi * rand(n, 1) - pi, 0.05 + 1.5 * rand(n, 1)];
  grid_pos = [178 * rand(n, 1) - 89, 360 * rand(n, 1), 3100 * rand(n, 1) - 100];
  grid_files = {"samples/VMF3_20181125.H00_5x5", "samples/orography_ell_5x5"};
  source = load_source (data_dir, strjoin (grid_files, "+"));
  rows_of = @(name, m) arrayfun (@(k) hex_line (name, m(k, :)), (1:n)', "UniformOutput", false);
  checks = {
    "slantfac_gpt3",  13, {t, pos, 0}, rows_of("gpt3", [t, pos, zeros(n, 1)])
    "slantfac_gpt3",  13, {t, pos, 1}, rows_of("gpt3", [t, pos, ones(n, 1)])
    "slantfac_gpt3",  13, {t, pos, true}, rows_of("gpt3", [t, pos, ones(n, 1)])
    "slantfac_zhd",   1,  {t, pos}, rows_of("zhd", [t, pos(:, [1 3])])
    "slantfac_zwd",   1,  {t / 3000, t / 200, 2.5}, rows_of("zwd", [t / 3000, t / 200, repmat(2.5, n, 1)])
    "slantfac_delay", 7,  {t, azel, pos}, [{"source gpt3"}; rows_of("delay", [t, azel, pos])]
    "slantfac_delay", 7,  {58447, azel, grid_pos, source}, ...
        [{sprintf("source %s/%s -o %s/%s", data_dir, grid_files{1}, data_dir, grid_files{2})}; ...
         rows_of("delay", [repmat(58447, n, 1), azel, grid_pos])]
    "slantfac_gpt3",  13, {t, pos, 1, "datum", "ORTHOMETRIC"}, rows_of("gpt3_orthometric", [t, pos, ones(n, 1)])
    "slantfac_gpt3",  13, {t, pos, "Datum", "orthometric"}, rows_of("gpt3_orthometric", [t, pos, zeros(n, 1)])
    "slantfac_delay", 7,  {t, azel, pos, "Datum", "orthometric", "Mapping", "gmf", "GradientC", 0.0031}, ...
        [{"source gpt3"; hex_line("options 5 1", 0.0031)}; rows_of("delay", [t, azel, pos])]
    "slantfac_delay", 7,  {t, azel, pos, "Mapping", "vmf3"}, ...
        [{"source gpt3"; hex_line("options 2 0", 0.0032)}; rows_of("delay", [t, azel, pos])]
    "slantfac_delay", 7,  {58447, azel, grid_pos, source, "MAPPING", "Vmf1_ht", "datum", "orthometric"}, ...
        [{sprintf("source %s/%s -o %s/%s", data_dir, grid_files{1}, data_dir, grid_files{2}); ...
          hex_line("options 3 1", 0.0032)}; rows_of("delay", [repmat(58447, n, 1), azel, grid_pos])]
  };
  for f = 1:rows (checks)
    [name, count, args, lines] = checks{f, :};
    got = cell (1, count);
    [got{:}] = feval (name, args{:});
    want = core_results (core_values, grid_file, lines, count);
    assert (same_bits ([got{:}], want), "%s: the batch's bits differ from the core's", name);
  end

  % Refused files: the argument, the file and the line named, nothing
  % assigned.
  folder = tempname ();
  mkdir (folder);
  unwind_protect
    truncated = [folder "/VMF3_20181125.H00"];
    rows_kept = strsplit (fileread ([data_dir "/" grid_files{1}]), "\n")(1:500);
    fid = fopen (truncated, "w");
    fprintf (fid, "%s\n", rows_kept{:});
    fclose (fid);
    refused = {
      {truncated, [data_dir "/" grid_files{2}]}, "slantfac_vienna:file", {"files: ", truncated, "line 500"}
      {{[data_dir "/" grid_files{1}], [data_dir "/samples/VMFG_20181119.H18"]}, [data_dir "/" grid_files{2}]}, ...
          "slantfac_vienna:file", {"files: ", "VMFG_20181119.H18"}
      {[data_dir "/" grid_files{1}], truncated}, "slantfac_vienna:file", {"orography: ", truncated}
      {{truncated, 3}}, "slantfac_vienna:files", {"files{2}"}
    };
    for r = 1:rows (refused)
      [args, identifier, words] = refused{r, :};
      clear loaded;
      try
        loaded = slantfac_vienna (args{:});
        error ("slantfac_vienna accepted %s", identifier);
      catch err
        assert (strcmp (err.identifier, identifier), "expected %s, got %s: %s", identifier,
                err.identifier, err.message);
        for w = words
          assert (! isempty (strfind (err.message, w{1})), "%s: the message lacks '%s': %s",
                  identifier, w{1}, err.message);
        end
      end
      assert (! exist ("loaded", "var"), "%s: a data set was returned", identifier);
    end
  unwind_protect_cleanup
    confirm_recursive_rmdir (false, "local");
    rmdir (folder, "s");
  end_unwind_protect
  for e = {{58447.25, source, "slantfac_delay:span", "t: "}, {58447, source(1:20), "slantfac_delay:source", "source: "}}
    [t0, s0, identifier, start] = e{1}{:};
    try
      slantfac_delay (t0, [0, 0.3], [40, 10, 0], s0);
      error ("slantfac_delay accepted %s", identifier);
    catch err
      assert (strcmp (err.identifier, identifier) && ! isempty (strfind (err.message, start)),
              "expected %s with '%s', got %s: %s", identifier, start, err.identifier, err.message);
    end
  end

  % Refused options: FUNCTION:option naming the option and what it allows.
  site = {58447, [0, 0.3], [40, 10, 0]};
  refused = {
    "slantfac_delay", [site, {"Datums", "orthometric"}], {"'Datums'", "'Datum', 'Mapping', 'GradientC'"}
    "slantfac_delay", [site, {"Mapping", "vmf2"}], ...
        {"Mapping", "'vmf2'", "'automatic', 'vmf3_ht', 'vmf3', 'vmf1_ht', 'vmf1', 'gmf', 'niell'"}
    "slantfac_delay", [site, {"GradientC", "0.0031"}], {"GradientC", "real double scalar", "char"}
    "slantfac_delay", [site, {"Mapping", "gmf", "Datum"}], {"Datum", "no value"}
    "slantfac_delay", [site, {"Mapping", "gmf", 5}], {"'Datum', 'Mapping', 'GradientC'", "not text"}
    "slantfac_gpt3", {58447, [40, 10, 0], "Datum", "geoid"}, {"Datum", "'ellipsoidal', 'orthometric'", "'geoid'"}
    "slantfac_gpt3", {58447, [40, 10, 0], "Mapping", "gmf"}, {"'Mapping'", "'Datum'"}
  };
  for r = 1:rows (refused)
    [name, args, words] = refused{r, :};
    try
      feval (name, args{:});
      error ("%s accepted %s", name, strjoin (cellfun (@num2str, args, "UniformOutput", false), " "));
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
