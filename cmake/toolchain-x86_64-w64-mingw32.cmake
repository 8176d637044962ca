# Cross build for 64-bit Windows (x64) with Debian's MinGW-w64; programs
# run under Wine (its 64-bit loader, Debian's wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(SLANTFAC_MINGW_TRIPLE x86_64-w64-mingw32)

# The posix thread model: std::thread and GoogleTest's std::mutex. Its
# winpthread runtime is linked statically like the rest.
find_program(CMAKE_C_COMPILER NAMES ${SLANTFAC_MINGW_TRIPLE}-gcc-posix)
find_program(CMAKE_CXX_COMPILER NAMES ${SLANTFAC_MINGW_TRIPLE}-g++-posix)
find_program(CMAKE_RC_COMPILER NAMES ${SLANTFAC_MINGW_TRIPLE}-windres)
if(NOT CMAKE_CXX_COMPILER OR NOT CMAKE_RC_COMPILER)
    message(FATAL_ERROR "MinGW-w64 for x86-64 with the posix thread model was not found: "
        "install g++-mingw-w64-x86-64 and binutils-mingw-w64-x86-64.")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${SLANTFAC_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No MinGW runtime DLL (libgcc_s_seh, libstdc++, libwinpthread) must travel
# with the programs and modules.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

find_program(SLANTFAC_WINE NAMES wine)
if(SLANTFAC_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SLANTFAC_WINE})
endif()
