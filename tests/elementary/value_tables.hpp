// The text tables of the elementary functions' tests: data/inputs.txt (calls),
// data/reference_values.txt and data/hard_cases.txt (calls with the correctly
// rounded result). Numbers are hex floats (read exactly, by this file's own
// parser, so that every build reads the same bits), nan, inf or -inf; a
// line that cannot be read whole is an error naming the file and the line.
#ifndef SLANTFAC_TESTS_ELEMENTARY_VALUE_TABLES_HPP
#define SLANTFAC_TESTS_ELEMENTARY_VALUE_TABLES_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "test_hooks.hpp"

namespace elementary_tests {

std::uint64_t bits(double v);
double from_bits(std::uint64_t b);
// Equal bits, with every NaN equal to every NaN (IEEE leaves open which
// NaN an operation gives).
bool same(double a, double b);
// v as a hex float (%a style, nan, inf, -inf), the same text on every build.
std::string hex(double v);

// The functions of the tables.
enum class function { sin, cos, exp, log, pow };
const char* name_of(function f);
// The scalar form's result.
double evaluate(function f, double x, double y);
// The same with the path it took, or (accurate_only) by the accurate path
// alone (test_hooks.hpp).
double evaluate_traced(function f, double x, double y, bool accurate_only,
                       slantfac::detail::cr::evaluation* how);

struct call {
    function f;
    double x;
    double y;  // pow only
    bool has_expected;
    double expected;
    std::string note;  // the comment, if any
    int line;
};

// The calls of a table; `with_expected`: each line ends with the result.
// Throws std::runtime_error "FILE:LINE: reason" for a line it cannot read.
std::vector<call> read_calls(const std::string& path, bool with_expected);

// One line of a table: the call, its result (if any) and the note.
std::string format_call(function f, double x, double y, const double* result,
                        const std::string& note);

}  // namespace elementary_tests

#endif
