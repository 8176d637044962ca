# Installs the Python package into a fresh virtual environment, as the
# README tells a user to, and in WHEEL mode builds its source distribution
# and, from that, its wheel, checks what they hold and installs the wheel.
#
#   cmake -DMODE=install|wheel -DPYTHON=... -DSOURCE_DIR=... -DWORK_DIR=...
#         -P install_package.cmake
#
# The setuptools build keeps its intermediate files under WORK_DIR (through
# DIST_EXTRA_CONFIG) rather than in the source tree. --no-index makes a
# missing Debian package fail at once instead of after pip's retries.

foreach(variable MODE PYTHON SOURCE_DIR WORK_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "install_package.cmake: ${variable} not set")
    endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_checked.cmake")

set(venv "${WORK_DIR}/venv")
set(setuptools_build "${WORK_DIR}/setuptools")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${setuptools_build}")
file(WRITE "${WORK_DIR}/setuptools.cfg"
    "[build]\nbuild_base = ${setuptools_build}\n[egg_info]\negg_base = ${setuptools_build}\n")
set(ENV{DIST_EXTRA_CONFIG} "${WORK_DIR}/setuptools.cfg")
set(ENV{PIP_DISABLE_PIP_VERSION_CHECK} 1)

run("${PYTHON}" -m venv --system-site-packages "${venv}")
if(MODE STREQUAL "install")
    run("${venv}/bin/pip" install --no-build-isolation --no-index "${SOURCE_DIR}")
elseif(MODE STREQUAL "wheel")
    set(dist "${WORK_DIR}/dist")
    run("${venv}/bin/python" -m build --no-isolation --outdir "${dist}" "${SOURCE_DIR}")
    file(GLOB wheel "${dist}/slantfac-*.whl")
    file(GLOB sdist "${dist}/slantfac-*.tar.gz")
    run("${venv}/bin/python" "${CMAKE_CURRENT_LIST_DIR}/check_distributions.py" "${sdist}" "${wheel}")
    run("${venv}/bin/pip" install --no-index --no-deps "${wheel}")
else()
    message(FATAL_ERROR "install_package.cmake: MODE must be install or wheel, not ${MODE}")
endif()
