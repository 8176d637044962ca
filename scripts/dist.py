"""Packs the release files of slantfac; scripts/dist.sh builds what they hold
and then runs

    /usr/bin/python3 scripts/dist.py OUTDIR PYTHON_BUILD_DIR

with SOURCE_DATE_EPOCH set. Into OUTDIR it writes, for VERSION (the file
VERSION):
  slantfac-VERSION-toolbox.zip  the MATLAB toolbox: folder slantfac/ with every
                                prebuilt module (build/mexa64, build/win64,
                                build/win32 trees), the help files, Contents.m,
                                the installed data, LICENSE, CITATION.cff and
                                README.txt
  slantfac-VERSION.tar.gz       the Octave package, built by pkg install
  slantfac-VERSION-src.tar.gz   the C++ sources with their CMake build
  slantfac-VERSION.tar.gz and slantfac-VERSION-*.whl from PYTHON_BUILD_DIR
                                (python -m build), the source distribution
                                rewritten in the same fixed form
and SHA256SUMS. Every archive lists its entries sorted, with the time of
SOURCE_DATE_EPOCH, owner 0 and fixed permissions, so that two runs over the
same commit give the same bytes. The lists are the project's own:
matlab/gateway/mex_functions.txt (the functions; the help file of each is
matlab/toolbox/NAME.m), matlab/toolbox/m_functions.txt (the toolbox's
functions written in the MATLAB language, NAME.m beside the help files),
cmake/core_folders.txt (the core, under src/) and data/installed.txt
(the data files).
"""
import gzip
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import time
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]

# Each prebuilt MATLAB module: the build tree that makes it and its extension.
MATLAB_MODULES = [("mexa64", "mexa64"), ("win64", "mexw64"), ("win32", "mexw32")]

# The C++ source archive: these files and folders of the tree, besides the
# core's folders under src/, as far as git tracks them. No tests,
# benchmarks, stand-in hosts or Python package: the archive's CMake build
# needs neither GoogleTest nor Octave nor Python.
SOURCE_ARCHIVE_PATHS = ["CMakeLists.txt", "VERSION", "LICENSE", "CITATION.cff", "README.md",
                        "cmake/", "include/", "matlab/gateway/", "matlab/mexapi/",
                        "matlab/toolbox/", "data/"]

# Where the MEX layer's files of the tree sit.
GATEWAY = "matlab/gateway"
TOOLBOX = ROOT / "matlab" / "toolbox"


def listed(path):
    """The entries of one of the project's lists: its lines that are
    neither empty nor comments."""
    lines = path.read_text(encoding="utf-8").splitlines()
    return [line.strip() for line in lines if line.strip() and not line.startswith("#")]


def version():
    text = (ROOT / "VERSION").read_text(encoding="utf-8").strip()
    if not re.fullmatch(r"[0-9]+\.[0-9]+\.[0-9]+", text):
        sys.exit(f"VERSION: expected MAJOR.MINOR.PATCH, found {text!r}")
    return text


def mex_functions():
    """(name, gateway source) of each MEX function."""
    functions = []
    for line in listed(ROOT / GATEWAY / "mex_functions.txt"):
        words = line.split()
        if len(words) != 2:
            sys.exit(f"{GATEWAY}/mex_functions.txt: cannot read the line {line!r}")
        functions.append((words[0], words[1]))
    return functions


def m_functions():
    """The names of the toolbox's m-file functions."""
    return listed(TOOLBOX / "m_functions.txt")


def tracked_files():
    """The files git tracks, relative to the root, that exist in the tree."""
    names = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"], check=True,
                           capture_output=True).stdout.decode("utf-8").split("\0")
    return sorted(name for name in names if name and (ROOT / name).is_file())


def help_block(name):
    """The lines of matlab/toolbox/NAME.m and the range [first, end) of its
    help block: the file's first lines of a help file, those after the
    function line of an m-file function."""
    lines = (TOOLBOX / f"{name}.m").read_text(encoding="utf-8").splitlines()
    first = 1 if lines and lines[0].startswith("function ") else 0
    end = next((k for k in range(first, len(lines)) if not lines[k].startswith("%")), len(lines))
    if end == first:
        sys.exit(f"matlab/toolbox/{name}.m: no help block")
    return lines, first, end


def help_text(name, release):
    """The help file of a function as the packages carry it: the text of
    matlab/toolbox/NAME.m, its help block closed by the release's version line."""
    lines, _, end = help_block(name)
    lines[end:end] = ["%", f"%   slantfac {release}"]
    return ("\n".join(lines) + "\n").encode("utf-8")


def h1_line(name):
    """The help block's first line without the leading %NAME."""
    lines, first, _ = help_block(name)
    first = lines[first]
    match = re.fullmatch(rf"%{re.escape(name.upper())}\s+(.+)", first)
    if match is None:
        sys.exit(f"matlab/toolbox/{name}.m: the help's first line must be %{name.upper()} and a "
                 "summary")
    return match.group(1).strip()


