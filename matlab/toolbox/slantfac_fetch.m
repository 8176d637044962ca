function [files, orography] = slantfac_fetch (product, t0, t1, varargin)
%SLANTFAC_FETCH Fetch Vienna data files from the VMF Data Server into the local cache.
%   [FILES, OROGRAPHY] = SLANTFAC_FETCH(PRODUCT, T0, T1, 'Resolution', RES)
%   downloads the files of TU Wien's VMF Data Server
%   (https://vmf.geo.tuwien.ac.at) that hold PRODUCT ('VMF1', 'VMF3' or
%   'V3GR') from T0 to T1 into the local cache, unless they are there
%   already, and returns their local paths: FILES a cell array of char
%   rows in time order, OROGRAPHY the grids' orography file ('' for
%   site-wise files). Then
%     source = slantfac_vienna (files, orography);
%   is the data set for SLANTFAC_DELAY. Which files a span needs, and
%   where each lives, comes from SLANTFAC_VIENNA_FILES: grids from the
%   epoch at or before T0 through the epoch at or after T1, six hours
%   apart; site-wise files of the days of those epochs.
%
%   T0, T1: MJD (UTC), or text 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM' or
%   'YYYY-MM-DDTHH:MM[:SS]' (UTC); in MATLAB also a datetime. Text is a
%   char row or, in MATLAB, a string scalar.
%
%   Options (NAME, VALUE; names without regard to case):
%     'Resolution'  grids: '2.5x2' (VMF1, its default), '1x1' or '5x5'.
%     'Kind'        'grid' (default), or 'GNSS', 'VLBI', 'DORIS' (the daily
%                   site-wise files).
%     'Variant'     'operational' (default), 'forecast' or 'era-interim'.
%     'Cache'       the cache's folder (below).
%     'BaseUrl'     the server's root URL; by default SLANTFAC_VMF_SERVER
%                   (a mirror), else https://vmf.geo.tuwien.ac.at.
%     'Offline'     true: the cache alone, no request (SLANTFAC_OFFLINE
%                   set to anything but '', 0, false, no, off does the same).
%     'Timeout'     seconds to wait for an answer (default 30).
%     'Retries'     attempts after the first for a failed transfer (default
%                   4), after waits of 0.5, 1, 2, 4 and 8 s.
%     'Username', 'Password'  for the current year's forecasts, which are
%                   password-protected; else a ~/.netrc line 'machine HOST
%                   login USER password PASSWORD' (NETRC names another
%                   file). Sent over https (or to this computer) only, and
%                   never printed.
%     'Progress'    true or false: a line per file downloaded (default: when
%                   more than three files are downloaded).
%
%   The cache is a folder laid out as the server is, which Python's
%   slantfac.fetch_vienna shares: the 'Cache' option, else SLANTFAC_CACHE,
%   else $XDG_CACHE_HOME/slantfac or ~/.cache/slantfac (Linux),
%   ~/Library/Caches/slantfac (macOS), %LOCALAPPDATA%\slantfac\Cache
%   (Windows). A file enters it only whole and checked: downloaded to a
%   temporary name beside its place, read by SLANTFAC_VIENNA as the
%   expected product, grid and epoch (a grid file with its orography),
%   then renamed into place; a file in the cache is never fetched again.
%   Processes fetching the same file at once download it once (a lock
%   folder NAME.lock beside it). A download cut short fails in the host's
%   HTTP client (MATLAB's websave; in Octave webread, which is libcurl's
%   and checks the size against Content-Length) and is retried; Ctrl-C
%   leaves no partial file.
%
%   Errors: slantfac_fetch:missing (the server lacks the file, HTTP 404:
%   the message names the file, its URL and when such files appear),
%   :credentials (HTTP 401), :download (a transfer that failed after its
%   retries, an HTTP error), :content (the file is not what it should be:
%   an HTML page, another epoch or grid), :offline (files missing from the
%   cache, all named), :option, :time; the request itself is checked by
%   SLANTFAC_VIENNA_FILES (slantfac_vienna_files:product, :resolution,
%   :t0, ...). In Octave without websave (before version 8), whose webread
%   does not say which HTTP error the server gave, an HTTP error is
%   slantfac_fetch:http (404 or 5xx) or, for a forecast, :credentials, and
%   is not retried.
%
%   The example reads the file list of the 5 x 5 VMF3 grids of the
%   morning of 25 November 2018 from a cache that has them; offline, it
%   names what is missing instead.
%
%   Example:
%     try
%       [files, orography] = slantfac_fetch ('VMF3', 58447, 58447.25, 'Resolution', '5x5', 'Offline', true);
%     catch err
%       disp (err.message)
%     end
%
%   Cite the VMF Data Server (re3data.org: VMF Data Server; editing status
%   2020-12-14; doi:10.17616/R3RD2H) and acknowledge ECMWF. Operational and
%   ERA-Interim products are CC BY 4.0, forecasts for non-commercial
%   scientific use only (docs/vmf-data.md).
%
%   See also SLANTFAC_VIENNA_FILES, SLANTFAC_VIENNA, SLANTFAC_DELAY.

  opts = read_options (varargin);
  start = mjd_of (t0, 't0');
  finish = mjd_of (t1, 't1');
  [paths, epochs, oro, content, descriptions, publication] = slantfac_vienna_files ( ...
      product, start, finish, 'Resolution', opts.resolution, 'Kind', opts.kind, ...
      'Variant', opts.variant);
  paths = cellstr (char (paths));
  descriptions = cellstr (char (descriptions));
  publication = char (publication);
  gridded = content(2) == 1;
  root = cache_root (opts.cache);
  files = cellfun (@(p) local_path (root, p), paths, 'UniformOutput', false);
  wanted = files;
  orography = '';
  if gridded
    oro = char (oro);
    orography = local_path (root, oro);
    wanted = [{orography}; files];
  end
  server = server_of (opts);
  missing = wanted(~cellfun (@(f) exist (f, 'file') == 2, wanted));
  if isempty (missing)
    return;
  end
  if offline (opts)
    shown = strjoin (missing(1:min (8, end))', ', ');
    if numel (missing) > 8
      shown = sprintf ('%s and %d more', shown, numel (missing) - 8);
    end
    error ('slantfac_fetch:offline', ...
           'slantfac_fetch: offline: %d of the %d files are not in the cache %s: %s', ...
           numel (missing), numel (wanted), root, shown);
  end
  server.forecast = ~isempty (regexpi (paths{1}, '_FC/', 'once'));
  counter = struct ('done', 0, 'total', numel (missing), ...
                    'show', show_progress (opts, numel (missing)));
  entry = @(k) struct ('path', paths{k}, 'local', files{k}, 'description', descriptions{k}, ...
                       'epochs', epochs(k, :), 'publication', publication, 'content', content);
  first = 1;
  if gridded
    oro_entry = struct ('path', oro, 'local', orography, ...
                        'description', 'orography file of the grids', 'epochs', [NaN NaN NaN], ...
                        'publication', '', 'content', content);
    if exist (orography, 'file') ~= 2
      counter = fetch_orography (server, oro_entry, entry (1), counter);
      first = 2;
    end
  end
  for k = first:numel (files)
    if exist (files{k}, 'file') ~= 2
      counter = fetch_one (server, entry (k), orography, counter, []);
    end
  end
end

% --- the options -------------------------------------------------------------

function opts = read_options (args)
  opts = struct ('resolution', '', 'kind', 'grid', 'variant', 'operational', 'cache', '', ...
                 'baseurl', '', 'offline', [], 'timeout', 30, 'retries', 4, 'username', '', ...
                 'password', '', 'progress', []);
  if mod (numel (args), 2) ~= 0
    error ('slantfac_fetch:option', 'slantfac_fetch: options come in NAME, VALUE pairs');
  end
  names = fieldnames (opts);
  % MATLAB's string scalars ("...") as char rows.
  for k = 1:numel (args)
    if isa (args{k}, 'string') && isscalar (args{k})
      args{k} = char (args{k});
    end
  end
  for k = 1:2:numel (args)
    name = args{k};
    if ~ischar (name) || ~any (strcmpi (name, names))
      error ('slantfac_fetch:option', ['slantfac_fetch: an option name must be one of ' ...
             'Resolution, Kind, Variant, Cache, BaseUrl, Offline, Timeout, Retries, ' ...
             'Username, Password, Progress']);
    end
    field = names{strcmpi (name, names)};
    value = args{k + 1};
    switch field
      case {'timeout', 'retries'}
        if ~isnumeric (value) || ~isscalar (value) || ~(value >= 0) || ...
           (strcmp (field, 'timeout') && ~(value > 0)) || ...
           (strcmp (field, 'retries') && value ~= fix (value))
          error ('slantfac_fetch:option', 'slantfac_fetch: %s must be a number %s', name, ...
                 ifelse_text (strcmp (field, 'timeout'), 'of seconds above 0', 'of retries from 0'));
        end
      case {'offline', 'progress'}
        if ~(islogical (value) || isnumeric (value)) || ~isscalar (value)
          error ('slantfac_fetch:option', 'slantfac_fetch: %s must be true or false', name);
        end
        value = logical (value);
      otherwise
        if ~ischar (value) || (~isempty (value) && size (value, 1) ~= 1)
          error ('slantfac_fetch:option', 'slantfac_fetch: %s must be a char row', name);
        end
    end
    opts.(field) = value;
  end
end

function text = ifelse_text (condition, yes, no)
  if condition
    text = yes;
  else
    text = no;
  end
end

function mjd = mjd_of (t, name)
  % A time as an MJD: a double, a char row of an ISO 8601 date or time, or
  % (MATLAB) a datetime.
  if isa (t, 'datetime')
    mjd = convertTo (t, 'modifiedjuliandate');
    return;
  end
  if isa (t, 'string') && isscalar (t)
    t = char (t);
  end
  if ischar (t) && size (t, 1) == 1
    parts = regexp (t, '^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2}(?:\.\d*)?))?)?$', ...
                    'tokens', 'once');
    if isempty (parts)
      error ('slantfac_fetch:time', ['slantfac_fetch: %s: expected an MJD or a date such ' ...
             'as ''2024-01-01'' or ''2024-01-01 06:00'', received ''%s'''], name, t);
    end
    % Groups that did not take part: empty in MATLAB, left out in Octave.
    parts(end + 1:6) = {''};
    parts(cellfun (@isempty, parts)) = {'0'};
    v = str2double (parts);
    % datenum of the date counts whole days exactly; MJD 0 is datenum 678942.
    mjd = (datenum (v(1), v(2), v(3)) - 678942) + (v(4) * 3600 + v(5) * 60 + v(6)) / 86400;
    return;
  end
  if ~isa (t, 'double') || ~isscalar (t) || ~isreal (t)
    error ('slantfac_fetch:time', 'slantfac_fetch: %s must be an MJD (a real double scalar) or a date', name);
  end
  mjd = t;
end

function yes = offline (opts)
  if ~isempty (opts.offline)
    yes = opts.offline;
    return;
  end
  value = lower (strtrim (getenv ('SLANTFAC_OFFLINE')));
  yes = ~any (strcmp (value, {'', '0', 'false', 'no', 'off'}));
end

function yes = show_progress (opts, count)
  if ~isempty (opts.progress)
    yes = opts.progress;
  else
    yes = count > 3;
  end
end

% --- the cache ---------------------------------------------------------------

function root = cache_root (named)
  % The cache's root: the option, else SLANTFAC_CACHE, else the platform's
  % cache folder for the user (as Python's fetch_vienna finds it).
  if ~isempty (named)
    root = named;
    return;
  end
  root = getenv ('SLANTFAC_CACHE');
  if ~isempty (root)
    return;
  end
  if ispc ()
    base = getenv ('LOCALAPPDATA');
    if isempty (base)
      base = fullfile (getenv ('USERPROFILE'), 'AppData', 'Local');
    end
    root = fullfile (base, 'slantfac', 'Cache');
  elseif ismac ()
    root = fullfile (getenv ('HOME'), 'Library', 'Caches', 'slantfac');
  else
    base = getenv ('XDG_CACHE_HOME');
    if isempty (base) || base(1) ~= '/'
      base = fullfile (getenv ('HOME'), '.cache');
    end
    root = fullfile (base, 'slantfac');
  end
end

function path = local_path (root, server_path)
  % The server's path below the cache's root ('/'-separated words that
  % slantfac_vienna_files made, nothing from the server).
  words = strsplit (server_path, '/');
  path = fullfile (root, words{:});
end

function held = take_lock (lock, target)
  % Makes the lock folder; false when the target appeared while waiting
  % (another process fetched it). A lock untouched for two minutes is left
  % by a process that died and is taken over.
  while true
    [made, message] = mkdir (lock);
    if made && isempty (message)
      held = true;
      return;
    end
    if exist (target, 'file') == 2
      held = false;
      return;
    end
    listing = dir (lock);
    here = listing(strcmp ({listing.name}, '.'));
    if ~isempty (here) && (now () - here(1).datenum) * 86400 > 120
      remove_lock (lock);
      continue;
    end
    pause (0.1);
  end
end

function refresh_lock (lock)
  % Touches the lock folder (a file made and removed in it), so that
  % waiting processes see its holder alive.
  beat = fullfile (lock, 'beat');
  fid = fopen (beat, 'w');
  if fid >= 0
    fclose (fid);
    delete (beat);
  end
end

function remove_lock (lock)
  beat = fullfile (lock, 'beat');
  if exist (beat, 'file') == 2
    delete (beat);
  end
  if exist (lock, 'dir') == 7
    rmdir (lock);
  end
end

function remove_file (path)
  if exist (path, 'file') == 2
    delete (path);
  end
end

function part = part_name (target)
  % A temporary name beside the target, of this process alone.
  [folder, name, extension] = fileparts (target);
  [~, token] = fileparts (tempname ());
  if exist ('OCTAVE_VERSION', 'builtin')
    pid = getpid ();
  else
    pid = feature ('getpid');
  end
  part = fullfile (folder, sprintf ('.%s%s.%d-%s.part', name, extension, pid, token));
end

% --- the server --------------------------------------------------------------

function server = server_of (opts)
  root = opts.baseurl;
  if isempty (root)
    root = getenv ('SLANTFAC_VMF_SERVER');
  end
  if isempty (root)
    root = 'https://vmf.geo.tuwien.ac.at';
  end
  parts = regexp (root, '^(https?)://([^/?#@]+)(/[^?#]*)?$', 'tokens', 'once');
  if isempty (parts)
    error ('slantfac_fetch:option', ['slantfac_fetch: BaseUrl: expected an https:// (or ' ...
           'http://) URL without credentials, query or fragment, received ''%s'''], root);
  end
  host = regexprep (parts{2}, ':\d+$', '');
  server = struct ('root', regexprep (root, '/+$', ''), 'host', host, ...
                   'secure', strcmp (parts{1}, 'https') || any (strcmp (host, {'127.0.0.1', 'localhost', '[::1]'})), ...
                   'timeout', opts.timeout, 'retries', opts.retries, ...
                   'username', opts.username, 'password', opts.password, 'forecast', false);
end

function [user, password, from] = credentials (server)
  user = server.username;
  password = server.password;
  from = 'the Username and Password options';
  if ~isempty (user) || ~isempty (password)
    return;
  end
  file = getenv ('NETRC');
  if isempty (file)
    if ispc ()
      file = fullfile (getenv ('USERPROFILE'), '_netrc');
    else
      file = fullfile (getenv ('HOME'), '.netrc');
    end
  end
  from = file;
  if exist (file, 'file') ~= 2
    return;
  end
  words = regexp (fileread (file), '\S+', 'match');
  k = 1;
  while k <= numel (words)
    if (strcmp (words{k}, 'machine') && k < numel (words) && strcmp (words{k + 1}, server.host)) ...
       || strcmp (words{k}, 'default')
      k = k + 1 + strcmp (words{k}, 'machine');
      while k < numel (words) && ~any (strcmp (words{k}, {'machine', 'default'}))
        if strcmp (words{k}, 'login')
          user = words{k + 1};
        elseif strcmp (words{k}, 'password')
          password = words{k + 1};
        end
        k = k + 2;
      end
      return;
    end
    k = k + 1;
  end
end

function [ok, failure] = download (server, url, part, with_credentials)
  % One attempt: the body into PART, or ok false with FAILURE a struct of
  % kind ('missing', 'credentials', 'retry', 'error') and text.
  ok = false;
  failure = struct ('kind', 'error', 'text', '');
  options = {'Timeout', server.timeout};
  if with_credentials
    [user, password] = credentials (server);
    options = [options, {'Username', user, 'Password', password}];
  end
  try
    if exist ('OCTAVE_VERSION', 'builtin') && exist ('websave') == 0
      % Octave before 8: webread (libcurl, with the timeout and the
      % credentials), its text written byte for byte.
      text = webread (url, weboptions (options{:}, 'ContentType', 'text'));
      fid = fopen (part, 'w');
      if fid < 0
        error ('slantfac_fetch:download', 'slantfac_fetch: cannot write %s', part);
      end
      cleanup = onCleanup (@() fclose (fid));
      fwrite (fid, double (text), 'uchar');
      clear cleanup;
    else
      websave (part, url, weboptions (options{:}));
    end
    ok = true;
  catch err
    remove_file (part);
    failure.text = err.message;
    status = regexp ([err.identifier ' ' err.message], 'HTTP ?(\d{3})', 'tokens', 'once');
    if ~isempty (status)
      code = str2double (status{1});
      if code == 404
        failure.kind = 'missing';
      elseif code == 401
        failure.kind = 'credentials';
      elseif code >= 500
        failure.kind = 'retry';
      end
    elseif ~isempty (strfind (err.message, 'HTTP response code said error'))
      % Octave's webread does not say which HTTP error came: a forecast
      % may ask for credentials; anything else is reported as it is.
      failure.kind = ifelse_text (server.forecast, 'credentials', 'http');
    elseif ~isempty (regexpi (err.message, ['timeout|timed out|transfer closed|partial|' ...
                                           'connect|empty reply|recv|reset|send failure'], 'once'))
      failure.kind = 'retry';
    end
  end
end

function counter = fetch_one (server, entry, orography, counter, orography_part)
  % One file into the cache under its lock; checked with the orography
  % (ORO_PART, the orography downloaded with it, when not empty).
  target = entry.local;
  folder = fileparts (target);
  if exist (folder, 'dir') ~= 7
    mkdir (folder);
  end
  lock = [target '.lock'];
  if ~take_lock (lock, target)
    counter = count_file (counter, entry);
    return;
  end
  release = onCleanup (@() remove_lock (lock));
  if exist (target, 'file') == 2
    counter = count_file (counter, entry);
    return;
  end
  part = part_name (target);
  clean_part = onCleanup (@() remove_file (part));
  url = [server.root '/' entry.path];
  with_credentials = false;
  failures = 0;
  waits = [0.5 1 2 4 8];
  while true
    refresh_lock (lock);
    [ok, failure] = download (server, url, part, with_credentials);
    if ok
      break;
    end
    switch failure.kind
      case 'missing'
        error ('slantfac_fetch:missing', '%s', missing_text (entry, url));
      case 'http'
        error ('slantfac_fetch:http', ['slantfac_fetch: the server answered %s with an HTTP ' ...
               'error, which this Octave does not name: 404 when it lacks the %s (%s), 5xx ' ...
               'for a fault of its own (try again later)'], url, entry.description, ...
               entry.publication);
      case 'credentials'
        if ~with_credentials
          [user, password, from] = credentials (server);
          if isempty (user) && isempty (password)
            error ('slantfac_fetch:credentials', ['slantfac_fetch: %s needs credentials: the ' ...
                   'current year''s forecasts are password-protected (TU Wien gives the ' ...
                   'password on request, vmf@tuwien.ac.at). Give the Username and Password ' ...
                   'options, or a line ''machine %s login USER password PASSWORD'' in ~/.netrc.'], ...
                   url, server.host);
          end
          if ~server.secure
            error ('slantfac_fetch:credentials', ['slantfac_fetch: %s needs credentials, ' ...
                   'which slantfac sends over https only (or to this computer)'], url);
          end
          with_credentials = true;
          continue;
        end
        error ('slantfac_fetch:credentials', ['slantfac_fetch: %s: the server refused the ' ...
               'credentials (from %s)%s; the forecasts'' password changes every quarter'], url, from, ...
               ifelse_text (exist ('OCTAVE_VERSION', 'builtin') && exist ('websave') == 0, ...
                            ', or lacks the file (this Octave does not tell the two apart)', ''));
      case 'retry'
        failures = failures + 1;
        if failures > server.retries
          error ('slantfac_fetch:download', 'slantfac_fetch: %s: gave up after %d failed attempts; the last: %s', ...
                 url, failures, failure.text);
        end
        pause (waits(min (failures, numel (waits))));
      otherwise
        error ('slantfac_fetch:download', 'slantfac_fetch: %s: %s', url, failure.text);
    end
  end
  if isempty (orography_part)
    orography_part = orography;
  end
  check (entry, url, part, orography_part);
  move (part, target);
  counter = count_file (counter, entry);
end

function counter = fetch_orography (server, oro_entry, first, counter)
  % The orography, checked with the first grid: the one in the cache, or
  % one downloaded with it (both enter the cache only when both are right).
  target = oro_entry.local;
  folder = fileparts (target);
  if exist (folder, 'dir') ~= 7
    mkdir (folder);
  end
  lock = [target '.lock'];
  if ~take_lock (lock, target)
    counter = count_file (counter, oro_entry);
    return;
  end
  release = onCleanup (@() remove_lock (lock));
  if exist (target, 'file') == 2
    counter = count_file (counter, oro_entry);
    return;
  end
  part = part_name (target);
  clean_part = onCleanup (@() remove_file (part));
  url = [server.root '/' oro_entry.path];
  failures = 0;
  while true
    refresh_lock (lock);
    [ok, failure] = download (server, url, part, false);
    if ok
      break;
    end
    failures = failures + 1;
    if ~strcmp (failure.kind, 'retry') || failures > server.retries
      error ('slantfac_fetch:download', 'slantfac_fetch: %s: %s', url, failure.text);
    end
    pause (min (8, 0.5 * 2 ^ (failures - 1)));
  end
  if exist (first.local, 'file') == 2
    try
      slantfac_vienna (first.local, part);
    catch err
      error ('slantfac_fetch:content', 'slantfac_fetch: %s is not the orography of the grids: %s', ...
             url, strrep (err.message, part, url));
    end
  else
    counter = fetch_one (server, first, '', counter, part);
  end
  move (part, target);
  counter = count_file (counter, oro_entry);
end

function move (part, target)
  % Into place in one step (a rename within the folder).
  if exist ('OCTAVE_VERSION', 'builtin')
    [status, message] = rename (part, target);
    if status ~= 0
      error ('slantfac_fetch:download', 'slantfac_fetch: cannot rename %s to %s: %s', part, target, message);
    end
  else
    [ok, message] = movefile (part, target);
    if ~ok
      error ('slantfac_fetch:download', 'slantfac_fetch: cannot rename %s to %s: %s', part, target, message);
    end
  end
end

function counter = count_file (counter, entry)
  counter.done = counter.done + 1;
  if counter.show
    [~, name, extension] = fileparts (entry.local);
    fprintf ('slantfac_fetch: %d/%d %s%s\n', counter.done, counter.total, name, extension);
  end
end

function text = missing_text (entry, url)
  text = sprintf ('slantfac_fetch: %s is not on the server (HTTP 404): %s.', entry.description, url);
  published = entry.epochs(3);
  if isempty (entry.publication)
    text = [text ' The server''s orography files never change: is the base URL right?'];
  elseif ~isnan (published) && now_mjd () < published
    text = sprintf ('%s %s%s: expect this one by %s (UTC).', text, upper (entry.publication(1)), ...
                    entry.publication(2:end), datestr (published + 678942, 'yyyy-mm-dd'));
  else
    text = sprintf ('%s %s%s; this one should be there by now: the server may lack it, or the base URL may be wrong.', ...
                    text, upper (entry.publication(1)), entry.publication(2:end));
  end
end

function mjd = now_mjd ()
  % The time now in UTC as an MJD (the clock's local time less its offset).
  if exist ('OCTAVE_VERSION', 'builtin')
    mjd = time () / 86400 + 40587;
  else
    mjd = convertTo (datetime ('now', 'TimeZone', 'UTC'), 'modifiedjuliandate');
  end
end

% --- checking a downloaded file ----------------------------------------------

function check (entry, url, part, orography)
  % Reads PART with slantfac_vienna and checks it is the file asked for.
  fid = fopen (part, 'r');
  head = fread (fid, 512, 'uchar=>char')';
  fclose (fid);
  head = strtrim (head);
  if ~isempty (head) && head(1) == '<'
    error ('slantfac_fetch:content', 'slantfac_fetch: %s: the server sent an HTML page, not the %s', ...
           url, entry.description);
  end
  try
    if entry.content(2) == 1
      source = slantfac_vienna (part, orography);
    else
      source = slantfac_vienna (part);
    end
  catch err
    error ('slantfac_fetch:content', 'slantfac_fetch: the server''s file is not the %s: %s', ...
           entry.description, strrep (err.message, part, url));
  end
  % The data set's layout (SLANTFAC_VIENNA): product, grid and gradient
  % flags, the texts of the paths and the orography, the epochs, then for
  % grids the rows, columns, first node and spacings.
  faults = {};
  if ~isequal (source(3:5)', entry.content(1:3))
    faults{end + 1} = 'it holds another product or kind of file';
  end
  k = 7;
  for p = 1:source(6) + 1
    k = k + 1 + source(k);
  end
  epochs = source(k + 1:k + source(k));
  k = k + 1 + source(k);
  if entry.content(2) == 1
    if ~isequal (epochs(:)', entry.epochs(1))
      faults{end + 1} = sprintf ('its epoch is MJD %s', num2str (epochs(:)', 12));
    end
    if ~isequal (source(k + 4:k + 5)', entry.content(4:5))
      faults{end + 1} = sprintf ('its grid is %g x %g degrees', source(k + 4), source(k + 5));
    end
  elseif any (epochs < entry.epochs(1) | epochs > entry.epochs(2))
    faults{end + 1} = sprintf ('it holds records of MJD %s', num2str (epochs(1), 12));
  end
  if ~isempty (faults)
    error ('slantfac_fetch:content', 'slantfac_fetch: %s is not the %s: %s', url, ...
           entry.description, strjoin (faults, '; '));
  end
end
