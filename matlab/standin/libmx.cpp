// The stand-in host's libmx: arrays as a plain record.
#include <cstdint>
#include <cstdlib>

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
    // For char arrays, the m x n characters, column-major (one byte each).
    char* text;
    // For cell arrays, the m x n elements, column-major, owned by the cell
    // (null for an empty element).
    mxArray** cells;
};

namespace {

std::size_t created_by_module = 0;
std::size_t bytes_in_use = 0;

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
        element_bytes = 1;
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
    const bool has_data = cls == STANDIN_DOUBLE || cls == STANDIN_CHAR || cls == STANDIN_CELL;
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
            array->text = static_cast<char*>(data);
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

char* standin_char_data(const mxArray* array) {
    return array->text;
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

int mxGetString(const mxArray* array, char* text, mwSize size) {
    if (size == 0) {
        return 1;
    }
    text[0] = '\0';
    if (array->cls != STANDIN_CHAR) {
        return 1;
    }
    const std::size_t length = array->m * array->n;
    const std::size_t copied = length < size - 1 ? length : size - 1;
    for (std::size_t k = 0; k < copied; ++k) {
        text[k] = array->text[k];
    }
    text[copied] = '\0';
    return copied == length ? 0 : 1;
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
    return array;
}

}  // extern "C"
