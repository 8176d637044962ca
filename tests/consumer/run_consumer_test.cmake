# Builds and runs the consumer project against slantfac. Run with cmake -P
# and
#   -DMODE=find_package|add_subdirectory -DBUILD_DIR=... -DSOURCE_DIR=...
#   -DSTAGE_DIR=... -DCONSUMER_SOURCE_DIR=... -DCONSUMER_BINARY_DIR=...
#   -DCXX_COMPILER=... -DWORKED_EXAMPLES=...
# find_package: installs the build tree into a staging prefix first and
# checks that exactly the public headers are installed, and no data file. add_subdirectory:
# the consumer pulls the source tree in; GoogleTest is hidden from it, since
# slantfac as a dependency must not need it.
foreach(var MODE BUILD_DIR SOURCE_DIR STAGE_DIR CONSUMER_SOURCE_DIR CONSUMER_BINARY_DIR
            CXX_COMPILER WORKED_EXAMPLES)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_checked.cmake")

file(REMOVE_RECURSE "${CONSUMER_BINARY_DIR}")
if(MODE STREQUAL "find_package")
    file(REMOVE_RECURSE "${STAGE_DIR}")
    run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${STAGE_DIR}")
    file(GLOB_RECURSE installed RELATIVE "${STAGE_DIR}/include" "${STAGE_DIR}/include/*")
    list(SORT installed)
    set(expected slantfac/batch.hpp slantfac/data_file_error.hpp slantfac/fcul.hpp
        slantfac/gmf.hpp slantfac/gpt3.hpp slantfac/gradient.hpp slantfac/mapping.hpp
        slantfac/mapping_result.hpp slantfac/mendes_pavlis.hpp slantfac/niell.hpp
        slantfac/niell_tables.hpp slantfac/optical_delay.hpp slantfac/precipitable_water.hpp
        slantfac/slant_delay.hpp slantfac/slantfac.hpp slantfac/surface_meteorology.hpp
        slantfac/timeconv.hpp slantfac/vienna.hpp slantfac/vienna_data.hpp
        slantfac/vienna_server.hpp slantfac/vmf1.hpp slantfac/vmf3.hpp slantfac/zenith_delay.hpp)
    # The GPT3 grid and the orography files are compiled into the library:
    # no data file is installed, and none is needed (the consumer's GPT3
    # below reads none).
    if(EXISTS "${STAGE_DIR}/share/slantfac")
        message(FATAL_ERROR "data files were installed in share/slantfac/, which nothing reads")
    endif()
    if(NOT installed STREQUAL expected)
        message(FATAL_ERROR "installed headers: ${installed}; expected: ${expected}")
    endif()
    set(configure_args "-DCMAKE_PREFIX_PATH=${STAGE_DIR}")
else()
    set(configure_args "-DSLANTFAC_SOURCE_DIR=${SOURCE_DIR}" "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON")
endif()
run(${CMAKE_COMMAND} -S "${CONSUMER_SOURCE_DIR}" -B "${CONSUMER_BINARY_DIR}"
    "-DSLANTFAC_CONSUMER_MODE=${MODE}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" ${configure_args})
run(${CMAKE_COMMAND} --build "${CONSUMER_BINARY_DIR}")
# No variable naming a grid: the default GPT3 grid is the built-in one.
# Run from an empty temporary folder outside the source tree, so that no
# data file is found beside it; the Vienna sample files are named by their
# absolute paths.
unset(ENV{SLANTFAC_GPT3_GRID})
get_filename_component(troposphere "${WORKED_EXAMPLES}" DIRECTORY)
include("${CMAKE_CURRENT_LIST_DIR}/../release/temporary_folder.cmake")
temporary_folder(user)
execute_process(COMMAND "${CONSUMER_BINARY_DIR}/consumer" "${WORKED_EXAMPLES}"
        "${troposphere}/troposphere" "${CONSUMER_BINARY_DIR}/delays.txt"
    WORKING_DIRECTORY "${user}" RESULT_VARIABLE status)
file(REMOVE_RECURSE "${user}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the consumer failed (${status})")
endif()
# Its GPT3 and Vienna delays, each within its printed digits.
find_program(python NAMES python3 REQUIRED)
run("${python}" "${CMAKE_CURRENT_LIST_DIR}/../release/installed_delays.py" check
    "${CONSUMER_BINARY_DIR}/delays.txt")
