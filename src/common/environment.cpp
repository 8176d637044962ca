#include "common/environment.hpp"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace slantfac::detail {

std::string environment_value(const char* name) {
#ifdef _WIN32
    // The name is ASCII: each byte is its UTF-16 code unit.
    std::wstring wide_name;
    for (const char* c = name; *c != '\0'; ++c) {
        wide_name += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    // The size asked for includes the terminating NUL; the variable may
    // change between the two calls, so the read is retried until it fits.
    std::wstring value;
    DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    for (;;) {
        if (size == 0) {
            return std::string();
        }
        value.assign(size, L'\0');
        const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), &value[0], size);
        if (length < size) {
            value.resize(length);
            break;
        }
        size = length;
    }
    if (value.empty()) {
        return std::string();
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(value.size()),
                                          nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        return std::string();
    }
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(value.size()), &text[0], bytes,
                        nullptr, nullptr);
    return text;
#else
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
#endif
}

}  // namespace slantfac::detail
