"""A local stand-in for the VMF Data Server, for the tests of the fetch:
an HTTP server on 127.0.0.1 (port chosen by the system) laid out as the
server is, whose files are made from the sample files of
tests/data/troposphere/samples, and which misbehaves on request.

Files (every other path answers 404):
  trop_products/GRID/RES/PROD/PROD_VAR/YYYY/NAME_YYYYMMDD.Hhh
      the sample grid of the product and resolution (VMF1 2.5x2, VMF3 1x1
      and 5x5; V3GR: the VMF3 sample with four gradient columns) with its
      Epoch line rewritten to the file's epoch; the 06 h and 18 h files
      with CRLF line ends, the others with LF, as the samples.
  trop_products/TECH/PROD/PROD_VAR/daily/YYYY/YYYYDDD.EXT
      a site-wise file of two stations and the day's four epochs, with the
      columns of the product (VMF1 11, VMF3 9, V3GR 13).
  station_coord_files/orography_ell, _1x1, _5x5
      the sample orography files with CRLF line ends and no line end after
      the last line, as the server serves them.
A file of a day after today (UTC) is not there (404), as on the server; a
year folder other than the file's own year answers 404. Forecast files
(PROD_FC) of the current year answer 401 without the credentials
Mirror.USER, Mirror.PASSWORD. Ranges (bytes=N-) answer 206.

Misbehaviours, queued per path and used one per request (Mirror.behave,
or GET /_mirror/behave?path=PATH&actions=A,B from another process):
  404        not found
  500        a server error
  html       an HTML error page with status 200
  slow       no answer for Mirror.slow_seconds, then the file
  trickle    the file in small pieces, slowly (to interrupt a download)
  truncate   the file cut to half, sent with the Content-Length of the
             half (only the reader can tell)
  drop       the headers of the whole file, half its body, then the end of
             the connection (the client resumes with a range)
  epoch      the file of the epoch 6 hours later, under this name
  columns    a site-wise file of another product (VMF1's 11 columns for
             VMF3's 9, else VMF3's)
  nolength   the file without Content-Length
GET /_mirror/requests gives the requests so far as JSON lines of method,
path, range and whether credentials came; GET /_mirror/reset forgets
them and the queued misbehaviours.

As a program, for the Octave test and the snippet runner:
    vmf_mirror.py SAMPLES_DIR PORT_FILE
writes the server's root URL into PORT_FILE once it listens, and serves
until stdin closes or it is killed.
"""
import base64
import datetime
import hashlib
import json
import re
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

MJD_ORIGIN = datetime.date(1858, 11, 17)

GRID_PATH = re.compile(r"trop_products/GRID/(2\.5x2|1x1|5x5)/(VMF1|VMF3|V3GR)/\2_(OP|FC|EI)/"
                       r"(\d{4})/(VMFG|VMF3|V3GR)_(\d{4})(\d{2})(\d{2})\.H(00|06|12|18)")
SITE_PATH = re.compile(r"trop_products/(GNSS|VLBI|DORIS)/(VMF1|VMF3|V3GR)/\2_(OP|FC|EI)/daily/"
                       r"(\d{4})/(\d{4})(\d{3})\.(vmf1|vmf3|v3gr)_([grd])")
OROGRAPHY_PATH = re.compile(r"station_coord_files/(orography_ell(?:_1x1|_5x5)?)")
GRID_SAMPLES = {("VMF1", "2.5x2"): "VMFG_20181119.H18", ("VMF3", "1x1"): "VMF3_20181125.H00_1x1",
                ("VMF3", "5x5"): "VMF3_20181125.H00_5x5", ("V3GR", "1x1"): "VMF3_20181125.H00_1x1",
                ("V3GR", "5x5"): "VMF3_20181125.H00_5x5"}
PREFIXES = {"VMF1": "VMFG", "VMF3": "VMF3", "V3GR": "V3GR"}
TECHNIQUE_LETTERS = {"GNSS": "g", "VLBI": "r", "DORIS": "d"}
ACTIONS = {"404", "500", "html", "truncate", "drop", "slow", "trickle", "epoch", "columns",
           "nolength"}


def _crlf(data, final=True):
    text = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    return text if final else text.rstrip(b"\r\n")


