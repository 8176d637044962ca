/*
 * Loads a model's case table from a text file and finds its columns by name. Problems are recorded
 * as non-fatal test failures, so parsing goes on and the caller still receives a table, possibly
 * empty or with faulty rows.
 */
#include "mapping_cases.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

std::size_t mapping_case_table::column(const std::string& name) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == name) {
            return i;
        }
    }
    // The failure does not stop the caller, which goes on with index 0.
    ADD_FAILURE() << "no column " << name;
    return 0;
}

mapping_case_table mapping_cases(const std::string& model) {
    const std::string path = std::string(SLANTFAC_MAPPING_CASES) + "/" + model + ".txt";
    mapping_case_table table;
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot open " << path;
    std::string line;
    while (std::getline(file, line)) {
        std::string note;
        // For "45 1.0 # zenith" the note becomes " zenith", leading space kept, and "45 1.0 " is
        // left to parse.
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos) {
            note = line.substr(comment + 1);
            line.resize(comment);
        }
        std::istringstream fields(line);
        std::string word;
        if (!(fields >> word)) {
            continue;
        }
        if (word == "columns:") {
            while (fields >> word) {
                table.columns.push_back(word);
            }
            continue;
        }
        mapping_case row{{}, note};
        do {
            char* end = nullptr;
            const double v = std::strtod(word.c_str(), &end);
            EXPECT_TRUE(end != word.c_str() && *end == '\0') << path << ": not a number: " << word;
            row.values.push_back(v);
        } while (fields >> word);
        // Counts against the columns read so far, so the columns line must precede the rows.
        EXPECT_EQ(row.values.size(), table.columns.size()) << path << ": " << line;
        EXPECT_FALSE(note.empty()) << path << ": a row without its note: " << line;
        table.rows.push_back(row);
    }
    EXPECT_FALSE(table.columns.empty()) << path << " names no columns";
    EXPECT_FALSE(table.rows.empty()) << path << " holds no case";
    return table;
}
