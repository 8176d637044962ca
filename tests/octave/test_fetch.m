% slantfac_fetch against the local stand-in of the VMF Data Server
% (tests/python/vmf_mirror.py, on 127.0.0.1, started here): the cache
% laid out as the server, files checked by slantfac_vienna before they
% enter it, no request for what it holds, the misbehaviours Octave's
% webread can tell apart, offline mode and the cache folder's rules. The
% caller sets python, mirror_program and samples_dir.

1;

function n = requests (url)
  n = numel (strfind (urlread ([url "/_mirror/requests"]), "\"method\""));
end
function behave (url, path, actions)
  urlread (sprintf ("%s/_mirror/behave?path=%s&actions=%s", url, path, actions));
end
function expect_error (identifier, words, varargin)
  try
    slantfac_fetch (varargin{:});
  catch err
    assert (strcmp (err.identifier, identifier), "identifier %s (%s), expected %s", ...
            err.identifier, err.message, identifier);
    for w = words
      assert (! isempty (strfind (err.message, w{1})), "'%s' lacks '%s'", err.message, w{1});
    end
    return;
  end
  error ("slantfac_fetch accepted the call that should fail with %s", identifier);
end


work = tempname ();
mkdir (work);
url_file = fullfile (work, "mirror_url");
% The mirror serves until its stdin closes: when this test ends, or dies.
mirror = popen (sprintf ("'%s' '%s' '%s' '%s'", python, mirror_program, samples_dir, url_file), "w");
for k = 1:300
  if exist (url_file, "file") == 2
    break;
  end
  pause (0.05);
