# Building the Octave MEX functions and running Octave code with them on the
# path. Source it after setting root to the project's folder, then:
#   build_octave_modules        # cmake preset "octave", into build/octave
#   run_with_modules CODE       # octave-cli evaluating CODE

build_octave_modules() {
    (
        cd "$root"
        export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
        cmake --preset octave >/dev/null
        cmake --build --preset octave >/dev/null
    )
}

run_with_modules() {
    octave-cli --norc --no-history --quiet --eval "addpath('$root/build/octave/octave'); $1"
}
