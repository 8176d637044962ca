"""Vienna data files from the VMF Data Server (TU Wien) into a local cache,
in one call: slantfac.fetch_vienna.

Which files a span needs, and where each lives on the server, comes from
the C++ core (slantfac/vienna_server.hpp), the one place that knows the
server's layout; MATLAB's and Octave's slantfac_fetch ask the same code.

The cache is a folder laid out as the server is (the server's path of
each file below the cache's root), which every process and every host
(Python, MATLAB, Octave) shares:
- a file enters it only whole and checked: downloaded to a temporary
  name beside its place, its size matched to the server's
  Content-Length, read by slantfac's own reader (a grid of the expected
  product, spacing and epoch; a site-wise file of the expected columns
  and day) and then renamed into place, which no reader can see half
  done;
- a file in the cache is never fetched again;
- a lock beside a file (NAME.lock, a folder, which mkdir makes or fails
  to make in one step on every system) makes concurrent processes fetch
  it once: the others wait for it. The holder refreshes the lock's time
  while it works; a lock left by a process that died is taken over after
  LOCK_STALE_SECONDS. The lock only saves downloads: were two processes
  to fetch one file at once, each would still write its own temporary
  file and rename it whole.

Local paths are made from the validated request alone (product,
resolution, kind, variant and dates, through the core), never from
anything the server sends; downloaded files are only read as text.
"""
import base64
import datetime as _datetime
import http.client
import ipaddress
import math
import netrc
import os
import secrets
import shutil
import socket
import ssl
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request
from pathlib import Path

import numpy as np

from . import _core
from ._sources import DataFileError, load_vienna
from ._time_values import MJD_OF_1970, mjd_from_time_argument

DEFAULT_SERVER = "https://vmf.geo.tuwien.ac.at"
SERVER_VARIABLE = "SLANTFAC_VMF_SERVER"
CACHE_VARIABLE = "SLANTFAC_CACHE"
OFFLINE_VARIABLE = "SLANTFAC_OFFLINE"

# A lock whose time has not moved for this long belongs to a process that
# died (holders refresh it every LOCK_REFRESH_SECONDS).
LOCK_STALE_SECONDS = 120.0
LOCK_REFRESH_SECONDS = 5.0
# How often a process waiting for another's download looks again.
LOCK_POLL_SECONDS = 0.1
# The waits before each retry of a download that timed out, lost its
# connection or met a server error (5xx): doubling, up to the last.
RETRY_WAITS = (0.5, 1.0, 2.0, 4.0, 8.0)
# How a retry waits (the tests record the waits instead).
_wait_before_retry = time.sleep
# Downloads of more files than this show a progress bar on a terminal.
FEW_FILES = 3

_CHUNK = 1 << 16


def _user_agent():
    from . import __version__
    return f"slantfac/{__version__} (fetch_vienna)"


class ViennaFetchError(OSError):
    """A Vienna data file that could not be had: not on the server (HTTP
    404), refused credentials, a download that failed after its retries, a
    file that is not what it should be, or, offline, a file missing from
    the cache. ``url`` is the file's address (None offline), ``path`` its
    place in the cache, ``status`` the HTTP status (None when there was
    none)."""

    def __init__(self, message, *, url=None, path=None, status=None):
        super().__init__(message)
        self.url = url
        self.path = path
        self.status = status


class ViennaFiles(tuple):
    """The local paths of fetched Vienna data files, in time order, as a
    tuple of str; for grids, ``orography`` is the path of their orography
    file (None for site-wise files), which slantfac.load_vienna takes from
    here when it is given no other: ``load_vienna(fetch_vienna(...))``."""

    def __new__(cls, paths=(), orography=None):
        files = super().__new__(cls, paths)
        files.orography = orography
        return files

    def __repr__(self):
        return f"ViennaFiles({list(self)!r}, orography={self.orography!r})"


# --- the cache --------------------------------------------------------------

