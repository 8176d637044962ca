function release_octave_delays (troposphere, results_file)
  % GPT3 with no file named and the Vienna sample files of TROPOSPHERE
  % (tests/data/troposphere of the source tree, by absolute path) through
  % the installed package: the README's case (37.5 N, 277.5 E, 100 m, MJD
  % 58447, azimuth 30 degrees, elevations 5, 10, 30, 90 degrees) from GPT3,
  % from the VMF3 5x5 sample grid with and without its orography file;
  % Orekit's GPT3 case; the site-wise file orekit_r4.vmf3_g. The results go
  % to RESULTS_FILE as installed_delays.py reads them, and each call to the
  % global release_calls (release_record), for the toolbox's modules to
  % give the same bits.
  degree = pi / 180;
  azel = [repmat(30 * degree, 4, 1), [5; 10; 30; 90] * degree];
  pos = [37.5, 277.5, 100];
  fid = fopen (results_file, 'w');
  if fid < 0
    error ('release_octave_delays: cannot write %s', results_file);
  end
  gpt3_total = write_delays (fid, 'gpt3_readme', azel, pos);
  % The README's MATLAB call, its angles to 4 decimals (azimuth 30,
  % elevation 9.998 degrees): within 1 cm of the total at 10 degrees.
  total = release_record ('slantfac_delay', 58447, [0.5236, 0.1745], pos);
  if ~(abs (total - gpt3_total(2)) < 0.01)
    error ('release_octave_delays: the README''s call gave %.17g m, not about %.4f m', total, gpt3_total(2));
  end
  grid = [troposphere '/samples/VMF3_20181125.H00_5x5'];
  named = release_record ('slantfac_vienna', grid, [troposphere '/samples/orography_ell_5x5']);
  write_delays (fid, 'vmf3_grid_orography', azel, pos, named);
  builtin = release_record ('slantfac_vienna', grid);
  write_delays (fid, 'vmf3_grid_builtin', azel, pos, builtin);
  g = cell (1, 13);
  [g{:}] = release_record ('slantfac_gpt3', 56141, [48.20, 16.37, 156]);
  names = {'p', 'T', 'dT', 'Tm', 'e', 'ah', 'aw', 'la', 'undu', 'Gn_h', 'Ge_h', 'Gn_w', 'Ge_w'};
  for k = 1:13
    write_line (fid, 'gpt3_orekit', names{k}, g{k});
  end
  site = release_record ('slantfac_vienna', [troposphere '/orekit_r4.vmf3_g']);
  write_delays (fid, 'vmf3_site', [0, 10 * degree], pos, site, 51544.49925713);
  if fclose (fid) ~= 0
    error ('release_octave_delays: cannot write %s', results_file);
  end
end

function total = write_delays (fid, name, azel, pos, source, t)
  if nargin < 6
    t = 58447;
  end
  arguments = {t, azel, pos};
  if nargin >= 5
    arguments{end+1} = source;
  end
  d = cell (1, 4);
  [d{:}] = release_record ('slantfac_delay', arguments{:});
  quantities = {'total', 'hydro', 'wet', 'grad'};
  for k = 1:4
    write_line (fid, name, quantities{k}, d{k});
  end
  total = d{1};
end

function write_line (fid, name, quantity, values)
  bits = cellstr (num2hex (values(:)));
  fprintf (fid, '%s %s %s\n', name, quantity, strjoin (bits', ' '));
end
