# Sanitizers for every target of the project: the core, the MEX modules, the
# tests. SLANTFAC_SANITIZE is a list of -fsanitize= groups (for example
# "address;undefined"); empty builds without any. GCC's "undefined" leaves
# out float-cast-overflow, a double converted to an integer type that cannot
# hold it (NaN included), which the calendar code must never do: the
# sanitize preset names it as well. The floating-point flags of
# SlantfacExactness are not touched: the checks observe the arithmetic, they
# do not change it.
#
# Any report ends the program (-fno-sanitize-recover), so that a test with a
# fault fails rather than prints a warning and passes.
#
# A host that is not built by us (Octave) loads our instrumented modules
# after it has started; the sanitizer runtimes must then be loaded before
# everything else. For such a host this file sets
#   SLANTFAC_SANITIZER_HOST_ENVIRONMENT  NAME=VALUE entries for the host's
#                                        process (LD_PRELOAD, *SAN_OPTIONS)

set(SLANTFAC_SANITIZE "" CACHE STRING
    "Sanitizers every target is built with, a list such as address;undefined (empty: none)")
set(SLANTFAC_SANITIZER_HOST_ENVIRONMENT "")

if(SLANTFAC_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" OR CMAKE_CROSSCOMPILING)
        message(FATAL_ERROR "SLANTFAC_SANITIZE needs a native GCC or Clang build "
            "(compiler: ${CMAKE_CXX_COMPILER_ID}, cross build: ${CMAKE_CROSSCOMPILING})")
    endif()
    list(JOIN SLANTFAC_SANITIZE "," _slantfac_sanitize)
    add_compile_options(-fsanitize=${_slantfac_sanitize} -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${_slantfac_sanitize})

    # The shared runtimes a host must load for our modules, in the order the
    # compiler links them into a program. GCC links a module against
    # libasan and libubsan; Clang leaves a module's sanitizer symbols to the
    # program, and its AddressSanitizer runtime carries the checks for
    # undefined behaviour as well.
    set(_slantfac_ubsan_groups undefined float-cast-overflow float-divide-by-zero)
    set(_slantfac_ubsan OFF)
    foreach(group IN LISTS _slantfac_ubsan_groups)
        if(group IN_LIST SLANTFAC_SANITIZE)
            set(_slantfac_ubsan ON)
        endif()
    endforeach()
    set(_slantfac_runtimes "")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        if("address" IN_LIST SLANTFAC_SANITIZE)
            list(APPEND _slantfac_runtimes libasan.so)
        endif()
        if(_slantfac_ubsan)
            list(APPEND _slantfac_runtimes libubsan.so)
        endif()
    elseif("address" IN_LIST SLANTFAC_SANITIZE)
        list(APPEND _slantfac_runtimes libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so)
    elseif(_slantfac_ubsan)
        list(APPEND _slantfac_runtimes libclang_rt.ubsan_standalone-${CMAKE_SYSTEM_PROCESSOR}.so)
    endif()
    set(_slantfac_preload "")
    foreach(runtime IN LISTS _slantfac_runtimes)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find the sanitizer runtime "
                "${runtime} (got '${path}'): install the compiler's sanitizer libraries")
        endif()
        list(APPEND _slantfac_preload "${path}")
    endforeach()
    list(JOIN _slantfac_preload ":" _slantfac_preload)

    # Leak detection stays on for our own programs (the core tests). In a
    # host it is off: Octave leaves thousands of its own blocks behind when
    # it ends on an error, which would bury the report that matters, and the
    # preload reaches every program the host starts (mkoctfile, the
    # compiler), whose leaks are not ours either. All of the host's
    # allocations go through the sanitizer's allocator, which puts guard
    # zones around every block; recording a stack for each would make Octave
    # some three times slower still, so a report gives the stack of the
    # faulting access but not where the block was allocated or freed
    # (malloc_context_size=0). An allocation the host cannot make returns
    # null, as without the sanitizer, so that the host's out-of-memory error
    # (which the tests of a MEX function's too large outputs expect) is
    # raised instead of the sanitizer's abort (allocator_may_return_null).
    list(APPEND SLANTFAC_SANITIZER_HOST_ENVIRONMENT
        "LD_PRELOAD=${_slantfac_preload}"
        "ASAN_OPTIONS=detect_leaks=0:malloc_context_size=0:allocator_may_return_null=1"
        "UBSAN_OPTIONS=print_stacktrace=1")
    message(STATUS "Sanitizers: ${_slantfac_sanitize}; hosts run with ${SLANTFAC_SANITIZER_HOST_ENVIRONMENT}")
endif()
