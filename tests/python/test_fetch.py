"""slantfac.fetch_vienna against a local stand-in of the VMF Data Server
(vmf_mirror.py, on 127.0.0.1): files enter the cache whole and checked,
once, under the server's layout; each misbehaviour of the server ends in
a whole file or in an error that names the file, and never in a partial
file; concurrent processes download a file once; offline mode; Ctrl-C;
the command line. Nothing here reaches any address but 127.0.0.1."""
import datetime
import os
import signal
import socket
import subprocess
import sys
import time
from pathlib import Path

import numpy as np
import pytest

import slantfac
from slantfac import _fetch

sys.path.insert(0, str(Path(__file__).resolve().parent))
from vmf_mirror import Mirror  # noqa: E402

SAMPLES = Path(__file__).resolve().parents[1] / "data" / "troposphere" / "samples"
MIRROR_PROGRAM = Path(__file__).resolve().parent / "vmf_mirror.py"

NOV_25 = 58447.0  # 2018-11-25 0 h
GRID_5 = "trop_products/GRID/5x5/VMF3/VMF3_OP/2018/VMF3_20181125.H"
OROGRAPHY_5 = "station_coord_files/orography_ell_5x5"
SITE_DAY = "trop_products/GNSS/VMF3/VMF3_OP/daily/2018/2018329.vmf3_g"


@pytest.fixture(autouse=True)
def loopback_only(monkeypatch):
    """No connection but to 127.0.0.1, no proxy, none of the user's
    settings."""
    for name in list(os.environ):
        if name.lower().endswith("_proxy") or name in (_fetch.SERVER_VARIABLE, _fetch.CACHE_VARIABLE,
                                                       _fetch.OFFLINE_VARIABLE, "NETRC"):
            monkeypatch.delenv(name)
    monkeypatch.setenv("no_proxy", "*")
    connect = socket.create_connection

    def loopback(address, *args, **kwargs):
        assert address[0] in ("127.0.0.1", "localhost"), f"a connection to {address}"
        return connect(address, *args, **kwargs)
    monkeypatch.setattr(socket, "create_connection", loopback)


@pytest.fixture
def waits(monkeypatch):
    """The waits before retries, recorded instead of slept."""
    recorded = []
    monkeypatch.setattr(_fetch, "_wait_before_retry", recorded.append)
    return recorded


@pytest.fixture
def mirror():
    server = Mirror(SAMPLES).start()
    yield server
    server.stop()


@pytest.fixture
def cache(tmp_path):
    return tmp_path / "cache"


def fetch(mirror, cache, *args, **options):
    return slantfac.fetch_vienna(*args, base_url=mirror.url, cache=cache, progress=False,
                                 **options)


def leftovers(cache):
    """Temporary files and locks anywhere in the cache."""
    return sorted(str(p) for p in Path(cache).rglob("*") if p.name.endswith((".part", ".lock")))


def today_mjd():
    return float((datetime.datetime.now(datetime.timezone.utc).date()
                  - datetime.date(1858, 11, 17)).days)


def test_a_day_enters_the_cache_checked_once_and_loads_in_one_call(mirror, cache):
    files = fetch(mirror, cache, "VMF3", NOV_25, NOV_25 + 1, resolution="5x5")
    expected = [GRID_5 + h for h in ("00", "06", "12", "18")]
    expected.append("trop_products/GRID/5x5/VMF3/VMF3_OP/2018/VMF3_20181126.H00")
    assert list(files) == [str(cache.joinpath(*p.split("/"))) for p in expected]
    assert files.orography == str(cache.joinpath(*OROGRAPHY_5.split("/")))
    # Stored byte for byte as served (the 06 h and 18 h files with CRLF,
    # the orography with CRLF and no final line end).
    for path, name in zip(files, expected):
        assert Path(path).read_bytes() == mirror.content(name)[1]
    assert b"\r\n" in Path(files[1]).read_bytes() and b"\r\n" not in Path(files[0]).read_bytes()
    assert Path(files.orography).read_bytes() == mirror.content(OROGRAPHY_5)[1]
    assert leftovers(cache) == []
    assert sorted(r["path"] for r in mirror.requested()) == sorted(expected + [OROGRAPHY_5])

    data = slantfac.load_vienna(files)
    assert data.kind == "VMF3 grid" and data.spacing == (5.0, 5.0)
    np.testing.assert_array_equal(data.epochs, NOV_25 + np.arange(5) / 4)
    assert data.orography == files.orography

    # The orography alone, lost from the cache, comes again, checked with
    # the first grid there.
    os.remove(files.orography)
    mirror.reset()
    assert fetch(mirror, cache, "VMF3", NOV_25, NOV_25 + 1, resolution="5x5") == files
    assert [r["path"] for r in mirror.requested()] == [OROGRAPHY_5]

    # Again, and for a part of the span: the cache alone, no request.
    mirror.reset()
    assert fetch(mirror, cache, "VMF3", NOV_25, NOV_25 + 1, resolution="5x5") == files
    assert fetch(mirror, cache, "VMF3", NOV_25 + 0.1, NOV_25 + 0.2, resolution="5x5") == files[:2]
    assert mirror.requested() == []


