% help slantfac shows the help file beside the module: the call, the
% arguments with units, the outputs, the failure and an example.
text = evalc ("help slantfac");
for phrase = {"[HYDRO, WET] = SLANTFAC(T, AZEL, POS)", "Modified Julian Date", ...
              "radians", "degrees", "metres", "1x1 double", "argin error", "Example:", ...
              "complex input is accepted", "real part"}
  assert (! isempty (strfind (text, phrase{1})), "help slantfac lacks '%s'", phrase{1});
end
