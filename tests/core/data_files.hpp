// Files for the tests of the data readers: where the shipped and sample
// files are, a temporary folder that removes itself, and reading and
// writing whole text files.
#ifndef SLANTFAC_TESTS_CORE_DATA_FILES_HPP
#define SLANTFAC_TESTS_CORE_DATA_FILES_HPP

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// The GPT3 grid of the source tree (data/gpt3_5.grd).
inline std::string gpt3_grid_file() { return SLANTFAC_TEST_GPT3_GRID; }
// A file of tests/data/troposphere/samples/.
inline std::string sample_file(const std::string& name) {
    return std::string(SLANTFAC_TEST_SAMPLES) + "/" + name;
}

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The lines of a text (LF-separated, without the LF).
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the scope.
class temporary_folder {
public:
    temporary_folder() {
        std::random_device seed;
        std::mt19937_64 rng(seed());
        path_ = std::filesystem::temp_directory_path() /
                ("slantfac-test-" + std::to_string(rng()));
        std::filesystem::create_directories(path_);
    }
    ~temporary_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    temporary_folder(const temporary_folder&) = delete;
    temporary_folder& operator=(const temporary_folder&) = delete;

    // The path of a file in the folder.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

#endif
