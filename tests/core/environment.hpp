// Setting the environment variables the library reads, for the tests.
#ifndef SLANTFAC_TESTS_CORE_ENVIRONMENT_HPP
#define SLANTFAC_TESTS_CORE_ENVIRONMENT_HPP

#include <cstdlib>

// Sets or (with null) removes an environment variable of this process.
inline void set_environment(const char* name, const char* value) {
#if defined(_WIN32)
    _putenv_s(name, value == nullptr ? "" : value);  // "" removes it
#else
    if (value == nullptr) {
        unsetenv(name);
    } else {
        setenv(name, value, 1);
    }
#endif
}

#endif  // SLANTFAC_TESTS_CORE_ENVIRONMENT_HPP
