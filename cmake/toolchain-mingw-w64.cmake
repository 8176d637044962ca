# What the MinGW-w64 cross builds share; included by the toolchain files
# toolchain-i686-w64-mingw32.cmake and toolchain-x86_64-w64-mingw32.cmake
# after they set CMAKE_SYSTEM_PROCESSOR, SLANTFAC_MINGW_TRIPLE and
# SLANTFAC_MINGW_PACKAGE_ARCH (the architecture in Debian's package names).
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model: std::thread (the batch evaluator's threads) and
# GoogleTest's std::mutex. Its winpthread runtime is linked statically like
# the rest.
find_program(CMAKE_C_COMPILER NAMES ${SLANTFAC_MINGW_TRIPLE}-gcc-posix)
find_program(CMAKE_CXX_COMPILER NAMES ${SLANTFAC_MINGW_TRIPLE}-g++-posix)
find_program(CMAKE_RC_COMPILER NAMES ${SLANTFAC_MINGW_TRIPLE}-windres)
if(NOT CMAKE_CXX_COMPILER OR NOT CMAKE_RC_COMPILER)
    message(FATAL_ERROR "MinGW-w64 for ${SLANTFAC_MINGW_TRIPLE} with the posix thread model "
        "was not found: install g++-mingw-w64-${SLANTFAC_MINGW_PACKAGE_ARCH} and "
        "binutils-mingw-w64-${SLANTFAC_MINGW_PACKAGE_ARCH}.")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${SLANTFAC_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No MinGW runtime DLL (libgcc, libstdc++, libwinpthread) must travel with
# the programs and modules.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Programs run under Wine (its 64-bit loader for 64-bit programs).
find_program(SLANTFAC_WINE NAMES wine)
if(SLANTFAC_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SLANTFAC_WINE})
endif()
