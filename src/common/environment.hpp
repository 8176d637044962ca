// The process's environment variables as the system holds them. Internal
// to the core, and called by the MEX gateways too.
//
// On Windows each C runtime keeps a private copy of the environment, made
// when it starts and changed only by its own _putenv: a variable a host
// program sets later through the system (MATLAB's setenv, or another
// runtime's _putenv) is not in the copy std::getenv reads. The system's
// own, wide-character variables are read instead, as UTF-8. Elsewhere the
// environment is the process's one list, which std::getenv reads.
#ifndef SLANTFAC_COMMON_ENVIRONMENT_HPP
#define SLANTFAC_COMMON_ENVIRONMENT_HPP

#include <string>

namespace slantfac::detail {

// The value of the environment variable `name` (ASCII), as UTF-8 on
// Windows and as its bytes elsewhere; empty when it is not set (or set to
// the empty text, which every caller takes for "not set").
std::string environment_value(const char* name);

}  // namespace slantfac::detail

#endif  // SLANTFAC_COMMON_ENVIRONMENT_HPP
