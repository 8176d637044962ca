# Runs GENERATOR OUTPUT and fails unless OUTPUT equals EXPECTED byte for
# byte (a checked-in generated file that is still what its generator writes).
execute_process(COMMAND "${GENERATOR}" "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GENERATOR} failed (${status})")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${EXPECTED}" RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${EXPECTED} is not what its generator writes now (${OUTPUT}); "
        "regenerate it with ${GENERATOR} ${EXPECTED}")
endif()
