// The interface an API 800 module was built for, which the host asks
// before it calls mexFunction. One source for the Linux and the Windows
// form.
#ifndef SLANTFAC_MEX_API_800
#define SLANTFAC_MEX_API_800
#endif
#include "mex.h"

extern "C" void mexfilerequiredapiversion(unsigned int* built_by_release,
                                          unsigned int* target_api_version) {
    *built_by_release = SLANTFAC_MEX_API_800_RELEASE;
    *target_api_version = SLANTFAC_MEX_API_800_VERSION;
}
