// The stand-in MEX host program: loads a MEX module by name, looks up its
// mexFunction, and makes the calls described on standard input, one a
// line, printing for each what came back.
//
// Usage: mexhost MODULE < calls
//
// The host of API 800 first asks the module's mexfilerequiredapiversion
// and refuses a module that does not export it, that targets another
// interface, or that names a release before R2018a.
//
// A call line is NLHS followed by the input arguments, each written as
//   CLASS[+sparse][+complex]:MxN[=v1,v2,...]
// with CLASS one of double, single, int32, logical, char, cell, struct and
// the values (column-major, C syntax: 1.5, -0, inf, nan, 0x1.8p+0) filling
// a double array's real parts from its first element; the rest are zero.
// Each field between the commas must be one number and nothing else:
// "=", "=,", "=abc", "=1.5xyz", "=1,,2" and "=1," cannot be read.
// Char and cell arrays may hold values too:
//   char:MxN'TEXT'       the M x N characters, column-major: exactly M x N
//                        bytes, each a printable ASCII character other than
//                        blank ' % , ; { }, or %XX (two hex digits) for any
//                        byte (%20 a blank, %27 a quote);
//   cell:MxN{E;E;...}    exactly M x N elements, column-major, separated by
//                        ';', each a double or char argument as above (no
//                        cell within a cell, no empty element).
// Anything else after the size (a missing quote, a bad escape, too few or
// too many characters or elements, values for another class) cannot be
// read either.
//
// For each call one line is printed:
//   ok created=C out0=MxN:HEX,HEX,... out1=unset ...
//   error created=C id=IDENTIFIER message=TEXT out0=unset ...
//   bad call: LINE
// C counts the arrays the module created during the call, HEX are the bit
// patterns of the real parts, and the slots listed are 0 to max(NLHS, 1),
// so that a slot the module must leave alone shows as unset. After an
// error a slot the module had filled shows its size alone: the host
// discards it, as MATLAB does. A line that cannot be read, or whose arrays
// cannot be created (sizes beyond a size_t, or beyond the host's memory
// for arrays, STANDIN_ARRAY_MEMORY), is a bad call: nothing is called.
// Two more lines do what MATLAB does around the calls:
//   threads   prints "threads count=K ids=I,J,..." (ids=none when K is 0):
//             the threads of the process that were not there before the
//             module was loaded, by their system thread ids;
//   unload    does what `clear mex` does: calls the function the module
//             registered with mexAtExit (if any), unloads the module
//             (dlclose, FreeLibrary), and prints "unloaded exit-function=
//             called|none threads-left=K", K counting the threads started
//             since the module was loaded that still exist (the host
//             waits up to a second for ending threads to be gone). Calls
//             after it are bad calls.
// At the end of the input the host unloads the module in the same way,
// silently, as MATLAB does when it exits.
// The exit status is 0, or 2 when a line was a bad call or the module
// could not be used.
#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>
#else
#include <dirent.h>
#include <dlfcn.h>
#endif

#include <algorithm>
#include <chrono>
#include <thread>

#include <cerrno>
#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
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

#ifdef _WIN32
HMODULE loaded_module = nullptr;
#else
void* loaded_module = nullptr;
#endif
bool module_unloaded = false;

// The module's exported function `name`, or null. Loads the module at the
// first use.
void* find_export(const char* module_path, const char* name, std::string* failure) {
#ifdef _WIN32
    if (loaded_module == nullptr && (loaded_module = LoadLibraryA(module_path)) == nullptr) {
        *failure = "cannot load " + std::string(module_path) + " (error " +
                   std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    return reinterpret_cast<void*>(GetProcAddress(loaded_module, name));
#else
    if (loaded_module == nullptr &&
        (loaded_module = dlopen(module_path, RTLD_NOW | RTLD_LOCAL)) == nullptr) {
        *failure = "cannot load " + std::string(module_path) + " (" + dlerror() + ")";
        return nullptr;
    }
    return dlsym(loaded_module, name);
#endif
}

// The system ids of the threads of this process, ascending.
std::vector<unsigned long> process_threads() {
    std::vector<unsigned long> ids;
#ifdef _WIN32
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return ids;
    }
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    const DWORD process = GetCurrentProcessId();
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == process) {
            ids.push_back(entry.th32ThreadID);
        }
    }
    CloseHandle(snapshot);
#else
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* task = readdir(tasks)) {
            if (task->d_name[0] != '.') {
                ids.push_back(std::strtoul(task->d_name, nullptr, 10));
            }
        }
        closedir(tasks);
    }
#endif
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The threads there now that were not among `before` (ascending).
std::vector<unsigned long> threads_since(const std::vector<unsigned long>& before) {
    const std::vector<unsigned long> now = process_threads();
    std::vector<unsigned long> started;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                        std::back_inserter(started));
    return started;
}

