# cmake --install: the core's headers, its static library and a CMake
# package, so that another project can find_package(slantfac) and link
# slantfac::core. The public headers go to include/slantfac/, where they are
# included as <slantfac/...> just as from the source tree. The GPT3 grid
# goes to share/slantfac/.

include(CMakePackageConfigHelpers)

set(SLANTFAC_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/slantfac")

install(TARGETS slantfac_core EXPORT slantfacTargets
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(FILES ${SLANTFAC_PUBLIC_HEADERS}
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/slantfac")
# The GPT3 grid, where installed_gpt3_grid_path() looks for it.
install(FILES "${SLANTFAC_GPT3_GRID_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/slantfac")
install(EXPORT slantfacTargets
    NAMESPACE slantfac::
    DESTINATION "${SLANTFAC_INSTALL_CMAKEDIR}")

configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/slantfacConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/slantfacConfig.cmake"
    INSTALL_DESTINATION "${SLANTFAC_INSTALL_CMAKEDIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/slantfacConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/slantfacConfig.cmake"
              "${PROJECT_BINARY_DIR}/slantfacConfigVersion.cmake"
    DESTINATION "${SLANTFAC_INSTALL_CMAKEDIR}")

# The data files of data/installed.txt, under share/slantfac/.
file(STRINGS "${PROJECT_SOURCE_DIR}/data/installed.txt" _slantfac_data_files REGEX "^[^#]")
set(_slantfac_data_paths "")
foreach(name IN LISTS _slantfac_data_files)
    string(STRIP "${name}" name)
    if(name)
        list(APPEND _slantfac_data_paths "${PROJECT_SOURCE_DIR}/data/${name}")
    endif()
endforeach()
if(_slantfac_data_paths)
    install(FILES ${_slantfac_data_paths} DESTINATION "${CMAKE_INSTALL_DATADIR}/slantfac")
endif()
