// Writes src/elementary/elementary_tables.hpp: every constant and table of
// the correctly rounded sin, cos, exp, log and of pow, computed with MPFR at
// 1600 bits and rounded to nearest (doubles) or truncated (the fixed-point
// words). The test elementary_tables runs this program and compares its
// output with the checked-in header byte for byte.
//
// Usage: generate_tables [OUTPUT]   (standard output without OUTPUT)

#include <mpfr.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr mpfr_prec_t PREC = 1600;

// One MPFR number with its own lifetime.
struct real {
    mpfr_t v;
    real() {
        mpfr_init2(v, PREC);
        mpfr_set_zero(v, 1);
    }
    explicit real(double d) {
        mpfr_init2(v, PREC);
        mpfr_set_d(v, d, MPFR_RNDN);
    }
    real(const real& o) {
        mpfr_init2(v, PREC);
        mpfr_set(v, o.v, MPFR_RNDN);
    }
    real& operator=(const real& o) {
        mpfr_set(v, o.v, MPFR_RNDN);
        return *this;
    }
    ~real() { mpfr_clear(v); }
};

real operator+(const real& a, const real& b) {
    real r;
    mpfr_add(r.v, a.v, b.v, MPFR_RNDN);
    return r;
}
real operator-(const real& a, const real& b) {
    real r;
    mpfr_sub(r.v, a.v, b.v, MPFR_RNDN);
    return r;
}
real operator*(const real& a, const real& b) {
    real r;
    mpfr_mul(r.v, a.v, b.v, MPFR_RNDN);
    return r;
}
real operator/(const real& a, const real& b) {
    real r;
    mpfr_div(r.v, a.v, b.v, MPFR_RNDN);
    return r;
}

real pi() {
    real r;
    mpfr_const_pi(r.v, MPFR_RNDN);
    return r;
}
real ln2() {
    real r;
    mpfr_const_log2(r.v, MPFR_RNDN);
    return r;
}
real sin_of(const real& a) {
    real r;
    mpfr_sin(r.v, a.v, MPFR_RNDN);
    return r;
}
real cos_of(const real& a) {
    real r;
    mpfr_cos(r.v, a.v, MPFR_RNDN);
    return r;
}
real log_of(const real& a) {
    real r;
    mpfr_log(r.v, a.v, MPFR_RNDN);
    return r;
}
real exp2_of(const real& a) {
    real r;
    mpfr_exp2(r.v, a.v, MPFR_RNDN);
    return r;
}
double to_double(const real& a) { return mpfr_get_d(a.v, MPFR_RNDN); }

// a rounded to nearest with `bits` significant bits.
double round_to_bits(const real& a, int bits) {
    mpfr_t t;
    mpfr_init2(t, bits);
    mpfr_set(t, a.v, MPFR_RNDN);
    double d = mpfr_get_d(t, MPFR_RNDN);
    mpfr_clear(t);
    return d;
}

// log2 of |a|, for the error bounds in the comments.
double log2_abs(const real& a) {
    if (mpfr_zero_p(a.v)) {
        return -HUGE_VAL;
    }
    real t;
    mpfr_abs(t.v, a.v, MPFR_RNDN);
    mpfr_log2(t.v, t.v, MPFR_RNDN);
    return mpfr_get_d(t.v, MPFR_RNDN);
}

std::string hex(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", d);
    return buf;
}

// The first `count` 32-bit words of the fraction of a (0 <= a), most
// significant first, truncated; also returns floor(a).
std::vector<std::uint32_t> fraction_words(const real& a, int count, std::uint32_t* integer_part) {
    real t = a;
    real fl;
    mpfr_floor(fl.v, t.v);
    *integer_part = static_cast<std::uint32_t>(mpfr_get_ui(fl.v, MPFR_RNDZ));
    t = t - fl;
    std::vector<std::uint32_t> words;
    for (int i = 0; i < count; ++i) {
        mpfr_mul_2ui(t.v, t.v, 32, MPFR_RNDN);
        mpfr_floor(fl.v, t.v);
        words.push_back(static_cast<std::uint32_t>(mpfr_get_ui(fl.v, MPFR_RNDZ)));
        t = t - fl;
    }
    return words;
}

struct output {
    std::FILE* f;
    void line(const std::string& s) { std::fprintf(f, "%s\n", s.c_str()); }
};

void double_array(output& out, const char* name, const std::vector<double>& v,
                  std::size_t per_line = 3) {
    std::fprintf(out.f, "alignas(64) inline constexpr double %s[%zu] = {\n", name, v.size());
    for (std::size_t i = 0; i < v.size(); i += per_line) {
        std::string row = "   ";
        for (std::size_t j = i; j < i + per_line && j < v.size(); ++j) {
            row += " " + hex(v[j]) + ",";
        }
        out.line(row);
    }
    out.line("};");
}