void print_threads(const std::vector<unsigned long>& before) {
    const std::vector<unsigned long> started = threads_since(before);
    std::string ids;
    for (unsigned long id : started) {
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    std::printf("threads count=%zu ids=%s\n", started.size(), ids.empty() ? "none" : ids.c_str());
}

// What MATLAB does at `clear mex` and when it exits: the module's exit
// function, then the unload. Says whether there was an exit function.
bool unload_module() {
    const standin_exit_function exit_function = standin_take_exit_function();
    if (exit_function != nullptr) {
        exit_function();
    }
    if (loaded_module != nullptr) {
#ifdef _WIN32
        FreeLibrary(loaded_module);
#else
        dlclose(loaded_module);
#endif
    }
    loaded_module = nullptr;
    module_unloaded = true;
    return exit_function != nullptr;
}

// `clear mex`: the unload, then the threads started since the module was
// loaded that are left.
void unload(const std::vector<unsigned long>& before) {
    const bool had_exit_function = unload_module();
    // A thread that has been joined may still be listed for a moment while
    // the system removes it.
    std::size_t left = threads_since(before).size();
    for (int wait = 0; left > 0 && wait < 100; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        left = threads_since(before).size();
    }
    std::printf("unloaded exit-function=%s threads-left=%zu\n",
                had_exit_function ? "called" : "none", left);
}

// Reads one dimension, a decimal number that fits in a size_t.
bool read_size(const char*& text, std::size_t* size) {
    if (*text < '0' || *text > '9') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno == ERANGE || value > SIZE_MAX) {
        return false;
    }
    *size = static_cast<std::size_t>(value);
    text = end;
    return true;
}

// Reads one value, a number in C syntax that is the whole field (1.5, -0,
// inf, nan, 0x1.8p+0); an empty field, trailing characters, leading
// blanks or a number beyond the doubles are refused.
bool read_value(const std::string& field, double* value) {
    if (field.empty() || std::isspace(static_cast<unsigned char>(field[0]))) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(field.c_str(), &end);
    if (end != field.c_str() + field.size() || (errno == ERANGE && std::isinf(number))) {
        return false;
    }
    *value = number;
    return true;
}

// Reads the text of a char argument, from just after its opening quote:
// exactly `count` bytes up to the closing quote, which ends `text`.
bool read_text(const char* text, const char* end, char* into, std::size_t count) {
    std::size_t k = 0;
    for (; text < end && *text != '\''; ++k) {
        char c = *text++;
        if (c == '%') {
            if (end - text < 2 || !std::isxdigit(static_cast<unsigned char>(text[0])) ||
                !std::isxdigit(static_cast<unsigned char>(text[1]))) {
                return false;
            }
            c = static_cast<char>(std::stoi(std::string(text, 2), nullptr, 16));
            text += 2;
        } else if (c <= ' ' || c > '~' || std::strchr(",;{}", c) != nullptr) {
            return false;
        }
        if (k >= count) {
            return false;
        }
        into[k] = c;
    }
    return k == count && text + 1 == end && *text == '\'';
}

// Parses one argument; nullptr when it is not understood or cannot be
// created. Within a cell (`in_cell`) a cell cannot be read.
mxArray* parse_argument(const std::string& text, bool in_cell = false) {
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
    std::size_t m = 0;
    std::size_t n = 0;
    const char* rest = text.c_str() + colon + 1;
    if (found == nullptr || (in_cell && found->cls == STANDIN_CELL) || !read_size(rest, &m) ||
        *rest++ != 'x' || !read_size(rest, &n)) {
        return nullptr;
    }
    mxArray* array = standin_create_array(found->cls, sparse, complex, m, n);
    if (array == nullptr) {
        return nullptr;
    }
    // The array exists, so m x n fits in a size_t.
    const std::size_t elements = m * n;
    const char* end = text.c_str() + text.size();
    bool understood = true;
    if (*rest == '=') {
        std::size_t stride = 1;
        double* data = standin_real_parts(array, &stride);
        // Every field between the commas is one number, nothing else.
        const char* field = rest + 1;
        for (std::size_t k = 0; understood; ++k) {
            const char* comma = std::strchr(field, ',');
            const std::string value = comma ? std::string(field, comma) : std::string(field);
            understood = data != nullptr && k < elements && read_value(value, &data[k * stride]);
            if (comma == nullptr) {
                break;
            }
            field = comma + 1;
        }
    } else if (*rest == '\'') {
        char* characters = standin_char_data(array);
        understood = characters != nullptr && read_text(rest + 1, end, characters, elements);
    } else if (*rest == '{') {
        // Elements between ';' up to the closing brace, which ends the text.
        understood = found->cls == STANDIN_CELL && end[-1] == '}' && end - rest >= 2;
        const std::string inside(rest + 1, understood ? end - 1 : rest + 1);
        std::size_t k = 0;
        for (std::size_t from = 0; understood && from <= inside.size(); ++k) {
            std::size_t semicolon = inside.find(';', from);
            if (semicolon == std::string::npos) {
                semicolon = inside.size();
            }
            mxArray* element = k < elements ? parse_argument(inside.substr(from, semicolon - from), true)
                                            : nullptr;
            understood = element != nullptr && standin_set_cell(array, k, element);
            from = semicolon + 1;
        }
        understood = understood && k == elements;
    } else if (*rest != '\0') {
        understood = false;
    }
    if (!understood) {
        standin_destroy_array(array);
        return nullptr;
    }
    return array;
}

