// The stand-in MEX host program: loads a Windows MEX module by name, looks
// up its mexFunction, and makes the calls described on standard input, one
// a line, printing for each what came back.
//
// Usage: mexhost MODULE < calls
//
// A call line is NLHS followed by the input arguments, each written as
//   CLASS[+sparse][+complex]:MxN[=v1,v2,...]
// with CLASS one of double, single, int32, logical, char, cell, struct and
// the values (column-major, C syntax: 1.5, -0, inf, nan, 0x1.8p+0) filling
// a double array's real data from its first element; the rest are zero.
//
// For each call one line is printed:
//   ok created=C out0=MxN:HEX,HEX,... out1=unset ...
//   error created=C id=IDENTIFIER message=TEXT out0=unset ...
// C counts the arrays the module created during the call, HEX are the bit
// patterns of the real data, and the slots listed are 0 to max(NLHS, 1),
// so that a slot the module must leave alone shows as unset.
#include <windows.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "standin.hpp"

namespace {

struct class_name {
    const char* name;
    standin_class cls;
};

constexpr class_name CLASSES[] = {
    {"double", STANDIN_DOUBLE},   {"single", STANDIN_SINGLE}, {"int32", STANDIN_INT32},
    {"logical", STANDIN_LOGICAL}, {"char", STANDIN_CHAR},     {"cell", STANDIN_CELL},
    {"struct", STANDIN_STRUCT},
};

// Parses one argument; nullptr when it is not understood.
mxArray* parse_argument(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return nullptr;
    }
    std::string kind = text.substr(0, colon);
    bool sparse = false;
    bool complex = false;
    for (std::size_t plus; (plus = kind.rfind('+')) != std::string::npos;) {
        const std::string flag = kind.substr(plus + 1);
        kind.resize(plus);
        if (flag == "sparse") {
            sparse = true;
        } else if (flag == "complex") {
            complex = true;
        } else {
            return nullptr;
        }
    }
    const class_name* found = nullptr;
    for (const class_name& c : CLASSES) {
        if (kind == c.name) {
            found = &c;
        }
    }
    unsigned m = 0;
    unsigned n = 0;
    int consumed = 0;
    if (found == nullptr ||
        std::sscanf(text.c_str() + colon + 1, "%ux%u%n", &m, &n, &consumed) != 2) {
        return nullptr;
    }
    mxArray* array = standin_create_array(found->cls, sparse, complex, m, n);
    const char* rest = text.c_str() + colon + 1 + consumed;
    if (*rest == '=') {
        double* data = mxGetPr(array);
        std::stringstream values(rest + 1);
        std::string value;
        for (std::size_t k = 0; std::getline(values, value, ','); ++k) {
            if (data == nullptr || k >= std::size_t{m} * n) {
                standin_destroy_array(array);
                return nullptr;
            }
            data[k] = std::strtod(value.c_str(), nullptr);
        }
    } else if (*rest != '\0') {
        standin_destroy_array(array);
        return nullptr;
    }
    return array;
}

std::string describe(const mxArray* array) {
    if (array == nullptr) {
        return "unset";
    }
    const std::size_t m = mxGetM(array);
    const std::size_t n = mxGetN(array);
    std::string text = std::to_string(m) + "x" + std::to_string(n) + ":";
    const double* data = mxGetPr(array);
    for (std::size_t k = 0; k < m * n; ++k) {
        std::uint64_t bits;
        std::memcpy(&bits, &data[k], sizeof bits);
        char hex[24];
        std::snprintf(hex, sizeof hex, "%s%016" PRIx64, k > 0 ? "," : "", bits);
        text += hex;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mexhost MODULE < calls\n");
        return 2;
    }
    HMODULE module = LoadLibraryA(argv[1]);
    if (module == nullptr) {
        std::fprintf(stderr, "mexhost: cannot load %s (error %lu)\n", argv[1], GetLastError());
        return 2;
    }
    auto entry = reinterpret_cast<standin_entry>(
        reinterpret_cast<void*>(GetProcAddress(module, "mexFunction")));
    if (entry == nullptr) {
        std::fprintf(stderr, "mexhost: %s has no mexFunction\n", argv[1]);
        return 2;
    }

    std::string line;
    int status = 0;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        int nlhs = 0;
        if (!(words >> nlhs) || nlhs < 0 || nlhs > 16) {
            std::printf("bad call: %s\n", line.c_str());
            status = 2;
            continue;
        }
        std::vector<mxArray*> inputs;
        std::string word;
        bool understood = true;
        while (words >> word) {
            mxArray* array = parse_argument(word);
            understood = understood && array != nullptr;
            inputs.push_back(array);
        }
        if (!understood) {
            std::printf("bad call: %s\n", line.c_str());
            status = 2;
        } else {
            const std::size_t slots = static_cast<std::size_t>(nlhs > 1 ? nlhs : 1) + 1;
            std::vector<mxArray*> outputs(slots, nullptr);
            char message[1024] = "";
            char identifier[256] = "";
            const std::size_t created_before = standin_created_by_module();
            const int failed = standin_call(
                entry, nlhs, outputs.data(), static_cast<int>(inputs.size()),
                const_cast<const mxArray**>(inputs.data()), message, sizeof message, identifier,
                sizeof identifier);
            const std::size_t created = standin_created_by_module() - created_before;
            if (failed) {
                std::printf("error created=%zu id=%s message=%s", created, identifier, message);
            } else {
                std::printf("ok created=%zu", created);
            }
            for (std::size_t k = 0; k < slots; ++k) {
                std::printf(" out%zu=%s", k, describe(outputs[k]).c_str());
                standin_destroy_array(outputs[k]);
            }
            std::printf("\n");
        }
        for (mxArray* array : inputs) {
            standin_destroy_array(array);
        }
        std::fflush(stdout);
    }
    return status;
}
