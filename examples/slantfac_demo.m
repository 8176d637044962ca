% What slantfac gives for two sites: the hydrostatic and wet mapping
% functions at a range of elevations, and the seasonal swing of the
% hydrostatic one through a year. Runs in Octave and MATLAB with slantfac on
% the path.

mjd = @(y, m, d) datenum (y, m, d) - datenum (1858, 11, 17);  % Modified Julian Date
sites = struct ("name", {"Wettzell", "Hobart"}, ...
                "pos", {[49.1450, 12.8780, 666.0], [-42.8047, 147.4381, 41.0]});
epoch = mjd (2024, 6, 15) + 0.5;  % 15 June 2024, 12:00 UTC
elevations = [90 60 30 15 10 7 5 3];

printf ("Niell mapping functions on 15 June 2024, 12:00 UTC (MJD %.1f)\n\n", epoch);
printf ("%-10s", "elev [deg]");
for s = sites
  printf ("  %16s  %14s", [s.name " hydro"], [s.name " wet"]);
end
printf ("\n");
for e = elevations
  printf ("%10g", e);
  for s = sites
    [hydro, wet] = slantfac (epoch, [0, e * pi / 180], s.pos);
    printf ("  %16.6f  %14.6f", hydro, wet);
  end
  printf ("\n");
end

printf ("\nSeasonal swing of the hydrostatic function at 5 deg elevation, 2024\n\n");
printf ("%-10s", "date");
for s = sites
  printf ("  %12s", s.name);
end
printf ("\n");
months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
for m = 1:12
  printf ("%-10s", sprintf ("1 %s", months{m}));
  for s = sites
    printf ("  %12.6f", slantfac (mjd (2024, m, 1), [0, 5 * pi / 180], s.pos));
  end
  printf ("\n");
end
zhd = 2.3;  % a typical zenith hydrostatic delay, metres
[hydro, wet] = slantfac (epoch, [0, 5 * pi / 180], sites(1).pos);
printf ("\nAt 5 deg, a %.1f m zenith hydrostatic delay at %s becomes %.3f m along the line of sight.\n", ...
        zhd, sites(1).name, hydro * zhd);