def cache_folder(cache=None):
    """The cache's root: `cache` when given, else SLANTFAC_CACHE when set and
    not empty, else the platform's cache folder for the user: Linux
    $XDG_CACHE_HOME/slantfac (~/.cache/slantfac without it), macOS
    ~/Library/Caches/slantfac, Windows %LOCALAPPDATA%\\slantfac\\Cache."""
    if cache is not None:
        try:
            return Path(os.fspath(cache)).expanduser()
        except TypeError:
            raise TypeError("fetch_vienna: cache must be None or a path, not "
                            f"{type(cache).__name__}") from None
    named = os.environ.get(CACHE_VARIABLE, "")
    if named:
        return Path(named).expanduser()
    if sys.platform == "win32":
        local = os.environ.get("LOCALAPPDATA") or str(Path.home() / "AppData" / "Local")
        return Path(local) / "slantfac" / "Cache"
    if sys.platform == "darwin":
        return Path.home() / "Library" / "Caches" / "slantfac"
    xdg = os.environ.get("XDG_CACHE_HOME", "")
    # The XDG rules ignore a relative path.
    base = Path(xdg) if xdg and os.path.isabs(xdg) else Path.home() / ".cache"
    return base / "slantfac"


def _local_path(root, server_path):
    # The core's paths are '/'-separated words of letters, digits, '.',
    # '_' and 'x'; nothing in them climbs out of the root.
    return root.joinpath(*server_path.split("/"))


class _Lock:
    """NAME.lock beside a cache file, held while the file is fetched (see
    the module's notes); `ready` tells a waiter that the file came."""

    def __init__(self, target):
        self.path = target.with_name(target.name + ".lock")
        self.target = target
        self._stop = threading.Event()
        self._refresher = None

    def acquire(self):
        """True once the lock is held; False when the file appeared while
        waiting (another process fetched it)."""
        while True:
            try:
                os.mkdir(self.path)
                break
            except FileExistsError:
                pass
            if self.target.is_file():
                return False
            try:
                age = time.time() - os.stat(self.path).st_mtime
            except FileNotFoundError:
                continue  # released meanwhile: try again at once
            if age > LOCK_STALE_SECONDS:
                # Left by a process that died: take it over.
                shutil.rmtree(self.path, ignore_errors=True)
                continue
            time.sleep(LOCK_POLL_SECONDS)
        self._refresher = threading.Thread(target=self._refresh, daemon=True,
                                           name="slantfac-cache-lock")
        self._refresher.start()
        return True

    def _refresh(self):
        while not self._stop.wait(LOCK_REFRESH_SECONDS):
            try:
                os.utime(self.path)
            except OSError:
                return

    def release(self):
        self._stop.set()
        if self._refresher is not None:
            self._refresher.join()
        shutil.rmtree(self.path, ignore_errors=True)


def _part_path(target):
    """A temporary name beside the target, of this process alone."""
    return target.with_name(f".{target.name}.{os.getpid()}-{secrets.token_hex(4)}.part")


def _remove_old_parts(target):
    """Temporary files of the target left by processes that died (no live
    process keeps one past the stale lock's age)."""
    now = time.time()
    for part in target.parent.glob(f".{target.name}.*.part"):
        try:
            if now - part.stat().st_mtime > LOCK_STALE_SECONDS:
                part.unlink()
        except OSError:
            pass


# --- the server ---------------------------------------------------------------

def _server_url(base_url):
    """The server's root URL without a trailing '/': base_url, else
    SLANTFAC_VMF_SERVER, else TU Wien's server."""
    where = "base_url"
    if base_url is None:
        base_url = os.environ.get(SERVER_VARIABLE, "") or DEFAULT_SERVER
        where = SERVER_VARIABLE if os.environ.get(SERVER_VARIABLE) else "base_url"
    if not isinstance(base_url, str):
        raise TypeError(f"fetch_vienna: base_url must be a str, not {type(base_url).__name__}")
    parts = urllib.parse.urlsplit(base_url)
    if parts.scheme not in ("https", "http") or not parts.hostname:
        raise ValueError(f"fetch_vienna: {where}: expected an https:// (or http://) URL, "
                         f"received {base_url!r}")
    if parts.username is not None or parts.password is not None:
        raise ValueError(f"fetch_vienna: {where}: credentials do not belong in the URL; give "
                         "auth=(user, password) or a ~/.netrc entry")
    if parts.query or parts.fragment:
        raise ValueError(f"fetch_vienna: {where}: expected the server's root URL without a "
                         f"query or fragment, received {base_url!r}")
    return urllib.parse.urlunsplit((parts.scheme, parts.netloc, parts.path.rstrip("/"), "", ""))


