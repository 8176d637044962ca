# slantfac_crossbuild_digest(HEADER): generates HEADER at build time, with
# SLANTFAC_CROSSBUILD_PLATFORM (what the tree builds for) and
# SLANTFAC_CROSSBUILD_SOURCES, a digest of every source the cross-build
# results depend on (the core, the results program, the flags, the worked
# examples), so that results of trees built from different sources are not
# compared. Regenerated whenever one of them changes.
function(slantfac_crossbuild_digest header)
    set(here "${PROJECT_SOURCE_DIR}/tests/crossbuild")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/src/*" "${PROJECT_SOURCE_DIR}/include/*")
    list(APPEND sources "${here}/crossbuild_results.cpp" "${here}/crossbuild_models.cpp"
        "${PROJECT_SOURCE_DIR}/cmake/SlantfacExactness.cmake"
        "${PROJECT_SOURCE_DIR}/tests/data/worked_examples.txt")
    list(JOIN sources "\n" source_list)
    get_filename_component(folder "${header}" DIRECTORY)
    file(CONFIGURE OUTPUT "${folder}/crossbuild_sources.txt" CONTENT "${source_list}\n")

    math(EXPR pointer_bits "8 * ${CMAKE_SIZEOF_VOID_P}")
    set(platform "${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_PROCESSOR} ${pointer_bits}-bit, "
                 "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
    string(JOIN "" platform ${platform})
    add_custom_command(OUTPUT "${header}"
        COMMAND ${CMAKE_COMMAND} -DLIST=${folder}/crossbuild_sources.txt
            -DROOT=${PROJECT_SOURCE_DIR} "-DPLATFORM=${platform}" -DOUTPUT=${header}
            -P ${here}/source_digest.cmake
        DEPENDS ${sources} "${folder}/crossbuild_sources.txt" ${here}/source_digest.cmake
        COMMENT "Digest of the sources the cross-build results depend on"
        VERBATIM)
endfunction()
