# Floating-point settings that every target of the project is compiled with.
#
# Results must be the bits of the written order of operations with each
# operation rounded to nearest double: no contraction into fused multiply-add,
# no fast-math reassociation, and on 32-bit x86 SSE2 arithmetic instead of the
# x87 unit, whose 80-bit intermediates would round twice. The flags are
# listed in exactness_flags.txt beside this file, which the Python package's
# build reads too.

# slantfac_exactness_flags(GROUP VAR): the flags of GROUP ("all" or
# "x86-32") in exactness_flags.txt, as a list in VAR.
function(slantfac_exactness_flags group var)
    file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/exactness_flags.txt" lines
        REGEX "^${group}:")
    list(LENGTH lines found)
    if(NOT found EQUAL 1)
        message(FATAL_ERROR "exactness_flags.txt: expected one line for ${group}, found ${found}")
    endif()
    string(REGEX REPLACE "^${group}:[ \t]*" "" flags "${lines}")
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${var} ${flags} PARENT_SCOPE)
endfunction()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    slantfac_exactness_flags(all _slantfac_exact_flags)
    add_compile_options(${_slantfac_exact_flags})
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$"
       OR (CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 4))
        slantfac_exactness_flags(x86-32 _slantfac_exact_flags)
        add_compile_options(${_slantfac_exact_flags})
    endif()
endif()

# Warnings for the project's own sources (not for third-party code built
# alongside, such as GoogleTest in the cross build).
function(slantfac_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
    endif()
endfunction()