def _is_loopback(host):
    if host == "localhost":
        return True
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


class _RedirectHandler(urllib.request.HTTPRedirectHandler):
    """Redirects (http to https, as TU Wien's server answers) to http or
    https alone. Credentials are set as unredirected headers: they never
    follow a redirect."""

    def redirect_request(self, req, fp, code, msg, headers, newurl):
        if urllib.parse.urlsplit(newurl).scheme not in ("http", "https"):
            raise urllib.error.HTTPError(newurl, code, f"redirected to {newurl!r}", headers, fp)
        return super().redirect_request(req, fp, code, msg, headers, newurl)


class _Server:
    """Requests to the server: its root URL, the credentials (asked for
    only when the server answers 401), the timeout and the retries."""

    def __init__(self, base_url, auth, timeout, retries):
        self.root = _server_url(base_url)
        self.host = urllib.parse.urlsplit(self.root).hostname
        self.secure = self.root.startswith("https://") or _is_loopback(self.host)
        self.timeout = timeout
        self.retries = retries
        self._auth = auth
        self._credentials = None   # (user, password, where from), read at the first 401
        self._opener = urllib.request.build_opener(_RedirectHandler())

    def url_of(self, server_path):
        return f"{self.root}/{urllib.parse.quote(server_path)}"

    def credentials(self, url):
        """(user, password, where) for a 401, or a ViennaFetchError saying
        how to give them."""
        if self._credentials is None:
            if self._auth is not None:
                user, password = self._auth
                self._credentials = (str(user), str(password), "the auth argument")
            else:
                self._credentials = self._netrc_entry(url) or ()
        if not self._credentials:
            raise ViennaFetchError(
                f"fetch_vienna: {url} needs credentials (HTTP 401): the current year's "
                "forecasts are password-protected (TU Wien gives the password on request, "
                f"vmf@tuwien.ac.at). Give auth=(user, password), or a line 'machine {self.host} "
                "login USER password PASSWORD' in ~/.netrc.", url=url, status=401)
        if not self.secure:
            raise ViennaFetchError(
                f"fetch_vienna: {url} needs credentials (HTTP 401), which slantfac sends over "
                "https only (or to this computer): use an https:// base URL", url=url, status=401)
        return self._credentials

    def _netrc_entry(self, url):
        named = os.environ.get("NETRC") or None
        file = named or os.path.join(os.path.expanduser("~"), ".netrc")
        if not os.path.isfile(file):
            return None
        try:
            # ~/.netrc read as netrc reads it by default, which refuses one
            # that others may read (POSIX).
            entry = netrc.netrc(named).authenticators(self.host)
        except (netrc.NetrcParseError, OSError) as error:
            # The parser's message names the file and the line, never a
            # password.
            raise ViennaFetchError(f"fetch_vienna: {url} needs credentials, and {file} cannot "
                                   f"be read: {getattr(error, 'msg', error)}", url=url,
                                   status=401) from None
        if entry is None or entry[2] is None:
            return None
        return (entry[0] or "", entry[2], file)

    def open(self, url, headers, with_credentials):
        request = urllib.request.Request(url, headers={"User-Agent": _user_agent(), **headers})
        if with_credentials:
            user, password, _ = self._credentials
            token = base64.b64encode(f"{user}:{password}".encode("utf-8")).decode("ascii")
            request.add_unredirected_header("Authorization", f"Basic {token}")
        return self._opener.open(request, timeout=self.timeout)


# The failures worth another attempt: a timeout, a connection lost or
# refused, a body cut short.
_RETRIED = (socket.timeout, TimeoutError, ConnectionError, http.client.IncompleteRead,
            http.client.RemoteDisconnected, http.client.BadStatusLine)


class _ShortBody(Exception):
    """A body that ended before its Content-Length."""


def _now_mjd():
    return MJD_OF_1970 + time.time() / 86400.0


