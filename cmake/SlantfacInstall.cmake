# cmake --install: the core's headers, its static library and a CMake
# package, so that another project can find_package(slantfac) and link
# slantfac::core. The public headers go to include/slantfac/, where they are
# included as <slantfac/...> just as from the source tree. The GPT3 grid
# and the orography files are compiled into the library: no data file is
# needed beside it.

include(CMakePackageConfigHelpers)

set(SLANTFAC_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/slantfac")

install(TARGETS slantfac_core EXPORT slantfacTargets
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(FILES ${SLANTFAC_PUBLIC_HEADERS}
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/slantfac")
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

# The data files of data/installed.txt (none now), under share/slantfac/.
if(SLANTFAC_DATA_FILES)
    install(FILES ${SLANTFAC_DATA_FILES} DESTINATION "${CMAKE_INSTALL_DATADIR}/slantfac")
endif()
