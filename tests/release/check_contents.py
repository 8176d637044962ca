"""What each release file of DIST_DIR holds, and what it must not hold.

    check_contents.py DIST_DIR SOURCE_DIR

The expected contents come from the tree's own lists: VERSION,
matlab/gateway/mex_functions.txt (the functions; help file
matlab/toolbox/NAME.m), matlab/toolbox/m_functions.txt (the toolbox's
m-file functions, NAME.m), cmake/core_folders.txt (the core, under src/)
and data/installed.txt (the data). Checked:
  toolbox zip     exactly the help files and the m-file functions,
                  Contents.m (each function with its summary line, the
                  version line), README.txt, LICENSE, CITATION.cff, the
                  data, and three modules per MEX function, each a shared
                  library of its platform; entries sorted, dated alike,
                  mode 0644
  Octave package  DESCRIPTION of this version, INDEX of every function,
                  COPYING, the help files, the m-file functions and the data
                  under inst/, the lists, Makefile, gateways and every core
                  file under src/; nothing built
  C++ archive     the CMake project with VERSION and every core file; no
                  tests, benchmarks, Python package or anything built
  sdist, wheel    check_distributions.py, this version, the data files, and
                  nothing of the tests
Every member of every file, unpacked, must not name the build machine's
folders (the source tree, the home folder); CITATION.cff must give VERSION.
"""
import io
import os
import re
import struct
import subprocess
import sys
import tarfile
import zipfile
from pathlib import Path

BUILT = (".o", ".obj", ".a", ".so", ".dll", ".exe", ".mex", ".oct", ".mexa64", ".mexw64",
         ".mexw32", ".pyc", ".whl")


def listed(path):
    lines = path.read_text(encoding="utf-8").splitlines()
    return [line.strip() for line in lines if line.strip() and not line.startswith("#")]


class Check:
    def __init__(self, source):
        self.source = source
        self.faults = []
        home = os.path.expanduser("~")
        folders = {str(source), str(source.resolve())}
        if home not in ("", "/"):
            folders.add(home.rstrip("/") + "/")
        # The linker spells a folder in symbol names with "_" for each
        # character that a C name cannot hold.
        self.forbidden = sorted(folders | {re.sub(r"[^A-Za-z0-9]", "_", path) for path in folders})

    def expect(self, condition, fault):
        if not condition:
            self.faults.append(fault)

    def no_machine_paths(self, artifact, members):
        for name, data in members.items():
            for path in self.forbidden:
                self.expect(path.encode() not in data, f"{artifact}: {name} names {path}")


def zip_members(path):
    with zipfile.ZipFile(path) as archive:
        infos = archive.infolist()
        return infos, {info.filename: archive.read(info) for info in infos}


def tar_members(path):
    with tarfile.open(path) as archive:
        infos = archive.getmembers()
        return infos, {info.name: archive.extractfile(info).read() for info in infos if info.isfile()}


def machine_of(data):
    """'elf-x86-64', 'pe-amd64', 'pe-i386' or what else the header says."""
    if data[:4] == b"\x7fELF":
        machine = struct.unpack_from("<H", data, 18)[0]
        return f"elf-{'x86-64' if data[4] == 2 and machine == 62 else machine}"
    if data[:2] == b"MZ":
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] == b"PE\0\0":
            machine = struct.unpack_from("<H", data, pe + 4)[0]
            return f"pe-{ {0x8664: 'amd64', 0x14C: 'i386'}.get(machine, machine)}"
    return "unknown"


def h1_line(source, name):
    """The summary on the help's first line (the file's first line, or the
    one after an m-file function's function line)."""
    lines = (source / "matlab" / "toolbox" / f"{name}.m").read_text(encoding="utf-8").splitlines()
    first = next(line for line in lines if line.startswith("%"))
    return first.split(None, 1)[1].strip()


def check_fixed_form(check, artifact, names, times, modes):
    check.expect(names == sorted(names), f"{artifact}: entries not sorted")
    check.expect(len(set(times)) == 1, f"{artifact}: entries with different times {set(times)}")
    check.expect(set(modes) <= {0o644, 0o755}, f"{artifact}: modes {sorted(set(modes))}")


def check_help(check, artifact, source, name, data, version):
    tree = (source / "matlab" / "toolbox" / f"{name}.m").read_text(encoding="utf-8")
    text = data.decode("utf-8")
    check.expect(f"%   slantfac {version}\n" in text, f"{artifact}: {name}.m lacks its version line")
    check.expect(text.replace(f"%\n%   slantfac {version}\n", "", 1) == tree,
                 f"{artifact}: {name}.m is not toolbox/{name}.m with the version line")