end
assert (exist (url_file, "file") == 2, "the mirror did not start");
url = strtrim (fileread (url_file));
setenv ("no_proxy", "*");
setenv ("http_proxy", "");
setenv ("SLANTFAC_OFFLINE", "");
setenv ("SLANTFAC_VMF_SERVER", "");
unwind_protect

  grid5 = "trop_products/GRID/5x5/VMF3/VMF3_OP/2018/VMF3_20181125.H";
  cache = fullfile (work, "cache");
  common = {"Resolution", "5x5", "Cache", cache, "BaseUrl", url, "Progress", false};

  % A day: five grids and the orography, under the server's paths; the data
  % set of the files is the day's.
  [files, orography] = slantfac_fetch ("VMF3", "2018-11-25", "2018-11-26 00:00", common{:});
  expected = cellfun (@(h) fullfile (cache, strsplit ([grid5 h], "/"){:}), ...
                      {"00"; "06"; "12"; "18"}, "UniformOutput", false);
  expected{5} = fullfile (cache, "trop_products", "GRID", "5x5", "VMF3", "VMF3_OP", "2018", "VMF3_20181126.H00");
  assert (isequal (files, expected), "the files: %s", strjoin (files', ", "));
  assert (strcmp (orography, fullfile (cache, "station_coord_files", "orography_ell_5x5")));
  source = slantfac_vienna (files, orography);
  total = slantfac_delay (58447.5, [0, 0.5], [45, 10, 100], source);
  assert (isfinite (total) && total > 2);
  % The 06 h file came with CRLF line ends, and is kept as it came.
  bytes = fileread (files{2});
  assert (any (bytes == 13) && ! any (fileread (files{1}) == 13));
  assert (isempty (glob (fullfile (fileparts (files{1}), ".*.part"))) && ! exist ([files{1} ".lock"], "dir"));
  made = requests (url);
  assert (made == 6, "%d requests for six files", made);

  % Again, and with an MJD and a datetime text: the cache alone.
  again = slantfac_fetch ("VMF3", 58447, "2018-11-25T23:59", common{:});
  assert (isequal (again, files) && requests (url) == made);

  % The year's end: each file in its own year's folder (the mirror answers
  % 404 under another year).
  year_end = slantfac_fetch ("VMF3", "2018-12-31 20:00", "2019-01-01 01:00", common{:});
  [~, names] = cellfun (@fileparts, cellfun (@fileparts, year_end, "UniformOutput", false), ...
                        "UniformOutput", false);
  assert (isequal (names', {"2018", "2019", "2019"}));

  % Site-wise files of the days of the span, no orography.
  [daily, none] = slantfac_fetch ("VMF3", 58447.8, 58448.1, "Kind", "GNSS", "Cache", cache, ...
                                  "BaseUrl", url, "Progress", false);
  assert (numel (daily) == 2 && isempty (none));
  slantfac_vienna (daily);

  % Misbehaviours: a file that is not what it should be never enters the
  % cache; a cut transfer is fetched again.
  for c = {"html", "sent an HTML page"; "epoch", "its epoch is MJD 58447.5"; ...
           "truncate", "line 1300"}'
    target = fullfile (cache, strsplit ([grid5 "06"], "/"){:});
    if exist (target, "file")
      delete (target);
    end
    behave (url, [grid5 "06"], c{1});
    expect_error ("slantfac_fetch:content", {c{2}, [url "/" grid5 "06"]}, ...
                  "VMF3", 58447.25, 58447.25, common{:});
    assert (exist (target, "file") == 0 && isempty (glob (fullfile (fileparts (target), ".*.part"))));
  end
  behave (url, [grid5 "06"], "drop");
  before = requests (url);
  slantfac_fetch ("VMF3", 58447.25, 58447.25, common{:});
  assert (requests (url) == before + 2 && strcmp (fileread (target), bytes));

  % An HTTP error: the file and its URL named.
  behave (url, [grid5 "12"], "404");
  delete (files{3});
  expect_error ("slantfac_fetch:http", {[url "/" grid5 "12"], "2018-11-25 12:00"}, ...
                "VMF3", 58447.5, 58447.5, common{:});

  % The current year's forecasts need credentials, from the options.
  today = floor (time () / 86400) + 40587;
  expect_error ("slantfac_fetch:credentials", {"needs credentials", ".netrc"}, ...
                "VMF3", today, today, common{:}, "Variant", "forecast");
  forecast = slantfac_fetch ("VMF3", today, today, common{:}, "Variant", "forecast", ...
                             "Username", "vmf-user", "Password", "vmf-secret");
  assert (exist (forecast{1}, "file") == 2);
  expect_error ("slantfac_fetch:credentials", {"refused the credentials"}, ...
                "VMF3", today, today, common{:}, "Variant", "forecast", "Username", "vmf-user", ...
                "Password", "wrong", "Cache", fullfile (work, "other"));

  % Offline: the cache alone, naming what is missing (also from the
  % environment).
  assert (isequal (slantfac_fetch ("VMF3", 58447, 58447.25, common{:}, "Offline", true), files(1:2)));
  expect_error ("slantfac_fetch:offline", {"2 of the 3 files", "VMF3_20181127.H00"}, ...
                "VMF3", 58449, 58449.25, common{:}, "Offline", true);
  setenv ("SLANTFAC_OFFLINE", "yes");
  expect_error ("slantfac_fetch:offline", {"not in the cache"}, "VMF3", 58449, 58449, common{:});
  setenv ("SLANTFAC_OFFLINE", "");

  % A lock left by a dead process is taken over.
  target = fullfile (cache, strsplit ([grid5 "12"], "/"){:});
  mkdir ([target ".lock"]);
  system (sprintf ("touch -d '10 minutes ago' '%s.lock'", target));
  slantfac_fetch ("VMF3", 58447.5, 58447.5, common{:});
  assert (exist (target, "file") == 2 && exist ([target ".lock"], "dir") == 0);

  % The cache folder: SLANTFAC_CACHE, else $XDG_CACHE_HOME/slantfac, as
  % Python's fetch_vienna finds it; the server from SLANTFAC_VMF_SERVER.
  setenv ("SLANTFAC_VMF_SERVER", url);
  setenv ("SLANTFAC_CACHE", fullfile (work, "shared"));
  shared = slantfac_fetch ("VMF3", 58447, 58447, "Resolution", "5x5", "Progress", false);
  assert (strncmp (shared{1}, fullfile (work, "shared", "trop_products"), numel (fullfile (work, "shared", "trop_products"))));
  setenv ("SLANTFAC_CACHE", "");
  setenv ("XDG_CACHE_HOME", fullfile (work, "xdg"));
  xdg = slantfac_fetch ("VMF3", 58447, 58447, "Resolution", "5x5", "Progress", false);
  assert (strncmp (xdg{1}, fullfile (work, "xdg", "slantfac", "trop_products"), ...
                   numel (fullfile (work, "xdg", "slantfac", "trop_products"))));

  % Requests the server cannot answer: refused before any request.
  before = requests (url);
  expect_error ("slantfac_vienna_files:t0", {"2008-01-01"}, "VMF3", "2007-12-31", "2008-01-01", common{:});
  expect_error ("slantfac_fetch:time", {"t1"}, "VMF3", 58447, "25 Nov 2018", common{:});
  expect_error ("slantfac_fetch:option", {"Resolution, Kind"}, "VMF3", 58447, 58447, "Resolutions", "5x5");
  expect_error ("slantfac_fetch:option", {"BaseUrl"}, "VMF3", 58447, 58447, "Resolution", "5x5", ...
                "BaseUrl", "https://user:secret@127.0.0.1");
  assert (requests (url) == before);
  printf ("slantfac_fetch: every case passed\n");

unwind_protect_cleanup
  pclose (mirror);
  confirm_recursive_rmdir (false, "local");
  rmdir (work, "s");
end_unwind_protect
