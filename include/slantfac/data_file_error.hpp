// The error slantfac reports when a data file it reads (the GPT3 grid, the
// Vienna grid, orography and site-wise files) cannot be opened or is not
// what it should be.
#ifndef SLANTFAC_DATA_FILE_ERROR_HPP
#define SLANTFAC_DATA_FILE_ERROR_HPP

#include <cstddef>
#include <stdexcept>
#include <string>

namespace slantfac {

/// A data file refused: what() reads "PATH, line N: what was expected, what
/// was found" (or "PATH: ..." when no single line is at fault, such as a
/// file that cannot be opened or that ends too early).
class data_file_error : public std::runtime_error {
public:
    data_file_error(const std::string& path, std::size_t line, const std::string& problem);

    /// The file as the caller named it.
    const std::string& path() const noexcept { return path_; }
    /// The 1-based line at fault, 0 when the fault is the file as a whole.
    std::size_t line() const noexcept { return line_; }

private:
    std::string path_;
    std::size_t line_;
};

}  // namespace slantfac

#endif  // SLANTFAC_DATA_FILE_ERROR_HPP
