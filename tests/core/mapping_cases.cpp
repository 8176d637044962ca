#include "mapping_cases.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

int mapping_case_table::column(const std::string& name) const {
    const auto found = std::find(columns.begin(), columns.end(), name);
    EXPECT_NE(found, columns.end()) << "no column " << name;
    return found == columns.end() ? -1 : static_cast<int>(found - columns.begin());
}

mapping_case_table read_mapping_cases(const std::string& model) {
    const std::string path = std::string(SLANTFAC_MAPPING_CASES) + "/" + model + ".txt";
    mapping_case_table table;
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot open " << path;
    std::string line;
    while (std::getline(file, line)) {
        mapping_case row;
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos) {
            row.note = line.substr(comment + 1);
            line.resize(comment);
        }
        std::istringstream fields(line);
        std::string field;
        if (!(fields >> field)) {
            continue;
        }
        if (field == "columns:") {
            EXPECT_TRUE(table.columns.empty()) << path << ": a second columns line";
            while (fields >> field) {
                table.columns.push_back(field);
            }
            continue;
        }
        do {
            char* end = nullptr;
            row.values.push_back(std::strtod(field.c_str(), &end));
            EXPECT_TRUE(end != nullptr && *end == '\0') << path << ": not a number: " << field;
        } while (fields >> field);
        EXPECT_EQ(row.values.size(), table.columns.size()) << path << ": " << line;
        table.rows.push_back(row);
    }
    EXPECT_FALSE(table.columns.empty()) << path << " names no columns";
    EXPECT_FALSE(table.rows.empty()) << path << " holds no case";
    return table;
}
