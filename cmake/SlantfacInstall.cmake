# cmake --install: the core's headers, its static library and a CMake
# package, so that another project can find_package(slantfac) and link
# slantfac::core. Headers keep their folders (mapping/mapping.hpp,
# timeconv/timeconv.hpp) under include/slantfac.

include(CMakePackageConfigHelpers)

set(SLANTFAC_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/slantfac")

install(TARGETS slantfac_core EXPORT slantfacTargets
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/mapping/mapping.hpp"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/slantfac/mapping")
install(FILES "${PROJECT_SOURCE_DIR}/timeconv/timeconv.hpp"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/slantfac/timeconv")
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
