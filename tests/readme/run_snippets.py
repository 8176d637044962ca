"""Runs every fenced code block of a Markdown page exactly as written, in
the order of the page, so that no example of the documentation can rot.

Usage: run_snippets.py PAGE --source-dir DIR --work-dir DIR --python PYTHON
                       --octave OCTAVE --octave-modules DIR --build-dir DIR --cxx CXX
                       [--vmf-mirror PROGRAM]

The blocks run in a fresh copy of the project (its tracked files, as a
clone has them), which stands for "the project's folder" of the page, with
HOME a new empty folder, and with pip kept off any package index. A block
that fails ends the run; the blocks after it may need what it made.

  ```sh        run by bash -euo pipefail in the copy.
  ```matlab    run by Octave in the copy, the build tree's Octave MEX
               functions on the path.
  ```python    a script run by PYTHON (the tests' virtual environment) in
               the copy; a block that starts with ">>>" is a doctest, and
               its outputs must match.
  ```cpp       a program compiled against the build tree's library,
               installed into a prefix of the work folder, and run.
  ```cmake     must carry a file marker (a consumer project that a later
               sh block builds).

With --vmf-mirror (tests/python/vmf_mirror.py), a local stand-in of the
VMF Data Server on 127.0.0.1 serves the blocks as the server would, made
from the project's sample files: SLANTFAC_VMF_SERVER, the variable that
points slantfac's downloads at a mirror, names it, and no proxy is used;
the downloads go to the cache of the new HOME.

A marker, an HTML comment on the last non-blank line before a block,
changes what is done with it:
  <!-- snippet: skip (REASON) -->   not run (the reason is required), for
                                    the few blocks a test cannot run: the
                                    test command itself, apt-get installs,
                                    benchmarks.
  <!-- snippet: file PATH -->       written to PATH (relative to the copy)
                                    and not run: a file of the user's that
                                    a later block uses.
  <!-- snippet: release -->         an sh block run, as a user runs it, in
                                    a folder of release files, with the
                                    word VERSION read as the number in
                                    VERSION: python/ holds the sdist and
                                    the wheel that the build tree's test
                                    python_package_wheel made, and the C++
                                    source archive is packed as
                                    scripts/dist.py packs it.
A marker that no block follows, an unknown marker or language, and an
indented fence are errors, so that a block cannot silently drop out.
"""
import argparse
import os
import re
import runpy
import shutil
import subprocess
import sys
import time
from pathlib import Path, PurePosixPath

FENCE = re.compile(r"^(\s*)```(.*)$")
MARKER = re.compile(r"^<!--\s*snippet:\s*(.*?)\s*-->$")
TIMEOUT = 900


class PageError(Exception):
    """A page that breaks the snippet conventions."""


def blocks_of(page):
    """The fenced blocks of the page as (line, language, text, marker):
    marker is None, ("skip", reason) or ("file", path)."""
    lines = Path(page).read_text(encoding="utf-8").splitlines()
    blocks = []
    pending = None  # (line number, marker) of a marker waiting for its block
    k = 0
    while k < len(lines):
        line = lines[k]
        fence = FENCE.match(line)
        # A marker starts at column 0; an indented one is an example of it.
        marker = MARKER.match(line.rstrip()) if line.startswith("<!--") else None
        if line.startswith("<!--") and "snippet:" in line and marker is None:
            raise PageError(f"{page}:{k + 1}: cannot read the marker {line.strip()!r}")
        if marker:
            if pending:
                raise PageError(f"{page}:{pending[0]}: marker without a block after it")
            pending = (k + 1, parse_marker(page, k + 1, marker.group(1)))
        elif fence:
            if fence.group(1):
                raise PageError(f"{page}:{k + 1}: an indented fence; snippets start at column 0")
            language = fence.group(2).strip()
            end = k + 1
            while end < len(lines) and lines[end].rstrip() != "```":
                end += 1
            if end == len(lines):
                raise PageError(f"{page}:{k + 1}: the block is never closed")
            blocks.append((k + 1, language, "\n".join(lines[k + 1:end]) + "\n",
                           pending[1] if pending else None))
            pending = None
            k = end
        elif line.strip() and pending:
            raise PageError(f"{page}:{pending[0]}: marker without a block right after it")
        k += 1
    if pending:
        raise PageError(f"{page}:{pending[0]}: marker without a block after it")
    return blocks


