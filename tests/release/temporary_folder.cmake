# temporary_folder(VAR): makes an empty folder of a new name in the
# system's temporary folder (TMPDIR, else /tmp), outside the source and
# build trees, and sets VAR to its path. The caller removes it.
function(temporary_folder variable)
    if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
        set(base "$ENV{TMPDIR}")
    else()
        set(base "/tmp")
    endif()
    string(RANDOM LENGTH 12 tag)
    set(folder "${base}/slantfac-user-${tag}")
    if(EXISTS "${folder}")
        message(FATAL_ERROR "${folder} exists already")
    endif()
    file(MAKE_DIRECTORY "${folder}")
    set(${variable} "${folder}" PARENT_SCOPE)
endfunction()
