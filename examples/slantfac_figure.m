% Draws the figure of the README: the hydrostatic and wet mapping functions
% against elevation at a few latitudes (times the sine of the elevation,
% which takes out the common 1/sin(e) growth and shows how they differ), and
% the seasonal swing of the hydrostatic one through a year, from the built
% slantfac_batch. Headless:
% Octave's gnuplot toolkit writes the PNG named by the variable OUTPUT
% (default slantfac-mapping-functions.png in the working folder).

if (! exist ("output", "var"))
  output = "slantfac-mapping-functions.png";
end
warning ("off", "Octave:gnuplot-graphics");
graphics_toolkit ("gnuplot");
figure ("visible", "off", "position", [0 0 1000 420]);

mjd = @(y, m, d) datenum (y, m, d) - datenum (1858, 11, 17);
colours = [0.00 0.45 0.74; 0.85 0.33 0.10; 0.47 0.67 0.19; 0.49 0.18 0.56; 0.30 0.30 0.30];

subplot (1, 2, 1);
elevation = logspace (log10 (3), log10 (90), 300)';
latitudes = [15 45 75];
hold on;
for k = 1:numel (latitudes)
  [hydro, wet] = slantfac_batch (mjd (2024, 1, 28), [zeros(size (elevation)), elevation * pi / 180], ...
                                 [latitudes(k), 0, 0]);
  sine = sin (elevation * pi / 180);
  plot (elevation, hydro .* sine, "-", "color", colours(k, :), "linewidth", 2);
  plot (elevation, wet .* sine, "--", "color", colours(k, :), "linewidth", 2);
end
hold off;
grid on;
set (gca, "xscale", "log", "xtick", [3 5 10 20 45 90], "xticklabel", {"3", "5", "10", "20", "45", "90"});
xlim ([3 90]);
xlabel ("elevation (degrees, log scale)");
ylabel ("mapping function x sin(elevation)");
title ("Hydrostatic (solid), wet (dashed); 28 Jan 2024");
legend ({"15° hydro", "15° wet", "45° hydro", "45° wet", "75° hydro", "75° wet"}, "location", "southeast");

subplot (1, 2, 2);
days = (0:365)';
t = mjd (2024, 1, 1) + days;
latitudes = [30 45 60 75 -45];
hold on;
for k = 1:numel (latitudes)
  hydro = slantfac_batch (t, [0, 5 * pi / 180], [latitudes(k), 0, 0]);
  plot (days, hydro, "-", "color", colours(k, :), "linewidth", 2);
end
hold off;
grid on;
xlim ([0 365]);
xlabel ("day of 2024");
ylabel ("hydrostatic mapping function at 5° elevation");
title ("Hydrostatic at 5° elevation through 2024");
legend ({"30° N", "45° N", "60° N", "75° N", "45° S"}, "location", "southeast");

print (output, "-dpngcairo", "-r96");
printf ("wrote %s\n", output);
