# Cross build for 32-bit Windows (x86) with Debian's MinGW-w64; programs
# run under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(SLANTFAC_MINGW_TRIPLE i686-w64-mingw32)
set(SLANTFAC_MINGW_PACKAGE_ARCH i686)
include("${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-w64.cmake")
