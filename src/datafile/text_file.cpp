#include "datafile/text_file.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace slantfac {

namespace {

std::string located(const std::string& path, std::size_t line, const std::string& problem) {
    if (line == 0) {
        return path + ": " + problem;
    }
    return path + ", line " + std::to_string(line) + ": " + problem;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

data_file_error::data_file_error(const std::string& path, std::size_t line,
                                 const std::string& problem)
    : std::runtime_error(located(path, line, problem)), path_(path), line_(line) {}

namespace detail {

text_file::text_file(std::string path) : path_(std::move(path)) {
    struct closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, closer> file(std::fopen(path_.c_str(), "rb"));
    if (!file) {
        const int error = errno;
        throw data_file_error(path_, 0, std::string("cannot open the file (") +
                                            std::strerror(error) + ")");
    }
    // One read of the whole file, in blocks: no seek, so that pipes and
    // special files are read too.
    constexpr std::size_t BLOCK = 1 << 20;
    std::size_t used = 0;
    for (;;) {
        text_.resize(used + BLOCK);
        const std::size_t got = std::fread(text_.data() + used, 1, BLOCK, file.get());
        used += got;
        if (got < BLOCK) {
            break;
        }
    }
    if (std::ferror(file.get())) {
        throw data_file_error(path_, 0, "cannot read the file");
    }
    text_.resize(used);
}

bool text_file::next_line() {
    if (next_ >= text_.size()) {
        line_ = std::string_view();
        return false;
    }
    const char* begin = text_.data() + next_;
    const std::size_t left = text_.size() - next_;
    const void* newline = std::memchr(begin, '\n', left);
    std::size_t length = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin)
                                 : left;
    next_ += newline ? length + 1 : length;
    if (length > 0 && begin[length - 1] == '\r') {
        --length;
    }
    line_ = std::string_view(begin, length);
    ++line_number_;
    return true;
}

void text_file::fail(const std::string& problem) const {
    throw data_file_error(path_, line_number_, problem);
}

void text_file::fail_file(const std::string& problem) const {
    throw data_file_error(path_, 0, problem);
}

bool fields::at_end() {
    std::size_t skip = 0;
    while (skip < rest_.size() && is_blank(rest_[skip])) {
        ++skip;
    }
    rest_.remove_prefix(skip);
    return rest_.empty();
}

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

std::size_t fields::count_left() const {
    fields copy = *this;
    std::size_t n = 0;
    while (!copy.word().empty()) {
        ++n;
    }
    return n;
}

double fields::number(const char* what) {
    const std::string_view w = word();
    if (w.empty()) {
        file_.fail(std::string("expected ") + what + ", found the end of the line");
    }
    // from_chars reads no leading '+'; the files write none, but a user's
    // file may.
    const char* first = w.data();
    const char* last = w.data() + w.size();
    if (*first == '+' && w.size() > 1 && first[1] != '-') {
        ++first;
    }
    double value = 0.0;
    const auto parsed = std::from_chars(first, last, value);
    if (parsed.ec == std::errc::result_out_of_range) {
        file_.fail(std::string("expected ") + what + ", found \"" + std::string(w) +
                   "\" (out of the range of a double)");
    }
    if (parsed.ec != std::errc() || parsed.ptr != last || !std::isfinite(value)) {
        file_.fail(std::string("expected ") + what + " (a finite number), found \"" +
                   std::string(w) + "\"");
    }
    return value;
}

std::string number_text(double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace detail
}  // namespace slantfac