def _date_text(mjd):
    return str(np.datetime64("1858-11-17") + np.timedelta64(int(math.floor(mjd)), "D"))


def _not_found(entry, url, target):
    """The error of a 404: which file, which URL, and when such files
    appear."""
    text = f"fetch_vienna: {entry['description']} is not on the server (HTTP 404): {url}."
    published = entry["published"]
    if entry["content"] == "orography":
        text += " The server's orography files never change: is the base URL right?"
    elif not math.isnan(published) and _now_mjd() < published:
        text += (f" {entry['publication'][0].upper()}{entry['publication'][1:]}: expect this "
                 f"one by {_date_text(published)} (UTC).")
    else:
        text += (f" {entry['publication'][0].upper()}{entry['publication'][1:]}; this one "
                 "should be there by now: the server may lack it, or the base URL may be wrong.")
    return ViennaFetchError(text, url=url, path=str(target), status=404)


def _download(server, entry, url, part, target, progress):
    """Downloads url into the file `part` (created here), whole: retried
    with waits after a timeout, a lost connection or a 5xx, resumed with a
    byte range where the server allows, never retried after a 404 or a
    refusal."""
    received = 0
    total = None
    validator = None      # the ETag or Last-Modified that a resumed range must match
    failures = 0
    with_credentials = False
    with open(part, "xb") as out:
        while True:
            headers = {}
            if received:
                headers["Range"] = f"bytes={received}-"
                if validator:
                    headers["If-Range"] = validator
            before = received
            try:
                with server.open(url, headers, with_credentials) as response:
                    length = response.headers.get("Content-Length")
                    if response.status == 206 and received:
                        first, size = _content_range(response.headers.get("Content-Range"))
                        if first != received or size != total:
                            raise ViennaFetchError(
                                f"fetch_vienna: {url}: the server resumed at another place "
                                f"(Content-Range {response.headers.get('Content-Range')!r}, "
                                f"{received} bytes held)", url=url, path=str(target),
                                status=206)
                    elif response.status == 200:
                        if length is None or not length.isdigit():
                            raise ViennaFetchError(
                                f"fetch_vienna: {url}: the server sent no Content-Length, "
                                "without which a download cannot be checked whole",
                                url=url, path=str(target), status=200)
                        if received:
                            progress.add_bytes(-received)
                        out.seek(0)
                        out.truncate()
                        received, total = 0, int(length)
                        validator = (response.headers.get("ETag")
                                     or response.headers.get("Last-Modified"))
                    else:
                        raise ViennaFetchError(
                            f"fetch_vienna: {url}: unexpected HTTP {response.status}",
                            url=url, path=str(target), status=response.status)
                    while received < total:
                        chunk = response.read(min(_CHUNK, total - received))
                        if not chunk:
                            raise _ShortBody()
                        out.write(chunk)
                        received += len(chunk)
                        progress.add_bytes(len(chunk))
                    out.flush()
                    return
            except urllib.error.HTTPError as error:
                error.close()
                if error.code == 404:
                    raise _not_found(entry, url, target) from None
                if error.code == 401:
                    if with_credentials:
                        where = server.credentials(url)[2]
                        raise ViennaFetchError(
                            f"fetch_vienna: {url}: the server refused the credentials (from "
                            f"{where}) with HTTP 401; the forecasts' password changes every "
                            "quarter", url=url, path=str(target), status=401) from None
                    server.credentials(url)
                    with_credentials = True
                    continue
                if error.code == 416 and received:
                    # The range was refused: start again from the first byte.
                    received = 0
                    validator = None
                    failure = error
                elif error.code >= 500:
                    failure = error
                else:
                    raise ViennaFetchError(f"fetch_vienna: {url}: HTTP {error.code} "
                                           f"{error.reason}", url=url, path=str(target),
                                           status=error.code) from None
            except (_ShortBody,) + _RETRIED as error:
                failure = error
            except urllib.error.URLError as error:
                # A certificate that does not verify stays so: no retry.
                if (not isinstance(error.reason, OSError)
                        or isinstance(error.reason, ssl.SSLCertVerificationError)):
                    raise ViennaFetchError(f"fetch_vienna: {url}: {error.reason}", url=url,
                                           path=str(target)) from None
                failure = error.reason
            # An attempt that brought bytes does not count against the
            # retries: it resumes where it stopped, at once.
            if received > before:
                continue
            failures += 1
            if failures > server.retries:
                raise ViennaFetchError(
                    f"fetch_vienna: {url}: gave up after {failures} failed attempts; the last: "
                    f"{_failure_text(failure, received, total)}", url=url, path=str(target),
                    status=getattr(failure, "code", None)) from None
            _wait_before_retry(RETRY_WAITS[min(failures, len(RETRY_WAITS)) - 1])