def test_times_of_every_kind_name_the_same_files(mirror, cache):
    wanted = fetch(mirror, cache, "VMF3", NOV_25, NOV_25 + 0.5, resolution="5x5")
    starts = [NOV_25, np.datetime64("2018-11-25"), np.datetime64("2018-11-25T00:00:00.000", "ns"),
              datetime.datetime(2018, 11, 25), datetime.date(2018, 11, 25), "2018-11-25T00:00",
              datetime.datetime(2018, 11, 25, 1, tzinfo=datetime.timezone(datetime.timedelta(hours=1)))]
    pandas = sys.modules.get("pandas")
    if pandas is not None:
        starts.append(pandas.Timestamp("2018-11-25"))
    for start in starts:
        assert slantfac.fetch_vienna("VMF3", start, "2018-11-25T12:00", resolution="5x5",
                                     cache=cache, offline=True) == wanted, repr(start)


def test_year_end_files_live_in_their_own_years_folders(mirror, cache):
    # The mirror answers 404 for a file under another year's folder.
    files = fetch(mirror, cache, "VMF3", "2018-12-31T20:00", "2019-01-01T01:00", resolution="5x5")
    folder = cache / "trop_products" / "GRID" / "5x5" / "VMF3" / "VMF3_OP"
    assert list(files) == [str(folder / "2018" / "VMF3_20181231.H18"),
                           str(folder / "2019" / "VMF3_20190101.H00"),
                           str(folder / "2019" / "VMF3_20190101.H06")]
    assert slantfac.load_vienna(files).span == (58483.75, 58484.25)


def test_site_wise_files_of_the_days_of_the_span(mirror, cache):
    files = fetch(mirror, cache, "VMF3", NOV_25 + 0.8, NOV_25 + 1.1, kind="GNSS")
    assert [Path(p).name for p in files] == ["2018329.vmf3_g", "2018330.vmf3_g"]
    assert files.orography is None
    data = slantfac.load_vienna(files)
    assert data.kind == "VMF3 site-wise" and data.stations == ("GRAZ", "WTZR")
    assert data.span == (NOV_25, NOV_25 + 1.75)
    v3gr = fetch(mirror, cache, "V3GR", NOV_25, NOV_25, kind="vlbi")
    assert slantfac.load_vienna(v3gr).has_gradients


# Each misbehaviour, queued on the first grid after the orography: what
# the fetch did, and what the mirror was asked.
def test_a_missing_file_is_named_with_its_url_and_when_such_files_appear(mirror, cache, waits):
    mirror.behave(GRID_5 + "06", "404")
    with pytest.raises(slantfac.ViennaFetchError) as refused:
        fetch(mirror, cache, "VMF3", NOV_25, NOV_25 + 0.5, resolution="5x5")
    error = refused.value
    assert error.status == 404 and error.url == f"{mirror.url}/{GRID_5}06"
    assert "VMF3 operational grid, 5x5 degrees, 2018-11-25 06:00 is not on the server" in str(error)
    assert error.url in str(error) and "appear during the day after their date" in str(error)
    assert "should be there by now" in str(error)
    assert len(mirror.requested(GRID_5 + "06")) == 1 and waits == []   # no retry
    # What came before the failure stays; the missing file and what follows
    # were not written.
    assert Path(error.path).name == "VMF3_20181125.H06" and not Path(error.path).exists()
    assert Path(str(cache.joinpath(*(GRID_5 + "00").split("/")))).is_file()
    assert leftovers(cache) == []