def check_toolbox(check, path, source, version, functions, m_functions, data_files):
    infos, members = zip_members(path)
    expected = {"Contents.m", "README.txt", "LICENSE", "CITATION.cff"}
    expected |= {f"data/{name}" for name in data_files}
    expected |= {f"{name}.m" for name in m_functions}
    platforms = {"mexa64": "elf-x86-64", "mexw64": "pe-amd64", "mexw32": "pe-i386"}
    for name, _ in functions:
        expected |= {f"{name}.m"} | {f"{name}.{extension}" for extension in platforms}
    held = {name.removeprefix("slantfac/") for name in members}
    check.expect(all(name.startswith("slantfac/") for name in members),
                 f"{path.name}: entries outside slantfac/")
    check.expect(held == expected, f"{path.name}: holds {sorted(held - expected)} it must not, "
                 f"lacks {sorted(expected - held)}")
    check_fixed_form(check, path.name, [info.filename for info in infos],
                     [info.date_time for info in infos],
                     [(info.external_attr >> 16) & 0o777 for info in infos])
    for name, data in members.items():
        extension = name.rsplit(".", 1)[-1]
        if extension in platforms:
            check.expect(machine_of(data) == platforms[extension],
                         f"{path.name}: {name} is {machine_of(data)}, not {platforms[extension]}")
    names = [name for name, _ in functions] + m_functions
    for name in names:
        check_help(check, path.name, source, name, members.get(f"slantfac/{name}.m", b""), version)
    contents = members.get("slantfac/Contents.m", b"").decode("utf-8").splitlines()
    check.expect(len(contents) > 1 and re.fullmatch(rf"% Version {re.escape(version)} "
                                                    r"\d\d-[A-Z][a-z]{2}-\d{4}", contents[1]),
                 f"{path.name}: Contents.m's second line is not '% Version {version} DD-Mon-YYYY'")
    for name in names:
        check.expect(any(re.fullmatch(rf"%\s+{name}\s+- {re.escape(h1_line(source, name))}", line)
                         for line in contents),
                     f"{path.name}: Contents.m does not list {name} with its summary line")
    check.expect(version in members.get("slantfac/README.txt", b"").decode("utf-8"),
                 f"{path.name}: README.txt does not name {version}")
    for name in data_files:
        check.expect(members.get(f"slantfac/data/{name}") == (source / "data" / name).read_bytes(),
                     f"{path.name}: data/{name} differs from the tree's")
    check.no_machine_paths(path.name, members)


def core_files(source):
    """The tree's core files: those of the core's folders under src/ and the
    public headers of include/."""
    folders = listed(source / "cmake" / "core_folders.txt")
    tracked = subprocess.run(["git", "-C", str(source), "ls-files"], check=True,
                             capture_output=True, text=True).stdout.split()
    return [name for name in tracked
            if any(name.startswith(f"src/{folder}/") for folder in folders)
            or name.startswith("include/")]


def in_octave_package(name):
    """Where a core file of the tree sits in the Octave package: under src/,
    the core's folders without the tree's src/ before them."""
    return "src/" + name.removeprefix("src/")


def check_tar_form(check, path, infos, top):
    check.expect(all(info.name == top or info.name.startswith(f"{top}/") for info in infos),
                 f"{path.name}: entries outside {top}/")
    check_fixed_form(check, path.name, [info.name for info in infos],
                     [info.mtime for info in infos], [info.mode for info in infos])
    check.expect(all(info.uid == 0 and info.gid == 0 and not info.uname and not info.gname
                     for info in infos), f"{path.name}: entries not owned by 0:0 without names")
    with open(path, "rb") as raw:
        header = raw.read(10)
    check.expect(header[4:8] == b"\0\0\0\0" and not header[3] & 0x08,
                 f"{path.name}: the gzip header holds a time or a file name")
    built = [info.name for info in infos if info.name.endswith(BUILT)]
    check.expect(not built, f"{path.name}: holds built files {built}")


def check_octave(check, path, source, version, functions, m_functions, data_files):
    top = f"slantfac-{version}"
    infos, members = tar_members(path)
    check_tar_form(check, path, infos, top)
    held = {name.removeprefix(f"{top}/") for name in members}
    expected = {"DESCRIPTION", "INDEX", "COPYING", "post_install.m", "src/Makefile",
                "src/mex_functions.txt", "src/core_folders.txt", "src/exactness_flags.txt"}
    names = [name for name, _ in functions] + m_functions
    expected |= {f"inst/{name}.m" for name in names}
    expected |= {f"src/gateway/{gateway}" for _, gateway in functions}
    expected |= {f"inst/data/{name}" for name in data_files}
    expected |= {in_octave_package(name) for name in core_files(source)}
    check.expect(expected <= held, f"{path.name}: lacks {sorted(expected - held)}")
    strays = sorted(name for name in held if name.startswith(("tests/", "src/tests/")))
    check.expect(not strays, f"{path.name}: holds tests {strays}")
    description = members.get(f"{top}/DESCRIPTION", b"").decode("utf-8")
    check.expect(re.search(rf"^Version: {re.escape(version)}$", description, re.M),
                 f"{path.name}: DESCRIPTION is not of version {version}")
    check.expect(re.search(r"^Name: slantfac$", description, re.M), f"{path.name}: DESCRIPTION's Name")
    index = members.get(f"{top}/INDEX", b"").decode("utf-8").split()
    check.expect(all(name in index for name in names), f"{path.name}: INDEX lacks functions")
    for name in names:
        check_help(check, path.name, source, name, members.get(f"{top}/inst/{name}.m", b""), version)
    check.expect(members.get(f"{top}/src/mex_functions.txt")
                 == (source / "matlab" / "gateway" / "mex_functions.txt").read_bytes(),
                 f"{path.name}: src/mex_functions.txt is not the tree's")
    check.no_machine_paths(path.name, members)