def _content_range(value):
    """(first byte, total size) of "bytes FIRST-LAST/TOTAL", or (None, None)."""
    try:
        _, _, rest = (value or "").partition(" ")
        span, _, size = rest.partition("/")
        return int(span.partition("-")[0]), int(size)
    except ValueError:
        return None, None


def _failure_text(failure, received, total):
    if isinstance(failure, _ShortBody):
        return f"the body ended after {received} of {total} bytes"
    if isinstance(failure, urllib.error.HTTPError):
        return f"HTTP {failure.code} {failure.reason}"
    if isinstance(failure, (socket.timeout, TimeoutError)):
        return "no answer within the timeout"
    return f"{type(failure).__name__}: {failure}"


# --- checking a downloaded file ------------------------------------------------

def _check(entry, url, part, target, orography, orography_url):
    """Reads the downloaded file with slantfac's reader and checks it is the
    file asked for (to go to `target`); ViennaFetchError otherwise."""
    with open(part, "rb") as file:
        head = file.read(512).lstrip()
    if head[:1] == b"<":
        raise ViennaFetchError(f"fetch_vienna: {url}: the server sent an HTML page, not "
                               f"the {entry['description']}", url=url, path=str(target),
                               status=200)
    try:
        data = load_vienna([str(part)], None if orography is None else str(orography))
    except DataFileError as error:
        names = {str(part): url}
        if orography is not None:
            names[str(orography)] = orography_url
        text = str(error)
        for local, remote in names.items():
            text = text.replace(local, remote)
        culprit = names.get(error.path, url)
        raise ViennaFetchError(f"fetch_vienna: the server's file is not the "
                               f"{entry['description']}: {text}", url=culprit,
                               path=str(target), status=200) from None
    expected = f"{entry['product']} {'grid' if entry['content'] == 'grid' else 'site-wise'}"
    faults = []
    if data.kind != expected:
        faults.append(f"it holds a {data.kind} data set")
    if entry["content"] == "grid":
        spacing = (entry["latitude_spacing"], entry["longitude_spacing"])
        if data.kind == expected and data.spacing != spacing:
            faults.append(f"its grid is {data.spacing[0]:g} x {data.spacing[1]:g} degrees")
        if list(data.epochs) != [entry["first_epoch"]]:
            faults.append("its epoch is " + ", ".join(_epoch_text(e) for e in data.epochs))
    else:
        outside = [e for e in data.epochs
                   if not entry["first_epoch"] <= e <= entry["last_epoch"]]
        if outside:
            faults.append(f"it holds records of {_epoch_text(outside[0])}")
    if faults:
        raise ViennaFetchError(f"fetch_vienna: {url} is not the {entry['description']}: "
                               f"{'; '.join(faults)}", url=url, path=str(target), status=200)


def _epoch_text(mjd):
    minutes = int(round(float(mjd) * 1440.0))
    moment = np.datetime64("1858-11-17T00:00", "m") + np.timedelta64(minutes, "m")
    return str(moment).replace("T", " ")


# --- progress -------------------------------------------------------------------

