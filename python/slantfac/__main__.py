"""The slantfac command line, for shell scripts and batch jobs.

    python -m slantfac fetch VMF3 2024-01-01 2024-01-03 --resolution 1x1

fetches the Vienna data files of the span into the cache (as
slantfac.fetch_vienna does) and prints their local paths, one a line.
"""
import argparse
import sys

from ._fetch import ViennaFetchError, fetch_vienna


def _time(text):
    """An MJD (a number) or an ISO 8601 date or time, as fetch_vienna takes it."""
    try:
        return float(text)
    except ValueError:
        return text


def _parser():
    parser = argparse.ArgumentParser(
        prog="python -m slantfac",
        description="slantfac on the command line. Credentials for the current year's "
                    "forecasts come from ~/.netrc (never from the command line).")
    commands = parser.add_subparsers(dest="command", required=True, metavar="COMMAND")
    fetch = commands.add_parser(
        "fetch", help="fetch Vienna data files into the cache and print their paths",
        description="Fetches the VMF Data Server's files of a span into the cache "
                    "(SLANTFAC_CACHE, else the user's cache folder) and prints their local "
                    "paths, one a line, in time order. Files in the cache are not fetched again.")
    fetch.add_argument("product", help="VMF1, VMF3 or V3GR")
    fetch.add_argument("start", type=_time,
                       help="the span's start: an ISO 8601 date or time (2024-01-01, "
                            "2024-01-01T06:00; UTC) or an MJD")
    fetch.add_argument("end", type=_time, help="the span's end, likewise (2024-01-03 is its 0 h)")
    fetch.add_argument("--resolution", help="grids: 2.5x2 (VMF1), 1x1 or 5x5 (VMF3, V3GR)")
    fetch.add_argument("--kind", default="grid",
                       help="grid (the default), or GNSS, VLBI, DORIS for site-wise files")
    fetch.add_argument("--variant", default="operational",
                       help="operational (the default), forecast or era-interim")
    fetch.add_argument("--cache", help="the cache's folder")
    fetch.add_argument("--base-url", help="the server's root URL (default: SLANTFAC_VMF_SERVER, "
                                          "else https://vmf.geo.tuwien.ac.at)")
    fetch.add_argument("--offline", action="store_true", default=None,
                       help="use the cache alone (as SLANTFAC_OFFLINE does)")
    fetch.add_argument("--with-orography", action="store_true",
                       help="print the grids' orography file first")
    fetch.add_argument("--timeout", type=float, default=30.0,
                       help="seconds to wait for each answer (default 30)")
    shown = fetch.add_mutually_exclusive_group()
    shown.add_argument("--progress", dest="progress", action="store_true", default=None,
                       help="a progress bar on stderr even when it is no terminal")
    shown.add_argument("--quiet", dest="progress", action="store_false",
                       help="no progress bar")
    return parser


def main(argv=None):
    arguments = _parser().parse_args(argv)
    try:
        files = fetch_vienna(arguments.product, arguments.start, arguments.end,
                             resolution=arguments.resolution, kind=arguments.kind,
                             variant=arguments.variant, cache=arguments.cache,
                             base_url=arguments.base_url, offline=arguments.offline,
                             progress=arguments.progress, timeout=arguments.timeout)
    except (ViennaFetchError, ValueError, TypeError) as error:
        print(f"slantfac fetch: {error}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print("slantfac fetch: interrupted; the cache holds only whole files", file=sys.stderr)
        return 130
    if arguments.with_orography and files.orography:
        print(files.orography)
    for path in files:
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
