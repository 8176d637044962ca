# The MEX functions, for every host this build tree serves.
#
# gateway/mex_functions.txt lists the functions; gateway/CMakeLists.txt calls
# slantfac_add_mex(NAME SOURCE HELP) once for each. For every host of
# SLANTFAC_MEX_HOSTS that calls slantfac_add_<host>_mex(NAME SOURCE), which
# builds the module as target NAME_<host>, and copies the help file beside
# the module; the data files of data/installed.txt (none now: the GPT3 grid
# is compiled into the modules) go into data/ beside the modules, as the
# toolbox and the Octave package carry them. The functions
# and the targets of each host are recorded in global
# properties, which the tests read to check every module:
#   SLANTFAC_MEX_FUNCTIONS          every NAME
#   SLANTFAC_MEX_TARGETS_<host>     the targets built for <host>
#
# Hosts:
#   octave  NAME.mex for GNU Octave on Linux (SLANTFAC_BUILD_OCTAVE)
#   mexw32  NAME.mexw32 for 32-bit Windows MATLAB up to R2015b (a 32-bit
#           Windows build)
#   mexw64  NAME.mexw64 for 64-bit Windows MATLAB R2018a and later (a
#           64-bit Windows build)
#   mexa64  NAME.mexa64 for 64-bit Linux MATLAB R2018a and later
#           (SLANTFAC_BUILD_MEXA64, an x86-64 Linux build with GCC)
# The MATLAB hosts set SLANTFAC_MEXAPI_LEVEL_<host>, the interface level
# whose import definitions (mexapi/<level>/) the modules are built against.

set(SLANTFAC_MEX_HOSTS "")
if(SLANTFAC_BUILD_OCTAVE)
    include(SlantfacOctave)
    list(APPEND SLANTFAC_MEX_HOSTS octave)
endif()
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    include(SlantfacWin32)
    list(APPEND SLANTFAC_MEX_HOSTS mexw32)
endif()
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    include(SlantfacWin64)
    list(APPEND SLANTFAC_MEX_HOSTS mexw64)
endif()
if(SLANTFAC_BUILD_MEXA64)
    include(SlantfacMexa64)
    list(APPEND SLANTFAC_MEX_HOSTS mexa64)
endif()

# slantfac_mex_data(HOST TARGET): TARGET, the module of HOST, depends on the
# copy of the data files into data/ of its folder, made once per host (none
# while data/installed.txt lists none).
function(slantfac_mex_data host target)
    if(NOT SLANTFAC_DATA_FILES)
        return()
    endif()
    set(copy slantfac_mex_data_${host})
    if(NOT TARGET ${copy})
        add_custom_target(${copy}
            COMMAND ${CMAKE_COMMAND} -E make_directory "$<TARGET_FILE_DIR:${target}>/data"
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SLANTFAC_DATA_FILES}
                "$<TARGET_FILE_DIR:${target}>/data/"
            DEPENDS ${SLANTFAC_DATA_FILES}
            COMMENT "The data files beside the ${host} modules"
            VERBATIM)
    endif()
    add_dependencies(${target} ${copy})
endfunction()

function(slantfac_add_mex name source help)
    if(NOT EXISTS "${source}" OR NOT EXISTS "${help}")
        message(FATAL_ERROR "MEX function ${name}: ${source} or ${help} does not exist")
    endif()
    set_property(GLOBAL APPEND PROPERTY SLANTFAC_MEX_FUNCTIONS ${name})
    foreach(host IN LISTS SLANTFAC_MEX_HOSTS)
        cmake_language(CALL slantfac_add_${host}_mex ${name} "${source}")
        if(WIN32)
            # Released as linked (scripts/dist.sh): no symbol table, whose
            # import-library names spell the build tree's folder, and no
            # link time in the headers, so that two builds of one commit
            # give the same bytes.
            target_link_options(${name}_${host} PRIVATE -s LINKER:--no-insert-timestamp)
        endif()
        add_custom_command(TARGET ${name}_${host} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_if_different "${help}"
                "$<TARGET_FILE_DIR:${name}_${host}>/"
            VERBATIM)
        slantfac_mex_data(${host} ${name}_${host})
        set_property(GLOBAL APPEND PROPERTY SLANTFAC_MEX_TARGETS_${host} ${name}_${host})
    endforeach()
endfunction()