class _Progress:
    """What a download shows: a bar on stderr (a terminal, or progress=True),
    a callable's calls, or nothing."""

    def __init__(self, progress, files):
        self.files = files
        self.done = 0
        self.bytes = 0
        self.name = ""
        self.callback = progress if callable(progress) else None
        if progress is None:
            stream = sys.stderr
            self.bar = files > FEW_FILES and stream is not None and stream.isatty()
        else:
            self.bar = progress is True
        self._shown = 0.0

    def start(self, name):
        self.name = name
        self._show(force=True)

    def add_bytes(self, count):
        self.bytes += count
        self._show()

    def finished_one(self):
        self.done += 1
        self._show(force=True)
        if self.callback is not None:
            self.callback(self.done, self.files, self.bytes)

    def close(self):
        if self.bar and self.files:
            sys.stderr.write("\n")
            sys.stderr.flush()

    def _show(self, force=False):
        if not self.bar or not self.files:
            return
        now = time.monotonic()
        if not force and now - self._shown < 0.2:
            return
        self._shown = now
        width = 24
        filled = width * self.done // self.files
        sys.stderr.write(f"\rslantfac: [{'#' * filled}{'.' * (width - filled)}] "
                         f"{self.done}/{self.files} files, {self.bytes / 1e6:.1f} MB "
                         f"{self.name[:40]:<40}")
        sys.stderr.flush()


# --- the call ---------------------------------------------------------------------

def _time_argument(name, value):
    """A single time as an MJD: a number (MJD), a datetime-like scalar
    (numpy.datetime64, datetime.datetime or date, pandas Timestamp) or an
    ISO 8601 text ("2024-01-01", "2024-01-01T06:00")."""
    if isinstance(value, str):
        try:
            value = np.datetime64(value)
        except ValueError:
            raise ValueError(f"fetch_vienna: {name}: expected an ISO 8601 date or time such as "
                             f"'2024-01-01' or '2024-01-01T06:00', received {value!r}") from None
    if value is None or isinstance(value, (bool, np.bool_)):
        raise TypeError(f"fetch_vienna: {name} must be a time or an MJD, not "
                        f"{type(value).__name__}")
    mjd = mjd_from_time_argument("fetch_vienna", name, value)
    if mjd is None:
        try:
            mjd = np.asarray(value, dtype=np.float64)
        except (TypeError, ValueError):
            raise TypeError(f"fetch_vienna: {name} must be a time or an MJD, not "
                            f"{type(value).__name__}") from None
    mjd = np.asarray(mjd)
    if mjd.size != 1:
        raise ValueError(f"fetch_vienna: {name}: expected one time, received {mjd.size}")
    return float(mjd.reshape(()))


def _offline(offline):
    if offline is not None:
        return bool(offline)
    return os.environ.get(OFFLINE_VARIABLE, "").strip().lower() not in ("", "0", "false", "no",
                                                                        "off")


def _server_files(product, kind, resolution, variant, start, end):
    for name, value in (("product", product), ("kind", kind), ("variant", variant)):
        if not isinstance(value, str):
            raise TypeError(f"fetch_vienna: {name} must be a str, not {type(value).__name__}")
    if resolution is not None and not isinstance(resolution, str):
        raise TypeError(f"fetch_vienna: resolution must be None or a str, not "
                        f"{type(resolution).__name__}")
    try:
        files = _core.vienna_server_files(product, kind, resolution or "", variant, start, end)
        orography = (_core.vienna_server_orography(product, resolution or "")
                     if files and files[0]["content"] == "grid" else None)
    except ValueError as error:
        raise ValueError(str(error).replace("vienna_server_files: ", "fetch_vienna: ", 1)
                         .replace("vienna_server_orography: ", "fetch_vienna: ", 1)) from None
    return files, orography


