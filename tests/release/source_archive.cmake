# The C++ source archive as a user builds it: unpacked, configured with
# CMake alone as the README says (no build type named; GoogleTest, Octave
# and Python hidden from it), which must choose an optimised build, built and
# installed into a prefix; then a program of the user's (the consumer
# project of tests/consumer) is built against the installation with
# find_package(slantfac VERSION) and run.
#   cmake -DARCHIVE=... -DWORK_DIR=... -DCONSUMER_SOURCE_DIR=...
#         -DWORKED_EXAMPLES=... -DVERSION=... -DTROPOSPHERE=... -DRESULTS=...
#         -DPYTHON=... -P source_archive.cmake
# The consumer's GPT3 and Vienna delays go to RESULTS
# (installed_delays.py checks them), from the sample files of TROPOSPHERE.
foreach(variable ARCHIVE WORK_DIR CONSUMER_SOURCE_DIR WORKED_EXAMPLES VERSION TROPOSPHERE RESULTS
                 PYTHON)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "source_archive.cmake: ${variable} not set")
    endif()
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/../support/run_checked.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(ARCHIVE_EXTRACT INPUT "${ARCHIVE}" DESTINATION "${WORK_DIR}")
set(source "${WORK_DIR}/slantfac-${VERSION}")
if(NOT EXISTS "${source}/CMakeLists.txt")
    message(FATAL_ERROR "${ARCHIVE} holds no slantfac-${VERSION}/CMakeLists.txt")
endif()
set(prefix "${WORK_DIR}/prefix")
run(${CMAKE_COMMAND} -S "${source}" -B "${WORK_DIR}/build"
    "-DCMAKE_INSTALL_PREFIX=${prefix}"
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_Python=ON -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON)
file(STRINGS "${WORK_DIR}/build/CMakeCache.txt" build_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT build_type STREQUAL "CMAKE_BUILD_TYPE:STRING=Release")
    message(FATAL_ERROR "configured without a build type, the archive chose '${build_type}', "
                        "not an optimised Release build")
endif()
run(${CMAKE_COMMAND} --build "${WORK_DIR}/build" --parallel)
run(${CMAKE_COMMAND} --install "${WORK_DIR}/build")
file(GLOB_RECURSE config_version_file "${prefix}/*/slantfacConfigVersion.cmake")
file(READ "${config_version_file}" config_version)
if(NOT config_version MATCHES "set\\(PACKAGE_VERSION \"${VERSION}\"\\)")
    message(FATAL_ERROR "the installed package is not version ${VERSION}")
endif()

run(${CMAKE_COMMAND} -S "${CONSUMER_SOURCE_DIR}" -B "${WORK_DIR}/consumer"
    -DSLANTFAC_CONSUMER_MODE=find_package "-DCMAKE_PREFIX_PATH=${prefix}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/consumer")
# From an empty folder outside the source tree, with no variable naming a
# GPT3 grid: the installed library's own grid and orography; the Vienna
# sample files by their absolute paths.
unset(ENV{SLANTFAC_GPT3_GRID})
include("${CMAKE_CURRENT_LIST_DIR}/temporary_folder.cmake")
temporary_folder(user)
execute_process(COMMAND "${WORK_DIR}/consumer/consumer" "${WORKED_EXAMPLES}" "${TROPOSPHERE}"
        "${RESULTS}"
    WORKING_DIRECTORY "${user}" RESULT_VARIABLE status)
file(REMOVE_RECURSE "${user}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the consumer built against the installed library failed (${status})")
endif()
run("${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/installed_delays.py" check "${RESULTS}")
