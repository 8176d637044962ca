// Reading a text data file in one piece and walking it line by line and
// field by field, for the GPT3 grid and the Vienna readers. Internal to the
// core.
#ifndef SLANTFAC_DATAFILE_TEXT_FILE_HPP
#define SLANTFAC_DATAFILE_TEXT_FILE_HPP

#include <slantfac/data_file_error.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace slantfac::detail {

// A whole file in memory with a cursor on one line.
//
// Lines end with LF or CR LF; the CR is not part of the line, and a CR
// that is the file's last byte ends the last line (a CR LF file cut
// between the two). A UTF-8 byte-order mark at the start, which some
// editors write, is skipped: it is no part of any value. Refused, with
// data_file_error naming the line: a CR inside a line (a file with the
// CR-only line ends of the classic Mac OS, which would read as one line)
// and a NUL byte (a compressed or binary file).
class text_file {
public:
    // Reads the file, once and whole (no seek, so that pipes and FIFOs are
    // read too). Throws data_file_error (line 0) when it cannot be opened
    // or read or holds more than LARGEST_DATA_FILE_BYTES (a regular file
    // is refused before it is read), read_stopped when options ask.
    text_file(std::string path, const read_options& options);
    // A text already in memory (a file compiled into the library), under
    // a name for the messages.
    text_file(std::string name, std::string text, const read_options& options);

    const std::string& path() const { return path_; }
    // The text after the byte-order mark, if any.
    std::string_view text() const { return text_; }

    // Moves to the next line; false (and an empty line) at the end. Calls
    // the stop check about every mebibyte.
    bool next_line();
    // The current line (1-based; 0 before the first next_line).
    std::size_t line_number() const { return line_number_; }
    std::string_view line() const { return line_; }
    // False for a last line that the file ends inside, with no line end
    // after it.
    bool line_ended() const { return line_ended_; }

    // Refuses the file unless its last value is known to be whole. A
    // value's end is known from what follows it, a blank or a line end;
    // only the file's last value can have nothing after it, when the file
    // ends without a line end (orography_ell_1x1 and orography_ell_5x5 are
    // published so, and so are the CR LF copies the VMF Data Server
    // serves), and a file cut inside that value would still read as a
    // shorter number: 2667.23 cut to 2, 0.0050 cut to 0.00. Every file these
    // readers take is written in fixed-width columns, each with its own
    // count of decimals, so the value is taken as whole when it is written
    // as the values above it in its column: ending in the same column, with
    // as many digits after the decimal point and in the exponent, in every
    // record line from first_record_line on (is_record tells them from
    // comment lines; null: every line that is not blank). Any cut changes
    // one of these. A file whose last value cannot be shown whole so (no
    // record above it, or a column whose layout varies) is refused too: a
    // whole file that ends with a line end needs no such check.
    void check_last_value(std::size_t first_record_line,
                          bool (*is_record)(std::string_view line)) const;

    // Throws data_file_error for the current line.
    [[noreturn]] void fail(const std::string& problem) const;
    // Throws data_file_error for a given line (0: the file as a whole).
    [[noreturn]] void fail_at(std::size_t line, const std::string& problem) const;
    // Throws data_file_error for the file as a whole.
    [[noreturn]] void fail_file(const std::string& problem) const;

private:
    void check_text();
    void check_stop();
    // The 1-based line and column of a byte of the text.
    std::size_t line_of(std::size_t at) const;
    std::size_t column_of(std::size_t at) const;

    std::string path_;
    read_options options_;
    std::string bytes_;      // the whole file
    std::string_view text_;  // bytes_ without the byte-order mark
    std::size_t next_ = 0;
    std::size_t next_stop_check_ = 0;
    std::size_t line_number_ = 0;
    std::string_view line_;
    bool line_ended_ = true;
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
    // in the message when the field is missing or not a finite number.
    double number(const char* what);
    // A field taken as a decimal number, as number() reads it.
    double number_of(std::string_view field, const char* what) const;
    // The count of fields left, without consuming them.
    std::size_t count_left() const;
    // The fields left, up to `capacity` of them into `out`, consumed; the
    // count of all (more than capacity when the line has more).
    std::size_t take(std::string_view* out, std::size_t capacity);
    // Refuses the line (naming `what` the line holds) when a field is left.
    void expect_end(const char* what);

private:
    const text_file& file_;
    std::string_view rest_;
};

// True for the blanks that separate fields: space, tab, CR, VT and FF.
inline bool is_blank(char c) {
    // Bit k of the mask is byte k, for the bytes below 33.
    constexpr unsigned long long BLANKS = (1ULL << ' ') | (1ULL << '\t') | (1ULL << '\r') |
                                          (1ULL << '\v') | (1ULL << '\f');
    const unsigned char b = static_cast<unsigned char>(c);
    return b <= ' ' && ((BLANKS >> b) & 1ULL) != 0;
}

// The value of a plain decimal field ("-0.00116156", "2667", "+5.") with at
// most 15 significant digits and 22 decimals, the bits std::from_chars
// gives for it: the digits form an integer below 2^53 and the power of ten
// is exact, so their one IEEE division is the correctly rounded value of
// the decimal, which is what from_chars returns. False (value untouched)
// for any other field, which from_chars then reads.
bool plain_decimal_value(std::string_view field, double& value);

// True when the line holds nothing but blanks.
bool is_blank_line(std::string_view line);

// A number as text for messages: up to 17 significant digits, no trailing
// zeros.
std::string number_text(double value);

// Bytes for a message, in double quotes: printable ASCII as it is, a
// backslash or a quote escaped, every other byte as \xHH.
std::string in_quotes(std::string_view bytes);

// Throws std::invalid_argument ("FUNCTION: ARGUMENT: ...") for a path with
// a NUL byte, which no file name can hold: the system would open the file
// its first part names.
void check_path(const char* function, const std::string& argument, const std::string& path);

}  // namespace slantfac::detail

#endif  // SLANTFAC_DATAFILE_TEXT_FILE_HPP
