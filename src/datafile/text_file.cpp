/*
 * Loads a whole data file into memory, checks that its bytes are text, and hands it out by lines
 * and fields, with errors that name the file, the line and the text at fault. Both constructors
 * fill bytes_, then check_text sets text_, a view into bytes_ that next_line walks forward, so
 * bytes_ must not change afterwards. A fields object consumes its rest_ from the front through
 * word, number or take, and reports through file_. check_last_value scans text_ on its own,
 * without moving next_line's position, to tell a whole last number from one cut short. The fail
 * functions throw, so no code after a call to them runs.
 */
#include "datafile/text_file.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace slantfac {

namespace {

std::string located(const std::string& path, std::size_t line, const std::string& problem) {
    if (line == 0) {
        return path + ": " + problem;
    }
    return path + ", line " + std::to_string(line) + ": " + problem;
}

// Opens a file for reading, its name as the hosts hand names to the core:
// UTF-8. On Windows the C runtime's narrow names are in the ANSI code page,
// which cannot write every name: a UTF-8 name is opened by its UTF-16 form
// (a name that is not UTF-8, as older callers gave them, by its ANSI one).
std::FILE* open_for_reading(const std::string& path) {
#ifdef _WIN32
    // MB_ERR_INVALID_CHARS makes the conversion return 0 for a name that is not UTF-8, which sends
    // it to the narrow fopen below. The length is passed explicitly, so the count holds no
    // terminating NUL; std::wstring supplies one through c_str().
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                           static_cast<int>(path.size()), nullptr, 0);
    if (length > 0) {
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                            static_cast<int>(path.size()), &wide[0], length);
        return _wfopen(wide.c_str(), L"rb");
    }
#endif
    return std::fopen(path.c_str(), "rb");
}

// The file system's name of a path given as UTF-8 (see open_for_reading).
std::filesystem::path file_system_path(const std::string& path) {
#ifdef _WIN32
    return std::filesystem::u8path(path);
#else
    return std::filesystem::path(path);
#endif
}

// The stop check runs after each this many bytes read or walked.
constexpr std::size_t STOP_CHECK_BYTES = std::size_t(1) << 20;
// The constructor checks for a stop between blocks, so this size bounds how much is read after a
// stop is asked for.
constexpr std::size_t READ_BLOCK_BYTES = std::size_t(1) << 20;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// How a number is written: where it ends in its line and how many digits
// follow its decimal point and its exponent's letter and sign (-1: none).
struct number_layout {
    std::size_t end_column = 0;  // 1-based column of its last character
    int decimals = -1;
    int exponent_digits = -1;