def check_source(check, path, source, version, data_files):
    top = f"slantfac-{version}"
    infos, members = tar_members(path)
    check_tar_form(check, path, infos, top)
    held = {name.removeprefix(f"{top}/") for name in members}
    expected = {"CMakeLists.txt", "VERSION", "LICENSE", "CITATION.cff", "data/installed.txt"}
    expected |= set(core_files(source)) | {f"data/{name}" for name in data_files}
    check.expect(expected <= held, f"{path.name}: lacks {sorted(expected - held)}")
    strays = sorted(name for name in held
                    if name.split("/", 1)[0] in ("tests", "bench", "python", "build")
                    or name.startswith("matlab/standin/"))
    check.expect(not strays, f"{path.name}: holds {strays}")
    check.expect(members.get(f"{top}/VERSION", b"").decode().strip() == version,
                 f"{path.name}: VERSION is not {version}")
    check.no_machine_paths(path.name, members)


def check_python(check, folder, source, version, data_files):
    sdist = folder / f"slantfac-{version}.tar.gz"
    wheels = sorted(folder.glob(f"slantfac-{version}-*.whl"))
    if not sdist.is_file() or len(wheels) != 1:
        check.expect(False, f"{folder}: no sdist and wheel of {version}")
        return
    wheel = wheels[0]
    status = subprocess.run([sys.executable, str(source / "tests" / "python" /
                                                  "check_distributions.py"), str(sdist), str(wheel)])
    check.expect(status.returncode == 0, f"{sdist.name}, {wheel.name}: check_distributions.py failed")
    infos, members = tar_members(sdist)
    check_tar_form(check, sdist, infos, f"slantfac-{version}")
    held = {name.split("/", 1)[1] for name in members if "/" in name}
    expected = {"VERSION", "LICENSE", "CITATION.cff", "data/installed.txt"}
    expected |= {f"data/{name}" for name in data_files}
    check.expect(expected <= held, f"{sdist.name}: lacks {sorted(expected - held)}")
    strays = sorted(name for name in held if name.startswith(("tests/", "build/")))
    check.expect(not strays, f"{sdist.name}: holds {strays}")
    pkg_info = members.get(f"slantfac-{version}/PKG-INFO", b"").decode("utf-8")
    check.expect(re.search(rf"^Version: {re.escape(version)}$", pkg_info, re.M),
                 f"{sdist.name}: PKG-INFO is not of version {version}")
    check.no_machine_paths(sdist.name, members)

    _, members = zip_members(wheel)
    for name in data_files:
        check.expect(members.get(f"slantfac/data/{name}") == (source / "data" / name).read_bytes(),
                     f"{wheel.name}: lacks slantfac/data/{name} or it differs from the tree's")
    metadata = members.get(f"slantfac-{version}.dist-info/METADATA", b"").decode("utf-8")
    check.expect(re.search(rf"^Version: {re.escape(version)}$", metadata, re.M),
                 f"{wheel.name}: METADATA is not of version {version}")
    modules = [data for name, data in members.items() if name.endswith(".so")]
    check.expect(modules and all(machine_of(data) == "elf-x86-64" for data in modules)
                 and wheel.name.endswith("_x86_64.whl"),
                 f"{wheel.name}: the compiled module is not the wheel's platform's")
    strays = sorted(name for name in members if "tests" in name.split("/"))
    check.expect(not strays, f"{wheel.name}: holds {strays}")
    check.no_machine_paths(wheel.name, members)


def main(dist, source):
    dist, source = Path(dist), Path(source).resolve()
    version = (source / "VERSION").read_text(encoding="utf-8").strip()
    functions = [tuple(line.split()) for line in listed(source / "matlab" / "gateway" / "mex_functions.txt")]
    m_functions = listed(source / "matlab" / "toolbox" / "m_functions.txt")
    data_files = listed(source / "data" / "installed.txt")
    check = Check(source)
    citation = (source / "CITATION.cff").read_text(encoding="utf-8")
    check.expect(re.search(rf'^version: "?{re.escape(version)}"?$', citation, re.M),
                 f"CITATION.cff does not give the version of VERSION, {version}")
    for name, checker in [(f"slantfac-{version}-toolbox.zip", check_toolbox),
                          (f"slantfac-{version}.tar.gz", check_octave)]:
        if (dist / name).is_file():
            checker(check, dist / name, source, version, functions, m_functions, data_files)
        else:
            check.expect(False, f"{dist}: no {name}")
    if (dist / f"slantfac-{version}-src.tar.gz").is_file():
        check_source(check, dist / f"slantfac-{version}-src.tar.gz", source, version, data_files)
    else:
        check.expect(False, f"{dist}: no slantfac-{version}-src.tar.gz")
    check_python(check, dist / "python", source, version, data_files)
    for fault in check.faults:
        print(fault, file=sys.stderr)
    return 1 if check.faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
