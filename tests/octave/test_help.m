% help slantfac shows the help file beside the module: the call, the
% arguments with units, the outputs, the failure and an example.
text = evalc ("help slantfac");
for phrase = {"[HYDRO, WET] = SLANTFAC(T, AZEL, POS)", "Modified Julian Date", ...
              "radians", "degrees", "metres", "1x1 double", "argin error", "Example:", ...
              "complex input is accepted", "real part"}
  assert (! isempty (strfind (text, phrase{1})), "help slantfac lacks '%s'", phrase{1});
end

% The help of each function of the mapping-function and slant-delay
% families: the call,
% units, the height the model expects and what 100 m of datum confusion
% costs, the special values, the references and an example whose printed
% result is what the example prints here.
family = {
  "slantfac_niell",    {"[H, W, DH, DW] = SLANTFAC_NIELL(T, AZEL, POS)", "radians", "degrees", "metres", ...
                        "above the ellipsoid", "2.2e-3 at 5 degrees", "exactly 1", "per radian", "Niell (1996)", "SLANTFAC_NUM_THREADS"}
  "slantfac_gmf",      {"[H, W, DH, DW] = SLANTFAC_GMF(T, AZEL, POS)", "radians", "degrees", "metres", ...
                        "MEAN SEA LEVEL", "2.2e-3 at 5 degrees", "exactly 1", "per radian", "Boehm", "L07304", "SLANTFAC_NUM_THREADS"}
  "slantfac_vmf1",     {"[H, W] = SLANTFAC_VMF1(T, AZEL, POS, AH, AW)", "radians", "degrees", "metres", ...
                        "ELLIPSOID", "Nx2", "2.2e-3 at 5 degrees", "exactly 1", "per radian", "B02406", "SLANTFAC_NUM_THREADS"}
  "slantfac_vmf3",     {"[H, W] = SLANTFAC_VMF3(T, AZEL, POS, AH, AW)", "radians", "degrees", "metres", ...
                        "ELLIPSOID", "Nx2", "2.2e-3 at 5 degrees", "exactly 1", "per radian", "Landskron", "SLANTFAC_NUM_THREADS"}
  "slantfac_gradient", {"[MG, MGN, MGE, DMG] = SLANTFAC_GRADIENT(AZEL)", "SLANTFAC_GRADIENT(AZEL, C)", ...
                        "radians", "0.0032", "0.0031", "per radian", "Chen", "97JB01739", "SLANTFAC_NUM_THREADS"}
  % The slant-delay family: units, the datum, the low-elevation policy
  % where elevations enter, and the citations of GPT3 and the VMF Data
  % Server with ECMWF.
  "slantfac_gpt3",     {"SLANTFAC_GPT3(T, POS)", "SLANTFAC_GPT3(T, POS, STATIC)", "hPa", "degrees Celsius", ...
                        "ELLIPSOID", "UNDU", "built into", "SLANTFAC_GPT3_GRID", "SLANTFAC_NUM_THREADS", ...
                        "Landskron", "10.17616/R3RD2H", "ECMWF"}
  "slantfac_zhd",      {"ZHD = SLANTFAC_ZHD(P, POS)", "hPa", "metres", "ELLIPSOID", "2.2695", ...
                        "Saastamoinen", "Davis", "10.17616/R3RD2H", "ECMWF"}
  "slantfac_zwd",      {"ZWD = SLANTFAC_ZWD(E, TM, LA)", "hPa", "K", "metres", "Askne", ...
                        "10.17616/R3RD2H", "ECMWF"}
  "slantfac_vienna",   {"SOURCE = SLANTFAC_VIENNA(FILES, OROGRAPHY)", "cell array", "ellipsoidal", ...
                        "Low elevations", "line", "Landskron", "Kouba", "10.17616/R3RD2H", "ECMWF"}
  "slantfac_delay",    {"[TOTAL, HYDRO, WET, GRAD] = SLANTFAC_DELAY(T, AZEL, POS)", "SLANTFAC_DELAY(T, AZEL, POS, SOURCE)", ...
                        "MW", "MGN", "MGE", "radians", "degrees", "metres", "ELLIPSOID", "UNDU", ...
                        "Low elevations", "cut-off", "SLANTFAC_NUM_THREADS", "Landskron", ...
                        "10.17616/R3RD2H", "ECMWF"}
  % The laser-ranging family and the precipitable water: units, the
  % domains refused, the height, the papers to cite.
  "slantfac_mendes_pavlis", {"[ZTD, ZHD, ZNHD] = SLANTFAC_MENDES_PAVLIS(P, T, E, LAMBDA, POS)", "hPa", "K", ...
                        "micrometres", "0.355 to 1.064", "ELLIPSOID", "lambdaDomain", "eDomain", "2003.344", ...
                        "SLANTFAC_PWV does not apply", "Mendes", "L14602", "SLANTFAC_NUM_THREADS"}
  "slantfac_vapour_pressure", {"E = SLANTFAC_VAPOUR_PRESSURE(RH, T, P)", "FRACTION", "hPa", "K", "rhDomain", ...
                        "CIPM-81/91", "14.322", "Giacomo", "Davis"}
  "slantfac_fcula",    {"[M, DM] = SLANTFAC_FCULA(AZEL, POS, T)", "radians", "degrees", "metres", "K", ...
                        "ELLIPSOID", "mean sea level", "per radian", "exactly 1", "TDomain", "Mendes", ...
                        "10.1029/2001GL014394", "SLANTFAC_NUM_THREADS"}
  "slantfac_fculb",    {"[M, DM] = SLANTFAC_FCULB(T, AZEL, POS)", "Modified Julian Dates", "day of year", ...
                        "365.25/2", "ELLIPSOID", "per radian", "exactly 1", "Mendes", "10.1029/2001GL014394"}
  "slantfac_optical_delay", {"[TOTAL, HYDRO, NONHYDRO, M] = SLANTFAC_OPTICAL_DELAY(T, AZEL, POS, LAMBDA)", ...
                        "SLANTFAC_OPTICAL_DELAY(T, AZEL, POS, LAMBDA, MET)", "'Mapping'", "'fculb'", "'Datum'", ...
                        "ELLIPSOID", "Low elevations", "cut-off", "lambdaDomain", "metDomain", "Mendes", ...
                        "L14602", "Landskron", "10.17616/R3RD2H", "ECMWF", "SLANTFAC_NUM_THREADS"}
  "slantfac_pwv",      {"PWV = SLANTFAC_PWV(ZWD, TM)", "[PWV, TM] = SLANTFAC_PWV(ZWD, T, POS)", "'Tm', 'bevis'", ...
                        "RADIO", "must not be converted", "TmDomain", "0.6 %", "Bevis", "15787-15801", ...
                        "379-386", "10.17616/R3RD2H"}
};
for f = 1:rows (family)
  name = family{f, 1};
  text = evalc (["help " name]);
  for phrase = [family{f, 2}, {"Example", "prints", "Reference"}]
    assert (! isempty (strfind (text, phrase{1})), "help %s lacks '%s'", name, phrase{1});
  end
  % The example: the lines after "Example" up to "prints" run here, and
  % print the "name = value" lines that follow "prints".
  lines = strtrim (strsplit (text, "\n"));
  % The code starts after the line that ends the example's title with ':'.
  example = find (strncmp (lines, "Example", 7), 1);
  first = example - 1 + find (cellfun (@(l) ! isempty (l) && l(end) == ":", lines(example:end)), 1) + 1;
  last = find (strcmp (lines, "prints"), 1);
  printed = {};
  for k = last + 1:numel (lines)
    pair = regexp (lines{k}, '^(\w+) = (\S+)$', "tokens", "once");
    if isempty (pair)
      break;
    end
    printed{end + 1} = pair;
  end
  assert (! isempty (printed), "help %s: no printed result after 'prints'", name);
  shown = evalc (strjoin (lines(first:last - 1), "\n"));
  format short;
  for p = printed
    got = regexp (shown, ['(?m)^' p{1}{1} ' = (\S+)'], "tokens", "once");
    assert (! isempty (got), "help %s: the example prints no %s", name, p{1}{1});
    assert (abs (str2double (got{1}) - str2double (p{1}{2})) <= 1e-15 * abs (str2double (p{1}{2})),
            "help %s: the example prints %s = %s, the help says %s", name, p{1}{1}, got{1}, p{1}{2});
  end
end

