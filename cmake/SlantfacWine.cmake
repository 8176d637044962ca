# Running the cross-built Windows test programs under Wine.

# Wine keeps its state in a prefix of the build tree's own; the first test
# creates it, and every test that runs a Windows program waits for that.
set(SLANTFAC_WINE_ENVIRONMENT
    "WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml="
    "DISPLAY=")
if(NOT SLANTFAC_WINE)
    message(FATAL_ERROR "Wine was not found: the Windows tests run under it "
        "(apt-get install wine wine64 wine32:i386, after dpkg --add-architecture i386).")
endif()
find_program(SLANTFAC_WINEBOOT NAMES wineboot REQUIRED)
add_test(NAME wine_prefix COMMAND ${SLANTFAC_WINEBOOT} --init)
set_tests_properties(wine_prefix PROPERTIES
    ENVIRONMENT "${SLANTFAC_WINE_ENVIRONMENT}"
    FIXTURES_SETUP wine)

# The label of the tree's Windows tests.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(SLANTFAC_WINE_LABEL win64)
else()
    set(SLANTFAC_WINE_LABEL win32)
endif()

# slantfac_emulated_test(TEST [VAR=VALUE...]): TEST runs Windows programs
# under Wine, with the given variables set besides Wine's own.
function(slantfac_emulated_test test)
    set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "${SLANTFAC_WINE_ENVIRONMENT};${ARGN}"
        FIXTURES_REQUIRED wine
        LABELS ${SLANTFAC_WINE_LABEL})
endfunction()