def test_a_file_not_yet_published_says_when_to_expect_it(mirror, cache):
    # Tomorrow's operational file is in nobody's archive yet.
    tomorrow = today_mjd() + 1
    with pytest.raises(slantfac.ViennaFetchError) as refused:
        fetch(mirror, cache, "VMF3", tomorrow, tomorrow, resolution="5x5")
    expected = np.datetime64("1858-11-17") + np.timedelta64(int(tomorrow) + 2, "D")
    assert f"expect this one by {expected} (UTC)" in str(refused.value)


@pytest.mark.parametrize("actions, requests, wait_list", [
    (["500"], 2, [0.5]),
    (["500", "500", "500"], 4, [0.5, 1.0, 2.0]),
    (["slow"], 2, [0.5]),
])
def test_server_errors_and_timeouts_are_retried_with_back_off(mirror, cache, waits, actions,
                                                              requests, wait_list):
    mirror.slow_seconds = 0.6
    mirror.behave(GRID_5 + "00", *actions)
    files = fetch(mirror, cache, "VMF3", NOV_25, NOV_25, resolution="5x5", timeout=0.3)
    assert Path(files[0]).read_bytes() == mirror.content(GRID_5 + "00")[1]
    assert len(mirror.requested(GRID_5 + "00")) == requests
    assert waits == wait_list


@pytest.mark.parametrize("action, words", [
    ("500", ["gave up after 3 failed attempts", "HTTP 500"]),
    ("slow", ["gave up after 3 failed attempts", "no answer within the timeout"]),
    ("drop", None),   # each attempt brings bytes: resumed, not counted
])
def test_retries_end_in_an_error_naming_the_file(mirror, cache, waits, action, words):
    mirror.slow_seconds = 0.6
    mirror.behave(GRID_5 + "00", *[action] * 3)
    if words is None:
        files = fetch(mirror, cache, "VMF3", NOV_25, NOV_25, resolution="5x5", retries=2)
        assert Path(files[0]).read_bytes() == mirror.content(GRID_5 + "00")[1]
        return
    with pytest.raises(slantfac.ViennaFetchError) as refused:
        fetch(mirror, cache, "VMF3", NOV_25, NOV_25, resolution="5x5", retries=2, timeout=0.3)
    assert refused.value.url == f"{mirror.url}/{GRID_5}00"
    for word in words + [refused.value.url]:
        assert word in str(refused.value)
    assert not Path(refused.value.path).exists() and leftovers(cache) == []


def test_a_dropped_connection_resumes_with_a_byte_range(mirror, cache, waits):
    mirror.behave(GRID_5 + "00", "drop")
    files = fetch(mirror, cache, "VMF3", NOV_25, NOV_25, resolution="5x5")
    whole = mirror.content(GRID_5 + "00")[1]
    assert Path(files[0]).read_bytes() == whole
    first, second = mirror.requested(GRID_5 + "00")
    assert first["range"] is None and second["range"] == f"bytes={len(whole) // 2}-"
    assert waits == []


@pytest.mark.parametrize("path, action, words", [
    (GRID_5 + "00", "html", ["sent an HTML page, not the VMF3 operational grid"]),
    (GRID_5 + "00", "truncate", ["not the VMF3 operational grid, 5x5 degrees, 2018-11-25 00:00",
                                 "VMF3_20181125.H00, line 1300: expected 6 columns"]),
    (GRID_5 + "00", "epoch", ["is not the VMF3 operational grid, 5x5 degrees, 2018-11-25 00:00",
                              "its epoch is 2018-11-25 06:00"]),
    (GRID_5 + "00", "nolength", ["no Content-Length"]),
    (OROGRAPHY_5, "truncate", ["orography_ell_5x5"]),
    (SITE_DAY, "columns", ["is not the VMF3 operational GNSS site-wise file of 2018-11-25",
                           "it holds a VMF1 site-wise data set"]),
])
def test_a_file_that_is_not_what_it_should_be_never_enters_the_cache(mirror, cache, waits, path,
                                                                    action, words):
    mirror.behave(path, action)
    kind = {"kind": "GNSS"} if path == SITE_DAY else {"resolution": "5x5"}
    with pytest.raises(slantfac.ViennaFetchError) as refused:
        fetch(mirror, cache, "VMF3", NOV_25, NOV_25, **kind)
    for word in words:
        assert word in str(refused.value)
    assert str(cache) not in str(refused.value)   # the URL, not the temporary file
    assert len(mirror.requested(path)) == 1 and waits == []
    # Neither the file nor (for a grid) the orography checked with it.
    assert [p for p in Path(cache).rglob("*") if p.is_file()] == []
    # Served right, the same request succeeds.
    assert slantfac.load_vienna(fetch(mirror, cache, "VMF3", NOV_25, NOV_25, **kind))


