// The case tables of tests/data/mapping_cases/<model>.txt, for the core's
// tests: '#' comment lines, one `columns: NAME ...` line, then one row of
// numbers per case, each followed by `# what it pins down`. A value "nan"
// marks an expectation that is not published (not checked).
#ifndef SLANTFAC_TESTS_CORE_MAPPING_CASES_HPP
#define SLANTFAC_TESTS_CORE_MAPPING_CASES_HPP

#include <string>
#include <vector>

struct mapping_case {
    std::vector<double> values;
    std::string note;
};

struct mapping_case_table {
    std::vector<std::string> columns;
    std::vector<mapping_case> rows;
    // The position of a column; fails the calling test when absent.
    std::size_t column(const std::string& name) const;
};

// The table of one model, e.g. "gmf"; a table that cannot be read fails the
// calling test.
mapping_case_table mapping_cases(const std::string& model);

#endif
