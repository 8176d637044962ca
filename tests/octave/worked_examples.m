function [rows, notes] = worked_examples ()
  % The worked examples of tests/data/worked_examples.txt: ROWS has one row
  % per example, [t elevation latitude height hydrostatic wet]; NOTES the
  % comment of each row.
  file = fullfile (fileparts (mfilename ("fullpath")), "..", "data", "worked_examples.txt");
  text = fileread (file);
  rows = zeros (0, 6);
  notes = {};
  for line = strsplit (text, "\n")
    data = line{1};
    note = "";
    hash = index (data, "#");
    if (hash > 0)
      note = strtrim (data(hash + 1:end));
      data = data(1:hash - 1);
    end
    if (isempty (strtrim (data)))
      continue;
    end
    values = sscanf (data, "%f")';
    assert (numel (values) == 6, "unreadable worked example: %s", line{1});
    rows(end + 1, :) = values;
    notes{end + 1} = note;
  end
  assert (size (rows, 1) > 0, "%s holds no example", file);
end
