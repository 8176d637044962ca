// Reading a text data file in one piece and walking it line by line and
// field by field, for the GPT3 grid and the Vienna readers. Internal to the
// core.
#ifndef SLANTFAC_DATAFILE_TEXT_FILE_HPP
#define SLANTFAC_DATAFILE_TEXT_FILE_HPP

#include <slantfac/data_file_error.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace slantfac::detail {

// A whole file in memory with a cursor on one line. Lines end with LF or
// CR LF; the CR is not part of the line.
class text_file {
public:
    // Reads the file; throws data_file_error (line 0) when it cannot be
    // opened or read.
    explicit text_file(std::string path);

    const std::string& path() const { return path_; }

    // Moves to the next line; false (and an empty line) at the end.
    bool next_line();
    // The current line (1-based; 0 before the first next_line).
    std::size_t line_number() const { return line_number_; }
    std::string_view line() const { return line_; }

    // Throws data_file_error for the current line.
    [[noreturn]] void fail(const std::string& problem) const;
    // Throws data_file_error for the file as a whole.
    [[noreturn]] void fail_file(const std::string& problem) const;

private:
    std::string path_;
    std::vector<char> text_;
    std::size_t next_ = 0;
    std::size_t line_number_ = 0;
    std::string_view line_;
};

// The whitespace-separated fields of one line.
class fields {
public:
    fields(const text_file& file, std::string_view line) : file_(file), rest_(line) {}

    // True when no field is left.
    bool at_end();
    // The next field as text; empty at the end.
    std::string_view word();
    // The next field as a decimal number (C locale: a point before the
    // fraction, whatever the process's locale); `what` names the quantity
    // in the message when the field is missing or not a number.
    double number(const char* what);
    // The count of fields left, without consuming them.
    std::size_t count_left() const;

private:
    const text_file& file_;
    std::string_view rest_;
};

// A number as text for messages: up to 17 significant digits, no trailing
// zeros.
std::string number_text(double value);

}  // namespace slantfac::detail

#endif  // SLANTFAC_DATAFILE_TEXT_FILE_HPP
