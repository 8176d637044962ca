// Reading the data files slantfac takes (the GPT3 grid, the Vienna grid,
// orography and site-wise files): the error a file that cannot be read or
// is not what it should be gives, and how a caller may stop a long read.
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

    /// The file as the caller named it (or "(built-in NAME)" for a file
    /// compiled into the library).
    const std::string& path() const noexcept { return path_; }
    /// The 1-based line at fault, 0 when the fault is the file as a whole.
    std::size_t line() const noexcept { return line_; }
    /// What was expected and found, without the file and the line.
    const std::string& problem() const noexcept { return problem_; }

private:
    std::string path_;
    std::size_t line_;
    std::string problem_;
};

/// How a data file is read.
///
///   stop_requested  when not null, called with stop_context about every
///                   mebibyte read and parsed; when it returns true the
///                   read ends by throwing read_stopped, and nothing is
///                   returned. Interactive hosts pass the check of their
///                   interrupt (Ctrl-C), as for batch_options.
struct read_options {
    bool (*stop_requested)(void* stop_context) = nullptr;
    void* stop_context = nullptr;
};

/// A read given up because read_options::stop_requested asked for it.
class read_stopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The largest data file the readers take (bytes): 256 MiB. The largest
/// file the VMF Data Server publishes for these readers, the 1 x 1 degree
/// GPT3 grid, has about 27 MB; a larger file is refused before it is read
/// (a file that is not one of these, such as a file of blank lines).
inline constexpr std::size_t LARGEST_DATA_FILE_BYTES = std::size_t(256) << 20;

}  // namespace slantfac

#endif  // SLANTFAC_DATA_FILE_ERROR_HPP
