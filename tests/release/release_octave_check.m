function release_octave_check (local_list, prefix, functions_file, version, calls_file, ...
                               troposphere, results_file)
  % Checks the installed Octave package from a fresh Octave: pkg load finds
  % it; every function of the list is a MEX function of the package; its
  % help starts with its summary line and carries the version; and its
  % help's example runs. Then GPT3 and the Vienna sample files of
  % TROPOSPHERE (release_octave_delays), whose results go to RESULTS_FILE.
  % Each call the examples and those make of a package function is
  % written to CALLS_FILE with its results, for the toolbox's modules.
  pkg ('local_list', local_list);
  pkg ('load', 'slantfac');
  names = function_names (functions_file);
  faults = {};
  global release_calls
  release_calls = {};
  for k = 1:numel (names)
    name = names{k};
    where = which (name);
    if ~strncmp (where, prefix, numel (prefix)) || ~strcmp (where(end-3:end), '.mex')
      faults{end+1} = sprintf ('%s: found as "%s", not a .mex of the package under %s', name, where, prefix);
      continue;
    end
    text = get_help_text (name);
    if isempty (regexp (text, ['^\s*' upper(name) '\s+\S'], 'once'))
      faults{end+1} = sprintf ('%s: help does not start with %s and its summary', name, upper (name));
    end
    if isempty (strfind (text, ['slantfac ' version]))
      faults{end+1} = sprintf ('%s: help does not name slantfac %s', name, version);
    end
    code = example_of (text);
    if isempty (code)
      faults{end+1} = sprintf ('%s: help has no Example: section', name);
      continue;
    end
    before = numel (release_calls);
    try
      run_example (code, names);
    catch err
      faults{end+1} = sprintf ('%s: the example failed: %s', name, err.message);
      continue;
    end
    made = release_calls(before+1:end);
    if ~any (strncmp (made, [name ' '], numel (name) + 1))
      faults{end+1} = sprintf ('%s: the example does not call %s', name, name);
    end
  end
  try
    release_octave_delays (troposphere, results_file);
  catch err
    faults{end+1} = sprintf ('GPT3 and Vienna delays: %s', err.message);
  end
  fid = fopen (calls_file, 'w');
  fprintf (fid, '%s\n', release_calls{:});
  fclose (fid);
  if ~isempty (faults)
    fprintf (2, '%s\n', faults{:});
    exit (1);
  end
  printf ('%d functions checked, %d calls recorded\n', numel (names), numel (release_calls));
end

function names = function_names (functions_file)
  lines = strsplit (fileread (functions_file), "\n");
  names = {};
  for k = 1:numel (lines)
    words = strsplit (strtrim (lines{k}));
    if ~isempty (words{1}) && words{1}(1) ~= '#'
      names{end+1} = words{1};
    end
  end
end

function code = example_of (text)
  % The lines after "Example:" (or "Examples:") indented deeper than it.
  % (Octave's help text keeps no empty lines.)
  lines = strsplit (text, "\n");
  start = find (~cellfun (@isempty, regexp (lines, '^\s*Examples?:\s*$', 'once')), 1);
  code = '';
  if isempty (start)
    return;
  end
  indent = @(line) numel (line) - numel (strtrim (line));
  for k = start+1:numel (lines)
    if isempty (strtrim (lines{k})) || indent (lines{k}) <= indent (lines{start})
      break;
    end
    code = [code strtrim(lines{k}) "\n"];
  end
end

function run_example (code, names)
  % Runs CODE with each package function NAME bound to a recorder of its
  % calls, which calls the function itself.
  for k = 1:numel (names)
    eval (sprintf ('%s = @(varargin) release_record (''%s'', varargin{:});', names{k}, names{k}));
  end
  evalc (code);
end
