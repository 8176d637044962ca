% build_slantfac stops at a function that does not compile, with the error
% build_slantfac:compile naming it and holding the compiler's message, and
% leaves CXXFLAGS as it was. The toolbox is copied beside a copy of the
% sources whose slantfac_batch gateway does not compile.

toolbox = fileparts (which ("build_slantfac"));
assert (! isempty (toolbox), "build_slantfac is not on the path");
root = fileparts (fileparts (toolbox));
copy = fullfile (tempname (), "slantfac");
outdir = fullfile (copy, "out");
mkdir (copy);
unwind_protect
  % What build_slantfac reads: the list of the core's folders, the core,
  % the public headers, the gateways and the toolbox.
  mkdir (fullfile (copy, "matlab"));
  for folder = {"cmake", "include", "src", fullfile("matlab", "gateway"), fullfile("matlab", "toolbox")}
    copyfile (fullfile (root, folder{1}), fullfile (copy, folder{1}));
  end
  broken = fullfile (copy, "matlab", "gateway", "slantfac_batch_mex.cpp");
  text = fileread (broken);
  handle = fopen (broken, "w");
  fprintf (handle, "%s\n#error this gateway is broken on purpose\n", text);
  fclose (handle);

  setenv ("CXXFLAGS", "-O2 -DSAVED_FLAGS");
  addpath (fullfile (copy, "matlab", "toolbox"));
  unwind_protect
    assert (strcmp (which ("build_slantfac"), fullfile (copy, "matlab", "toolbox", "build_slantfac.m")),
            "build_slantfac resolves to %s", which ("build_slantfac"));
    failed = false;
    try
      build_slantfac (outdir);
    catch err
      failed = true;
    end
  unwind_protect_cleanup
    rmpath (fullfile (copy, "matlab", "toolbox"));
  end_unwind_protect
  assert (failed, "build_slantfac succeeded with a broken gateway");
  assert (strcmp (err.identifier, "build_slantfac:compile"), "identifier %s, message: %s",
          err.identifier, err.message);
  assert (! isempty (strfind (err.message, "MEX function slantfac_batch did not compile")),
          "the message does not name slantfac_batch: %s", err.message);
  assert (! isempty (strfind (err.message, "this gateway is broken on purpose")),
          "the message lacks the compiler's: %s", err.message);
  assert (strcmp (getenv ("CXXFLAGS"), "-O2 -DSAVED_FLAGS"), "CXXFLAGS is now %s", getenv ("CXXFLAGS"));
  % The function before it in the list was built.
  assert (exist (fullfile (outdir, ["slantfac." mexext()]), "file") == 3, "slantfac was not built");
unwind_protect_cleanup
  unsetenv ("CXXFLAGS");
  confirm_recursive_rmdir (false, "local");
  rmdir (fileparts (copy), "s");
end_unwind_protect