    bool operator==(const number_layout& o) const {
        return end_column == o.end_column && decimals == o.decimals &&
               exponent_digits == o.exponent_digits;
    }
    bool operator!=(const number_layout& o) const { return !(*this == o); }
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Splits at the exponent letter, so decimals are counted in the mantissa only: "-1.25e-03" gives 2
// decimals and 2 exponent digits, "17" gives -1 for both, and "17." gives 0 decimals. Without an
// exponent, substr(0, npos) takes the whole field as mantissa.
number_layout layout_of(std::string_view field, std::size_t end_column) {
    number_layout l;
    l.end_column = end_column;
    const std::size_t exponent = field.find_first_of("eEdD");
    const std::string_view mantissa = field.substr(0, exponent);
    const std::size_t point = mantissa.find('.');
    if (point != std::string_view::npos) {
        l.decimals = 0;
        for (std::size_t k = point + 1; k < mantissa.size() && is_digit(mantissa[k]); ++k) {
            ++l.decimals;
        }
    }
    if (exponent != std::string_view::npos) {
        l.exponent_digits = 0;
        // Counts digits only, so the exponent's sign does not matter: e-03 and e+03 have the same
        // layout.
        for (std::size_t k = exponent + 1; k < field.size(); ++k) {
            l.exponent_digits += is_digit(field[k]) ? 1 : 0;
        }
    }
    return l;
}

// Words a layout for check_last_value's messages, such as "ending in column 10 with 4 decimals and
// 2 exponent digits".
std::string layout_text(const number_layout& l) {
    std::string text = "ending in column " + std::to_string(l.end_column) + " with ";
    text += l.decimals < 0    ? std::string("no decimal point")
            : l.decimals == 1 ? std::string("1 decimal")
                              : std::to_string(l.decimals) + " decimals";
    if (l.exponent_digits >= 0) {
        text += " and " + std::to_string(l.exponent_digits) + " exponent digits";
    }
    return text;
}

// The field at `index` (0-based) of a line, and the column after it; false
// when the line has fewer fields.
bool field_at(std::string_view line, std::size_t index, std::string_view& field,
              std::size_t& end_column) {
    std::size_t at = 0;
    for (std::size_t k = 0;; ++k) {
        while (at < line.size() && detail::is_blank(line[at])) {
            ++at;
        }
        // Only blanks, or nothing, were left, so the line holds just k fields and none at index.
        if (at == line.size()) {
            return false;
        }
        const std::size_t start = at;
        while (at < line.size() && !detail::is_blank(line[at])) {
            ++at;
        }
        if (k == index) {
            field = line.substr(start, at - start);
            // The 0-based position just past the field equals the 1-based column of its last
            // character: in "ab cd", field 1 stops at 5 and its d stands in column 5.
            end_column = at;
            return true;
        }
    }
}

// Counts runs of non-blank characters, so repeated, leading and trailing blanks add nothing and a
// blank line gives 0.
std::size_t field_count(std::string_view line) {
    std::size_t n = 0;
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && detail::is_blank(line[at])) {
            ++at;
        }
        if (at == line.size()) {
            return n;
        }
        ++n;
        while (at < line.size() && !detail::is_blank(line[at])) {
            ++at;
        }
    }
}

}  // namespace

// what() carries the located message, while path, line and problem are also kept apart, so that a
// caller can use them without parsing the text.
data_file_error::data_file_error(const std::string& path, std::size_t line,
                                 const std::string& problem)
    : std::runtime_error(located(path, line, problem)), path_(path), line_(line),
      problem_(problem) {}

