function built = build_slantfac (outdir)
%BUILD_SLANTFAC Build the slantfac MEX functions with this host's mex command.
%   BUILD_SLANTFAC compiles the MEX functions of slantfac (those
%   matlab/gateway/mex_functions.txt lists: slantfac, slantfac_batch, the mapping
%   functions, GPT3, the zenith and slant delays and the Vienna data
%   reader) from the C++ sources of this toolbox and puts the modules, named with the host's MEX extension (mexext), into
%   the folder that holds this file and their help files (slantfac.m, ...).
%   It can be called from any working directory.
%
%   BUILD_SLANTFAC(OUTDIR) puts the modules into OUTDIR instead, creating
%   the folder if needed, and copies the help files beside them, with the
%   toolbox's functions written in the MATLAB language
%   (matlab/toolbox/m_functions.txt: slantfac_fetch).
%
%   The modules need no data file: the GPT3 grid and the orography of
%   the Vienna grids are compiled into them. The files data/installed.txt
%   lists (none now) are copied into data/ of that folder.
%
%   BUILT = BUILD_SLANTFAC(...) returns the names of the MEX functions
%   built, as a cell array of strings. They are those listed in
%   matlab/gateway/mex_functions.txt, beside the sources.
%
%   In MATLAB, a C++ compiler must be set up for mex (mex -setup C++). In
%   GNU Octave, mex uses mkoctfile (Debian and Ubuntu: package octave-dev).
%   When a function does not compile, BUILD_SLANTFAC stops with the error
%   build_slantfac:compile, whose message names the function and holds the
%   compiler's messages.
%   The sources are compiled as C++17 without contraction of multiplies and
%   adds into fused operations, so that the results are the same to the bit
%   on every host. The core is compiled once (in Octave on every core of
%   the machine) into a temporary folder, and each function linked with it;
%   a line for each step tells where the build is.
%
%   Example:
%     build_slantfac                    % then: addpath of this folder
%     build_slantfac(tempname)          % a scratch build
%
%   See also SLANTFAC, SLANTFAC_DELAY, MEX.

  % This file is matlab/toolbox/build_slantfac.m of the project's tree.
  here = fileparts (mfilename ('fullpath'));
  root = fileparts (fileparts (here));
  if nargin < 1 || isempty (outdir)
    outdir = here;
  end
  if ~exist (outdir, 'dir')
    mkdir (outdir);
  end

  % The core library's sources (the folders of cmake/core_folders.txt), and
  % the MEX functions with their gateways.
  folders = listed (fullfile (root, 'cmake', 'core_folders.txt'));
  core = {};
  include = {['-I' fullfile(root, 'src')], ['-I' fullfile(root, 'include')]};
  for k = 1:numel (folders)
    core = [core, sources_in(fullfile (root, 'src', folders{k}))];
  end
  modules = mex_functions (fullfile (root, 'matlab', 'gateway'));

  % The core's object files, made once for every function, in a folder
  % removed when the build ends.
  objects_dir = tempname ();
  mkdir (objects_dir);
  cleanup = onCleanup (@() remove_folder (objects_dir));
  in_octave = exist ('OCTAVE_VERSION', 'builtin') ~= 0;
  printf_line ('build_slantfac: compiling the core (%d sources)', numel (core));
  if in_octave
    objects = compile_in_octave (core, include, objects_dir);
  else
    objects = compile_in_matlab (core, include, objects_dir);
  end
  for k = 1:size (modules, 1)
    name = modules{k, 1};
    printf_line ('build_slantfac: %s (%d of %d)', name, k, size (modules, 1));
    if in_octave
      link_in_octave (name, modules{k, 2}, objects, include, outdir);
    else
      link_in_matlab (name, modules{k, 2}, objects, include, outdir);
    end
    help_file = fullfile (here, [name '.m']);
    if ~strcmp (canonical (outdir), canonical (here))
      copyfile (help_file, outdir);
    end
  end
  if ~strcmp (canonical (outdir), canonical (here))
    m_files = listed (fullfile (here, 'm_functions.txt'));
    for k = 1:numel (m_files)
      copyfile (fullfile (here, [m_files{k} '.m']), outdir);
    end
  end
  data = fullfile (outdir, 'data');
  names = listed (fullfile (root, 'data', 'installed.txt'));
  if ~isempty (names) && ~exist (data, 'dir')
    mkdir (data);
  end
  for k = 1:numel (names)
    copyfile (fullfile (root, 'data', names{k}), data);
  end
  built = modules(:, 1)';
