# What every module of API 800 (64-bit MATLAB R2018a and later) has, on
# Linux and on Windows alike: the gateway compiled against the header's API
# 800 form, the mexfilerequiredapiversion export (one source for both), and
# the host's libraries of that level.
include_guard(GLOBAL)
include(SlantfacMexApi)
slantfac_mexapi_import_libraries(api800)

set(SLANTFAC_MEX_BIN_DIR "${PROJECT_BINARY_DIR}/bin")
# What the module exports, written once for both platforms.
set(SLANTFAC_API800_EXPORTS_DEF "${SLANTFAC_MEXAPI_DIR}/api800/mexfunction.def")

# slantfac_add_api800_module(TARGET NAME SOURCE SUFFIX): the module
# NAME.SUFFIX in SLANTFAC_MEX_BIN_DIR. The caller adds what its platform
# needs.
function(slantfac_add_api800_module target name source suffix)
    add_library(${target} MODULE "${source}" "${SLANTFAC_MEXAPI_DIR}/api800/mexapiversion.cpp")
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${name}
        PREFIX ""
        SUFFIX ".${suffix}"
        LIBRARY_OUTPUT_DIRECTORY "${SLANTFAC_MEX_BIN_DIR}")
    target_compile_definitions(${target} PRIVATE SLANTFAC_MEX_API_800)
    target_include_directories(${target} PRIVATE "${SLANTFAC_MEXAPI_INCLUDE_DIR}")
    target_link_libraries(${target} PRIVATE slantfac::core
        slantfac_mexapi_api800_libmx slantfac_mexapi_api800_libmex)
    slantfac_warnings(${target})
endfunction()