def fetch_vienna(product, start, end, *, resolution=None, kind="grid", variant="operational",
                 cache=None, base_url=None, offline=None, progress=None, auth=None,
                 timeout=30.0, retries=4):
    """Fetches the Vienna data files of a span from the VMF Data Server into
    the local cache, and returns their paths.

    ``data = load_vienna(fetch_vienna("VMF3", t0, t1, resolution="1x1"))``

    Parameters
    ----------
    product : str
        "VMF1", "VMF3" or "V3GR" (VMF3 with gradients).
    start, end : time or float
        The span: numpy.datetime64, datetime.datetime or date, pandas
        Timestamp, an ISO 8601 text ("2024-01-01T06:00"), or an MJD. Times
        are UTC, as the files' epochs.
    resolution : str or None
        Grids: "2.5x2" (VMF1, the default for it), "1x1" or "5x5" (VMF3,
        V3GR). None for site-wise files.
    kind : str
        "grid", or "GNSS", "VLBI", "DORIS" for the daily site-wise files.
    variant : str
        "operational", "forecast" or "era-interim" (VMF3, V3GR; before
        2008 the only one).
    cache : path or None
        The cache's folder; by default SLANTFAC_CACHE, else the user's cache
        folder: $XDG_CACHE_HOME/slantfac or ~/.cache/slantfac (Linux),
        ~/Library/Caches/slantfac (macOS), %LOCALAPPDATA%\\slantfac\\Cache
        (Windows). MATLAB's and Octave's slantfac_fetch use the same.
    base_url : str or None
        The server's root URL; by default SLANTFAC_VMF_SERVER (a mirror),
        else https://vmf.geo.tuwien.ac.at.
    offline : bool or None
        True: the cache alone, no request; None: SLANTFAC_OFFLINE (any
        value but "", 0, false, no, off) says.
    progress : bool, callable or None
        None: a bar on stderr when it is a terminal and more than three
        files are downloaded; True: the bar always; False: quiet; a
        callable: called as progress(files_done, files_total, bytes) after
        each file downloaded.
    auth : (user, password) or None
        Credentials for the current year's forecasts; else a ~/.netrc
        entry for the server's host (NETRC names another file). Asked for
        only when the server answers 401, sent over https (or to this
        computer) alone, and never printed.
    timeout : float
        Seconds to wait for each answer and each read.
    retries : int
        Attempts after the first for a timeout, a lost connection or a
        server error (5xx), with waits of 0.5, 1, 2, 4, 8 s; an attempt
        that brought bytes resumes (HTTP range) and is not counted.

    Returns
    -------
    ViennaFiles
        A tuple of the local paths (str), in time order: grids from the
        epoch at or before start through the epoch at or after end (6-hourly
        epochs, in the year folder of each file's own date), site-wise the
        daily files of the days of those epochs; ``.orography`` is the
        grids' orography file (fetched as well), which load_vienna takes
        from it.

    Raises
    ------
    ValueError naming the argument for a request the server cannot answer
    (an unknown product, resolution, kind or variant, a combination the
    server lacks, end before start, a span before the product's first
    date); ViennaFetchError (an OSError) for a file not on the server (404:
    the message says which, its URL and when such files appear),
    credentials missing or refused (401), a download that failed after
    its retries, a file that is not what it should be (an HTML page, a
    body cut short, another epoch or grid), or offline, files missing
    from the cache (all named). A file fetched before the failure stays
    in the cache; nothing partial does, a Ctrl-C included.

    Notes
    -----
    A file enters the cache only whole and checked (its size against
    Content-Length, read by slantfac's reader as the expected product,
    grid and epoch), under the server's path below the cache's root; one
    in the cache is never fetched again, by any process. Processes
    fetching the same files at once (dask workers) download each once.
    Files are fetched one after the other, as the server's operators ask.

    References
    ----------
    VMF Data Server, TU Wien: cite "re3data.org: VMF Data Server; editing
    status 2020-12-14; re3data.org - Registry of Research Data
    Repositories. http://doi.org/10.17616/R3RD2H" and acknowledge ECMWF.
    Operational and ERA-Interim products are CC BY 4.0; forecasts are for
    non-commercial scientific use (docs/vmf-data.md).
    """
    t0 = _time_argument("start", start)
    t1 = _time_argument("end", end)
    files, orography = _server_files(product, kind, resolution, variant, t0, t1)
    if auth is not None and (not isinstance(auth, (tuple, list)) or len(auth) != 2):
        raise TypeError("fetch_vienna: auth must be None or a (user, password) pair")
    if isinstance(timeout, bool) or not isinstance(timeout, (int, float)) or not timeout > 0:
        raise ValueError(f"fetch_vienna: timeout: expected seconds above 0, received {timeout!r}")
    if isinstance(retries, bool) or not isinstance(retries, int) or retries < 0:
        raise ValueError(f"fetch_vienna: retries: expected a whole number from 0, received "
                         f"{retries!r}")
    if not (progress is None or isinstance(progress, bool) or callable(progress)):
        raise TypeError("fetch_vienna: progress must be None, a bool or a callable")
    _server_url(base_url)   # checked whether or not a request follows
    root = cache_folder(cache)
    wanted = ([orography] if orography else []) + files
    targets = [_local_path(root, entry["path"]) for entry in wanted]
    missing = [target for target in targets if not target.is_file()]
    if missing and _offline(offline):
        shown = ", ".join(str(path) for path in missing[:8])
        more = f" and {len(missing) - 8} more" if len(missing) > 8 else ""
        why = "offline=True" if offline else OFFLINE_VARIABLE
        raise ViennaFetchError(
            f"fetch_vienna: offline ({why}): {len(missing)} of the {len(targets)} files are not "
            f"in the cache {root}: {shown}{more}", path=str(missing[0]))
    result_paths = [str(target) for target in targets]
    if missing:
        server = _Server(base_url, auth, timeout, retries)
        bar = _Progress(progress, len(missing))
        try:
            _fetch_missing(server, wanted, targets, orography is not None, bar)
        finally:
            bar.close()
    if orography:
        return ViennaFiles(result_paths[1:], orography=result_paths[0])
    return ViennaFiles(result_paths)


