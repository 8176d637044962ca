function post_install (desc)
  % pkg install calls this once the package is in place. Octave reads the
  % help of a MEX function from the .m file of the same name beside the
  % module, and pkg puts the modules into a folder of their own (the
  % architecture's): each help file is copied there too.
  modules = dir (fullfile (desc.archprefix, '*', '*.mex'));
  for k = 1:numel (modules)
    [~, name] = fileparts (modules(k).name);
    help_file = fullfile (desc.dir, [name '.m']);
    if ~exist (help_file, 'file')
      error ('slantfac:install', 'the module %s has no help file %s', modules(k).name, help_file);
    end
    copyfile (help_file, modules(k).folder);
  end
end
