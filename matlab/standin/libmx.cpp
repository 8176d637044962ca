// The stand-in host's libmx: arrays as a plain record.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "standin.hpp"

struct mxArray_tag {
    standin_class cls;
    bool sparse;
    bool complex;
    std::size_t m;
    std::size_t n;
    std::size_t bytes;  // of data, counted against STANDIN_ARRAY_MEMORY
    // For double arrays, column-major: the m x n real parts; in API 800 a
    // complex array holds m x n (real, imaginary) pairs instead.
    double* data;
    // For char arrays, the m x n characters, column-major, each a UTF-16
    // code unit as MATLAB holds them; for a string scalar its text, of
    // text_length code units (no char of the MEX interface reaches it).
    char16_t* text;
    std::size_t text_length;
    // For logical arrays, the m x n elements, column-major.
    bool* logicals;
    // For cell arrays, the m x n elements, column-major, owned by the cell
    // (null for an empty element).
    mxArray** cells;
};

namespace {

std::size_t created_by_module = 0;
std::size_t bytes_in_use = 0;
// The arrays the module created (or the host created for it, as the
// outputs of mexCallMATLAB) during the current call, which the host frees
// when the call ends unless they are returned, as MATLAB does.
std::vector<mxArray*> temporaries;

#ifdef SLANTFAC_MEX_API_800
constexpr bool INTERLEAVED_COMPLEX = true;
#else
constexpr bool INTERLEAVED_COMPLEX = false;
#endif

// Bytes of data an m x n array of the class holds: one element at least,
// so that a pointer to the data always exists (doubles, two for a complex
// element where complex values interleave; chars; element pointers for a
// cell); 0 when the count or its size in bytes does not fit in a size_t,
// and for a class without data.
std::size_t data_bytes(standin_class cls, std::size_t m, std::size_t n, bool complex) {
    std::size_t element_bytes = 0;
    if (cls == STANDIN_DOUBLE) {
        element_bytes = (complex && INTERLEAVED_COMPLEX ? 2 : 1) * sizeof(double);
    } else if (cls == STANDIN_CHAR) {
        element_bytes = sizeof(char16_t);
    } else if (cls == STANDIN_LOGICAL) {
        element_bytes = sizeof(bool);
    } else if (cls == STANDIN_CELL) {
        element_bytes = sizeof(mxArray*);
    }
    if (element_bytes == 0 || (n != 0 && m > SIZE_MAX / n)) {
        return 0;
    }
    const std::size_t elements = m * n > 0 ? m * n : 1;
    return elements > SIZE_MAX / element_bytes ? 0 : elements * element_bytes;
}

}  // namespace