end

function files = sources_in (folder)
  % The C++ sources of a folder, as full names.
  listing = dir (fullfile (folder, '*.cpp'));
  files = cellfun (@(name) fullfile (folder, name), {listing.name}, 'UniformOutput', false);
end

function entries = listed (file)
  % The entries of a list file of the tree (cmake/core_folders.txt,
  % data/installed.txt, matlab/gateway/mex_functions.txt,
  % matlab/toolbox/m_functions.txt): its lines, trimmed,
  % without blank lines and # comments.
  lines = strsplit (fileread (file), sprintf ('\n'));
  entries = {};
  for k = 1:numel (lines)
    line = strtrim (lines{k});
    if ~isempty (line) && line(1) ~= '#'
      entries{end + 1} = line;
    end
  end
end

function modules = mex_functions (gateway)
  % The list of MEX functions: one row per function, its name and the full
  % name of its gateway source.
  lines = listed (fullfile (gateway, 'mex_functions.txt'));
  modules = cell (0, 2);
  for k = 1:numel (lines)
    words = strsplit (lines{k});
    if numel (words) ~= 2
      error ('build_slantfac:list', 'matlab/gateway/mex_functions.txt: cannot read the line "%s"', lines{k});
    end
    modules(end + 1, :) = {words{1}, fullfile(gateway, words{2})};
  end
end

function printf_line (varargin)
  % One line of progress, shown at once.
  fprintf ('%s\n', sprintf (varargin{:}));
  if exist ('OCTAVE_VERSION', 'builtin')
    fflush (stdout);
  else
    drawnow ('update');
  end
end

function remove_folder (folder)
  if exist (folder, 'dir')
    confirm_recursive_rmdir (false, 'local');
    rmdir (folder, 's');
  end
end

function saved = exact_flags_in_octave ()
  % mkoctfile takes extra compiler flags from the environment: Octave's
  % own, then the project's, which must win. Returns the caller's value.
  saved = getenv ('CXXFLAGS');
  setenv ('CXXFLAGS', [strtrim(mkoctfile ('-p', 'CXXFLAGS')) ...
                       ' -std=c++17 -ffp-contract=off -fno-fast-math']);
end

function objects = object_names (sources, objects_dir, extension)
  % The object file of each source: its name in objects_dir (the core's
  % file names are distinct).
  objects = cell (size (sources));
  for k = 1:numel (sources)
    [~, stem] = fileparts (sources{k});
    objects{k} = fullfile (objects_dir, [stem extension]);
  end
  if numel (unique (objects)) ~= numel (objects)
    error ('build_slantfac:list', 'build_slantfac: two core sources share a file name');
  end
end