def _fetch_missing(server, wanted, targets, gridded, progress):
    """Fetches every entry of `wanted` not yet in the cache. For grids the
    orography comes first: it is checked with the first grid (fetched with
    it, or in the cache), and each later grid with it."""
    start = 0
    if gridded:
        orography, orography_target = wanted[0], targets[0]
        first, first_target = wanted[1], targets[1]
        if not orography_target.is_file():
            _fetch_orography(server, orography, orography_target, first, first_target, progress)
        start = 1
    for entry, target in zip(wanted[start:], targets[start:]):
        _fetch_one(server, entry, target, progress,
                   lambda part, url: _check(entry, url, part, target,
                                            targets[0] if gridded else None,
                                            server.url_of(wanted[0]["path"])))


def _fetch_one(server, entry, target, progress, check):
    """One file into the cache under its lock (see the module's notes)."""
    if target.is_file():
        return
    target.parent.mkdir(parents=True, exist_ok=True)
    lock = _Lock(target)
    if not lock.acquire():
        progress.finished_one()
        return
    try:
        if target.is_file():   # fetched by another process meanwhile
            progress.finished_one()
            return
        _remove_old_parts(target)
        url = server.url_of(entry["path"])
        part = _part_path(target)
        progress.start(target.name)
        try:
            _download(server, entry, url, part, target, progress)
            check(part, url)
            os.replace(part, target)
        finally:
            if part.exists():
                part.unlink()
        progress.finished_one()
    finally:
        lock.release()


def _fetch_orography(server, orography, target, first, first_target, progress):
    """The orography file, checked with the first grid of the request: the
    grid in the cache, or one downloaded with it (both enter the cache only
    when both are right)."""
    target.parent.mkdir(parents=True, exist_ok=True)
    lock = _Lock(target)
    if not lock.acquire():
        progress.finished_one()
        return
    try:
        if target.is_file():
            progress.finished_one()
            return
        _remove_old_parts(target)
        url = server.url_of(orography["path"])
        part = _part_path(target)
        progress.start(target.name)
        try:
            _download(server, orography, url, part, target, progress)
            first_url = server.url_of(first["path"])
            if first_target.is_file():
                _check_orography_with(first, first_target, first_url, part, url)
            else:
                _fetch_one(server, first, first_target, progress,
                           lambda grid_part, grid_url: _check(first, grid_url, grid_part,
                                                              first_target, part, url))
            os.replace(part, target)
        finally:
            if part.exists():
                part.unlink()
        progress.finished_one()
    finally:
        lock.release()


def _check_orography_with(grid, grid_path, grid_url, part, url):
    try:
        load_vienna([str(grid_path)], str(part))
    except DataFileError as error:
        text = str(error).replace(str(part), url).replace(str(grid_path), grid_url)
        raise ViennaFetchError(f"fetch_vienna: the server's file is not the orography of the "
                               f"{grid['product']} grids: {text}", url=url, status=200) from None