def parse_marker(page, number, text):
    skip = re.fullmatch(r"skip\s+\((.+)\)", text)
    if skip:
        return ("skip", skip.group(1))
    if text == "release":
        return ("release", None)
    written = re.fullmatch(r"file\s+(\S+)", text)
    if written:
        path = PurePosixPath(written.group(1))
        if path.is_absolute() or ".." in path.parts:
            raise PageError(f"{page}:{number}: file {path} must lie inside the project's folder")
        return ("file", str(path))
    raise PageError(f"{page}:{number}: unknown marker {text!r}; expected 'skip (REASON)', "
                    f"'file PATH' or 'release'")


def copy_project(source, destination):
    """The project's tracked files (and new ones not yet ignored), as a
    clone has them, without any build tree."""
    listing = subprocess.run(["git", "-C", str(source), "ls-files", "-z", "--cached", "--others",
                              "--exclude-standard"], capture_output=True, check=False)
    if listing.returncode == 0:
        for name in filter(None, listing.stdout.decode().split("\0")):
            origin = source / name
            if origin.is_file():
                target = destination / name
                target.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(origin, target)
    else:
        shutil.copytree(source, destination, ignore=shutil.ignore_patterns(
            "build", ".venv", "dist", "__pycache__", ".git"))


class Runner:
    def __init__(self, options, work):
        self.options = options
        self.work = work
        self.project = work / "project"
        self.snippets = work / "snippets"
        self.prefix = None
        self.release = None
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("PIP_", "PYTHONPATH", "PYTHONHOME"))}
        home = work / "home"
        home.mkdir(parents=True)
        self.env.update(HOME=str(home), PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1",
                        PYTHONDONTWRITEBYTECODE="1")
        self.mirror = None

    def start_mirror(self, program):
        """The stand-in of the VMF Data Server, serving until stop_mirror."""
        for name in list(self.env):
            if name.lower().endswith("_proxy") or name in ("XDG_CACHE_HOME", "SLANTFAC_CACHE",
                                                           "SLANTFAC_OFFLINE"):
                del self.env[name]
        self.env.update(no_proxy="127.0.0.1,localhost", NO_PROXY="127.0.0.1,localhost")
        url_file = self.work / "vmf_mirror_url"
        samples = Path(self.options.source_dir) / "tests" / "data" / "troposphere" / "samples"
        self.mirror = subprocess.Popen([sys.executable, program, str(samples), str(url_file)],
                                       stdin=subprocess.PIPE)
        for _ in range(600):
            if url_file.exists() or self.mirror.poll() is not None:
                break
            time.sleep(0.05)
        if not url_file.exists():
            raise RuntimeError(f"the stand-in of the VMF Data Server ({program}) did not start")
        self.env["SLANTFAC_VMF_SERVER"] = url_file.read_text(encoding="ascii").strip()

    def stop_mirror(self):
        if self.mirror is not None:
            self.mirror.stdin.close()
            self.mirror.wait(timeout=60)

    def run(self, command, what, cwd=None):
        print(f"$ {' '.join(map(str, command))}", flush=True)
        done = subprocess.run(command, cwd=cwd or self.project, env=self.env, timeout=TIMEOUT)
        if done.returncode != 0:
            raise RuntimeError(f"{what}: exit status {done.returncode}")

    def snippet_file(self, number, suffix, text):
        path = self.snippets / f"line{number}{suffix}"
        path.write_text(text, encoding="utf-8")
        return path

    def installed_library(self):
        """The build tree's library installed into a prefix of the work folder."""
        if self.prefix is None:
            self.prefix = self.work / "prefix"
            self.run(["cmake", "--install", self.options.build_dir, "--prefix", self.prefix],
                     "installing the library")
        return self.prefix

    def release_files(self):
        """(folder, version): a folder laid out as scripts/dist.sh lays out
        the release files a user downloads, as far as the blocks need them:
        python/ with the sdist and the wheel of the build tree's wheel test,
        and the C++ source archive, packed by scripts/dist.py itself."""
        if self.release is None:
            source = Path(self.options.source_dir)
            dist = runpy.run_path(str(source / "scripts" / "dist.py"), run_name="dist")
            version = dist["version"]()
            folder = self.work / "release"
            (folder / "python").mkdir(parents=True)
            built = Path(self.options.build_dir) / "tests" / "python" / "wheel" / "dist"
            made = sorted(built.glob(f"slantfac-{version}.tar.gz")) + \
                sorted(built.glob(f"slantfac-{version}-*.whl"))
            if len(made) != 2:
                raise RuntimeError(f"{built}: expected the sdist and the wheel of {version} "
                                   f"(the test python_package_wheel makes them), found "
                                   f"{[path.name for path in made]}")
            for path in made:
                shutil.copy2(path, folder / "python" / path.name)
            dist["source_archive"](folder, version, 0, dist["tracked_files"]())
            self.release = (folder, version)
        return self.release

    def block(self, where, number, language, text):
        if language in ("sh", "bash"):
            self.run(["bash", "-euo", "pipefail", self.snippet_file(number, ".sh", text)], where)
        elif language == "matlab":
            script = self.snippet_file(number, ".m", text)
            self.run([self.options.octave, "--norc", "--no-history", "--quiet", "--eval",
                      f"addpath('{self.options.octave_modules}'); source('{script}')"], where)
        elif language == "python":
            if text.lstrip().startswith(">>>"):
                self.run([self.options.python, "-m", "doctest",
                          self.snippet_file(number, ".txt", text)], where)
            else:
                self.run([self.options.python, self.snippet_file(number, ".py", text)], where)
        elif language == "cpp":
            prefix = self.installed_library()
            libraries = sorted(prefix.glob("lib*/libslantfac.a"))
            if not libraries:
                raise RuntimeError(f"no libslantfac.a installed under {prefix}")
            program = self.snippets / f"line{number}"
            self.run([self.options.cxx, "-std=c++17", "-ffp-contract=off", "-Wall", "-Werror",
                      f"-I{prefix / 'include'}", self.snippet_file(number, ".cpp", text),
                      libraries[0], "-pthread", "-o", program], where + " (compiling)")
            self.run([program], where)
        elif language == "cmake":
            raise PageError(f"{where}: a cmake block needs a file marker (the consumer project "
                            f"that a later block builds)")
        else:
            raise PageError(f"{where}: no way to run a block of language {language!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("page", type=Path)
    for option in ("source-dir", "work-dir", "python", "octave", "octave-modules", "build-dir",
                   "cxx"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--vmf-mirror")
    options = parser.parse_args()
    # The blocks run in the copy: every path given is taken from here.
    for option in ("source_dir", "work_dir", "python", "octave", "octave_modules", "build_dir",
                   "cxx", "vmf_mirror"):
        value = getattr(options, option)
        if value is not None and os.sep in value:
            setattr(options, option, os.path.abspath(value))

    try:
        blocks = blocks_of(options.page)
    except PageError as error:
        print("FAULT:", error)
        return 1
    work = Path(options.work_dir)
    shutil.rmtree(work, ignore_errors=True)
    runner = Runner(options, work)
    runner.snippets.mkdir(parents=True)
    copy_project(Path(options.source_dir), runner.project)
    if options.vmf_mirror:
        runner.start_mirror(options.vmf_mirror)
    try:
        return run_blocks(runner, options.page.name, blocks)
    finally:
        runner.stop_mirror()


def run_blocks(runner, page, blocks):
    ran = 0
    for number, language, text, marker in blocks:
        where = f"{page}:{number} ({language or 'no language'})"
        shown = f" [{' '.join(part for part in marker if part)}]" if marker else ""
        print(f"--- {where}{shown}", flush=True)
        try:
            if marker and marker[0] == "skip":
                continue
            if marker and marker[0] == "release":
                if language not in ("sh", "bash"):
                    raise PageError(f"{where}: a release block must be sh")
                folder, version = runner.release_files()
                script = runner.snippet_file(number, ".sh", re.sub(r"\bVERSION\b", version, text))
                runner.run(["bash", "-euo", "pipefail", script], where, cwd=folder)
                ran += 1
                continue
            if marker and marker[0] == "file":
                target = runner.project / marker[1]
                target.parent.mkdir(parents=True, exist_ok=True)
                target.write_text(text, encoding="utf-8")
                continue
            runner.block(where, number, language, text)
            ran += 1
        except (PageError, RuntimeError, subprocess.TimeoutExpired) as error:
            print(f"FAULT: {error}\n{text}")
            return 1
    print(f"{page}: {len(blocks)} blocks, {ran} run, every one passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
