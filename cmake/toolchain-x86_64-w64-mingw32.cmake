# Cross build for 64-bit Windows (x64) with Debian's MinGW-w64; programs
# run under Wine (its 64-bit loader, Debian's wine64).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(SLANTFAC_MINGW_TRIPLE x86_64-w64-mingw32)
set(SLANTFAC_MINGW_PACKAGE_ARCH x86-64)
include("${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-w64.cmake")
