"""Structure of a Linux MEX module (.mexa64): an x86-64 ELF shared object
that exports what its interface level's module exports and nothing else,
takes from the host only names of that level, needs no library but the
host's libmx.so and libmex.so and glibc's, requires no symbol version but
glibc's (no GLIBCXX_, CXXABI_ or GCC_: the compiler's runtime is linked
in), no newer glibc than GLIBC_MAX, and has no run path.

Usage: check_elf_module.py READELF GLIBC_MAX EXPORTS MODULE DEF...
READELF is binutils' readelf; GLIBC_MAX the newest glibc symbol version
allowed (2.34, say); EXPORTS the .def file of the module's own exports;
the DEF files the import definitions of the host's libraries (LIBRARY
libmx.dll names libmx.so here). Prints what it read (class, machine,
needed libraries, exports, imports, required versions, the newest glibc
version) and exits non-zero, naming each fault, when the module is not as
it must be.
"""
import re
import subprocess
import sys

from import_definitions import read_definitions

# glibc's own libraries, which every Linux system has and MATLAB does not
# replace.
GLIBC_LIBRARIES = {"libc.so.6", "libm.so.6", "libpthread.so.0", "libdl.so.2", "librt.so.1",
                   "ld-linux-x86-64.so.2"}
# Weak references the C runtime's start files leave in every shared object
# (unversioned when nothing else in the module needs libc.so.6).
RUNTIME_WEAK = {"__gmon_start__", "_ITM_registerTMCloneTable", "_ITM_deregisterTMCloneTable",
                "__cxa_finalize"}


def shared_object_name(library):
    """libmx.dll, as the definitions name it, is libmx.so on Linux."""
    return re.sub(r"\.dll$", "", library) + ".so"


def readelf(tool, *options, path):
    return subprocess.run([tool, "-W", *options, path], capture_output=True, text=True,
                          check=True).stdout


def version_tuple(name):
    return tuple(int(part) for part in name.removeprefix("GLIBC_").split("."))


def main(tool, glibc_max, exports_def, path, definitions):
    _, want_exports = read_definitions(exports_def)
    host = {}
    for definition in definitions:
        library, names = read_definitions(definition)
        if library is None:
            raise SystemExit(f"{definition}: no LIBRARY")
        host[shared_object_name(library)] = set(names)
    host_names = set().union(*host.values())
    faults = []

    header = readelf(tool, "-h", path=path)
    elf_class = re.search(r"Class:\s+(\S+)", header).group(1)
    machine = re.search(r"Machine:\s+(.+)", header).group(1).strip()
    kind = re.search(r"Type:\s+(\S+)", header).group(1)
    print(f"{elf_class}, {machine}, {kind}")
    if elf_class != "ELF64" or machine != "Advanced Micro Devices X86-64" or kind != "DYN":
        faults.append("not an ELF64 shared object for x86-64")

    dynamic = readelf(tool, "-d", path=path)
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", dynamic)
    print("needs:", ", ".join(needed))
    for library in sorted(set(host) - set(needed)):
        faults.append(f"does not need the host's {library}")
    strays = [library for library in needed if library not in host and library not in GLIBC_LIBRARIES]
    if strays:
        faults.append(f"needs libraries that MATLAB does not provide or replaces: {strays}")
    if re.search(r"\((RPATH|RUNPATH)\)", dynamic):
        faults.append("has a run path: the host's libraries are MATLAB's own")

    exports, imports, versioned = [], set(), {}
    for line in readelf(tool, "--dyn-syms", path=path).splitlines():
        fields = line.split()
        # Num: Value Size Type Bind Vis Ndx Name
        if len(fields) < 8 or not fields[0].removesuffix(":").isdigit() or fields[4] == "LOCAL":
            continue
        name, _, version = fields[7].partition("@")
        version = version.lstrip("@").split()[0] if version else ""
        if fields[6] != "UND":
            exports.append(name)
        elif version:
            versioned[name] = version
        elif not (fields[4] == "WEAK" and name in RUNTIME_WEAK):
            imports.add(name)
    print("exports:", ", ".join(exports) or "none")
    if sorted(exports) != sorted(want_exports):
        faults.append(f"exports {exports}, expected {want_exports} alone")
    print("imports from the host:", ", ".join(sorted(imports)) or "none")
    strange = sorted(imports - host_names)
    if strange:
        faults.append(f"takes names that are not of its interface level: {strange}")
    for library, names in sorted(host.items()):
        if not imports & names:
            faults.append(f"takes nothing from {library}")

    # The versions required of each needed library.
    requirements = {}
    current = None
    for line in readelf(tool, "-V", path=path).splitlines():
        file_line = re.search(r"File: (\S+)", line)
        if file_line:
            current = file_line.group(1)
            continue
        version_line = re.search(r"Name: (\S+)", line)
        if version_line and current is not None:
            requirements.setdefault(current, set()).add(version_line.group(1))
    glibc_versions = set()
    for library, versions in sorted(requirements.items()):
        print(f"versions of {library}: {', '.join(sorted(versions, key=str))}")
        for version in versions:
            if re.fullmatch(r"GLIBC_\d+(\.\d+)+", version) and library in GLIBC_LIBRARIES:
                glibc_versions.add(version)
            else:
                faults.append(f"requires {version} of {library}: only glibc's versions may be needed")
    if glibc_versions:
        newest = max(glibc_versions, key=version_tuple)
        users = sorted(name for name, version in versioned.items() if version == newest)
        print(f"newest glibc version required: {newest} (by {', '.join(users)})")
        if version_tuple(newest) > version_tuple(glibc_max):
            faults.append(f"requires {newest}, newer than GLIBC_{glibc_max}")

    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]))
