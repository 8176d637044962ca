# Installs the Octave package with pkg install into a prefix under
# WORK_DIR, then checks it from a fresh Octave (release_octave_check.m)
# started in an empty temporary folder outside the source tree, with no
# variable naming a GPT3 grid. Its GPT3 and Vienna delays of the sample
# files of TROPOSPHERE go to RESULTS, which installed_delays.py (run with
# PYTHON) checks.
#   cmake -DOCTAVE=... -DTARBALL=... -DWORK_DIR=... -DSCRIPTS=...
#         -DFUNCTIONS=... -DVERSION=... -DCALLS=... -DTROPOSPHERE=...
#         -DRESULTS=... -DPYTHON=... -P octave_package.cmake
foreach(variable OCTAVE TARBALL WORK_DIR SCRIPTS FUNCTIONS VERSION CALLS TROPOSPHERE RESULTS
                 PYTHON)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "octave_package.cmake: ${variable} not set")
    endif()
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/../support/run_checked.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(octave "${OCTAVE}" --norc --no-history --quiet --no-window-system)
set(list "${WORK_DIR}/octave_packages")
run(${octave} --eval
    "pkg('prefix', '${WORK_DIR}/prefix', '${WORK_DIR}/prefix'), pkg('local_list', '${list}'), pkg('install', '${TARBALL}')")
# From an empty folder, with nothing of the tree on the path but the check.
unset(ENV{SLANTFAC_GPT3_GRID})
include("${CMAKE_CURRENT_LIST_DIR}/temporary_folder.cmake")
temporary_folder(user)
execute_process(COMMAND ${octave} --path "${SCRIPTS}" --eval
        "release_octave_check('${list}', '${WORK_DIR}/prefix', '${FUNCTIONS}', '${VERSION}', '${CALLS}', '${TROPOSPHERE}', '${RESULTS}')"
    WORKING_DIRECTORY "${user}"
    RESULT_VARIABLE status)
file(REMOVE_RECURSE "${user}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed Octave package failed its checks (${status})")
endif()
run("${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/installed_delays.py" check "${RESULTS}")