extern "C" {

mxArray* standin_create_array(standin_class cls, bool sparse, bool complex, std::size_t m,
                              std::size_t n) {
    const bool has_data = cls == STANDIN_DOUBLE || cls == STANDIN_CHAR || cls == STANDIN_LOGICAL ||
                          cls == STANDIN_CELL;
    const std::size_t bytes = has_data ? data_bytes(cls, m, n, complex) : 0;
    if (has_data && (bytes == 0 || bytes > STANDIN_ARRAY_MEMORY - bytes_in_use)) {
        return nullptr;
    }
    auto* array = static_cast<mxArray*>(std::calloc(1, sizeof(mxArray)));
    if (array == nullptr) {
        return nullptr;
    }
    array->cls = cls;
    array->sparse = sparse;
    array->complex = complex;
    array->m = m;
    array->n = n;
    if (has_data) {
        void* data = std::calloc(bytes, 1);
        if (data == nullptr) {
            std::free(array);
            return nullptr;
        }
        if (cls == STANDIN_DOUBLE) {
            array->data = static_cast<double*>(data);
        } else if (cls == STANDIN_CHAR) {
            array->text = static_cast<char16_t*>(data);
        } else if (cls == STANDIN_LOGICAL) {
            array->logicals = static_cast<bool*>(data);
        } else {
            array->cells = static_cast<mxArray**>(data);
        }
    }
    array->bytes = bytes;
    bytes_in_use += array->bytes;
    return array;
}

void standin_destroy_array(mxArray* array) {
    if (array != nullptr) {
        bytes_in_use -= array->bytes;
        if (array->cells != nullptr) {
            for (std::size_t k = 0; k < array->m * array->n; ++k) {
                standin_destroy_array(array->cells[k]);
            }
        }
        std::free(array->data);
        std::free(array->text);
        std::free(array->logicals);
        std::free(array->cells);
        std::free(array);
    }
}

std::size_t standin_created_by_module() {
    return created_by_module;
}

double* standin_real_parts(const mxArray* array, std::size_t* stride) {
    *stride = array->complex && INTERLEAVED_COMPLEX ? 2 : 1;
    return array->data;
}

char16_t* standin_char_data(const mxArray* array) {
    return array->cls == STANDIN_CHAR ? array->text : nullptr;
}

bool* standin_logical_data(const mxArray* array) {
    return array->logicals;
}

bool standin_set_string_text(mxArray* array, const char16_t* text, std::size_t length) {
    if (array->cls != STANDIN_STRING || array->m * array->n != 1) {
        return false;
    }
    auto* copy = static_cast<char16_t*>(std::calloc(length + 1, sizeof(char16_t)));
    if (copy == nullptr) {
        return false;
    }
    std::copy(text, text + length, copy);
    std::free(array->text);
    array->text = copy;
    array->text_length = length;
    return true;
}

const char16_t* standin_string_text(const mxArray* array, std::size_t* length) {
    if (array->cls != STANDIN_STRING) {
        return nullptr;
    }
    *length = array->text_length;
    return array->text != nullptr ? array->text : u"";
}

void standin_add_temporary(mxArray* array) {
    temporaries.push_back(array);
}

void standin_release_temporaries(mxArray* const* kept, std::size_t count) {
    for (mxArray* array : temporaries) {
        if (std::find(kept, kept + count, array) == kept + count) {
            standin_destroy_array(array);
        }
    }
    temporaries.clear();
}

bool standin_set_cell(mxArray* array, std::size_t index, mxArray* element) {
    if (array->cells == nullptr || index >= array->m * array->n) {
        return false;
    }
    standin_destroy_array(array->cells[index]);
    array->cells[index] = element;
    return true;
}

size_t mxGetM(const mxArray* array) {
    return array->m;
}

size_t mxGetN(const mxArray* array) {
    return array->n;
}

double* mxGetPr(const mxArray* array) {
    if (INTERLEAVED_COMPLEX && array->complex) {
        mexErrMsgIdAndTxt("mexhost:mxGetPr",
                          "mxGetPr of a complex array: its data are interleaved (real, imaginary) "
                          "pairs, which mxGetPr does not give");
    }
    return array->data;
}

bool mxIsDouble(const mxArray* array) {
    return array->cls == STANDIN_DOUBLE;
}

bool mxIsSparse(const mxArray* array) {
    return array->sparse;
}

bool mxIsComplex(const mxArray* array) {
    return array->complex;
}

size_t mxGetNumberOfElements(const mxArray* array) {
    return array->m * array->n;
}

bool mxIsChar(const mxArray* array) {
    return array->cls == STANDIN_CHAR;
}

mxChar* mxGetChars(const mxArray* array) {
    return array->cls == STANDIN_CHAR ? array->text : nullptr;
}

bool mxIsClass(const mxArray* array, const char* name) {
    constexpr const char* NAMES[] = {"double", "single", "int32", "logical",
                                     "char",   "cell",   "struct", "string"};
    const std::string wanted = name != nullptr ? name : "";
    return wanted == NAMES[array->cls];
}

bool mxIsLogical(const mxArray* array) {
    return array->cls == STANDIN_LOGICAL;
}

mxLogical* mxGetLogicals(const mxArray* array) {
    return array->logicals;
}

bool mxIsCell(const mxArray* array) {
    return array->cls == STANDIN_CELL;
}

mxArray* mxGetCell(const mxArray* array, mwIndex index) {
    if (array->cls != STANDIN_CELL || index >= array->m * array->n) {
        return nullptr;
    }
    return array->cells[index];
}

// As a real host does when memory runs out, a failure ends the MEX call
// with an error; the module never sees a null array.
mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity) {
    mxArray* array = standin_create_array(STANDIN_DOUBLE, false, complexity != mxREAL, m, n);
    if (array == nullptr) {
        mexErrMsgIdAndTxt("mexhost:outOfMemory",
                          "out of memory: a %llux%llu double array does not fit in the %llu MiB "
                          "the stand-in host has for arrays",
                          static_cast<unsigned long long>(m), static_cast<unsigned long long>(n),
                          static_cast<unsigned long long>(STANDIN_ARRAY_MEMORY >> 20));
    }
    ++created_by_module;
    temporaries.push_back(array);
    return array;
}

}  // extern "C"
