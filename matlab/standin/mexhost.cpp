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
// with CLASS one of double, single, int32, logical, char, cell, struct,
// string and the values (column-major, C syntax: 1.5, -0, inf, nan,
// 0x1.8p+0) filling a double array's real parts, or a logical array's
// elements (0 or 1), from its first element; the rest are zero. Each field
// between the commas must be one number and nothing else: "=", "=,",
// "=abc", "=1.5xyz", "=1,,2" and "=1," cannot be read.
// Char, string and cell arrays may hold values too:
//   char:MxN'TEXT'       the M x N characters, column-major: TEXT is UTF-8,
//                        each byte a printable ASCII character other than
//                        blank ' % , ; { }, or %XX (two hex digits) for any
//                        byte (%20 a blank, %27 a quote, %C3%A9 an e with
//                        an acute accent), and the array holds it as MATLAB
//                        does, as UTF-16 code units: exactly M x N of them;
//   string:1x1'TEXT'     a string scalar (MATLAB's string class) holding
//                        TEXT, written as for char; a string array of
//                        another size holds no text (string:2x1);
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
// patterns of the real parts, TEXT is the whole message (its line ends
// written as \n), and the slots listed are 0 to max(NLHS, 1),
// so that a slot the module must leave alone shows as unset. After an
// error a slot the module had filled shows its size alone: the host
// discards it, as MATLAB does. A line that cannot be read, or whose arrays
// cannot be created (sizes beyond a size_t, or beyond the host's memory
// for arrays, STANDIN_ARRAY_MEMORY), is a bad call: nothing is called.
// The module's mexCallMATLAB is served for the function "char" with one
// input and one output, as MATLAB's char: a string scalar gives a 1xK char
// row of its text, a char array itself; anything else ends the call with
// the error mexhost:mexCallMATLAB. Arrays the module creates, or receives
// from mexCallMATLAB, are freed when the call ends unless returned in plhs,
// as MATLAB frees them.
// Three more lines do what MATLAB does around the calls:
//   setenv NAME VALUE  sets the environment variable NAME to VALUE (its
//             UTF-8 bytes written as TEXT above, with %XX escapes) as
//             MATLAB's setenv does: through the system
//             (SetEnvironmentVariableW on Windows, which leaves the C
//             runtime's own copy of the environment as it was; setenv on
//             Linux), and prints "setenv NAME";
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
// After windows.h, which they need.
#include <shellapi.h>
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
    {"struct", STANDIN_STRUCT},   {"string", STANDIN_STRING},
};

#ifdef _WIN32
// UTF-8 text as UTF-16, for the system's wide-character calls.
std::wstring wide_of(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? static_cast<std::size_t>(size) : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], size);
    wide.resize(wide.size() - 1);
    return wide;
}

// UTF-16 text as UTF-8.
std::string utf8_of(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], size, nullptr, nullptr);
    text.resize(text.size() - 1);
    return text;
}

HMODULE loaded_module = nullptr;
#else
void* loaded_module = nullptr;
#endif
bool module_unloaded = false;

