# Windows x86 MEX modules, for 32-bit MATLAB up to R2015b: the plain names
# of the interface (mexapi/win32).

enable_language(RC)
include(SlantfacMexApi)
slantfac_mexapi_import_libraries(win32)

# Modules, their help files, the stand-in host and its libraries share one
# folder, so that Windows finds the host DLLs beside the program that loads
# a module. Each target is put there by its own properties: nothing global
# is set, so that a project including this tree keeps its own layout.
set(SLANTFAC_MEX_BIN_DIR "${PROJECT_BINARY_DIR}/bin")
set(SLANTFAC_MEXAPI_LEVEL_mexw32 win32)

# slantfac_add_mexw32_mex(NAME SOURCE): NAME.mexw32 (target NAME_mexw32), a
# DLL that exports mexFunction alone, imports the host's libmx.dll and
# libmex.dll, and carries the MEX version resource.
function(slantfac_add_mexw32_mex name source)
    set(target ${name}_mexw32)
    add_library(${target} MODULE "${source}"
        "${SLANTFAC_MEXAPI_DIR}/mexversion.rc"
        "${SLANTFAC_MEXAPI_DIR}/win32/mexfunction.def")
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${name}
        PREFIX ""
        SUFFIX ".mexw32"
        LIBRARY_OUTPUT_DIRECTORY "${SLANTFAC_MEX_BIN_DIR}")
    target_include_directories(${target} PRIVATE "${SLANTFAC_MEXAPI_INCLUDE_DIR}")
    target_link_libraries(${target} PRIVATE slantfac::core
        slantfac_mexapi_win32_libmx slantfac_mexapi_win32_libmex)
    slantfac_warnings(${target})
endfunction()