class Mirror:
    USER = "vmf-user"
    PASSWORD = "vmf-secret"

    def __init__(self, samples):
        self.samples = Path(samples)
        self.slow_seconds = 2.0
        self.trickle_seconds = 0.05   # between pieces of 2 KiB
        self.requests = []
        self._queued = {}
        self._made = {}
        self._lock = threading.Lock()
        mirror = self

        class Handler(_Handler):
            pass
        Handler.mirror = mirror
        self.server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"
        self._thread = None

    # --- control -----------------------------------------------------------
    def start(self):
        self._thread = threading.Thread(target=self.server.serve_forever, args=(0.05,),
                                        daemon=True)
        self._thread.start()
        return self

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def behave(self, path, *actions):
        """Queues misbehaviours for the path (the server's path, without a
        leading '/'), one per request."""
        unknown = set(actions) - ACTIONS
        if unknown:
            raise ValueError(f"unknown misbehaviours {sorted(unknown)}")
        with self._lock:
            self._queued.setdefault(path.lstrip("/"), []).extend(actions)

    def reset(self):
        with self._lock:
            self._queued.clear()
            self.requests.clear()

    def requested(self, path=None):
        """The requests so far (of the path alone, when given)."""
        with self._lock:
            return [r for r in self.requests if path is None or r["path"] == path.lstrip("/")]

    def next_action(self, path):
        with self._lock:
            queue = self._queued.get(path)
            return queue.pop(0) if queue else None

    def log(self, entry):
        with self._lock:
            self.requests.append(entry)

    # --- the files ---------------------------------------------------------
    def content(self, path):
        """(status, bytes) of a path: 200 and the file, 404, or 401 for a
        forecast of the current year (the caller checks credentials)."""
        made = self._made.get(path)
        if made is not None:
            return made
        result = self._make(path)
        if result[0] == 200:
            self._made[path] = result
        return result

    def _make(self, path):
        today = datetime.datetime.now(datetime.timezone.utc).date()
        grid = GRID_PATH.fullmatch(path)
        if grid:
            resolution, product, variant, folder, prefix, y, m, d, hour = grid.groups()
            try:
                date = datetime.date(int(y), int(m), int(d))
            except ValueError:
                return 404, None
            if (PREFIXES[product] != prefix or int(folder) != date.year or date > today
                    or (product, resolution) not in GRID_SAMPLES):
                return 404, None
            return 200, self.grid(product, resolution, date, int(hour))
        site = SITE_PATH.fullmatch(path)
        if site:
            technique, product, variant, folder, y, doy, name, letter = site.groups()
            if (name.upper() != product or TECHNIQUE_LETTERS[technique] != letter
                    or folder != y or not 1 <= int(doy) <= 366):
                return 404, None
            date = datetime.date(int(y), 1, 1) + datetime.timedelta(int(doy) - 1)
            if date.year != int(y) or date > today:
                return 404, None
            return 200, self.site_file(product, date)
        orography = OROGRAPHY_PATH.fullmatch(path)
        if orography:
            return 200, _crlf((self.samples / orography.group(1)).read_bytes(), final=False)
        return 404, None

    def needs_credentials(self, path):
        match = GRID_PATH.fullmatch(path) or SITE_PATH.fullmatch(path)
        return (match is not None and match.group(3) == "FC"
                and int(match.group(4)) == datetime.datetime.now(datetime.timezone.utc).year)

    def grid(self, product, resolution, date, hour):
        """The sample grid of the product under the epoch (date, hour)."""
        lines = (self.samples / GRID_SAMPLES[(product, resolution)]).read_bytes().split(b"\n")
        out = []
        for line in lines:
            if line.startswith(b"! Epoch:"):
                line = (f"! Epoch:              {date.year} {date.month:02d} {date.day:02d} "
                        f"{hour:02d} 00  0.0").encode()
            elif product == "V3GR" and line.startswith(b"! Data_types:"):
                line = b"! Data_types:         V3GR (lat lon ah aw zhd zwd Gn_h Ge_h Gn_w Ge_w)"
            elif product == "V3GR" and line and not line.startswith(b"!"):
                line += b"   0.120  -0.050   0.030   0.010"
            out.append(line)
        data = b"\n".join(out)
        return _crlf(data) if hour in (6, 18) else data

    def site_file(self, product, date):
        """Two stations' records of the day's four epochs."""
        mjd = (date - MJD_ORIGIN).days
        rows = []
        for station, zwd in (("GRAZ", 0.1047), ("WTZR", 0.0931)):
            for quarter in range(4):
                epoch = f"{mjd + quarter / 4:.2f}"
                values = f"0.00120480  0.00058178  2.1686  {zwd:.4f}"
                if product == "VMF1":
                    extra = "  275.1   951.19   6.89   8.47   487.1"
                elif product == "V3GR":
                    extra = "   951.19   6.89   8.47  0.120 -0.050  0.030  0.010"
                else:
                    extra = "   951.19   6.89   8.47"
                rows.append(f"{station:<8}  {epoch}  {values}{extra}\n")
        return "".join(rows).encode()


