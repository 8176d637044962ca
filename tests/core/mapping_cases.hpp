// The case tables of tests/data/mapping_cases/<model>.txt, which the C++,
// Octave, stand-in MEX host and Python tests all read: '#' comment lines,
// one line `columns: NAME ...`, then one row of decimal numbers per case,
// followed by `# what the row pins down`.
#ifndef SLANTFAC_TESTS_CORE_MAPPING_CASES_HPP
#define SLANTFAC_TESTS_CORE_MAPPING_CASES_HPP

#include <string>
#include <vector>

struct mapping_case {
    std::vector<double> values;  // in the order of the table's columns
    std::string note;            // what the row pins down, and its source
};

struct mapping_case_table {
    std::vector<std::string> columns;
    std::vector<mapping_case> rows;

    // The position of the named column; a missing column fails the calling
    // test and gives -1.
    int column(const std::string& name) const;
};

// The table of `model` (e.g. "vmf3"); a line that cannot be read fails the
// calling test.
mapping_case_table read_mapping_cases(const std::string& model);

#endif
