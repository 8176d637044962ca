#include "literal_models.hpp"

#include <cmath>
#include <cstddef>

#include <slantfac/niell_tables.hpp>

#include "mapping/gmf_coefficients.hpp"
#include "mapping/vmf3_coefficients.hpp"

namespace slantfac_reference {

namespace {

constexpr double PI = 3.141592653589793;

// x**n for a whole exponent n >= 0, as Fortran evaluates it: by repeated
// multiplication, not through pow.
double whole_power(double x, int n) {
    double r = 1.0;
    for (int k = 0; k < n; ++k) {
        r = r * x;
    }
    return r;
}

// The continued fraction of the mapping functions, written out as the
// routines write it: (1 + a/(1 + b/(1 + c))) / (s + a/(s + b/(s + c))).
double fraction(double s, double a, double b, double c) {
    const double beta = b / (s + c);
    const double gamma = a / (s + beta);
    const double topcon = 1.0 + a / (1.0 + b / (1.0 + c));
    return topcon / (s + gamma);
}

// The day of year of VMF3 and GPT3: the Julian Date, the calendar date of
// its day by the Fliegel and Van Flandern integer algorithm, the days of
// the months before it (one more after February in a leap year), plus the
// fraction of the day.
double vienna_day_of_year(double mjd) {
    const double jd = mjd + 2400000.5;
    const double jd_int = std::floor(jd + 0.5);
    double l = jd_int + 68569.0;
    const double n = std::floor(4.0 * l / 146097.0);
    l = l - std::floor((146097.0 * n + 3.0) / 4.0);
    const double i = std::floor(4000.0 * (l + 1.0) / 1461001.0);
    l = l - std::floor(1461.0 * i / 4.0) + 31.0;
    const double j = std::floor(80.0 * l / 2447.0);
    const double day = l - std::floor(2447.0 * j / 80.0);
    l = std::floor(j / 11.0);
    const double month = j + 2.0 - 12.0 * l;
    const double year = 100.0 * (n - 49.0) + i + l;
    const double days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    double doy = 0.0;
    for (int k = 0; k < static_cast<int>(month) - 1; ++k) {
        doy = doy + days[k];
    }
    doy = doy + day;
    const bool leap = (std::fmod(year, 4.0) == 0.0 && std::fmod(year, 100.0) != 0.0) ||
                      std::fmod(year, 400.0) == 0.0;
    if (leap && month > 2.0) {
        doy = doy + 1.0;
    }
    return doy + mjd - std::floor(mjd);
}

}  // namespace

void literal_gmf(double mjd, double elevation, double latitude, double longitude, double height,
                 double* hydrostatic_out, double* wet_out) {
    using namespace slantfac::detail;
    const double dlat = latitude * PI / 180.0;
    const double dlon = longitude * PI / 180.0;
    const double twopi = 2.0 * PI;

    // Reference day 28 January; a continuous day count from 1980.
    const double doy = mjd - 44239.0 + 1.0 - 28.0;

    // Legendre functions of t = sin(lat) from their explicit sum
    // (Heiskanen and Moritz 1967, eq. 1-62), the factorials first.
    const double t = std::sin(dlat);
    const int nmax = 9;
    double dfac[2 * nmax + 2];
    dfac[0] = 1.0;
    for (int i = 1; i <= 2 * nmax + 1; ++i) {
        dfac[i] = dfac[i - 1] * i;
    }
    double p[nmax + 1][nmax + 1] = {};
    for (int n = 0; n <= nmax; ++n) {
        for (int m = 0; m <= n; ++m) {
            const int ir = (n - m) / 2;
            double sum = 0.0;
            for (int k = 0; k <= ir; ++k) {
                const double sign = k % 2 == 0 ? 1.0 : -1.0;
                sum = sum + sign * dfac[2 * n - 2 * k] / dfac[k] / dfac[n - k] /
                                dfac[n - m - 2 * k] * whole_power(t, n - m - 2 * k);
            }
            p[n][m] = 1.0 / whole_power(2.0, n) * std::sqrt(whole_power(1.0 - t * t, m)) * sum;
        }
    }

    // Spherical harmonics, n outer, m inner.
    double ap[GMF_TERMS];
    double bp[GMF_TERMS];
    int i = 0;
    for (int n = 0; n <= nmax; ++n) {
        for (int m = 0; m <= n; ++m) {
            ap[i] = p[n][m] * std::cos(m * dlon);
            bp[i] = p[n][m] * std::sin(m * dlon);
            i = i + 1;
        }
    }

    // The seasonal cosines, each once.
    const double annual = std::cos(doy / 365.25 * twopi);

    // Hydrostatic: b, c (with the hemisphere's phase) and a.
    const double bh = 0.0029;
    const double c0h = 0.062;
    double phh, c11h, c10h;
    if (latitude < 0.0) {
        phh = PI;
        c11h = 0.007;
        c10h = 0.002;
    } else {
        phh = 0.0;
        c11h = 0.005;
        c10h = 0.001;
    }
    const double ch =
        c0h + ((std::cos(doy / 365.25 * twopi + phh) + 1.0) * c11h / 2.0 + c10h) *
                  (1.0 - std::cos(dlat));
    double ahm = 0.0;
    double aha = 0.0;
    for (int k = 0; k < GMF_TERMS; ++k) {
        ahm = ahm + (GMF_AH_MEAN[k] * ap[k] + GMF_BH_MEAN[k] * bp[k]);
        aha = aha + (GMF_AH_AMP[k] * ap[k] + GMF_BH_AMP[k] * bp[k]);
    }
    ahm = ahm * 1e-5;
    aha = aha * 1e-5;
    const double ah = ahm + aha * annual;

    const double sine = std::sin(elevation);
    double gmfh = fraction(sine, ah, bh, ch);

    // Height correction (Niell 1996), the height in km.
    const double hs_km = height / 1000.0;
    const double ht_corr_coef =
        1.0 / sine - fraction(sine, slantfac::A_HT, slantfac::B_HT, slantfac::C_HT);
    gmfh = gmfh + ht_corr_coef * hs_km;

    // Wet.
    const double bw = 0.00146;
    const double cw = 0.04391;
    double awm = 0.0;
    double awa = 0.0;
    for (int k = 0; k < GMF_TERMS; ++k) {
        awm = awm + (GMF_AW_MEAN[k] * ap[k] + GMF_BW_MEAN[k] * bp[k]);
        awa = awa + (GMF_AW_AMP[k] * ap[k] + GMF_BW_AMP[k] * bp[k]);
    }
    awm = awm * 1e-5;
    awa = awa * 1e-5;
    const double aw = awm + awa * annual;

    *hydrostatic_out = gmfh;
    *wet_out = fraction(sine, aw, bw, cw);
}

void literal_vmf3_ht(double mjd, double elevation, double latitude, double longitude,
                     double height, double ah, double aw, double* hydrostatic_out,
                     double* wet_out) {
    using namespace slantfac::detail;
    const double lat = latitude * PI / 180.0;
    const double lon = longitude * PI / 180.0;

    const double doy = vienna_day_of_year(mjd);

    // The unit vector from the polar distance.
    const double pol_dist = PI / 2.0 - lat;
    const double x = std::sin(pol_dist) * std::cos(lon);
    const double y = std::sin(pol_dist) * std::sin(lon);
    const double z = std::cos(pol_dist);

    // Legendre functions times cos(m lon) (V) and sin(m lon) (W) by their
    // recursion, in a table of degree n + 1 and order m + 1.
    const int nmax = VMF3_DEGREE;
    double v[nmax + 2][nmax + 2] = {};
    double w[nmax + 2][nmax + 2] = {};
    v[0][0] = 1.0;
    w[0][0] = 0.0;
    v[1][0] = z * v[0][0];
    w[1][0] = 0.0;
    for (int n = 2; n <= nmax; ++n) {
        v[n][0] = ((2 * n - 1) * z * v[n - 1][0] - (n - 1) * v[n - 2][0]) / n;
        w[n][0] = 0.0;
    }
    for (int m = 1; m <= nmax; ++m) {
        v[m][m] = (2 * m - 1) * (x * v[m - 1][m - 1] - y * w[m - 1][m - 1]);
        w[m][m] = (2 * m - 1) * (x * w[m - 1][m - 1] + y * v[m - 1][m - 1]);
        if (m < nmax) {
            v[m + 1][m] = (2 * m + 1) * z * v[m][m];
            w[m + 1][m] = (2 * m + 1) * z * w[m][m];
        }
        for (int n = m + 2; n <= nmax; ++n) {
            v[n][m] = ((2 * n - 1) * z * v[n - 1][m] - (n + m - 1) * v[n - 2][m]) / (n - m);
            w[n][m] = ((2 * n - 1) * z * w[n - 1][m] - (n + m - 1) * w[n - 2][m]) / (n - m);
        }
    }
    double vnm[VMF3_TERMS];
    double wnm[VMF3_TERMS];
    int i = 0;
    for (int n = 0; n <= nmax; ++n) {
        for (int m = 0; m <= n; ++m) {
            vnm[i] = v[n][m];
            wnm[i] = w[n][m];
            i = i + 1;
        }
    }

    // Each of the 20 seasonal parameters summed over the terms on its own.
    double parameter[VMF3_PARAMETERS];
    for (int q = 0; q < VMF3_PARAMETERS; ++q) {
        double sum = 0.0;
        for (int k = 0; k < VMF3_TERMS; ++k) {
            sum = sum + (VMF3_ANM[k][q] * vnm[k] + VMF3_BNM[k][q] * wnm[k]);
        }
        parameter[q] = sum;
    }

    // The seasonal factors, each once, and b and c.
    const double cos_annual = std::cos(doy / 365.25 * 2.0 * PI);
    const double sin_annual = std::sin(doy / 365.25 * 2.0 * PI);
    const double cos_semiannual = std::cos(doy / 365.25 * 4.0 * PI);
    const double sin_semiannual = std::sin(doy / 365.25 * 4.0 * PI);
    double bc[VMF3_QUANTITIES];
    for (int q = 0; q < VMF3_QUANTITIES; ++q) {
        const double* s = parameter + VMF3_PARTS * q;
        bc[q] = s[0] + s[1] * cos_annual + s[2] * sin_annual + s[3] * cos_semiannual +
                s[4] * sin_semiannual;
    }

    const double sine = std::sin(elevation);
    double mfh = fraction(sine, ah, bc[VMF3_BH], bc[VMF3_CH]);
    const double mfw = fraction(sine, aw, bc[VMF3_BW], bc[VMF3_CW]);

    // Niell's height correction with the ellipsoidal height.
    const double ht_corr_coef =
        1.0 / sine - fraction(sine, slantfac::A_HT, slantfac::B_HT, slantfac::C_HT);
    mfh = mfh + ht_corr_coef * height / 1000.0;

    *hydrostatic_out = mfh;
    *wet_out = mfw;
}

void literal_gpt3(const std::vector<double>& grid, double mjd, double latitude,
                  double longitude, double height, double* quantities_out) {
    // The grid as gpt3_grid_values lays it out: a header and the path, then
    // 62 values a cell.
    const std::size_t first_cell = 4 + static_cast<std::size_t>(grid[3]);
    const int columns = 62;
    auto value = [&](int cell, int column) {
        return grid[first_cell + static_cast<std::size_t>(cell - 1) * columns +
                    static_cast<std::size_t>(column)];
    };
    // The columns of each quantity's five seasonal terms.
    enum { P = 0, T = 5, Q = 10, DT = 15, UNDU = 20, HS = 21, AH = 22, AW = 27, LA = 32,
           TM = 37, GN_H = 42, GE_H = 47, GN_W = 52, GE_W = 57 };

    const double doy = vienna_day_of_year(mjd);
    const double cosfy = std::cos(doy / 365.25 * 2.0 * PI);
    const double coshy = std::cos(doy / 365.25 * 4.0 * PI);
    const double sinfy = std::sin(doy / 365.25 * 2.0 * PI);
    const double sinhy = std::sin(doy / 365.25 * 4.0 * PI);
    auto seasonal = [&](int cell, int column) {
        return value(cell, column) + value(cell, column + 1) * cosfy +
               value(cell, column + 2) * sinfy + value(cell, column + 3) * coshy +
               value(cell, column + 4) * sinhy;
    };

    // Physical constants.
    const double gm = 9.80665;
    const double dmtr = 28.965e-3;
    const double rg = 8.3143;

    // The cell search.
    double plon = longitude;
    if (plon < 0.0) {
        plon = plon + 360.0;
    }
    const double ppod = -latitude + 90.0;
    int ipod = static_cast<int>(std::floor((ppod + 5.0) / 5.0));
    int ilon = static_cast<int>(std::floor((plon + 5.0) / 5.0));
    const double diffpod = (ppod - (ipod * 5.0 - 2.5)) / 5.0;
    const double difflon = (plon - (ilon * 5.0 - 2.5)) / 5.0;
    if (ipod == 37) {
        ipod = 36;
    }
    if (ilon == 73) {
        ilon = 1;
    }
    if (ilon == 0) {
        ilon = 72;
    }
    int indx[4];
    indx[0] = (ipod - 1) * 72 + ilon;
    const bool bilinear = ppod > 2.5 && ppod < 177.5;
    int cells = 1;
    if (bilinear) {
        const int ipod1 = ipod + static_cast<int>((diffpod > 0) - (diffpod < 0));
        int ilon1 = ilon + static_cast<int>((difflon > 0) - (difflon < 0));
        if (ilon1 == 73) {
            ilon1 = 1;
        }
        if (ilon1 == 0) {
            ilon1 = 72;
        }
        indx[1] = (ipod1 - 1) * 72 + ilon;
        indx[2] = (ipod - 1) * 72 + ilon1;
        indx[3] = (ipod1 - 1) * 72 + ilon1;
        cells = 4;
    }

    // Every quantity of each cell, reduced to the height.
    double quantity[4][13];
    for (int l = 0; l < cells; ++l) {
        const int ix = indx[l];
        const double undu = value(ix, UNDU);
        const double hgt = height - undu;
        const double redh = hgt - value(ix, HS);
        const double t0 = seasonal(ix, T);
        const double p0 = seasonal(ix, P);
        const double ql = seasonal(ix, Q);
        const double dtl = seasonal(ix, DT);
        const double tl = t0 + dtl * redh - 273.15;
        const double tv = t0 * (1.0 + 0.6077 * ql);
        const double c = gm * dmtr / (rg * tv);
        const double pl = (p0 * std::exp(-c * redh)) / 100.0;
        const double lal = seasonal(ix, LA);
        const double e0 = ql * p0 / (0.622 + 0.378 * ql) / 100.0;
        const double el = e0 * std::pow(100.0 * pl / p0, lal + 1.0);
        double* r = quantity[l];
        r[0] = pl;
        r[1] = tl;
        r[2] = dtl * 1000.0;
        r[3] = seasonal(ix, TM);
        r[4] = el;
        r[5] = seasonal(ix, AH);
        r[6] = seasonal(ix, AW);
        r[7] = lal;
        r[8] = undu;
        r[9] = seasonal(ix, GN_H);
        r[10] = seasonal(ix, GE_H);
        r[11] = seasonal(ix, GN_W);
        r[12] = seasonal(ix, GE_W);
    }
    if (!bilinear) {
        for (int k = 0; k < 13; ++k) {
            quantities_out[k] = quantity[0][k];
        }
        return;
    }
    // Bilinear between the four cells.
    const double dnpod1 = std::fabs(diffpod);
    const double dnpod2 = 1.0 - dnpod1;
    const double dnlon1 = std::fabs(difflon);
    const double dnlon2 = 1.0 - dnlon1;
    for (int k = 0; k < 13; ++k) {
        const double r1 = dnpod2 * quantity[0][k] + dnpod1 * quantity[1][k];
        const double r2 = dnpod2 * quantity[2][k] + dnpod1 * quantity[3][k];
        quantities_out[k] = dnlon2 * r1 + dnlon1 * r2;
    }
}

}  // namespace slantfac_reference