def contents_m(functions, release, epoch):
    """Contents.m: what help of the toolbox folder shows, the version line
    in the form MATLAB's ver reads."""
    date = time.strftime("%d-%b-%Y", time.gmtime(epoch))
    names = [name for name, _ in functions] + m_functions()
    width = max(len(name) for name in names)
    lines = ["% slantfac: tropospheric mapping functions, exact to the bit",
             f"% Version {release} {date}", "%", "% Functions"]
    lines += [f"%   {name:<{width}} - {h1_line(name)}" for name in names]
    lines += ["%", "% Cite the paper that each function's help names, and the software",
              "% (CITATION.cff). Licence: BSD 3-Clause (LICENSE), with the terms of the",
              "% data files named there."]
    return ("\n".join(lines) + "\n").encode("utf-8")


def data_files():
    """(name, bytes) of each data file the packages carry."""
    files = []
    for name in listed(ROOT / "data" / "installed.txt"):
        path = ROOT / "data" / name
        if "/" in name or not path.is_file():
            sys.exit(f"data/installed.txt: {name} is not a file of data/")
        files.append((name, path.read_bytes()))
    return files


def write_zip(path, entries, epoch):
    """A zip of entries {name: bytes}, sorted, each dated at epoch (UTC) with
    permissions 0644 on a Unix system, deflated."""
    date_time = time.gmtime(max(epoch, 315532800))[:6]  # zip dates start in 1980
    with zipfile.ZipFile(path, "w") as archive:
        for name in sorted(entries):
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, entries[name], compresslevel=9)


def write_tar_gz(path, entries, epoch):
    """A gzipped tar of entries {name: (bytes, mode)} and their folders,
    sorted, owned by 0:0 without names, dated at epoch; the gzip header
    holds neither a file name nor a time."""
    folders = {str(Path(name).parents[k]) for name in entries
               for k in range(len(Path(name).parents) - 1)}
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.PAX_FORMAT) as archive:
        for name in sorted(folders | set(entries)):
            info = tarfile.TarInfo(name)
            info.mtime = epoch
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            if name in folders:
                info.type = tarfile.DIRTYPE
                info.mode = 0o755
                archive.addfile(info)
            else:
                data, info.mode = entries[name]
                info.size = len(data)
                archive.addfile(info, io.BytesIO(data))
    with open(path, "wb") as raw, \
            gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0, compresslevel=9) as out:
        out.write(buffer.getvalue())


def mode_of(path):
    return 0o755 if os.access(path, os.X_OK) else 0o644


def toolbox(outdir, release, functions, epoch):
    entries = {f"{name}.m": help_text(name, release) for name in m_functions()}
    for name, _ in functions:
        entries[f"{name}.m"] = help_text(name, release)
        for tree, extension in MATLAB_MODULES:
            module = ROOT / "build" / tree / "bin" / f"{name}.{extension}"
            if not module.is_file():
                sys.exit(f"{module} is missing: build it with cmake --workflow --preset {tree}")
            entries[f"{name}.{extension}"] = module.read_bytes()
    entries.update({f"data/{name}": data for name, data in data_files()})
    entries["Contents.m"] = contents_m(functions, release, epoch)
    entries["README.txt"] = (ROOT / "packaging" / "toolbox" / "README.txt").read_text(
        encoding="utf-8").replace("@VERSION@", release).encode("utf-8")
    entries["LICENSE"] = (ROOT / "LICENSE").read_bytes()
    entries["CITATION.cff"] = (ROOT / "CITATION.cff").read_bytes()
    path = outdir / f"slantfac-{release}-toolbox.zip"
    write_zip(path, {f"slantfac/{name}": data for name, data in entries.items()}, epoch)
    return path