namespace detail {

text_file::text_file(std::string path, const read_options& options)
    : path_(std::move(path)), options_(options) {
    check_stop();
    // A regular file's size is known before it is read: one far beyond any
    // data file is refused without reading it.
    std::error_code error_code;
    const std::filesystem::path where = file_system_path(path_);
    std::uintmax_t known_size = 0;
    // With an error code, a missing file or one that is not regular does not throw here: it goes
    // on to the open below, whose failure is reported with the system's reason.
    if (std::filesystem::is_regular_file(where, error_code)) {
        known_size = std::filesystem::file_size(where, error_code);
        if (!error_code && known_size > LARGEST_DATA_FILE_BYTES) {
            fail_file("holds " + std::to_string(known_size) + " bytes, more than any data file "
                      "this reader takes (" + std::to_string(LARGEST_DATA_FILE_BYTES >> 20) +
                      " MiB; the largest the VMF Data Server publishes has about 27 MB)");
        }
    }
    // Closes the file on every way out of the constructor, including the throws of fail_file and
    // check_stop during the read.
    struct closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, closer> file(open_for_reading(path_));
    if (!file) {
        // Taken before the message is built, since the string work could change errno.
        const int error = errno;
        fail_file(std::string("cannot open the file (") + std::strerror(error) + ")");
    }
    // One read of the whole file, in blocks, with the stop check between
    // them and the size limit for files whose size was not known.
    bytes_.reserve(static_cast<std::size_t>(known_size) + READ_BLOCK_BYTES);
    std::size_t used = 0;
    for (;;) {
        // Grows by a full block before each read, so fread always has room. The reserve above
        // covers this for a known size: 2.5 MiB grows to 1, 2 and 3 MiB within the 3.5 MiB
        // reserved.
        bytes_.resize(used + READ_BLOCK_BYTES);
        const std::size_t got = std::fread(&bytes_[used], 1, READ_BLOCK_BYTES, file.get());
        used += got;
        // A short block means the end of the file or a read error; ferror after the loop tells
        // them apart.
        if (got < READ_BLOCK_BYTES) {
            break;
        }
        if (used > LARGEST_DATA_FILE_BYTES) {
            fail_file("holds more than " + std::to_string(LARGEST_DATA_FILE_BYTES >> 20) +
                      " MiB, more than any data file this reader takes (the largest the VMF "
                      "Data Server publishes has about 27 MB)");
        }
        check_stop();
    }
    if (std::ferror(file.get())) {
        fail_file("cannot read the file");
    }
    // Cuts off the unused part of the last block. Its zero bytes would otherwise make check_text
    // report a NUL.
    bytes_.resize(used);
    check_text();
}

// Takes text already in memory and puts it through the same checks as a file; the name serves only
// for messages.
text_file::text_file(std::string name, std::string text, const read_options& options)
    : path_(std::move(name)), options_(options), bytes_(std::move(text)) {
    check_stop();
    check_text();
}

// Runs once bytes_ is final. Later code counts on what it establishes: no byte order mark, no NUL,
// and no CR except at a line's end, so next_line need strip only one CR.
void text_file::check_text() {
    text_ = bytes_;
    if (text_.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        text_.remove_prefix(BYTE_ORDER_MARK.size());
    }
    const void* nul = std::memchr(text_.data(), '\0', text_.size());
    if (nul != nullptr) {
        const std::size_t at =
            static_cast<std::size_t>(static_cast<const char*>(nul) - text_.data());
        fail_at(line_of(at), "holds a NUL byte (column " + std::to_string(column_of(at)) +
                                 "): not a text file (a compressed or binary file?)");
    }
    // Every CR must end a line, before an LF or at the end of the file.
    for (std::size_t at = text_.find('\r'); at != std::string_view::npos;
         at = text_.find('\r', at + 1)) {
        // A CR as the very last byte passes. In "1 2\r\r\n" the first CR is refused, because
        // another CR follows it.
        if (at + 1 < text_.size() && text_[at + 1] != '\n') {
            fail_at(line_of(at), "a carriage return (CR) without a line feed after it, in column " +
                                     std::to_string(column_of(at)) +
                                     ": expected lines that end with LF or CR LF (a file with "
                                     "CR-only line ends? convert them to LF)");
        }
    }
    // Positions count from the start of text_, so next_line first asks for a stop after one full
    // interval.
    next_stop_check_ = STOP_CHECK_BYTES;
}

// Counts the LFs before the position, at a cost that grows with it; here it is called only to word
// an error.
std::size_t text_file::line_of(std::size_t at) const {
    std::size_t line = 1;
    for (std::size_t k = 0; k < at; ++k) {
        line += text_[k] == '\n' ? 1 : 0;
    }
    return line;
}

// A 1-based column in bytes: in "ab\ncd", position 4 is the d, the LF is at 2, and the column is 4
// - 2 = 2. On the first line no LF is found, so it is at + 1.
std::size_t text_file::column_of(std::size_t at) const {
    const std::size_t line_start = text_.substr(0, at).rfind('\n');
    return line_start == std::string_view::npos ? at + 1 : at - line_start;
}

// Without a stop_requested function, reading cannot be stopped. A stop leaves as read_stopped
// rather than as a data_file_error, since nothing is wrong with the data.
void text_file::check_stop() {
    if (options_.stop_requested != nullptr && options_.stop_requested(options_.stop_context)) {
        throw read_stopped(path_ + ": reading stopped on request");
    }
}

// Returns false at the end, with line_ empty and the line number left at the last line. A final LF
// starts no further line: "a\n" gives one line, while "a\n\n" gives two, the second empty.
bool text_file::next_line() {
    if (next_ >= text_.size()) {
        line_ = std::string_view();
        return false;
    }
    // Compares bytes walked, so the caller's stop function is not called for every line.
    if (next_ >= next_stop_check_) {
        check_stop();
        next_stop_check_ = next_ + STOP_CHECK_BYTES;
    }
    const char* begin = text_.data() + next_;
    const std::size_t left = text_.size() - next_;
    const void* newline = std::memchr(begin, '\n', left);
    std::size_t length = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin)
                                 : left;
    // Steps over the LF as well, if there is one. It must use the length before the CR is taken
    // off below, or the next line would start one byte early.
    next_ += newline ? length + 1 : length;
    line_ended_ = newline != nullptr;
    ++line_number_;
    if (length > 0 && begin[length - 1] == '\r') {
        // CR LF, or a CR that ends the file.
        --length;
        line_ended_ = true;
    }
    line_ = std::string_view(begin, length);
    return true;
}

