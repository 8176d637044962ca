# Installs the build tree into a staging prefix, then configures, builds and
# runs the consumer project against it. Run with cmake -P and
#   -DBUILD_DIR=... -DSTAGE_DIR=... -DCONSUMER_SOURCE_DIR=... -DCONSUMER_BINARY_DIR=...
#   -DCXX_COMPILER=...
foreach(var BUILD_DIR STAGE_DIR CONSUMER_SOURCE_DIR CONSUMER_BINARY_DIR CXX_COMPILER)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "failed (${status}): ${command}")
    endif()
endfunction()

file(REMOVE_RECURSE "${STAGE_DIR}" "${CONSUMER_BINARY_DIR}")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${STAGE_DIR}")
foreach(installed include/slantfac/mapping/mapping.hpp include/slantfac/timeconv/timeconv.hpp)
    if(NOT EXISTS "${STAGE_DIR}/${installed}")
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
endforeach()
run(${CMAKE_COMMAND} -S "${CONSUMER_SOURCE_DIR}" -B "${CONSUMER_BINARY_DIR}"
    "-DCMAKE_PREFIX_PATH=${STAGE_DIR}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
run(${CMAKE_COMMAND} --build "${CONSUMER_BINARY_DIR}")
run("${CONSUMER_BINARY_DIR}/consumer")