class _Handler(BaseHTTPRequestHandler):
    mirror = None
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # quiet
        pass

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        mirror = self.mirror
        parts = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(parts.path).lstrip("/")
        if path.startswith("_mirror/"):
            return self.control(path, urllib.parse.parse_qs(parts.query))
        authorized = self.headers.get("Authorization") == "Basic " + base64.b64encode(
            f"{mirror.USER}:{mirror.PASSWORD}".encode()).decode()
        mirror.log({"method": self.command, "path": path, "range": self.headers.get("Range"),
                    "credentials": self.headers.get("Authorization") is not None})
        action = mirror.next_action(path)
        if action == "slow":
            time.sleep(mirror.slow_seconds)
        if action == "404":
            return self.plain(404, b"<html><body>Not Found</body></html>", body, "text/html")
        if action == "500":
            return self.plain(500, b"<html><body>Internal Server Error</body></html>", body,
                              "text/html")
        if action == "html":
            return self.plain(200, b"<!DOCTYPE html>\n<html><body><h1>Maintenance</h1>"
                                   b"</body></html>\n", body, "text/html")
        status, data = mirror.content(path)
        if status == 404:
            return self.plain(404, b"<html><body>Not Found</body></html>", body, "text/html")
        if mirror.needs_credentials(path) and not authorized:
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="VMF forecasts"')
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if action == "epoch":
            data = self.later_epoch(path, data)
        elif action == "truncate":
            data = data[:len(data) // 2]
        elif action == "columns":
            site = SITE_PATH.fullmatch(path)
            date = (datetime.date(int(site.group(5)), 1, 1)
                    + datetime.timedelta(int(site.group(6)) - 1))
            data = mirror.site_file("VMF3" if site.group(2) == "VMF1" else "VMF1", date)
        tag = '"' + hashlib.sha256(data).hexdigest()[:16] + '"'
        first = 0
        wanted = self.headers.get("Range")
        ranged = re.fullmatch(r"bytes=(\d+)-", wanted or "")
        if ranged and self.headers.get("If-Range") in (None, tag):
            first = int(ranged.group(1))
            if first >= len(data):
                self.send_response(416)
                self.send_header("Content-Range", f"bytes */{len(data)}")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.send_response(206)
            self.send_header("Content-Range", f"bytes {first}-{len(data) - 1}/{len(data)}")
        else:
            self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("ETag", tag)
        self.send_header("Accept-Ranges", "bytes")
        if action != "nolength":
            self.send_header("Content-Length", str(len(data) - first))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        if not body:
            return
        payload = data[first:]
        if action == "drop":
            self.wfile.write(payload[:len(payload) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        if action == "trickle":
            for k in range(0, len(payload), 2048):
                self.wfile.write(payload[k:k + 2048])
                self.wfile.flush()
                time.sleep(mirror.trickle_seconds)
            return
        self.wfile.write(payload)
        if action == "nolength":
            self.close_connection = True

    def later_epoch(self, path, data):
        grid = GRID_PATH.fullmatch(path)
        if grid is None:
            return data
        resolution, product, _, _, _, y, m, d, hour = grid.groups()
        moment = datetime.datetime(int(y), int(m), int(d), int(hour)) + datetime.timedelta(hours=6)
        return self.mirror.grid(product, resolution, moment.date(), moment.hour)

    def plain(self, status, data, body, kind="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if body:
            self.wfile.write(data)

    def control(self, path, query):
        mirror = self.mirror
        if path == "_mirror/behave":
            try:
                mirror.behave(query["path"][0], *query["actions"][0].split(","))
            except (KeyError, ValueError) as error:
                return self.plain(400, str(error).encode(), True)
            return self.plain(200, b"ok\n", True)
        if path == "_mirror/requests":
            lines = "".join(json.dumps(r) + "\n" for r in mirror.requested())
            return self.plain(200, lines.encode(), True)
        if path == "_mirror/reset":
            mirror.reset()
            return self.plain(200, b"ok\n", True)
        return self.plain(404, b"no such control\n", True)


def main(samples, port_file):
    mirror = Mirror(samples).start()
    # Written whole under another name, then renamed: a reader never sees
    # half a URL.
    written = Path(str(port_file) + ".part")
    written.write_text(mirror.url + "\n", encoding="ascii")
    written.replace(port_file)
    try:
        sys.stdin.read()   # serve until the parent closes our stdin (or kills us)
    finally:
        mirror.stop()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
