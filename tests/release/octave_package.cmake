# Installs the Octave package with pkg install into a prefix under
# WORK_DIR, then checks it from a fresh Octave (release_octave_check.m).
#   cmake -DOCTAVE=... -DTARBALL=... -DWORK_DIR=... -DSCRIPTS=...
#         -DFUNCTIONS=... -DVERSION=... -DCALLS=... -P octave_package.cmake
foreach(variable OCTAVE TARBALL WORK_DIR SCRIPTS FUNCTIONS VERSION CALLS)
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
file(MAKE_DIRECTORY "${WORK_DIR}/user")
execute_process(COMMAND ${octave} --path "${SCRIPTS}" --eval
        "release_octave_check('${list}', '${WORK_DIR}/prefix', '${FUNCTIONS}', '${VERSION}', '${CALLS}')"
    WORKING_DIRECTORY "${WORK_DIR}/user"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed Octave package failed its checks (${status})")
endif()
