# Linux x86-64 MEX modules, for 64-bit MATLAB R2018a and later (API 800).
#
# MATLAB loads its own, older libstdc++ before a module's and sets its own
# library path: the module links the compiler's runtime statically and
# needs nothing but the host's libmx.so and libmex.so and glibc. A version
# script leaves only the two exports global, so that none of the static
# runtime's symbols can collide with MATLAB's.

if(NOT (CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$"
        AND CMAKE_SIZEOF_VOID_P EQUAL 8 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
    message(FATAL_ERROR "The .mexa64 modules are built by GCC for x86-64 Linux "
        "(this is ${CMAKE_CXX_COMPILER_ID} for ${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_PROCESSOR}).")
endif()
include(SlantfacApi800)
set(SLANTFAC_MEXAPI_LEVEL_mexa64 api800)

# The version script of the module's two exports, from their definitions.
slantfac_read_definitions("${SLANTFAC_API800_EXPORTS_DEF}" _slantfac_api800_exports)
set(SLANTFAC_MEXA64_VERSION_SCRIPT "${PROJECT_BINARY_DIR}/mexapi/api800/mexfunction.map")
slantfac_write_export_list("${SLANTFAC_MEXA64_VERSION_SCRIPT}" "" ${_slantfac_api800_exports})

# slantfac_add_mexa64_mex(NAME SOURCE): NAME.mexa64 (target
# NAME_mexa64), a shared object with the two exports alone, libstdc++ and
# libgcc linked in, every undefined name resolved against the host's
# libraries of API 800 or glibc at link time, and no run path.
function(slantfac_add_mexa64_mex name source)
    set(target ${name}_mexa64)
    slantfac_add_api800_module(${target} ${name} "${source}" mexa64)
    set_target_properties(${target} PROPERTIES
        SKIP_BUILD_RPATH ON
        LINK_DEPENDS "${SLANTFAC_MEXA64_VERSION_SCRIPT}")
    target_link_options(${target} PRIVATE
        -static-libstdc++ -static-libgcc
        "LINKER:--version-script=${SLANTFAC_MEXA64_VERSION_SCRIPT}"
        # The runtime's parts that nothing calls go, and with them the
        # newest glibc symbols they would require.
        "LINKER:--gc-sections"
        "LINKER:--no-undefined")
endfunction()