def octave_package(outdir, release, functions, epoch, tracked):
    top = f"slantfac-{release}"
    octave = ROOT / "packaging" / "octave"
    description = (octave / "DESCRIPTION.in").read_text(encoding="utf-8")
    description = description.replace("@VERSION@", release).replace(
        "@DATE@", time.strftime("%Y-%m-%d", time.gmtime(epoch)))
    index = ["slantfac >> Tropospheric mapping functions", "Mapping functions"]
    index += [f" {name}" for name, _ in functions] + [f" {name}" for name in m_functions()]
    entries = {
        "DESCRIPTION": (description.encode("utf-8"), 0o644),
        "INDEX": (("\n".join(index) + "\n").encode("utf-8"), 0o644),
        "COPYING": ((ROOT / "LICENSE").read_bytes(), 0o644),
        "inst/CITATION.cff": ((ROOT / "CITATION.cff").read_bytes(), 0o644),
        "post_install.m": ((octave / "post_install.m").read_bytes(), 0o644),
        "src/Makefile": ((octave / "Makefile").read_bytes(), 0o644),
        "src/mex_functions.txt": ((ROOT / GATEWAY / "mex_functions.txt").read_bytes(), 0o644),
        "src/core_folders.txt": ((ROOT / "cmake" / "core_folders.txt").read_bytes(), 0o644),
        "src/exactness_flags.txt": ((ROOT / "cmake" / "exactness_flags.txt").read_bytes(), 0o644),
    }
    for name in [name for name, _ in functions] + m_functions():
        entries[f"inst/{name}.m"] = (help_text(name, release), 0o644)
    for name, data in data_files():
        entries[f"inst/data/{name}"] = (data, 0o644)
    # The sources, in the package's src/ as the Makefile reads them: the
    # gateways (with any header beside them) as gateway/, the public
    # headers as include/ and every file of the core's folders as FOLDER/.
    gateways = {f"{GATEWAY}/{source}" for _, source in functions}
    folders = listed(ROOT / "cmake" / "core_folders.txt")
    for name in tracked:
        if name in gateways or (name.startswith(f"{GATEWAY}/") and name.endswith((".hpp", ".h"))):
            packaged = "gateway/" + name[len(GATEWAY) + 1:]
        elif name.startswith("include/"):
            packaged = name
        elif any(name.startswith(f"src/{folder}/") for folder in folders):
            packaged = name[len("src/"):]
        else:
            continue
        entries[f"src/{packaged}"] = ((ROOT / name).read_bytes(), 0o644)
    missing = sorted(source for source in gateways
                     if f"src/gateway/{source[len(GATEWAY) + 1:]}" not in entries)
    if missing:
        sys.exit(f"gateway sources not tracked by git: {missing}")
    path = outdir / f"{top}.tar.gz"
    write_tar_gz(path, {f"{top}/{name}": value for name, value in entries.items()}, epoch)
    return path


def source_archive(outdir, release, epoch, tracked):
    top = f"slantfac-{release}"
    prefixes = SOURCE_ARCHIVE_PATHS + [f"src/{folder}/" for folder in
                                       listed(ROOT / "cmake" / "core_folders.txt")]
    entries = {f"{top}/{name}": ((ROOT / name).read_bytes(), mode_of(ROOT / name))
               for name in tracked
               if any(name == p or (p.endswith("/") and name.startswith(p)) for p in prefixes)}
    path = outdir / f"{top}-src.tar.gz"
    write_tar_gz(path, entries, epoch)
    return path


def python_distributions(outdir, release, epoch, python_build):
    """The sdist rewritten in the fixed form (setuptools dates its members
    with the files' times and the gzip header with the clock); the wheel,
    which bdist_wheel already dates at SOURCE_DATE_EPOCH, copied."""
    sdists = sorted(python_build.glob(f"slantfac-{release}.tar.gz"))
    wheels = sorted(python_build.glob(f"slantfac-{release}-*.whl"))
    if len(sdists) != 1 or len(wheels) != 1:
        sys.exit(f"{python_build}: expected one sdist and one wheel of {release}, "
                 f"found {[p.name for p in sdists + wheels]}")
    entries = {}
    with tarfile.open(sdists[0]) as sdist:
        for member in sdist.getmembers():
            if member.isfile():
                entries[member.name] = (sdist.extractfile(member).read(),
                                        0o755 if member.mode & 0o111 else 0o644)
    sdist_path = outdir / sdists[0].name
    write_tar_gz(sdist_path, entries, epoch)
    wheel_path = outdir / wheels[0].name
    shutil.copyfile(wheels[0], wheel_path)
    return [sdist_path, wheel_path]


def main(outdir, python_build):
    if "SOURCE_DATE_EPOCH" not in os.environ:
        sys.exit("SOURCE_DATE_EPOCH must be set (scripts/dist.sh sets it to the last commit's time)")
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    release = version()
    functions = mex_functions()
    tracked = tracked_files()
    outdir.mkdir(parents=True, exist_ok=True)
    # The Python sdist and the Octave package share the name
    # slantfac-VERSION.tar.gz: the Python files go to OUTDIR/python/.
    (outdir / "python").mkdir(exist_ok=True)
    artifacts = [toolbox(outdir, release, functions, epoch),
                 octave_package(outdir, release, functions, epoch, tracked),
                 source_archive(outdir, release, epoch, tracked)]
    artifacts += python_distributions(outdir / "python", release, epoch, python_build)
    sums = "".join(f"{hashlib.sha256(path.read_bytes()).hexdigest()}  "
                   f"{path.relative_to(outdir).as_posix()}\n" for path in artifacts)
    (outdir / "SHA256SUMS").write_text(sums, encoding="utf-8")
    for path in artifacts:
        print(f"{path.stat().st_size:>10}  {path.relative_to(outdir).as_posix()}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve())