// The words of a fixed-point number, least significant first (the order
// of the multiword arithmetic): `fraction` words after the point, then the
// integer word.
void fixed_constant(output& out, const char* name, const real& a, int fraction) {
    std::uint32_t integer = 0;
    std::vector<std::uint32_t> w = fraction_words(a, fraction, &integer);
    std::fprintf(out.f, "inline constexpr std::uint32_t %s[%d] = {", name, fraction + 1);
    for (int i = fraction - 1; i >= 0; --i) {
        std::fprintf(out.f, "%s0x%08" PRIx32 ",", (fraction - 1 - i) % 6 == 0 ? "\n    " : " ",
                     w[static_cast<std::size_t>(i)]);
    }
    std::fprintf(out.f, "\n    0x%08" PRIx32 "};\n", integer);
}

}  // namespace

int main(int argc, char** argv) {
    std::FILE* f = stdout;
    if (argc > 1) {
        f = std::fopen(argv[1], "w");
        if (!f) {
            std::fprintf(stderr, "generate_tables: cannot write %s\n", argv[1]);
            return 1;
        }
    }
    output out{f};
    const real PI = pi();
    const real LN2 = ln2();
    const real ONE(1.0);
    const real HALF_PI = PI / real(2.0);

    out.line("// The constants and tables of the correctly rounded elementary functions.");
    out.line("// Generated by tests/elementary/generate_tables.cpp from MPFR at 1600 bits");
    out.line("// (doubles rounded to nearest, fixed-point words truncated); do not edit:");
    out.line("// the test elementary_tables regenerates this file and compares. Not installed.");
    out.line("#ifndef SLANTFAC_ELEMENTARY_TABLES_HPP");
    out.line("#define SLANTFAC_ELEMENTARY_TABLES_HPP");
    out.line("");
    out.line("#include <cstdint>");
    out.line("");
    out.line("namespace slantfac::detail::cr_tables {");
    out.line("");

    // --- Cody-Waite pi/2 ---
    {
        double p1 = to_double(HALF_PI);
        double p2 = to_double(HALF_PI - real(p1));
        double p3 = to_double(HALF_PI - real(p1) - real(p2));
        real rest = HALF_PI - real(p1) - real(p2) - real(p3);
        out.line("// pi/2 = PIO2_1 + PIO2_2 + PIO2_3 + d with each part the double nearest the");
        std::fprintf(f, "// rest, |d| = 2^%.2f; TWO_OVER_PI is the double nearest 2/pi.\n",
                     log2_abs(rest));
        out.line("inline constexpr double PIO2_1 = " + hex(p1) + ";");
        out.line("inline constexpr double PIO2_2 = " + hex(p2) + ";");
        out.line("inline constexpr double PIO2_3 = " + hex(p3) + ";");
        out.line("inline constexpr double TWO_OVER_PI = " + hex(to_double(real(2.0) / PI)) + ";");
        out.line("");
    }

    // --- sin(k/256), cos(k/256) ---
    {
        const int rows = 403;  // k/256 <= 1.5703 < pi/2: every cosine positive
        std::vector<double> sh, sl, ch, cl;
        double worst = -HUGE_VAL;
        for (int k = 0; k < rows; ++k) {
            real a = real(static_cast<double>(k)) / real(256.0);
            real s = sin_of(a), c = cos_of(a);
            double h = to_double(s);
            double l = to_double(s - real(h));
            sh.push_back(h);
            sl.push_back(l);
            if (k > 0) {
                worst = std::fmax(worst, log2_abs(s - real(h) - real(l)) - log2_abs(s));
            }
            h = to_double(c);
            l = to_double(c - real(h));
            ch.push_back(h);
            cl.push_back(l);
            worst = std::fmax(worst, log2_abs(c - real(h) - real(l)) - log2_abs(c));
        }
        out.line("// sin(k/256) = SIN_COS[4k] + SIN_COS[4k+1] and cos(k/256) = SIN_COS[4k+2] +");
        std::fprintf(f,
                     "// SIN_COS[4k+3], k = 0..%d (k/256 up to pi/2, round(256 x) for x <= "
                     "1.5708), each pair within\n",
                     rows - 1);
        std::fprintf(
            f, "// 2^%.2f of its value (relative); a row's four doubles lie together, for the\n",
            worst);
        out.line("// vector paths' row loads.");
        std::fprintf(f, "inline constexpr int SIN_COS_ROWS = %d;\n", rows);
        std::vector<double> rows4;
        for (std::size_t k = 0; k < sh.size(); ++k) {
            rows4.insert(rows4.end(), {sh[k], sl[k], ch[k], cl[k]});
        }
        double_array(out, "SIN_COS", rows4, 4);
        out.line("");
    }

    // --- exp: ln2/256 in three parts, 2^(i/256) ---
    {
        real l = LN2 / real(256.0);
        double l1 = round_to_bits(l, 34);
        double l2 = to_double(l - real(l1));
        double l3 = to_double(l - real(l1) - real(l2));
        real rest = l - real(l1) - real(l2) - real(l3);
        out.line(
            "// ln2/256 = LN2_256_1 + LN2_256_2 + LN2_256_3 + d: LN2_256_1 has 34 significant");
        out.line("// bits (k * LN2_256_1 is exact for |k| < 2^19), the others are the doubles");
        std::fprintf(
            f, "// nearest the rest, |d| = 2^%.2f; INV_LN2_256 is the double nearest 256/ln2.\n",
            log2_abs(rest));
        out.line("inline constexpr double LN2_256_1 = " + hex(l1) + ";");
        out.line("inline constexpr double LN2_256_2 = " + hex(l2) + ";");
        out.line("inline constexpr double LN2_256_3 = " + hex(l3) + ";");
        out.line("inline constexpr double INV_LN2_256 = " + hex(to_double(real(256.0) / LN2)) +
                 ";");
        std::vector<double> th, tl;
        double worst = -HUGE_VAL;
        for (int i = 0; i < 256; ++i) {
            real v = exp2_of(real(static_cast<double>(i)) / real(256.0));
            double h = to_double(v);
            double lo = to_double(v - real(h));
            th.push_back(h);
            tl.push_back(lo);
            worst = std::fmax(worst, log2_abs(v - real(h) - real(lo)) - log2_abs(v));
        }
        std::fprintf(
            f, "// 2^(i/256) = EXP2_HI[i] + EXP2_LO[i], i = 0..255, within 2^%.2f (relative).\n",
            worst);
        double_array(out, "EXP2_HI", th);
        double_array(out, "EXP2_LO", tl);
        out.line("");
    }

    // --- log: 1/m in 256 intervals, -log of it ---
    {
        double lh = round_to_bits(LN2, 42);
        double ll = to_double(LN2 - real(lh));
        real rest = LN2 - real(lh) - real(ll);
        out.line("// ln2 = LN2_HI + LN2_LO + d: LN2_HI has 42 significant bits (e * LN2_HI is");
        std::fprintf(
            f, "// exact for |e| < 2^11), LN2_LO is the double nearest the rest, |d| = 2^%.2f.\n",
            log2_abs(rest));
        out.line("inline constexpr double LN2_HI = " + hex(lh) + ";");
        out.line("inline constexpr double LN2_LO = " + hex(ll) + ";");
        // the first interval reaching beyond sqrt 2
        int split = 0;
        while (1.0 + (split + 1) / 256.0 <= std::sqrt(2.0)) {
            ++split;
        }
        std::vector<double> cs, th, tl;
        double worst_z = 0.0, worst = -HUGE_VAL;
        for (int i = 0; i < 256; ++i) {
            double c;
            if (i == 0) {
                c = 1.0;
            } else if (i == 255) {
                c = 0.5;
            } else {
                // the multiple of 2^-9 nearest 1/(the middle of the interval)
                real mid = ONE + real((i + 0.5) / 256.0);
                real inv = ONE / mid;
                c = std::nearbyint(to_double(inv) * 512.0) / 512.0;
            }
            for (double m : {1.0 + i / 256.0, 1.0 + (i + 1) / 256.0}) {
                worst_z = std::fmax(worst_z, std::fabs(m * c - 1.0));
            }
            real t = real(0.0) - log_of(real(c));
            if (i >= split) {
                t = t - LN2;
            }
            double h = to_double(t);
            double lo = to_double(t - real(h));
            cs.push_back(c);
            th.push_back(h);
            tl.push_back(lo);
            if (i != 0 && i != 255) {
                worst = std::fmax(worst, log2_abs(t - real(h) - real(lo)) - log2_abs(t));
            }
        }
        out.line("// The mantissa m in [1, 2) of x lies in [1 + i/256, 1 + (i+1)/256) for i its");
        out.line("// top 8 fraction bits; LOG_C[i] is a multiple of 2^-9 near 1/m (1 for i = 0,");
        std::fprintf(f,
                     "// 1/2 for i = 255) with |m * LOG_C[i] - 1| <= 2^%.4f on the interval, so\n",
                     std::log2(worst_z));
        out.line(
            "// that z = m * LOG_C[i] - 1 is a double exactly. -log(LOG_C[i]) for i < LOG_SPLIT,");
        out.line("// and -log(LOG_C[i]) - ln2 for i >= LOG_SPLIT (m >= 1.4140625, near sqrt 2:");
        out.line("// those mantissas count as m/2 with one more in the exponent) is");
        std::fprintf(
            f, "// LOG_T_HI[i] + LOG_T_LO[i] within 2^%.2f (relative; exactly 0 for i = 0, 255).\n",
            worst);
        std::fprintf(f, "inline constexpr int LOG_SPLIT = %d;\n", split);
        out.line("// Row i: LOG_C[i], LOG_T_HI[i], LOG_T_LO[i], 0 (a row's doubles together, for");
        out.line("// the vector paths' row loads).");
        std::vector<double> rows4;
        for (std::size_t i = 0; i < cs.size(); ++i) {
            rows4.insert(rows4.end(), {cs[i], th[i], tl[i], 0.0});
        }
        double_array(out, "LOG_ROWS", rows4, 4);
        out.line("");
    }

    // --- polynomial coefficients ---
    {
        out.line(
            "// Taylor coefficients (sin t - t, cos t - 1, e^r - 1 - r, log1p z - z + z^2/2),");
        out.line("// each the double nearest its value.");
        auto fact = [](int n) {
            real r(1.0);
            for (int i = 2; i <= n; ++i) {
                r = r * real(static_cast<double>(i));
            }
            return r;
        };
        for (int n : {3, 5, 7}) {
            double v = to_double(ONE / fact(n));
            std::fprintf(f, "inline constexpr double SIN_C%d = %s;  // %s1/%d!\n", n,
                         hex((n % 4 == 3) ? -v : v).c_str(), n % 4 == 3 ? "-" : "", n);
        }
        for (int n : {2, 4, 6, 8}) {
            double v = to_double(ONE / fact(n));
            std::fprintf(f, "inline constexpr double COS_C%d = %s;  // %s1/%d!\n", n,
                         hex((n % 4 == 2) ? -v : v).c_str(), n % 4 == 2 ? "-" : "", n);
        }
        for (int n = 2; n <= 7; ++n) {
            std::fprintf(f, "inline constexpr double EXP_C%d = %s;  // 1/%d!\n", n,
                         hex(to_double(ONE / fact(n))).c_str(), n);
        }
        for (int n = 3; n <= 11; ++n) {
            double v = to_double(ONE / real(static_cast<double>(n)));
            std::fprintf(f, "inline constexpr double LOG_C%d = %s;  // %s1/%d\n", n,
                         hex(n % 2 ? v : -v).c_str(), n % 2 ? "" : "-", n);
        }
        // 1/3 as a double-double, for the third term of pow's logarithm
        double t1 = to_double(ONE / real(3.0));
        double t2 = to_double(ONE / real(3.0) - real(t1));
        out.line("inline constexpr double THIRD_HI = " + hex(t1) +
                 ";  // 1/3 = THIRD_HI + THIRD_LO");
        out.line("inline constexpr double THIRD_LO = " + hex(t2) + ";  // within 2^-108");
        out.line("");
    }

    // --- fixed-point constants of the accurate paths ---
    {
        out.line("// Fixed-point constants of the accurate paths: 32-bit words, least significant");
        out.line(
            "// first, 8 fraction words then the integer word (value = sum w[i] 2^(32 i - 256)),");
        out.line("// truncated: each lies in [v - 2^-256, v].");
        fixed_constant(out, "FIXED_PI_2", HALF_PI, 8);
        fixed_constant(out, "FIXED_LN2", LN2, 8);
        fixed_constant(out, "FIXED_INV_LN2", ONE / LN2, 8);
        out.line("");
        const int words = 44;
        std::uint32_t integer = 0;
        std::vector<std::uint32_t> w = fraction_words(real(2.0) / PI, words, &integer);
        std::fprintf(
            f, "// 2/pi = sum TWO_OVER_PI_WORDS[i] 2^(-32 (i + 1)) + d, 0 <= d < 2^-%d: the\n",
            32 * words);
        out.line("// bits of 2/pi, most significant word first, for the reduction of arguments");
        out.line("// up to 2^1024 (which needs bits up to 2^-1312).");
        std::fprintf(f, "inline constexpr int TWO_OVER_PI_WORD_COUNT = %d;\n", words);
        std::fprintf(f, "inline constexpr std::uint32_t TWO_OVER_PI_WORDS[%d] = {", words);
        for (int i = 0; i < words; ++i) {
            std::fprintf(f, "%s0x%08" PRIx32 ",", i % 6 == 0 ? "\n    " : " ",
                         w[static_cast<std::size_t>(i)]);
        }
        out.line("};");
        out.line("");
    }

    out.line("}  // namespace slantfac::detail::cr_tables");
    out.line("");
    out.line("#endif  // SLANTFAC_ELEMENTARY_TABLES_HPP");
    if (f != stdout && std::fclose(f) != 0) {
        std::fprintf(stderr, "generate_tables: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