// Tells whether the file's last value may have been cut short, by comparing its layout with the
// same field in the records above. If those end in column 10 with 4 decimals, a last "1.23" ending
// in column 8 with 2 decimals is refused. It passes only if all records above agree with each
// other and with the last one; a null is_record takes every line that is not blank as a record.
void text_file::check_last_value(std::size_t first_record_line,
                                 bool (*is_record)(std::string_view line)) const {
    if (text_.empty() || text_.back() == '\n' || text_.back() == '\r' || is_blank(text_.back())) {
        return;  // a line end or a blank follows the last value
    }
    const std::size_t start = text_.rfind('\n') + 1;  // 0 when there is no LF
    const std::string_view last = text_.substr(start);
    // An unended last line that is not a record has no value to judge, so it is accepted.
    if (is_record != nullptr && !is_record(last)) {
        return;
    }
    std::size_t last_number = 1;
    for (std::size_t k = 0; k < start; ++k) {
        last_number += text_[k] == '\n' ? 1 : 0;
    }
    // The early return above ensures that the last character is not blank, so there is at least
    // one field and the subtraction cannot wrap below zero.
    const std::size_t index = field_count(last) - 1;
    std::string_view field;
    std::size_t end_column = 0;
    field_at(last, index, field, end_column);
    const number_layout written = layout_of(field, end_column);

    number_layout column;
    std::size_t column_line = 0;
    std::size_t number = 0;
    std::size_t at = 0;
    while (at < start) {
        // An LF is always found: at is below start, and start lies just past the last LF.
        const std::size_t end = text_.find('\n', at);
        std::string_view line = text_.substr(at, end - at);
        at = end + 1;
        ++number;
        // The raw text still holds the CR of a CR LF end, which next_line would have removed.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (number < first_record_line || is_blank_line(line) ||
            (is_record != nullptr && !is_record(line))) {
            continue;
        }
        std::string_view above;
        std::size_t above_end = 0;
        if (!field_at(line, index, above, above_end)) {
            fail_at(last_number, "the file ends without a line end after " + in_quotes(field) +
                                     ", and line " + std::to_string(number) +
                                     " has no value in its column: cannot tell whether it is "
                                     "whole (a truncated file?)");
        }
        const number_layout l = layout_of(above, above_end);
        // column_line 0 means no record seen yet: the first one sets the layout that the later
        // ones must match.
        if (column_line == 0) {
            column = l;
            column_line = number;
        } else if (l != column) {
            fail_at(last_number,
                    "the file ends without a line end after " + in_quotes(field) +
                        ", and the values above it are not written alike (line " +
                        std::to_string(column_line) + ": " + layout_text(column) + "; line " +
                        std::to_string(number) + ": " + layout_text(l) +
                        "): cannot tell whether it is whole (a truncated file? a whole file "
                        "ends with a line end)");
        }
    }
    // Nothing to compare with, as in a file of a single line without a line end.
    if (column_line == 0) {
        fail_at(last_number, "the file ends without a line end after " + in_quotes(field) +
                                 ", with no record above it to show how its column is written: "
                                 "cannot tell whether it is whole (a truncated file? a whole "
                                 "file ends with a line end)");
    }
    if (written != column) {
        fail_at(last_number, "the file ends without a line end inside or after " +
                                 in_quotes(field) + ", " + layout_text(written) +
                                 ", where the values above it are written " +
                                 layout_text(column) + ": a truncated file?");
    }
}

