% build_slantfac builds working modules, with their help files, into a
% folder of the caller's choice, from any working directory: every MEX
% function that CMake builds (the caller sets cmake_mex_functions, a cell
% array of their names).

toolbox = fileparts (which ("build_slantfac"));
assert (! isempty (toolbox), "build_slantfac is not on the path");
outdir = tempname ();
start = pwd ();
cd (tempdir ());
unwind_protect
  built = build_slantfac (outdir);
  assert (isequal (sort (built), sort (cmake_mex_functions)),
          "build_slantfac builds {%s}, CMake {%s}", strjoin (built, ", "), strjoin (cmake_mex_functions, ", "));
  module = fullfile (outdir, ["slantfac." mexext()]);
  for name = built
    assert (exist (fullfile (outdir, [name{1} "." mexext()]), "file") == 3, "no MEX file for %s", name{1});
    assert (exist (fullfile (outdir, [name{1} ".m"]), "file") == 2, "help file %s.m not copied", name{1});
  end
  % The toolbox's m-file functions travel with the modules.
  assert (exist (fullfile (outdir, "slantfac_fetch.m"), "file") == 2, "slantfac_fetch.m not copied");

  % The reference results come from the module built by CMake; take them
  % before the new folder shadows it.
  points = [51544.5, 0.52, 45, 0; 51571, 0.0873, -37.5, 100; 51753.625, 1.2, 80, 2500;
            59580.25, 0.05, 10, -50; 51571, pi / 2, 45, 500];
  want = zeros (rows (points), 2);
  for k = 1:rows (points)
    [want(k, 1), want(k, 2)] = slantfac (points(k, 1), [0 points(k, 2)], [points(k, 3) 0 points(k, 4)]);
  end
  batch_args = {points(:, 1), [zeros(rows (points), 1), points(:, 2)], ...
                [points(:, 3), zeros(rows (points), 1), points(:, 4)]};

  addpath (outdir);
  unwind_protect
    assert (strcmp (which ("slantfac"), module), "slantfac resolves to %s", which ("slantfac"));
    for k = 1:rows (points)
      [h, w] = slantfac (points(k, 1), [0 points(k, 2)], [points(k, 3) 0 points(k, 4)]);
      assert (isequal ([h w], want(k, :)), "point %d differs from the CMake build", k);
    end
    expect_argin_error (@() slantfac (1, 2), "built module, two inputs");
    assert (strcmp (which ("slantfac_batch"), fullfile (outdir, ["slantfac_batch." mexext()])),
            "slantfac_batch resolves to %s", which ("slantfac_batch"));
    [h, w] = slantfac_batch (batch_args{:});
    assert (isequal ([h w], want), "slantfac_batch of the built folder differs");
    text = evalc ("help slantfac");
    assert (! isempty (strfind (text, "argin error")) && ! isempty (strfind (text, "Example")),
            "help slantfac does not show the help file");
  unwind_protect_cleanup
    rmpath (outdir);
  end_unwind_protect
unwind_protect_cleanup
  cd (start);
  confirm_recursive_rmdir (false, "local");
  if (exist (outdir, "dir"))
    rmdir (outdir, "s");
  end
end_unwind_protect
