# Building MEX functions for GNU Octave.
#
# Octave's mkoctfile knows where its headers are; the module itself is an
# ordinary shared object named NAME.mex whose host symbols (mxGetPr, ...)
# are resolved by Octave when it loads the file, as mkoctfile --mex does.

find_program(SLANTFAC_MKOCTFILE NAMES mkoctfile
    DOC "Octave's mkoctfile (Debian package octave-dev)")
find_program(SLANTFAC_OCTAVE NAMES octave-cli octave
    DOC "Octave's command-line interpreter (Debian package octave)")
if(NOT SLANTFAC_MKOCTFILE OR NOT SLANTFAC_OCTAVE)
    message(FATAL_ERROR
        "Octave was not found (mkoctfile: ${SLANTFAC_MKOCTFILE}, octave: ${SLANTFAC_OCTAVE}). "
        "Install it with 'apt-get install octave octave-dev', or configure with "
        "-DSLANTFAC_BUILD_OCTAVE=OFF to build without the Octave MEX functions.")
endif()

execute_process(COMMAND ${SLANTFAC_MKOCTFILE} -p INCFLAGS
    OUTPUT_VARIABLE _slantfac_octave_incflags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE _slantfac_mkoctfile_status)
if(NOT _slantfac_mkoctfile_status EQUAL 0)
    message(FATAL_ERROR "'${SLANTFAC_MKOCTFILE} -p INCFLAGS' failed (${_slantfac_mkoctfile_status})")
endif()
separate_arguments(_slantfac_octave_incflags UNIX_COMMAND "${_slantfac_octave_incflags}")
set(SLANTFAC_OCTAVE_INCLUDE_DIRS "")
foreach(flag IN LISTS _slantfac_octave_incflags)
    if(flag MATCHES "^-I(.+)$")
        list(APPEND SLANTFAC_OCTAVE_INCLUDE_DIRS "${CMAKE_MATCH_1}")
    endif()
endforeach()
find_file(SLANTFAC_OCTAVE_MEX_H mex.h PATHS ${SLANTFAC_OCTAVE_INCLUDE_DIRS} NO_DEFAULT_PATH)
if(NOT SLANTFAC_OCTAVE_MEX_H)
    message(FATAL_ERROR "Octave's mex.h is not in ${SLANTFAC_OCTAVE_INCLUDE_DIRS}: "
        "install the octave-dev package.")
endif()
message(STATUS "Octave: ${SLANTFAC_OCTAVE}, headers in ${SLANTFAC_OCTAVE_INCLUDE_DIRS}")

# Where the Octave MEX functions and their help files are put together.
set(SLANTFAC_OCTAVE_DIR "${CMAKE_BINARY_DIR}/octave")

# slantfac_add_octave_mex(NAME SOURCE): NAME.mex in SLANTFAC_OCTAVE_DIR
# (target NAME_octave), linked with the core library.
function(slantfac_add_octave_mex name source)
    set(target ${name}_octave)
    add_library(${target} MODULE "${source}")
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${name}
        PREFIX ""
        SUFFIX ".mex"
        LIBRARY_OUTPUT_DIRECTORY "${SLANTFAC_OCTAVE_DIR}")
    target_include_directories(${target} SYSTEM PRIVATE ${SLANTFAC_OCTAVE_INCLUDE_DIRS})
    target_link_libraries(${target} PRIVATE slantfac::core)
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic)
    slantfac_warnings(${target})
endfunction()
