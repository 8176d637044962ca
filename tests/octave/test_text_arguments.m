% Text arguments in Octave: a file whose name is not ASCII opens as under
% an ASCII name; text holding a NUL is refused, naming the argument, rather
% than read up to the NUL; a refused file whose path passes 1 KiB is
% reported with the whole path and the problem after it; a complex
% GradientC is said to be complex. The caller sets data_dir
% (tests/data/troposphere).

1;

function expect_error (call, identifier, words, what)
  try
    call ();
  catch err
    assert (strcmp (err.identifier, identifier), "%s: identifier %s, expected %s: %s", what,
            err.identifier, identifier, err.message);
    for w = words
      assert (! isempty (strfind (err.message, w{1})), "%s: the message lacks '%s': %s", what,
              w{1}, err.message);
    end
    return;
  end
  error ("%s: the call was accepted", what);
end

grid = [data_dir "/samples/VMF3_20181125.H00_5x5"];
orography = [data_dir "/samples/orography_ell_5x5"];
site = {58447, [0 0.3; 1 0.5], [40 -30 10; 200 0 300]};
want = slantfac_delay (site{:}, slantfac_vienna (grid, orography));

root = tempname ();
mkdir (root);
unwind_protect
  % Names beyond ASCII (Octave's text is UTF-8 bytes).
  for name = {"stationé", "grid🌍"}
    folder = [root "/" name{1}];
    mkdir (folder);
    copyfile (grid, [folder "/" name{1} ".vmf3_g"]);
    copyfile (orography, [folder "/orography_" name{1}]);
    source = slantfac_vienna ([folder "/" name{1} ".vmf3_g"], [folder "/orography_" name{1}]);
    assert (same_bits (slantfac_delay (site{:}, source), want),
            "the grid in %s gives other delays", folder);
  end

  % NULs.
  nul = char (0);
  expect_error (@() slantfac_vienna ([grid nul ".bak"], orography), "slantfac_vienna:files",
                {"files", "NUL"}, "a NUL in a file name");
  expect_error (@() slantfac_vienna ({grid, [grid nul "x"]}, orography), "slantfac_vienna:files",
                {"files{2}", "NUL"}, "a NUL in a file name of a cell");
  expect_error (@() slantfac_vienna (grid, [orography nul "x"]), "slantfac_vienna:orography",
                {"orography", "NUL"}, "a NUL in the orography");
  expect_error (@() slantfac_delay (site{:}, ["Datum" nul "x"], "orthometric"), "slantfac_delay:option",
                {"NUL"}, "a NUL in an option name");
  expect_error (@() slantfac_delay (site{:}, "Datum", ["orthometric" nul]), "slantfac_delay:option",
                {"Datum", "NUL"}, "a NUL in an option value");

  % A complex GradientC.
  expect_error (@() slantfac_delay (site{:}, "GradientC", complex (0.0031, 0)), "slantfac_delay:option",
                {"GradientC", "complex"}, "a complex GradientC");

  % A refused file whose path passes 1 KiB.
  folder = root;
  while numel (folder) < 1100
    folder = [folder "/" repmat("d", 1, 200)];
  end
  mkdir (folder);
  truncated = [folder "/VMF3_20181125.H00"];
  rows_kept = strsplit (fileread (grid), "\n")(1:500);
  fid = fopen (truncated, "w");
  fprintf (fid, "%s\n", rows_kept{:});
  fclose (fid);
  expect_error (@() slantfac_vienna (truncated, orography), "slantfac_vienna:file",
                {["files: " truncated ": "], "line 500"}, "a path of 1 KiB and more");
unwind_protect_cleanup
  confirm_recursive_rmdir (false, "local");
  rmdir (root, "s");
end_unwind_protect
printf ("text arguments: as they are written\n");
