/*
 * Converts between the test tables' text and doubles, and routes a table function to its library
 * call. Reading runs from read_calls, which splits a line into words, through parse_function for
 * the first word and parse_number for the rest. Writing goes the other way: format_call joins
 * name_of and hex into a line that read_calls can take back. Numbers travel as exact bit patterns
 * throughout, so a value that cannot be held exactly is refused rather than rounded. No state is
 * kept between calls.
 */
#include "value_tables.hpp"

#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "correctly_rounded.hpp"
#include "multiword.hpp"

namespace cr = slantfac::detail::cr;

namespace elementary_tests {

// Copying the bytes with memcpy is the defined way to view a double as an integer; a pointer cast
// would break the aliasing rules.
std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

double from_bits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Only a NaN differs from itself, so the first test catches two NaNs of any payload. Comparing
// bits otherwise keeps +0 and -0 apart, which == would not.
bool same(double a, double b) { return (a != a && b != b) || bits(a) == bits(b); }

// Builds the text from the sign, exponent and fraction fields instead of printf. For 1.5 the
// biased exponent is 1023 and the top fraction digit is 8, giving 0x1.8p+0.
std::string hex(double v) {
    if (v != v) {
        return "nan";
    }
    std::uint64_t b = bits(v);
    std::string s = (b >> 63) ? "-" : "";
    int biased = static_cast<int>((b >> 52) & 0x7ff);
    std::uint64_t f = b & 0x000fffffffffffffULL;
    if (biased == 0x7ff) {
        return s + "inf";
    }
    if (biased == 0 && f == 0) {
        return s + "0x0p+0";
    }
    int e = biased - 1023;
    if (biased == 0) {
        // subnormal: normalise the leading one away
        e = -1022;
        // Terminates because a zero fraction has already returned. The smallest subnormal has f =
        // 1, needs 52 shifts and ends with e = -1074, written 0x1p-1074.
        while (!(f & (std::uint64_t{1} << 52))) {
            f <<= 1;
            --e;
        }
        f &= 0x000fffffffffffffULL;
    }
    std::string digits;
    const char* hexdigits = "0123456789abcdef";
    // Clearing the digit just written lets f reach zero early, which drops trailing zeros but
    // keeps those between digits.
    for (int i = 12; i >= 0 && f != 0; --i) {
        digits += hexdigits[(f >> (4 * i)) & 0xf];
        f &= (std::uint64_t{1} << (4 * i)) - 1;
    }
    s += "0x1";
    if (!digits.empty()) {
        s += "." + digits;
    }
    s += "p" + std::string(e >= 0 ? "+" : "") + std::to_string(e);
    return s;
}

namespace {

// A hex float, exactly; false for anything else.
bool parse_number(const std::string& t, double* out) {
    if (t == "nan") {
        *out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (t == "inf" || t == "-inf") {
        *out = t[0] == '-' ? -std::numeric_limits<double>::infinity()
                           : std::numeric_limits<double>::infinity();
        return true;
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        negative = t[i] == '-';
        ++i;
    }
    if (t.compare(i, 2, "0x") != 0) {
        return false;
    }
    i += 2;
    std::uint64_t m = 0;
    int digits = 0, exponent = 0;
    bool point = false, any = false;
    for (; i < t.size() && t[i] != 'p'; ++i) {
        char c = t[i];
        int d;
        if (c == '.' && !point) {
            point = true;
            continue;
        } else if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            return false;
        }
        any = true;
        // Leading zeros count too. Fifteen digits are at most 60 bits, so m cannot overflow before
        // the 53-bit check below.
        if (++digits > 15) {
            return false;  // more than a double's digits
        }
        m = m * 16 + static_cast<std::uint64_t>(d);
        // A digit after the point is still multiplied into m, so the exponent makes up for its
        // factor of 16: 0x1.8p+0 gives m = 24 and exponent -4, hence 1.5.
        if (point) {
            exponent -= 4;
        }
    }
    if (!any || i >= t.size() || t[i] != 'p') {
        return false;
    }
    ++i;
    std::size_t used = 0;
    int p;
    // stoi throws when there are no digits or the value does not fit an int; both count as an
    // unreadable number.
    try {
        p = std::stoi(t.substr(i), &used);
    } catch (const std::exception&) {
        return false;
    }
    // Characters left after the exponent reject the word. Keeping m below 2^53 makes its
    // conversion to double exact.
    if (used != t.size() - i || m >= (std::uint64_t{1} << 53)) {
        return false;
    }
    // Zero skips the scaling, and the sign is applied last, so -0x0p+0 reads as -0.0. For other
    // values, scaling back must return m, which fails if bits were lost on the way.
    double v = m == 0 ? 0.0 : cr::scale_by_power_of_two(static_cast<double>(m), exponent + p);
    if (m != 0 && cr::scale_by_power_of_two(v, -(exponent + p)) != static_cast<double>(m)) {
        return false;  // not a double exactly
    }
    *out = negative ? -v : v;
    return true;
}

// Matches against name_of, so the reader and format_call share one spelling. *f is left untouched
// on failure.
bool parse_function(const std::string& t, function* f) {
    for (function g : {function::sin, function::cos, function::exp, function::log, function::pow}) {
        if (t == name_of(g)) {
            *f = g;
            return true;
        }
    }
    return false;
}

}  // namespace

const char* name_of(function f) {
    switch (f) {
        case function::sin:
            return "sin";
        case function::cos:
            return "cos";
        case function::exp:
            return "exp";
        case function::log:
            return "log";
        case function::pow:
            return "pow";
    }
    // Reached only by a value outside the enumerators. Having no default label lets compilers warn
    // when a new function lacks a case.
    return "?";
}

// y is ignored except for pow.
double evaluate(function f, double x, double y) {
    switch (f) {
        case function::sin:
            return cr::sin(x);
        case function::cos:
            return cr::cos(x);
        case function::exp:
            return cr::exp(x);
        case function::log:
            return cr::log(x);
        case function::pow:
            return cr::pow(x, y);
    }
    return 0.0;
}

double evaluate_traced(function f, double x, double y, bool accurate_only, cr::evaluation* how) {
    switch (f) {
        case function::sin:
            return cr::sin_traced(x, accurate_only, how);
        case function::cos:
            return cr::cos_traced(x, accurate_only, how);
        case function::exp:
            return cr::exp_traced(x, accurate_only, how);
        case function::log:
            return cr::log_traced(x, accurate_only, how);
        case function::pow:
            return cr::pow_traced(x, y, accurate_only, how);
    }
    return 0.0;
}

// Blank and comment-only lines yield no call but still advance the line count, so error messages
// and call::line match the file.
std::vector<call> read_calls(const std::string& path, bool with_expected) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(path + ": cannot open");
    }
    std::vector<call> calls;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        std::string note;
        std::size_t hash = text.find('#');
        if (hash != std::string::npos) {
            note = text.substr(hash + 1);
            // If the note is empty or all spaces, find_first_not_of gives npos and the erase
            // clears it.
            note.erase(0, note.find_first_not_of(' '));
            text.erase(hash);
        }
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string t; words >> t;) {
            w.push_back(t);
        }
        if (w.empty()) {
            continue;
        }
        // Always throws, so the code after a failed check never runs on a bad line.
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(path + ":" + std::to_string(line) + ": " + why);
        };
        call c{};
        c.line = line;
        c.note = note;
        if (!parse_function(w[0], &c.f)) {
            fail("unknown function '" + w[0] + "'");
        }
        std::size_t arguments = c.f == function::pow ? 2 : 1;
        // Also bounds the writes to v below: the longest accepted line is pow with a result, 4
        // words, filling its three slots.
        if (w.size() != 1 + arguments + (with_expected ? 1 : 0)) {
            fail("expected " + std::to_string(arguments) +
                 (with_expected ? " argument(s) and a result" : " argument(s)") + ", found " +
                 std::to_string(w.size() - 1) + " numbers");
        }
        double v[3] = {0, 0, 0};
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (!parse_number(w[i], &v[i - 1])) {
                fail("'" + w[i] + "' is not a hex float (or nan, inf, -inf) of a double");
            }
        }
        c.x = v[0];
        c.y = arguments == 2 ? v[1] : 0.0;
        c.has_expected = with_expected;
        // The result follows the arguments directly: v[1] for sin, v[2] for pow.
        c.expected = with_expected ? v[arguments] : 0.0;
        calls.push_back(c);
    }
    return calls;
}

// A null result leaves that column out, giving the form read_calls takes with with_expected false.
// For sin of 0.5 without a note, the line is "sin 0x1p-1".
std::string format_call(function f, double x, double y, const double* result,
                        const std::string& note) {
    std::string s = std::string(name_of(f)) + " " + hex(x);
    if (f == function::pow) {
        s += " " + hex(y);
    }
    if (result) {
        s += " " + hex(*result);
    }
    if (!note.empty()) {
        s += "  # " + note;
    }
    return s;
}

}  // namespace elementary_tests