def test_forecasts_of_the_current_year_need_credentials_which_are_never_shown(mirror, cache,
                                                                             tmp_path, monkeypatch):
    today = today_mjd()
    path_words = ["VMF3_FC", "needs credentials (HTTP 401)", "auth=(user, password)", ".netrc"]
    with pytest.raises(slantfac.ViennaFetchError) as refused:
        fetch(mirror, cache, "VMF3", today, today, resolution="5x5", variant="forecast")
    assert refused.value.status == 401
    for word in path_words:
        assert word in str(refused.value)

    with pytest.raises(slantfac.ViennaFetchError) as refused:
        fetch(mirror, cache, "VMF3", today, today, resolution="5x5", variant="forecast",
              auth=(Mirror.USER, "not-the-password"))
    assert "refused the credentials (from the auth argument)" in str(refused.value)
    assert "not-the-password" not in str(refused.value) + repr(refused.value)

    mirror.reset()
    files = fetch(mirror, cache, "VMF3", today, today, resolution="5x5", variant="FC",
                  auth=(Mirror.USER, Mirror.PASSWORD))
    assert Path(files[0]).is_file()
    # Sent only after the server asked, and only for the file that needs them.
    forecast = [r for r in mirror.requested() if "VMF3_FC" in r["path"]]
    assert [r["credentials"] for r in forecast] == [False, True]
    assert not any(r["credentials"] for r in mirror.requested() if "orography" in r["path"])

    # From a .netrc entry for the host.
    netrc = tmp_path / "netrc"
    netrc.write_text(f"machine 127.0.0.1 login {Mirror.USER} password {Mirror.PASSWORD}\n")
    netrc.chmod(0o600)
    monkeypatch.setenv("NETRC", str(netrc))
    again = fetch(mirror, tmp_path / "other", "VMF3", today, today, resolution="5x5",
                  variant="forecast")
    assert Path(again[0]).read_bytes() == Path(files[0]).read_bytes()


def test_offline_uses_the_cache_alone_and_names_what_is_missing(mirror, cache, monkeypatch):
    fetch(mirror, cache, "VMF3", NOV_25, NOV_25 + 0.25, resolution="5x5")
    mirror.reset()
    closed = "http://127.0.0.1:9"   # nothing listens there: no request may be tried
    held = slantfac.fetch_vienna("VMF3", NOV_25, NOV_25 + 0.25, resolution="5x5", cache=cache,
                                 base_url=closed, offline=True)
    assert len(held) == 2
    with pytest.raises(slantfac.ViennaFetchError) as refused:
        slantfac.fetch_vienna("VMF3", NOV_25, NOV_25 + 0.75, resolution="5x5", cache=cache,
                              base_url=closed, offline=True)
    message = str(refused.value)
    assert "offline (offline=True): 2 of the 5 files are not in the cache" in message
    assert "VMF3_20181125.H12" in message and "VMF3_20181125.H18" in message
    monkeypatch.setenv("SLANTFAC_OFFLINE", "1")
    with pytest.raises(slantfac.ViennaFetchError, match=r"offline \(SLANTFAC_OFFLINE\)"):
        slantfac.fetch_vienna("VMF3", NOV_25, NOV_25 + 0.75, resolution="5x5", cache=cache,
                              base_url=closed)
    # offline=False overrides the variable.
    assert len(fetch(mirror, cache, "VMF3", NOV_25, NOV_25 + 0.75, resolution="5x5",
                     offline=False)) == 4
    assert mirror.requested() != []


def test_the_cache_folder_and_the_server_come_from_the_environment(mirror, tmp_path, monkeypatch):
    monkeypatch.setenv("HOME", str(tmp_path / "home"))
    monkeypatch.delenv("XDG_CACHE_HOME", raising=False)
    assert _fetch.cache_folder() == tmp_path / "home" / ".cache" / "slantfac"
    monkeypatch.setenv("XDG_CACHE_HOME", "relative/ignored")
    assert _fetch.cache_folder() == tmp_path / "home" / ".cache" / "slantfac"
    monkeypatch.setenv("XDG_CACHE_HOME", str(tmp_path / "xdg"))
    assert _fetch.cache_folder() == tmp_path / "xdg" / "slantfac"
    monkeypatch.setenv("SLANTFAC_CACHE", str(tmp_path / "shared"))
    monkeypatch.setenv("SLANTFAC_VMF_SERVER", mirror.url)
    files = slantfac.fetch_vienna("VMF3", NOV_25, NOV_25, resolution="5x5", progress=False)
    assert files[0].startswith(str(tmp_path / "shared" / "trop_products"))
    assert _fetch._server_url(None) == mirror.url
    monkeypatch.delenv("SLANTFAC_VMF_SERVER")
    assert _fetch._server_url(None) == "https://vmf.geo.tuwien.ac.at"


