# MATLAB's MEX interface as this project builds against it without MATLAB:
# the header mexapi/include/mex.h and, for each interface level, the
# import definitions that list what a module may import from the host's
# libmx and libmex:
#   win32   plain names, 32-bit Windows MATLAB up to R2015b
#   api800  the _800 names of 64-bit MATLAB R2018a and later (Linux and
#           Windows); the header's API 800 form (SLANTFAC_MEX_API_800)
# The definitions are written once, in mexapi/<level>/libmx.def and
# libmex.def (LIBRARY name, then EXPORTS). The import libraries the modules
# link with, the stand-in host's libraries and the modules' structure checks
# all read them.
include_guard(GLOBAL)

set(SLANTFAC_MEXAPI_DIR "${PROJECT_SOURCE_DIR}/matlab/mexapi")
set(SLANTFAC_MEXAPI_INCLUDE_DIR "${SLANTFAC_MEXAPI_DIR}/include")
set(SLANTFAC_MEXAPI_HOST_LIBRARIES libmx libmex)

# slantfac_mexapi_definitions(LEVEL VAR): the import definition files of
# LEVEL, one per host library.
function(slantfac_mexapi_definitions level var)
    set(files "")
    foreach(host_library IN LISTS SLANTFAC_MEXAPI_HOST_LIBRARIES)
        list(APPEND files "${SLANTFAC_MEXAPI_DIR}/${level}/${host_library}.def")
    endforeach()
    set(${var} "${files}" PARENT_SCOPE)
endfunction()

# slantfac_read_definitions(FILE NAMES_VAR): the names listed under EXPORTS
# in a .def file (comments after ';' ignored). The file is a configure
# dependency: editing it reconfigures.
function(slantfac_read_definitions file var)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(STRINGS "${file}" lines)
    set(names "")
    set(in_exports FALSE)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE ";.*$" "" line "${line}")
        string(STRIP "${line}" line)
        if(line STREQUAL "")
            continue()
        elseif(line STREQUAL "EXPORTS")
            set(in_exports TRUE)
        elseif(in_exports AND line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)$")
            list(APPEND names "${CMAKE_MATCH_1}")
        elseif(in_exports OR NOT line MATCHES "^LIBRARY ")
            message(FATAL_ERROR "${file}: cannot read the line '${line}'")
        endif()
    endforeach()
    if(NOT names)
        message(FATAL_ERROR "${file} lists no EXPORTS")
    endif()
    set(${var} "${names}" PARENT_SCOPE)
endfunction()

# slantfac_write_export_list(FILE LIBRARY NAME...): the names as what the
# platform's linker takes to export them: a .def file for a Windows DLL
# named LIBRARY, a version script leaving them alone global for an ELF
# shared object.
function(slantfac_write_export_list file library)
    if(WIN32)
        set(text "LIBRARY ${library}\nEXPORTS\n")
        foreach(name IN LISTS ARGN)
            string(APPEND text "    ${name}\n")
        endforeach()
    else()
        set(text "{\n  global:\n")
        foreach(name IN LISTS ARGN)
            string(APPEND text "    ${name};\n")
        endforeach()
        string(APPEND text "  local:\n    *;\n};\n")
    endif()
    file(CONFIGURE OUTPUT "${file}" CONTENT "${text}" @ONLY)
endfunction()

# slantfac_mexapi_import_libraries(LEVEL): INTERFACE targets
# slantfac_mexapi_<LEVEL>_libmx and _libmex through which a module links
# the host's libraries of that level. On Windows they carry the import
# libraries dlltool makes from the definitions; on Linux, stand-ins of
# libmx.so and libmex.so (SONAME libmx.so, libmex.so) that define the
# listed names and nothing else, so that a module linked with
# --no-undefined needs exactly those libraries and cannot use a name of
# another level. Neither kind is loaded at run time: the host provides the
# libraries.
function(slantfac_mexapi_import_libraries level)
    if(TARGET slantfac_mexapi_${level}_libmx)
        return()
    endif()
    set(out "${PROJECT_BINARY_DIR}/mexapi/${level}")
    file(MAKE_DIRECTORY "${out}")
    if(WIN32 AND NOT SLANTFAC_DLLTOOL)
        find_program(SLANTFAC_DLLTOOL NAMES ${SLANTFAC_MINGW_TRIPLE}-dlltool dlltool REQUIRED)
    endif()
    slantfac_mexapi_definitions(${level} definitions)
    foreach(definition IN LISTS definitions)
        get_filename_component(host_library "${definition}" NAME_WE)
        set(target slantfac_mexapi_${level}_${host_library})
        if(WIN32)
            set(import_library "${out}/${host_library}.a")
            add_custom_command(OUTPUT "${import_library}"
                COMMAND ${SLANTFAC_DLLTOOL} --input-def "${definition}"
                        --dllname ${host_library}.dll --output-lib "${import_library}"
                DEPENDS "${definition}"
                COMMENT "Import library for the host's ${host_library}.dll (${level})"
                VERBATIM)
            add_custom_target(${target}_import DEPENDS "${import_library}")
            add_library(${target} INTERFACE)
            add_dependencies(${target} ${target}_import)
            target_link_libraries(${target} INTERFACE "${import_library}")
        else()
            slantfac_read_definitions("${definition}" names)
            set(text "// Generated from ${definition}: link-time stand-ins for the host's functions.\n")
            foreach(name IN LISTS names)
                string(APPEND text "extern \"C\" void ${name}() {}\n")
            endforeach()
            file(CONFIGURE OUTPUT "${out}/${host_library}_names.cpp" CONTENT "${text}" @ONLY)
            add_library(${target}_names SHARED "${out}/${host_library}_names.cpp")
            string(REGEX REPLACE "^lib" "" stem "${host_library}")
            set_target_properties(${target}_names PROPERTIES
                OUTPUT_NAME ${stem}
                LIBRARY_OUTPUT_DIRECTORY "${out}")
            add_library(${target} INTERFACE)
            target_link_libraries(${target} INTERFACE ${target}_names)
        endif()
    endforeach()
endfunction()
