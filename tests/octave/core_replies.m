function replies = core_replies (program, lines, grid)
  % The replies of one run of the core's single-point program to LINES (a
  % cell array of lines of its notation), as a cell array of lines; with
  % GRID, the program reads that GPT3 grid.
  file = [tempname() ".txt"];
  fid = fopen (file, "w");
  fprintf (fid, "%s\n", lines{:});
  fclose (fid);
  environment = "";
  if nargin > 2
    environment = sprintf ("SLANTFAC_GPT3_GRID='%s' ", grid);
  end
  [status, text] = system (sprintf ("%s'%s' < '%s'", environment, program, file));
  delete (file);
  assert (status == 0, "core_values failed: %s", text);
  replies = strsplit (strtrim (text), "\n");
end