// Reports at the line next_line last moved to, which suits the parsing of the current line; checks
// on other places use fail_at.
void text_file::fail(const std::string& problem) const { fail_at(line_number_, problem); }

void text_file::fail_at(std::size_t line, const std::string& problem) const {
    throw data_file_error(path_, line, problem);
}

void text_file::fail_file(const std::string& problem) const {
    throw data_file_error(path_, 0, problem);
}

// Drops the leading blanks as it looks, so after a false result rest_ starts with the next word.
// word and expect_end build on this.
bool fields::at_end() {
    std::size_t skip = 0;
    while (skip < rest_.size() && is_blank(rest_[skip])) {
        ++skip;
    }
    rest_.remove_prefix(skip);
    return rest_.empty();
}

// An empty result means the end of the line and nothing else, since a word has at least one
// character. The view points into the text and is not a copy.
std::string_view fields::word() {
    if (at_end()) {
        return {};
    }
    std::size_t length = 0;
    while (length < rest_.size() && !is_blank(rest_[length])) {
        ++length;
    }
    const std::string_view w = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return w;
}

// Leaves rest_ as it is, so the fields can still be read afterwards.
std::size_t fields::count_left() const { return field_count(rest_); }

void fields::expect_end(const char* what) {
    if (!at_end()) {
        file_.fail(std::string("expected the end of the line after ") + what + ", found " +
                   in_quotes(rest_));
    }
}

// Splits the rest of the line in one pass and uses it up. The count returned is of all words, not
// of those stored: five words with capacity 3 store the first three and return 5, so a caller can
// see that there were too many.
std::size_t fields::take(std::string_view* out, std::size_t capacity) {
    std::size_t n = 0;
    std::size_t at = 0;
    const std::size_t size = rest_.size();
    for (;;) {
        while (at < size && is_blank(rest_[at])) {
            ++at;
        }
        if (at == size) {
            rest_ = std::string_view();
            return n;
        }
        const std::size_t start = at;
        while (at < size && !is_blank(rest_[at])) {
            ++at;
        }
        if (n < capacity) {
            out[n] = rest_.substr(start, at - start);
        }
        ++n;
    }
}

// Consumes the word before converting it; `what` names the expected value in the messages.
double fields::number(const char* what) {
    const std::string_view w = word();
    if (w.empty()) {
        file_.fail(std::string("expected ") + what + ", found the end of the line");
    }
    return number_of(w, what);
}

