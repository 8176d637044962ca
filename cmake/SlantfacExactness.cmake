# Floating-point settings that every target of the project is compiled with.
#
# Results must be the bits of the written order of operations with each
# operation rounded to nearest double: no contraction into fused multiply-add,
# no fast-math reassociation, and on 32-bit x86 SSE2 arithmetic instead of the
# x87 unit, whose 80-bit intermediates would round twice.

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-ffp-contract=off -fno-fast-math)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$"
       OR (CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 4))
        add_compile_options(-msse2 -mfpmath=sse)
    endif()
endif()

# Warnings for the project's own sources (not for third-party code built
# alongside, such as GoogleTest in the cross build).
function(slantfac_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
    endif()
endfunction()
