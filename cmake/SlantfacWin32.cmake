# Windows x86 MEX modules, and running the cross-built programs under Wine.

enable_language(RC)
add_subdirectory(${PROJECT_SOURCE_DIR}/mexapi ${PROJECT_BINARY_DIR}/mexapi)

# Modules, the stand-in host and the test programs share one folder, so that
# Windows finds the host DLLs beside the program that loads a module.
set(SLANTFAC_WIN32_BIN_DIR "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${SLANTFAC_WIN32_BIN_DIR}")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${SLANTFAC_WIN32_BIN_DIR}")

# slantfac_add_win32_mex(NAME SOURCES...): NAME.mexw32, a DLL that exports
# mexFunction alone, imports the host's libmx.dll and libmex.dll, and
# carries the MEX version resource.
function(slantfac_add_win32_mex name)
    set(target ${name}_mexw32)
    add_library(${target} MODULE ${ARGN}
        "${SLANTFAC_MEXAPI_WIN32_DIR}/mexversion.rc"
        "${SLANTFAC_MEXAPI_WIN32_DIR}/mexfunction.def")
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${name}
        PREFIX ""
        SUFFIX ".mexw32")
    target_include_directories(${target} PRIVATE "${SLANTFAC_MEXAPI_INCLUDE_DIR}")
    target_link_libraries(${target} PRIVATE slantfac::core slantfac_host_libmx slantfac_host_libmex)
    slantfac_warnings(${target})
endfunction()

# Wine keeps its state in a prefix of the build tree's own; the first test
# creates it, and every test that runs a Windows program waits for that.
set(SLANTFAC_WINE_ENVIRONMENT
    "WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml="
    "DISPLAY=")
if(NOT SLANTFAC_WINE)
    message(FATAL_ERROR "Wine was not found: the Windows tests run under it "
        "(apt-get install wine wine32:i386, after dpkg --add-architecture i386).")
endif()
find_program(SLANTFAC_WINEBOOT NAMES wineboot REQUIRED)
add_test(NAME wine_prefix COMMAND ${SLANTFAC_WINEBOOT} --init)
set_tests_properties(wine_prefix PROPERTIES
    ENVIRONMENT "${SLANTFAC_WINE_ENVIRONMENT}"
    FIXTURES_SETUP wine)

# slantfac_emulated_test(TEST [VAR=VALUE...]): TEST runs Windows programs
# under Wine, with the given variables set besides Wine's own.
function(slantfac_emulated_test test)
    set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "${SLANTFAC_WINE_ENVIRONMENT};${ARGN}"
        FIXTURES_REQUIRED wine
        LABELS win32)
endfunction()