@pytest.mark.parametrize("call, error, words", [
    (dict(product="VMF2"), ValueError, ["fetch_vienna: product: ", "'VMF2'"]),
    (dict(start=54465.0, end=54466.5), ValueError,
     ["fetch_vienna: start: ", "VMF3 operational grids begin on 2008-01-01"]),
    (dict(end=NOV_25 - 1), ValueError, ["fetch_vienna: end: ", "at or after the span's start"]),
    (dict(resolution=None), ValueError, ["fetch_vienna: resolution: ", "1x1 and 5x5; name one"]),
    (dict(kind="GNSS"), ValueError, ["fetch_vienna: resolution: ", "site-wise files have none"]),
    (dict(variant="EI", product="VMF1", resolution=None), ValueError,
     ["fetch_vienna: variant: ", "not era-interim"]),
    (dict(start="25 November 2018"), ValueError, ["fetch_vienna: start: ", "ISO 8601"]),
    (dict(start=[NOV_25, NOV_25]), ValueError, ["fetch_vienna: start: ", "one time"]),
    (dict(start=None), TypeError, ["fetch_vienna: start must be a time or an MJD"]),
    (dict(base_url="ftp://127.0.0.1/"), ValueError, ["fetch_vienna: base_url: ", "https://"]),
    (dict(base_url="https://user:secret@127.0.0.1"), ValueError,
     ["credentials do not belong in the URL"]),
    (dict(timeout=0), ValueError, ["fetch_vienna: timeout: "]),
    (dict(retries=-1), ValueError, ["fetch_vienna: retries: "]),
])
def test_requests_the_server_cannot_answer_are_refused_naming_the_argument(cache, call, error,
                                                                           words):
    arguments = dict(product="VMF3", start=NOV_25, end=NOV_25, resolution="5x5", cache=cache,
                     base_url="http://127.0.0.1:9")
    arguments.update(call)
    with pytest.raises(error) as refused:
        slantfac.fetch_vienna(arguments.pop("product"), arguments.pop("start"),
                              arguments.pop("end"), **arguments)
    for word in words:
        assert word in str(refused.value)
    assert "secret" not in str(refused.value)
    assert not cache.exists()


def test_a_lock_left_by_a_dead_process_is_taken_over(mirror, cache, monkeypatch):
    target = cache.joinpath(*(GRID_5 + "00").split("/"))
    target.parent.mkdir(parents=True)
    lock = target.with_name(target.name + ".lock")
    lock.mkdir()
    old = time.time() - _fetch.LOCK_STALE_SECONDS - 10
    os.utime(lock, (old, old))
    part = target.with_name(f".{target.name}.99999-dead.part")
    part.write_bytes(b"half a file")
    os.utime(part, (old, old))
    files = fetch(mirror, cache, "VMF3", NOV_25, NOV_25, resolution="5x5")
    assert Path(files[0]).read_bytes() == mirror.content(GRID_5 + "00")[1]
    assert leftovers(cache) == []


def test_progress_is_reported_as_asked(mirror, cache, capsys):
    calls = []
    slantfac.fetch_vienna("VMF3", NOV_25, NOV_25 + 0.25, resolution="5x5", cache=cache,
                          base_url=mirror.url, progress=lambda *a: calls.append(a))
    assert [c[:2] for c in calls] == [(1, 3), (2, 3), (3, 3)]
    assert calls[-1][2] == sum(len(mirror.content(p)[1])
                               for p in (OROGRAPHY_5, GRID_5 + "00", GRID_5 + "06"))
    slantfac.fetch_vienna("VMF3", NOV_25 + 0.5, NOV_25 + 0.5, resolution="5x5", cache=cache,
                          base_url=mirror.url, progress=True)
    shown = capsys.readouterr()
    assert "1/1 files" in shown.err and shown.out == ""
    # Quiet when stderr is no terminal, as under pytest.
    slantfac.fetch_vienna("VMF3", NOV_25 + 0.75, NOV_25 + 1.75, resolution="5x5", cache=cache,
                          base_url=mirror.url)
    assert capsys.readouterr().err == ""


