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
};

namespace {

std::size_t created_by_module = 0;
std::size_t bytes_in_use = 0;

#ifdef SLANTFAC_MEX_API_800
constexpr bool INTERLEAVED_COMPLEX = true;
#else
constexpr bool INTERLEAVED_COMPLEX = false;
#endif

// Doubles of data an m x n double array holds (one at least, so that a
// pointer to the data always exists); 0 when that count or its size in
// bytes does not fit in a size_t.
std::size_t data_count(std::size_t m, std::size_t n, bool complex) {
    const std::size_t per_element = complex && INTERLEAVED_COMPLEX ? 2 : 1;
    if (n != 0 && m > SIZE_MAX / n) {
        return 0;
    }
    const std::size_t elements = m * n > 0 ? m * n : 1;
    if (elements > SIZE_MAX / per_element / sizeof(double)) {
        return 0;
    }
    return elements * per_element;
}

}  // namespace

extern "C" {

mxArray* standin_create_array(standin_class cls, bool sparse, bool complex, std::size_t m,
                              std::size_t n) {
    std::size_t count = 0;
    if (cls == STANDIN_DOUBLE) {
        count = data_count(m, n, complex);
        if (count == 0 || count * sizeof(double) > STANDIN_ARRAY_MEMORY - bytes_in_use) {
            return nullptr;
        }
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
    if (cls == STANDIN_DOUBLE) {
        array->data = static_cast<double*>(std::calloc(count, sizeof(double)));
        if (array->data == nullptr) {
            std::free(array);
            return nullptr;
        }
        array->bytes = count * sizeof(double);
        bytes_in_use += array->bytes;
    }
    return array;
}

void standin_destroy_array(mxArray* array) {
    if (array != nullptr) {
        bytes_in_use -= array->bytes;
        std::free(array->data);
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
