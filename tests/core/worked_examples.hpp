// The worked examples of tests/data/worked_examples.txt, for the core's
// tests.
#ifndef SLANTFAC_TESTS_CORE_WORKED_EXAMPLES_HPP
#define SLANTFAC_TESTS_CORE_WORKED_EXAMPLES_HPP

#include <string>
#include <vector>

struct worked_example {
    double t;          // MJD
    double elevation;  // rad
    double latitude;   // deg
    double height;     // m
    double hydrostatic;
    double wet;
    std::string note;  // what the row pins down
};

// The table's rows; a row that cannot be read fails the calling test.
std::vector<worked_example> worked_examples();

// Whether `value` lies within half a unit of the ninth significant digit of
// `printed`, the precision the table gives.
bool agrees_to_nine_digits(double value, double printed);

#endif
