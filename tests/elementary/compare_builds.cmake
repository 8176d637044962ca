# Compares the outputs of elementary_bits of several build trees byte for
# byte (x86-64 Linux, Windows under Wine, aarch64 under qemu, ...):
#   cmake -DFILES="tree1/.../elementary_bits.txt;tree2/..." -P compare_builds.cmake
# Fails naming the first file that differs from the first one.
if(NOT FILES)
    message(FATAL_ERROR "FILES: expected a list of elementary_bits.txt files")
endif()
list(GET FILES 0 first)
foreach(f IN LISTS FILES)
    if(NOT EXISTS "${f}")
        message(FATAL_ERROR "${f}: no such file (run the elementary_bits test of its tree first)")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${first}" "${f}" RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(FATAL_ERROR "${f} differs from ${first}")
    endif()
endforeach()
list(LENGTH FILES n)
message(STATUS "${n} files, the same bytes")