function objects = compile_in_octave (sources, include, objects_dir)
  objects = object_names (sources, objects_dir, '.o');
  saved = exact_flags_in_octave ();
  restore = onCleanup (@() setenv ('CXXFLAGS', saved));
  if ispc ()
    for k = 1:numel (sources)
      [status, output] = run_mkoctfile ([{'-c'}, include, {'-o', objects{k}, sources{k}}]);
      if status ~= 0
        compile_failed (sources{k}, output);
      end
    end
    return;
  end
  % On POSIX systems the sources compile side by side, as many at once as
  % the machine has cores; each one's messages are kept in its log.
  program = fullfile (feval ('__octave_config_info__', 'bindir'), 'mkoctfile');
  lines = cell (1, numel (sources));
  for k = 1:numel (sources)
    command = strjoin (cellfun (@shell_word, [{program, '-c'}, include, ...
                                              {'-o', objects{k}, sources{k}}], ...
                                'UniformOutput', false), ' ');
    lines{k} = sprintf ('%s > %s 2>&1 || echo %d >> %s', command, ...
                        shell_word ([objects{k} '.log']), k, ...
                        shell_word (fullfile (objects_dir, 'failed')));
  end
  script = fullfile (objects_dir, 'compile.sh');
  handle = fopen (script, 'w');
  fprintf (handle, 'jobs=%d\n', max (1, nproc ()));
  for k = 1:numel (lines)
    % At most `jobs` compilers at once: wait for the batch before the next.
    fprintf (handle, '%s &\n', lines{k});
    if mod (k, max (1, nproc ())) == 0
      fprintf (handle, 'wait\n');
    end
  end
  fprintf (handle, 'wait\n');
  fclose (handle);
  system (['sh ' shell_word(script)]);
  failed = fullfile (objects_dir, 'failed');
  if exist (failed, 'file')
    first = min (str2num (fileread (failed)));
    compile_failed (sources{first}, fileread ([objects{first} '.log']));
  end
end

function link_in_octave (name, gateway, objects, include, outdir)
  saved = exact_flags_in_octave ();
  restore = onCleanup (@() setenv ('CXXFLAGS', saved));
  args = [{'--mex'}, include, {'-o', fullfile(outdir, [name '.' mexext()]), gateway}, objects];
  [status, output] = run_mkoctfile (args);
  if status ~= 0
    compile_failed (['MEX function ' name], output);
  end
end

function [status, output] = run_mkoctfile (args)
  % Octave's mex returns mkoctfile's status and leaves the compiler's
  % messages on the terminal. Run mkoctfile itself instead, every argument
  % quoted for the shell, to keep the messages for the error.
  program = fullfile (feval ('__octave_config_info__', 'bindir'), 'mkoctfile');
  if ispc ()
    % cmd.exe: double quotes; the compiler's messages stay on the terminal.
    command = ['"' program '"' sprintf(' "%s"', args{:})];
    status = system (command);
    output = '(the compiler''s messages are shown above)';
  else
    quoted = cellfun (@shell_word, [{program}, args], 'UniformOutput', false);
    [status, output] = system ([strjoin(quoted, ' ') ' 2>&1']);
  end
end

function word = shell_word (text)
  % TEXT as one word of a POSIX shell: in single quotes, each single quote
  % written as '\''.
  word = ['''' strrep(text, '''', '''\''''') ''''];
end

function flags = exact_flags_in_matlab ()
  compiler = mex.getCompilerConfigurations ('C++', 'Selected');
  if ~isempty (compiler) && ~isempty (strfind (compiler(1).ShortName, 'MSVC'))
    % Microsoft's compiler: precise floating point never contracts.
    flags = 'COMPFLAGS=$COMPFLAGS /std:c++17 /fp:precise';
  else
    flags = 'CXXFLAGS=$CXXFLAGS -std=c++17 -ffp-contract=off -fno-fast-math';
  end
end

function objects = compile_in_matlab (sources, include, objects_dir)
  if ispc ()
    extension = '.obj';
  else
    extension = '.o';
  end
  objects = object_names (sources, objects_dir, extension);
  try
    mex ('-silent', '-c', include{:}, exact_flags_in_matlab (), '-outdir', objects_dir, ...
         sources{:});
  catch err
    % MATLAB's mex raises an error that holds the compiler's messages.
    compile_failed ('core', err.message);
  end
end

function link_in_matlab (name, gateway, objects, include, outdir)
  try
    mex ('-silent', include{:}, exact_flags_in_matlab (), '-outdir', outdir, '-output', name, ...
         gateway, objects{:});
  catch err
    compile_failed (['MEX function ' name], err.message);
  end
end

function compile_failed (what, output)
  % WHAT: 'MEX function NAME', or the core source that failed.
  error ('build_slantfac:compile', 'build_slantfac: %s did not compile:\n%s', what, ...
         strtrim (output));
end

function path = canonical (folder)
  % An absolute folder name without a trailing separator, for comparison.
  here = pwd ();
  cd (folder);
  path = pwd ();
  cd (here);
end
