"""What no call may do, whatever the caller or the files: end the process
(a failed allocation inside a batch, objects made from Python that hold no
values), lose data or mislead (texts and file names that are not UTF-8, a
grid pickled by a relative path, a repr that raises, a scalar option
refused for its type). The cases that could end the process run in a
Python process of their own."""
import fractions
import os
import pickle
import shutil
import subprocess
import sys
import textwrap
from pathlib import Path

import numpy as np
import pytest

import slantfac
from slantfac import _core

SOURCE_DIR = Path(os.environ.get("SLANTFAC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
SAMPLES = SOURCE_DIR / "tests" / "data" / "troposphere" / "samples"
VMF3_5 = (SAMPLES / "VMF3_20181125.H00_5x5", SAMPLES / "orography_ell_5x5")
# The GPT3 grid's file (the default grid is built into the package).
GRID_FILE = SOURCE_DIR / "data" / "gpt3_5.grd"
TIMEOUT = 120


@pytest.fixture(autouse=True)
def package_grid(monkeypatch):
    monkeypatch.delenv("SLANTFAC_GPT3_GRID", raising=False)


def run_script(source, **environment):
    """Runs the source in a fresh interpreter: its exit status, standard
    output and standard error (a crash shows as a negative status)."""
    result = subprocess.run([sys.executable, "-c", textwrap.dedent(source)],
                            capture_output=True, text=True, timeout=TIMEOUT,
                            env={**os.environ, **environment})
    return result.returncode, result.stdout, result.stderr


# --- a failed allocation inside a batch ---------------------------------------

# The child computes once, then lowers its address-space limit to what it
# uses and takes every free block of 200 KB that is left (Python's own small
# objects come from malloc here, which keeps them out of this count), so
# that the next slant-delay batch cannot allocate its working state of
# about 240 KB for a thread. That call must end with MemoryError (the core's
# std::bad_alloc), nothing returned, and the process must go on: with the
# limit raised again, the same call gives the same values. The C library
# keeps one arena for every thread (MALLOC_ARENA_MAX=1): otherwise the kept
# threads' own arenas may still hold free memory the child never took.
_WITHOUT_MEMORY = """
    import ctypes, resource, sys
    import numpy as np
    import slantfac
    from slantfac import _core

    threads = {threads}
    n = 10 if threads == 1 else 200000
    t = np.full(n, 58447.0)
    if threads == 1:
        call = lambda: slantfac.slant_delay(t, 0, 0.2, 48, 16, 200, threads=1)
    else:
        # The private batch with its outputs made beforehand: their 1.5 MB
        # each could not be had either.
        grid = slantfac._sources.default_gpt3_grid()._core
        outputs = [np.empty(n) for _ in range(4)]
        inputs = [t] + [np.array([v]) for v in (0.0, 0.2, 48.0, 16.0, 200.0)]
        def call():
            _core.slant_delay_series(grid, False, None, "", 0, False, 0.0032, *inputs, *outputs,
                                     None, None, None, threads)
            return tuple(o.copy() for o in outputs)
    expected = call()

    def address_space():
        for line in open("/proc/self/status"):
            if line.startswith("VmSize:"):
                return int(line.split()[1]) * 1024
    libc = ctypes.CDLL(None)
    libc.malloc.restype = ctypes.c_void_p
    soft, hard = resource.getrlimit(resource.RLIMIT_AS)
    resource.setrlimit(resource.RLIMIT_AS, (address_space(), hard))
    held = []
    while True:
        block = libc.malloc(200 * 1024)
        if not block:
            break
        held.append(block)
    result = None
    try:
        result = call()
        outcome = "returned"
    except MemoryError as error:
        outcome = "MemoryError: " + str(error)
    resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
    print(outcome)
    print(result is None)
    again = call()
    print(all(np.array_equal(a, b) for a, b in zip(again, expected)))
"""


@pytest.mark.parametrize("threads", [1, 4])
def test_a_failed_allocation_in_a_batch_is_a_memory_error(threads):
    status, out, err = run_script(_WITHOUT_MEMORY.format(threads=threads),
                                  PYTHONMALLOC="malloc", MALLOC_ARENA_MAX="1")
    assert status == 0, f"exit status {status}: {err}"
    assert out.splitlines() == ["MemoryError: std::bad_alloc", "True", "True"], out + err


# --- objects that only the core makes -----------------------------------------

def test_grids_and_data_sets_cannot_be_made_from_python():
    # Before, each of these made an object without values, and the first
    # use of it (a property, a slant delay) read through a null pointer.
    status, out, err = run_script("""
        import copy
        import slantfac
        c = slantfac._core
        grid = slantfac._sources.default_gpt3_grid()._core
        attempts = {
            "ViennaData.__new__": lambda: c.ViennaData.__new__(c.ViennaData).gridded,
            "Gpt3Grid.__new__": lambda: c.Gpt3Grid.__new__(c.Gpt3Grid).path,
            "ViennaData()": lambda: c.ViennaData(),
            "a subclass": lambda: type("Mine", (c.Gpt3Grid,), {})().cells,
            "object.__new__": lambda: object.__new__(c.ViennaData),
            "copy.copy": lambda: copy.copy(grid).cells,
            "wrapped": lambda: slantfac.slant_delay(58447.0, 0.0, 0.3, 48.2, 16.37, 200.0,
                slantfac.ViennaData(c.ViennaData.__new__(c.ViennaData))),
            "a wrapper of another object": lambda: slantfac.ViennaData(object()),
            "a grid wrapper of another object": lambda: slantfac.Gpt3Grid("gpt3_5.grd"),
        }
        for name, attempt in attempts.items():
            try:
                attempt()
                print(name, "made")
            except TypeError as error:
                print(name, "TypeError", error)
    """)
    assert status == 0, f"exit status {status}: {err}"
    lines = out.splitlines()
    assert len(lines) == 9 and all(" TypeError " in line for line in lines), out
    assert "ViennaData.__new__ TypeError slantfac._core.ViennaData objects cannot be made from " \
           "Python (they would hold no values); they come from slantfac.load_vienna" in lines
    assert any("a subclass TypeError Mine objects cannot be made" in line and
               "slantfac.load_gpt3_grid" in line for line in lines), out


# --- texts and file names that are not UTF-8 ----------------------------------

SITE_RECORDS = (
    "ALGO 58447.00 0.00121660 0.00055102 2.3055 0.0590 1000.10 -3.10 3.40\n"
    "WXYZ 58447.00 0.00120001 0.00054321 2.1234 0.0712  950.20  1.10 6.40\n"
    "ALGO 58447.25 0.00121760 0.00055002 2.3155 0.0570 1001.10 -3.00 3.30\n"
    "WXYZ 58447.25 0.00120101 0.00054221 2.1334 0.0702  951.20  1.20 6.30\n")


def renamed_station(data, old, new):
    """The data set with one station's name replaced by other bytes (as a
    core data set may hold them, whatever its files' reader accepts)."""
    values = _core.vienna_values(data._core)
    text = [float(len(old))] + [float(byte) for byte in old]
    for k in range(len(values) - len(text)):
        if values[k:k + len(text)].tolist() == text:
            break
    else:
        raise AssertionError(f"no station {old!r} in the values")
    replaced = np.concatenate([values[:k], [float(len(new))], np.frombuffer(new, np.uint8),
                               values[k + len(text):]])
    return slantfac._sources._vienna_from_values(replaced)


def printable(text):
    text.encode("utf-8")  # raises for a lone surrogate
    return text


def same(results, expected):
    return all(np.array_equal(a, b) for a, b in zip(results, expected))


def test_station_names_that_are_not_utf8_lose_no_station(tmp_path):
    record = tmp_path / "2018329.vmf3_g"
    record.write_text(SITE_RECORDS)
    plain = slantfac.load_vienna(record)
    data = renamed_station(plain, b"WXYZ", b"WX\xe9Z")
    # Before, each of these raised UnicodeDecodeError.
    assert data.stations == ("ALGO", "WX\udce9Z")
    assert printable(repr(data)) == ("<ViennaData: VMF3 site-wise, 2 stations, 2 epochs, "
                                     "2018-11-25 00:00 to 2018-11-25 06:00, 1 file>")
    t = np.array([58447.0, 58447.1, 58447.25])
    algo = slantfac.slant_delay(t, 0.5, 0.3, 45.9, 281.9, 200.0, plain, station="ALGO")
    assert same(slantfac.slant_delay(t, 0.5, 0.3, 45.9, 281.9, 200.0, data, station="ALGO"), algo)
    wxyz = slantfac.slant_delay(t, 0.5, 0.3, 45.9, 281.9, 200.0, plain, station="WXYZ")
    for name in ("WX\udce9Z", b"WX\xe9Z"):
        got = slantfac.slant_delay(t, 0.5, 0.3, 45.9, 281.9, 200.0, data, station=name)
        assert same(got, wxyz), name
        single = slantfac.slant_delay(58447.1, 0.5, 0.3, 45.9, 281.9, 200.0, data, station=name)
        assert single.total == wxyz.total[1]
    again = pickle.loads(pickle.dumps(data))
    assert again.stations == data.stations
    # Messages that name such a station print.
    with pytest.raises(ValueError) as error:
        slantfac.slant_delay(58447.0, 0.5, 0.3, 45.9, 281.9, 200.0, data, station="WTZR")
    assert "ALGO, WX\\udce9Z" in printable(str(error.value))
    # And those of the core: one name twice.
    with pytest.raises(ValueError, match="is there twice") as error:
        renamed_station(data, b"ALGO", b"WX\xe9Z")
    assert '("WX\\udce9Z")' in printable(str(error.value))


def test_file_names_that_are_not_utf8_are_taken_as_open_takes_them(tmp_path):
    folder = os.fsencode(tmp_path)
    name = os.path.join(folder, b"VMF3_20181125.H00_lat\xe9n")
    shutil.copy(VMF3_5[0], name)
    expected = slantfac.load_vienna(*VMF3_5)
    point = (58447.0, 0.5, 0.3, 48.2, 16.37, 200.0)
    # bytes, a str as os.fsdecode gives it, and a path object of either.
    for path in (name, os.fsdecode(name), Path(os.fsdecode(name))):
        data = slantfac.load_vienna(path, VMF3_5[1])
        assert data.paths == (os.fsdecode(name),)
        assert slantfac.slant_delay(*point, data) == slantfac.slant_delay(*point, expected)
    # A refused file with such a name: the error's path decodes as
    # os.fsdecode does; its message prints, the name escaped as repr shows.
    bad = os.path.join(folder, b"gpt3_\xff.grd")
    with open(bad, "w") as file:
        file.write("no header\n")
    with pytest.raises(slantfac.DataFileError) as error:
        slantfac.load_gpt3_grid(bad)
    assert error.value.path == os.fsdecode(bad) and error.value.line == 1
    assert printable(str(error.value)).startswith(
        os.fsdecode(bad).encode("utf-8", "backslashreplace").decode() + ", line 1: ")
    with pytest.raises(FileNotFoundError, match=r"load_vienna: orography: no such file: .*\\udce9"):
        slantfac.load_vienna(name, os.path.join(folder, b"orography_\xe9"))


@pytest.mark.parametrize("call, argument", [
    (lambda p: slantfac.load_gpt3_grid(p), "load_gpt3_grid: path"),
    (lambda p: slantfac.load_vienna(p), r"load_vienna: paths\[0\]"),
    (lambda p: slantfac.load_vienna([VMF3_5[0], p], VMF3_5[1]), r"load_vienna: paths\[1\]"),
    (lambda p: slantfac.load_vienna(VMF3_5[0], p), "load_vienna: orography"),
    (lambda p: slantfac.gpt3(58447.0, 48.2, 16.37, 200.0, grid=p), "load_gpt3_grid: path"),
])
@pytest.mark.parametrize("path", [str(VMF3_5[0]) + "\0.txt", os.fsencode(VMF3_5[0]) + b"\0x"])
def test_a_nul_in_a_path_is_refused_not_cut(call, argument, path):
    # The core would open the part before the NUL, an existing file here.
    with pytest.raises(ValueError, match=f"^{argument}: embedded null byte"):
        call(path)


def test_the_binding_refuses_a_nul_and_paths_of_other_types():
    with pytest.raises(ValueError, match="^path: embedded null byte"):
        _core.load_gpt3_grid(os.fsencode(VMF3_5[0]) + b"\0")
    with pytest.raises(ValueError, match=r"^paths\[0\]: embedded null byte"):
        _core.load_vienna([str(VMF3_5[0]) + "\0"], str(VMF3_5[1]))
    with pytest.raises(TypeError, match=r"^orography: must be a str or bytes, not PosixPath"):
        _core.load_vienna([str(VMF3_5[0])], VMF3_5[1])
    with pytest.raises(TypeError, match="must be a path"):
        slantfac.load_gpt3_grid(5)


# --- a grid pickled is the same grid wherever it is unpickled -----------------

def shifted_grid(source, target, pascals):
    """A copy of the GPT3 grid file with the mean pressure raised."""
    lines = Path(source).read_text().splitlines()
    out = [lines[0]]
    for line in lines[1:]:
        words = line.split()
        words[2] = str(int(words[2]) + pascals)
        out.append(" ".join(words))
    Path(target).write_text("\n".join(out) + "\n")


def test_a_grid_read_by_a_relative_path_pickles_as_its_values(tmp_path, monkeypatch):
    here, elsewhere = tmp_path / "here", tmp_path / "elsewhere"
    here.mkdir()
    elsewhere.mkdir()
    shifted_grid(GRID_FILE, here / "gpt3_5.grd", 500)
    shifted_grid(GRID_FILE, elsewhere / "gpt3_5.grd", 2000)
    monkeypatch.chdir(here)
    grid = slantfac.load_gpt3_grid("gpt3_5.grd")
    expected = slantfac.gpt3(58447.3, 48.2, 16.37, 156.0, grid=grid)
    pickled = pickle.dumps(grid)
    (here / "gpt3_5.grd").unlink()
    # Another working directory, where the same name is another grid.
    monkeypatch.chdir(elsewhere)
    copy = pickle.loads(pickled)
    assert copy.path == grid.path == "gpt3_5.grd" and copy.cells == 2592
    assert slantfac.gpt3(58447.3, 48.2, 16.37, 156.0, grid=copy) == expected
    other = slantfac.gpt3(58447.3, 48.2, 16.37, 156.0, grid=slantfac.load_gpt3_grid("gpt3_5.grd"))
    assert 14.5 < other.pressure - expected.pressure < 15.5
    p = np.linspace(-89.0, 89.0, 50)
    assert all(np.array_equal(a, b) for a, b in zip(
        slantfac.slant_delay(58447.3, 0.4, 0.2, p, p * 2, 300.0, copy),
        slantfac.slant_delay(58447.3, 0.4, 0.2, p, p * 2, 300.0, grid)))
    # The default grid stays "the default grid".
    default = pickle.loads(pickle.dumps(slantfac._sources.default_gpt3_grid()))
    assert default.path == "(built-in gpt3_5.grd)" and "the default" in repr(default)
    with pytest.raises(ValueError, match="gpt3_grid_from_values: values: expected the format tag"):
        slantfac._sources._gpt3_grid_from_values(np.zeros(10))


# --- repr and str never raise -------------------------------------------------

@pytest.mark.parametrize("epochs, shown", [
    ([1e300], "1 epoch, MJD 1e+300"),
    ([-1e300, 1e300], "2 epochs, MJD -1e+300 to MJD 1e+300"),
    ([58447.0, 1e15], "2 epochs, 2018-11-25 00:00 to MJD 1000000000000000.0"),
    ([2973483.0, 2973484.0], "2 epochs, 9999-12-31 00:00 to MJD 2973484.0"),
    ([-678575.0], "1 epoch, 0001-01-01 00:00"),
    ([-678576.0], "1 epoch, MJD -678576.0"),
])
def test_repr_shows_any_epoch_the_core_can_hold(tmp_path, epochs, shown):
    record = tmp_path / "2018329.vmf3_g"
    record.write_text(SITE_RECORDS.splitlines()[0] + "\n")
    values = _core.vienna_values(slantfac.load_vienna(record)._core)
    # One station, one epoch: the layout ends with the data set's epochs
    # (1, 58447), the stations (1), the station's name (4, "ALGO"), its
    # epochs (1, 58447) and its 4 values; the files and the kind before.
    tail = 14
    assert values[len(values) - tail:len(values) - tail + 2].tolist() == [1.0, 58447.0]
    head = values[:len(values) - tail]
    layout = np.concatenate([
        head, [len(epochs)], epochs, [1.0, 4.0], np.frombuffer(b"ALGO", np.uint8),
        [len(epochs)], epochs, np.tile(values[-4:], len(epochs))])
    data = slantfac._sources._vienna_from_values(layout)
    assert data.span == (epochs[0], epochs[-1])
    assert repr(data) == str(data) == (
        f"<ViennaData: VMF3 site-wise, 1 station, {shown}, 1 file>")


def test_repr_of_a_grid_with_a_name_that_is_not_utf8(tmp_path):
    name = os.path.join(os.fsencode(tmp_path), b"gpt3_\xe9.grd")
    shutil.copy(GRID_FILE, name)
    grid = slantfac.load_gpt3_grid(name)
    assert grid.path == os.fsdecode(name)
    assert printable(repr(grid)).endswith("gpt3_\\udce9.grd'>")


# --- scalar options -----------------------------------------------------------

@pytest.mark.parametrize("value", [
    0.0031, np.float32(0.0031), np.float64(0.0031), np.float16(0.003), 0, np.int64(0),
    np.uint8(1), np.array(0.0031), np.array(0.0031, dtype=np.float32), np.array(3),
    fractions.Fraction(31, 10000),
])
def test_a_scalar_option_takes_any_real_number(value):
    expected = slantfac.slant_delay(58447.0, 0.5, 0.3, 48.2, 16.37, 200.0,
                                    gradient_c=float(value), partials=True)
    got = slantfac.slant_delay(np.array([58447.0]), 0.5, 0.3, 48.2, 16.37, 200.0,
                               gradient_c=value, partials=True)
    assert tuple(float(g[0]) for g in got) == tuple(expected)
    assert slantfac.slant_delay(58447.0, 0.5, 0.3, 48.2, 16.37, 200.0, gradient_c=value,
                                partials=True) == expected


@pytest.mark.parametrize("value, error, message", [
    (True, TypeError, r"must be a real number, not a boolean \(bool True\)"),
    (np.False_, TypeError, r"must be a real number, not a boolean \(bool_? False\)"),
    (np.array(True), TypeError, r"not a boolean \(a bool array of shape \(\)\)"),
    (float("nan"), ValueError, "must be a finite real number, not float nan"),
    (np.float32("inf"), ValueError, "must be a finite real number, not float32 inf"),
    (np.array(-np.inf), ValueError, r"not a float64 array of shape \(\)"),
    pytest.param(10 ** 400, ValueError, "beyond the range of float64", id="10**400"),
    (0.0031 + 0j, TypeError, r"must be a real number, not complex \(0.0031\+0j\)"),
    (np.longdouble("0.0031"), TypeError, "is float128, which float64 cannot hold"),
    ("0.0031", TypeError, "must be a real number, not str '0.0031'"),
    (None, TypeError, "must be a real number, not NoneType None"),
    ([0.0031], TypeError, r"must be a real number, not list \[0.0031\]"),
    (np.array([0.0031]), TypeError, r"not a float64 array of shape \(1,\)"),
])
def test_a_scalar_option_refuses_what_is_not_a_finite_real_number(value, error, message):
    with pytest.raises(error, match=message) as raised:
        slantfac.slant_delay(58447.0, 0.5, 0.3, 48.2, 16.37, 200.0, gradient_c=value)
    assert str(raised.value).startswith("slant_delay: gradient_c ")


@pytest.mark.parametrize("loader", ["load_vienna", "load_gpt3_grid"])
def test_ctrl_c_stops_reading_a_long_file(tmp_path, loader):
    # 200 MiB of blank lines, read and walked for a while: a Ctrl-C in the
    # middle ends the read with KeyboardInterrupt (were it not heard, the
    # whole file would be read and refused as holding no data).
    big = tmp_path / "blank_lines"
    with open(big, "wb") as out:
        out.write(b"\n" * (200 << 20))
    status, output, errors = run_script(f"""
        import os, signal, threading
        import slantfac
        threading.Timer(0.01, os.kill, (os.getpid(), signal.SIGINT)).start()
        try:
            slantfac.{loader}({str(big)!r})
        except KeyboardInterrupt:
            print("interrupted")
        except Exception as error:
            print("not interrupted:", type(error).__name__, error)
    """)
    assert (status, output.strip()) == (0, "interrupted"), output + errors


def test_a_data_set_is_read_from_a_pipe(tmp_path):
    # Each file is opened once: a named pipe (shell process substitution,
    # a decompressor's output) loads as the file does.
    samples = Path(__file__).resolve().parents[1] / "data" / "troposphere" / "samples"
    grid = samples / "VMF3_20181125.H00_5x5"
    pipe = tmp_path / "grid_pipe"
    os.mkfifo(pipe)
    status, output, errors = run_script(f"""
        import threading
        import slantfac
        def feed():
            with open({str(pipe)!r}, "wb") as out:
                out.write(open({str(grid)!r}, "rb").read())
        threading.Thread(target=feed).start()
        piped = slantfac.load_vienna({str(pipe)!r})
        whole = slantfac.load_vienna({str(grid)!r})
        same = (slantfac.slant_delay(58447.0, 0.3, 0.2, 45.0, 10.0, 100.0, piped).total
                == slantfac.slant_delay(58447.0, 0.3, 0.2, 45.0, 10.0, 100.0, whole).total)
        print("same" if same else "differs")
    """)
    assert (status, output.strip()) == (0, "same"), output + errors
    with pytest.raises(IsADirectoryError, match="a folder, not a file"):
        slantfac.load_vienna(tmp_path)
