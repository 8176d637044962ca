// A data file compiled into the library (the GPT3 grid, the orography of
// the Vienna grids), as the generated sources hold it: the file's bytes
// as string literals of whole lines, gathered in chunks that every
// compiler takes (MSVC allows 65,535 bytes in a string literal). Internal
// to the core; scripts/generate_embedded_data.py writes the sources.
#ifndef SLANTFAC_DATAFILE_EMBEDDED_FILE_HPP
#define SLANTFAC_DATAFILE_EMBEDDED_FILE_HPP

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

namespace slantfac::detail {

struct embedded_file {
    const char* name;           // the file's own name, e.g. "gpt3_5.grd"
    const char* sha256;         // of its bytes, as data/README.md records it
    std::size_t size;           // its bytes
    const char* const* chunks;  // its bytes in order, each chunk NUL-terminated
    std::size_t chunk_count;
};

// The name a built-in file goes by in paths and messages:
// "(built-in gpt3_5.grd)".
inline std::string builtin_name(const embedded_file& file) {
    return std::string("(built-in ") + file.name + ")";
}

// The file's bytes.
inline std::string text_of(const embedded_file& file) {
    std::string text;
    text.reserve(file.size);
    for (std::size_t k = 0; k < file.chunk_count; ++k) {
        text.append(file.chunks[k], std::strlen(file.chunks[k]));
    }
    if (text.size() != file.size) {
        // A generated source that does not hold what it says: a build fault.
        throw std::logic_error(builtin_name(file) + ": the compiled text holds " +
                               std::to_string(text.size()) + " bytes, not " +
                               std::to_string(file.size));
    }
    return text;
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_DATAFILE_EMBEDDED_FILE_HPP