// A quick exact path for plain decimals; false means "not handled here", not "not a number", and
// leaves value untouched. It traces "-12.50" as digits 1250 with 2 decimals, then 1250 / 100 =
// 12.5, negated to -12.5. Exponents, more than 15 significant digits or more than 22 decimals are
// left to number_of.
bool plain_decimal_value(std::string_view field, double& value) {
    // 10^0 to 10^22: every one exactly a double.
    static constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int MOST_DIGITS = 15;  // 10^15 - 1 < 2^53
    const char* p = field.data();
    const char* const end = p + field.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // The digits as a whole number, kept in a double: every step is exact
    // below 2^53, and 32-bit x86 then converts no 64-bit integer (SSE2 has
    // no such conversion; the x87's would round twice).
    double digits = 0.0;
    int significant = 0;
    int decimals = 0;
    bool any_digit = false;
    bool point = false;
    for (; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            any_digit = true;
            // Zeros before the first other digit are not significant but still count as decimals:
            // "0.00123" has 3 significant digits and 5 decimals, hence 123 / 100000.
            if (digits != 0.0 || c != '0') {
                if (++significant > MOST_DIGITS) {
                    return false;
                }
                digits = digits * 10.0 + static_cast<double>(c - '0');
            }
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Refuses a bare sign or point, and keeps the index within the table, which ends at 10^22.
    if (!any_digit || decimals > 22) {
        return false;
    }
    // Both operands are exact, so this one division rounds once and gives the double nearest the
    // written decimal, as from_chars does.
    const double magnitude = digits / POWERS_OF_TEN[decimals];
    // Negating the magnitude keeps the sign of "-0.0", which gives negative zero.
    value = negative ? -magnitude : magnitude;
    return true;
}

// Tries the quick path first and falls back to from_chars, which does not depend on the locale.
// The word must not be empty, because its first character is read below; number checks this
// beforehand.
double fields::number_of(std::string_view w, const char* what) const {
    double plain = 0.0;
    if (plain_decimal_value(w, plain)) {
        return plain;
    }
    // from_chars reads no leading '+'; the files write none, but a user's
    // file may.
    const char* first = w.data();
    const char* last = w.data() + w.size();
    // The '+' is skipped only when no '-' follows, or "+-5" would be read as -5. A lone "+" stays
    // and fails to parse.
    if (*first == '+' && w.size() > 1 && first[1] != '-') {
        ++first;
    }
    double value = 0.0;
    const auto parsed = std::from_chars(first, last, value);
    if (parsed.ec == std::errc::result_out_of_range) {
        file_.fail(std::string("expected ") + what + ", found " + in_quotes(w) +
                   " (out of the range of a double)");
    }
    // The pointer test refuses trailing characters, as in "1.5x" or "1.5D+02", and isfinite
    // refuses the "inf" and "nan" that from_chars accepts.
    if (parsed.ec != std::errc() || parsed.ptr != last || !std::isfinite(value)) {
        file_.fail(std::string("expected ") + what + " (a finite number), found " + in_quotes(w));
    }
    return value;
}

// True for an empty line too.
bool is_blank_line(std::string_view line) {
    for (const char c : line) {
        if (!is_blank(c)) {
            return false;
        }
    }
    return true;
}

// Gives the shortest text that reads back as the same double, such as "0.1". At most 24 characters
// are needed, so the 32 suffice; to_chars writes no NUL, hence the explicit end.
std::string number_text(double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// Makes any bytes printable on one line of a message: a tab becomes \x09, and quotes and
// backslashes get a backslash, so the end of the quoted text stays clear.
std::string in_quotes(std::string_view bytes) {
    static const char hex[] = "0123456789abcdef";
    std::string text = "\"";
    for (const char c : bytes) {
        // Unsigned, because a negative char would give a negative index into hex for bytes from
        // 0x80 up.
        const unsigned char b = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            text += '\\';
            text += c;
        } else if (b >= 0x20 && b < 0x7f) {
            text += c;
        } else {
            text += "\\x";
            text += hex[b >> 4];
            text += hex[b & 15];
        }
    }
    return text + "\"";
}

// Meant to run before a path is opened: c_str() names end at the first NUL, so a longer name would
// silently open the file named by its first part. The position in the message is 1-based.
void check_path(const char* function, const std::string& argument, const std::string& path) {
    const std::size_t nul = path.find('\0');
    if (nul != std::string::npos) {
        throw std::invalid_argument(std::string(function) + ": " + argument +
                                    ": expected a file name, received " + in_quotes(path) +
                                    ", with a NUL byte at byte " + std::to_string(nul + 1) +
                                    ", which no file name holds");
    }
}

}  // namespace detail
}  // namespace slantfac