# Other processes: the package as installed, the mirror run here.
def python(*arguments):
    environment = {k: v for k, v in os.environ.items() if not k.lower().endswith("_proxy")}
    environment.update(no_proxy="*", PYTHONDONTWRITEBYTECODE="1")
    return subprocess.Popen([sys.executable, *map(str, arguments)], env=environment,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


CONCURRENT = """
import sys, time, os
import slantfac
url, cache, ready, go = sys.argv[1:]
open(ready, "w").close()
while not os.path.exists(go):
    time.sleep(0.005)
files = slantfac.fetch_vienna("VMF3", 58447.0, 58448.0, resolution="5x5", cache=cache,
                              base_url=url, progress=False)
slantfac.load_vienna(files)
print("\\n".join(files))
"""


def test_two_processes_fetching_one_span_download_each_file_once(mirror, cache, tmp_path):
    # The orography and the first grid come slowly: the second process
    # finds them locked and waits.
    mirror.trickle_seconds = 0.01
    mirror.behave(OROGRAPHY_5, "trickle")
    mirror.behave(GRID_5 + "00", "trickle")
    go = tmp_path / "go"
    workers = [python("-c", CONCURRENT, mirror.url, cache, tmp_path / f"ready{k}", go) for k in range(2)]
    deadline = time.monotonic() + 60
    while not all((tmp_path / f"ready{k}").exists() for k in range(2)):
        assert time.monotonic() < deadline and all(w.poll() is None for w in workers)
        time.sleep(0.01)
    go.touch()
    outputs = [w.communicate(timeout=60) for w in workers]
    assert [w.returncode for w in workers] == [0, 0], outputs
    assert outputs[0][0] == outputs[1][0] and len(outputs[0][0].split()) == 5
    counts = {}
    for request in mirror.requested():
        counts[request["path"]] = counts.get(request["path"], 0) + 1
    assert len(counts) == 6 and set(counts.values()) == {1}, counts
    assert leftovers(cache) == []


def test_ctrl_c_in_a_download_leaves_no_partial_file(mirror, cache):
    mirror.trickle_seconds = 0.05     # about 3 s for the 5 x 5 grid
    mirror.behave(GRID_5 + "00", "trickle")
    worker = python("-m", "slantfac", "fetch", "VMF3", "2018-11-25", "2018-11-25", "--resolution", "5x5",
                    "--cache", cache, "--base-url", mirror.url)
    folder = cache.joinpath(*GRID_5.split("/")).parent
    deadline = time.monotonic() + 30
    while not list(folder.glob(".VMF3_20181125.H00.*.part")) or \
            os.path.getsize(next(folder.glob(".VMF3_20181125.H00.*.part"))) == 0:
        assert time.monotonic() < deadline and worker.poll() is None
        time.sleep(0.02)
    worker.send_signal(signal.SIGINT)
    out, err = worker.communicate(timeout=30)
    assert worker.returncode == 130, err
    assert "interrupted" in err and out == ""
    assert leftovers(cache) == []
    assert not (folder / "VMF3_20181125.H00").exists()
    # The orography, checked with that grid, did not enter either.
    assert [p for p in cache.rglob("*") if p.is_file()] == []


def test_the_command_line_prints_the_paths(mirror, cache):
    run = python("-m", "slantfac", "fetch", "VMF3", "2018-11-25", "2018-11-25T12:00", "--resolution", "5x5",
                 "--cache", cache, "--base-url", mirror.url, "--with-orography")
    out, err = run.communicate(timeout=60)
    assert run.returncode == 0, err
    assert out.splitlines() == [str(cache.joinpath(*p.split("/")))
                                for p in (OROGRAPHY_5, GRID_5 + "00", GRID_5 + "06", GRID_5 + "12")]
    assert err == ""
    failed = python("-m", "slantfac", "fetch", "VMF3", "2007-12-31", "2008-01-01", "--resolution", "5x5",
                    "--cache", cache, "--base-url", mirror.url)
    out, err = failed.communicate(timeout=60)
    assert failed.returncode == 1 and out == ""
    assert err.startswith("slantfac fetch: fetch_vienna: start: VMF3 operational grids begin on")
