# Windows x64 MEX modules, for 64-bit MATLAB R2018a and later (API 800).

if(NOT (WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8))
    message(FATAL_ERROR "The .mexw64 modules are built by a 64-bit Windows toolchain.")
endif()
enable_language(RC)
include(SlantfacApi800)
set(SLANTFAC_MEXAPI_LEVEL_mexw64 api800)

# slantfac_add_mexw64_mex(NAME SOURCE): NAME.mexw64 (target
# NAME_mexw64), a DLL that exports mexFunction and mexfilerequiredapiversion
# alone, imports the host's libmx.dll and libmex.dll of API 800 and system
# DLLs only (the compiler's runtime is linked in: -static, from the
# toolchain), and carries the MEX version resource.
function(slantfac_add_mexw64_mex name source)
    set(target ${name}_mexw64)
    slantfac_add_api800_module(${target} ${name} "${source}" mexw64)
    target_sources(${target} PRIVATE
        "${SLANTFAC_MEXAPI_DIR}/mexversion.rc" "${SLANTFAC_API800_EXPORTS_DEF}")
endfunction()