// An output slot as the reply shows it; with_data false gives the size
// alone.
std::string describe(const mxArray* array, bool with_data) {
    if (array == nullptr) {
        return "unset";
    }
    const std::size_t m = mxGetM(array);
    const std::size_t n = mxGetN(array);
    std::string text = std::to_string(m) + "x" + std::to_string(n);
    if (!with_data) {
        return text;
    }
    text += ":";
    std::size_t stride = 1;
    const double* data = standin_real_parts(array, &stride);
    for (std::size_t k = 0; data != nullptr && k < m * n; ++k) {
        std::uint64_t bits;
        std::memcpy(&bits, &data[k * stride], sizeof bits);
        char hex[24];
        std::snprintf(hex, sizeof hex, "%s%016" PRIx64, k > 0 ? "," : "", bits);
        text += hex;
    }
    return text;
}

#ifdef SLANTFAC_MEX_API_800
// Whether the module was built for this host's interface; says why not.
bool built_for_this_host(const char* module_path) {
    std::string failure;
    using api_version = void (*)(unsigned int*, unsigned int*);
    auto version = reinterpret_cast<api_version>(
        find_export(module_path, "mexfilerequiredapiversion", &failure));
    if (version == nullptr) {
        std::fprintf(stderr, "mexhost: %s\n", failure.empty()
            ? (std::string(module_path) + " exports no mexfilerequiredapiversion: "
               "not a module of API 800").c_str()
            : failure.c_str());
        return false;
    }
    unsigned int release = 0;
    unsigned int api = 0;
    version(&release, &api);
    if (api != SLANTFAC_MEX_API_800_VERSION || release < SLANTFAC_MEX_API_800_RELEASE) {
        std::fprintf(stderr,
                     "mexhost: %s was built by release 0x%x for interface 0x%08x; this host "
                     "loads interface 0x%08x from release 0x%x on\n",
                     module_path, release, api, SLANTFAC_MEX_API_800_VERSION,
                     SLANTFAC_MEX_API_800_RELEASE);
        return false;
    }
    return true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mexhost MODULE < calls\n");
        return 2;
    }
    const std::vector<unsigned long> threads_before_loading = process_threads();
#ifdef SLANTFAC_MEX_API_800
    if (!built_for_this_host(argv[1])) {
        return 2;
    }
#endif
    std::string failure;
    auto entry = reinterpret_cast<standin_entry>(find_export(argv[1], "mexFunction", &failure));
    if (entry == nullptr) {
        std::fprintf(stderr, "mexhost: %s\n",
                     failure.empty() ? (std::string(argv[1]) + " has no mexFunction").c_str()
                                     : failure.c_str());
        return 2;
    }

    std::string line;
    int status = 0;
    while (std::getline(std::cin, line)) {
        if (line == "threads" && !module_unloaded) {
            print_threads(threads_before_loading);
            std::fflush(stdout);
            continue;
        }
        if (line == "unload" && !module_unloaded) {
            unload(threads_before_loading);
            std::fflush(stdout);
            continue;
        }
        std::istringstream words(line);
        int nlhs = 0;
        if (module_unloaded || !(words >> nlhs) || nlhs < 0 || nlhs > 16) {
            std::printf("bad call: %s\n", line.c_str());
            status = 2;
            continue;
        }
        std::vector<mxArray*> inputs;
        std::string word;
        bool understood = true;
        while (understood && words >> word) {
            mxArray* array = parse_argument(word);
            understood = array != nullptr;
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
                std::printf(" out%zu=%s", k, describe(outputs[k], !failed).c_str());
                standin_destroy_array(outputs[k]);
            }
            std::printf("\n");
        }
        for (mxArray* array : inputs) {
            standin_destroy_array(array);
        }
        std::fflush(stdout);
    }
    // The end of the calls: the module is unloaded as MATLAB unloads it when
    // it exits, so that no thread of the module outlives it.
    if (!module_unloaded) {
        unload_module();
    }
    return status;
}