// The module's exported function `name`, or null. Loads the module at the
// first use.
void* find_export(const char* module_path, const char* name, std::string* failure) {
#ifdef _WIN32
    if (loaded_module == nullptr && (loaded_module = LoadLibraryW(wide_of(module_path).c_str())) == nullptr) {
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

// The bytes of escaped text (see the notes at the top) from `text` up to
// `end` or a quote, into `bytes`; `text` is left at the quote or end.
// False for a character that must be escaped or a bad escape.
bool read_escaped(const char*& text, const char* end, std::string& bytes) {
    while (text < end && *text != '\'') {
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
        bytes += c;
    }
    return true;
}

// UTF-8 bytes as UTF-16 code units; false for bytes that are no UTF-8.
bool utf16_of(const std::string& bytes, std::u16string& units) {
    for (std::size_t k = 0; k < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[k]);
        const std::size_t count = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2
                                : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        if (count == 0 || k + count > bytes.size()) {
            return false;
        }
        char32_t c = count == 1 ? lead : lead & (0x7F >> count);
        for (std::size_t j = 1; j < count; ++j) {
            const auto next = static_cast<unsigned char>(bytes[k + j]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (next & 0x3F);
        }
        constexpr char32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < LEAST[count] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            return false;
        }
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
        k += count;
    }
    return true;
}

// Reads the text of a char or string argument, from just after its
// opening quote up to the closing quote, which ends `text`, as UTF-16 code
// units.
bool read_text(const char* text, const char* end, std::u16string& units) {
    std::string bytes;
    return read_escaped(text, end, bytes) && text + 1 == end && *text == '\'' &&
           utf16_of(bytes, units);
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
        bool* logicals = standin_logical_data(array);
        // Every field between the commas is one number, nothing else; a
        // logical element is 0 or 1.
        const char* field = rest + 1;
        for (std::size_t k = 0; understood; ++k) {
            const char* comma = std::strchr(field, ',');
            const std::string value = comma ? std::string(field, comma) : std::string(field);
            double number = 0.0;
            understood = (data != nullptr || logicals != nullptr) && k < elements &&
                         read_value(value, &number) &&
                         (data != nullptr || number == 0.0 || number == 1.0);
            if (understood && data != nullptr) {
                data[k * stride] = number;
            } else if (understood) {
                logicals[k] = number == 1.0;
            }
            if (comma == nullptr) {
                break;
            }
            field = comma + 1;
        }
    } else if (*rest == '\'') {
        std::u16string units;
        understood = read_text(rest + 1, end, units);
        if (understood && found->cls == STANDIN_CHAR) {
            char16_t* characters = standin_char_data(array);
            understood = units.size() == elements;
            if (understood) {
                std::copy(units.begin(), units.end(), characters);
            }
        } else if (understood) {
            understood = standin_set_string_text(array, units.data(), units.size());
        }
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

// The MATLAB functions the module may call (see the notes at the top).
int serve_matlab_function(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name,
                          char* message, std::size_t size) {
    if (std::strcmp(name, "char") != 0 || nlhs != 1 || nrhs != 1) {
        std::snprintf(message, size, "mexhost serves char with one input and one output, not %s "
                      "with %d and %d", name, nrhs, nlhs);
        return 1;
    }
    std::size_t length = 0;
    const char16_t* text = standin_string_text(prhs[0], &length);
    mxArray* result = nullptr;
    if (text != nullptr && mxGetM(prhs[0]) == 1 && mxGetN(prhs[0]) == 1) {
        result = standin_create_array(STANDIN_CHAR, false, false, 1, length);
        if (result != nullptr) {
            std::copy(text, text + length, standin_char_data(result));
        }
    } else if (mxIsChar(prhs[0])) {
        const std::size_t m = mxGetM(prhs[0]);
        const std::size_t n = mxGetN(prhs[0]);
        result = standin_create_array(STANDIN_CHAR, false, false, m, n);
        if (result != nullptr) {
            std::copy(standin_char_data(prhs[0]), standin_char_data(prhs[0]) + m * n,
                      standin_char_data(result));
        }
    } else {
        std::snprintf(message, size, "mexhost's char converts a string scalar or a char array only");
        return 1;
    }
    if (result == nullptr) {
        std::snprintf(message, size, "out of memory: the char array does not fit");
        return 1;
    }
    standin_add_temporary(result);
    plhs[0] = result;
    return 0;
}

// `setenv NAME VALUE`: the variable set through the system, as MATLAB's
// setenv sets it; false when the line cannot be read.
bool set_environment(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    std::string name;
    std::string written;
    std::string extra;
    if (!(words >> command >> name >> written) || (words >> extra)) {
        return false;
    }
    std::string value;
    const char* text = written.c_str();
    if (!read_escaped(text, written.c_str() + written.size(), value) || *text != '\0') {
        return false;
    }
#ifdef _WIN32
    return SetEnvironmentVariableW(wide_of(name).c_str(), wide_of(value).c_str()) != 0;
#else
    return setenv(name.c_str(), value.c_str(), 1) == 0;
#endif
}

// The message as one line of the reply: its line ends as \n.
std::string one_line(const char* text) {
    std::string line;
    for (; *text != '\0'; ++text) {
        if (*text == '\n') {
            line += "\\n";
        } else {
            line += *text;
        }
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mexhost MODULE < calls\n");
        return 2;
    }
#ifdef _WIN32
    // The module's path as the system has it, whole, whatever the ANSI
    // code page can write (argv holds it in that code page).
    int wide_count = 0;
    wchar_t** wide_arguments = CommandLineToArgvW(GetCommandLineW(), &wide_count);
    std::string module_path = wide_arguments != nullptr && wide_count == 2
                                  ? utf8_of(wide_arguments[1]) : std::string(argv[1]);
    LocalFree(wide_arguments);
    argv[1] = &module_path[0];
#endif
    const std::vector<unsigned long> threads_before_loading = process_threads();
#ifdef SLANTFAC_MEX_API_800
    if (!built_for_this_host(argv[1])) {
        return 2;
    }
#endif
    standin_set_matlab_function(serve_matlab_function);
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
        if (line.rfind("setenv ", 0) == 0) {
            if (set_environment(line)) {
                std::printf("setenv %s\n", line.substr(7, line.find(' ', 7) - 7).c_str());
            } else {
                std::printf("bad call: %s\n", line.c_str());
                status = 2;
            }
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
            const std::size_t created_before = standin_created_by_module();
            const int failed = standin_call(entry, nlhs, outputs.data(), static_cast<int>(inputs.size()),
                                            const_cast<const mxArray**>(inputs.data()));
            const std::size_t created = standin_created_by_module() - created_before;
            if (failed) {
                const char* message = nullptr;
                const char* identifier = nullptr;
                standin_error_text(&message, &identifier);
                std::printf("error created=%zu id=%s message=%s", created, identifier,
                            one_line(message).c_str());
            } else {
                std::printf("ok created=%zu", created);
            }
            for (std::size_t k = 0; k < slots; ++k) {
                std::printf(" out%zu=%s", k, describe(outputs[k], !failed).c_str());
            }
            // The call's arrays are freed, as MATLAB frees them, but for the
            // outputs of a call that succeeded, which the host frees once
            // shown.
            standin_release_temporaries(outputs.data(), failed ? 0 : outputs.size());
            for (std::size_t k = 0; k < slots && !failed; ++k) {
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
