// The stand-in host's libmx.dll: arrays as a plain record.
#include <cstdlib>
#include <cstring>

#include "standin.hpp"

struct mxArray_tag {
    standin_class cls;
    bool sparse;
    bool complex;
    std::size_t m;
    std::size_t n;
    double* real;  // m x n doubles, column-major, for double arrays
};

namespace {
std::size_t created_by_module = 0;
}

extern "C" {

mxArray* standin_create_array(standin_class cls, bool sparse, bool complex, std::size_t m,
                              std::size_t n) {
    auto* array = static_cast<mxArray*>(std::calloc(1, sizeof(mxArray)));
    if (array == nullptr) {
        std::abort();
    }
    array->cls = cls;
    array->sparse = sparse;
    array->complex = complex;
    array->m = m;
    array->n = n;
    // One element at least, so that a pointer to the data always exists.
    const std::size_t count = m * n > 0 ? m * n : 1;
    array->real = cls == STANDIN_DOUBLE ? static_cast<double*>(std::calloc(count, sizeof(double)))
                                        : nullptr;
    if (cls == STANDIN_DOUBLE && array->real == nullptr) {
        std::abort();
    }
    return array;
}

void standin_destroy_array(mxArray* array) {
    if (array != nullptr) {
        std::free(array->real);
        std::free(array);
    }
}

std::size_t standin_created_by_module() {
    return created_by_module;
}

size_t mxGetM(const mxArray* array) {
    return array->m;
}

size_t mxGetN(const mxArray* array) {
    return array->n;
}

double* mxGetPr(const mxArray* array) {
    return array->real;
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

mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity) {
    ++created_by_module;
    return standin_create_array(STANDIN_DOUBLE, false, complexity != mxREAL, m, n);
}

}  // extern "C"
