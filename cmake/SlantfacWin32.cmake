# Windows x86 MEX modules.

enable_language(RC)
add_subdirectory(${PROJECT_SOURCE_DIR}/mexapi ${PROJECT_BINARY_DIR}/mexapi)

# Modules, the stand-in host and the test programs share one folder, so that
# Windows finds the host DLLs beside the program that loads a module.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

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
