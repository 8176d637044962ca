"""Where slant delays come from: GPT3 grids (the 5 x 5 degree grid built
into slantfac, or one a user names) and the Vienna data sets read from the
files a user has downloaded from the VMF Data Server.

Both are loaded once into immutable objects that any number of threads
may read. A Vienna data set pickles as its values (the flat layout of
slantfac::vienna_data_values), and so does a GPT3 grid read from a file
(slantfac::gpt3_grid_values), so that dask.distributed workers receive
them whole, the very same values wherever they are unpickled, without the
files; the default grid (the one built into slantfac, or the file
SLANTFAC_GPT3_GRID names) pickles as "the default grid", found anew where
it is unpickled.

Paths are taken as Python's open takes them (str, bytes, os.PathLike) and
handed to the core as the bytes os.fsencode gives; the texts the core
gives back (paths, station names, messages) are decoded as os.fsdecode
decodes, so a name that is not UTF-8 never raises a decode error.
"""
import os
import threading

import numpy as np

from . import _core

GRID_VARIABLE = "SLANTFAC_GPT3_GRID"
# The key of the built-in grid among the grids kept (paths are absolute).
_BUILTIN_KEY = "(built-in gpt3_5.grd)"

_grids = {}
_grids_lock = threading.Lock()


class DataFileError(ValueError):
    """A data file refused: the message reads "PATH, line N: what was
    expected, what was found" ("PATH: ..." when no single line is at
    fault); ``path`` is the file as given, ``line`` the 1-based line at
    fault (0 for the file as a whole)."""

    def __init__(self, message, path, line):
        super().__init__(message)
        self.path = path
        self.line = line


def _reraised(error):
    return DataFileError(str(error), error.path, error.line)


def printable(text):
    """A text from the core (a station name, a path) as a message shows it:
    as it is, with the bytes that were not UTF-8 (lone surrogates after
    os.fsdecode) written as the escapes repr shows, so that printing the
    message never fails."""
    return text.encode("utf-8", "backslashreplace").decode("utf-8")


def _path_argument(function, name, value):
    """A path argument as (the name as os.fsdecode gives it, the bytes the
    core opens), as Python's open takes one."""
    try:
        path = os.fspath(value)
    except TypeError:
        raise TypeError(f"{function}: {name} must be a path (str, bytes or os.PathLike), not "
                        f"{type(value).__name__}") from None
    encoded = os.fsencode(path)
    shown = os.fsdecode(path)
    if b"\0" in encoded:
        raise ValueError(f"{function}: {name}: embedded null byte in {shown!r}")
    # Any file the core can read: a regular file, a named pipe, /dev/fd/N
    # (the core reads each file once, whole); not a folder.
    if not os.path.exists(encoded):
        raise FileNotFoundError(f"{function}: {name}: no such file: {shown!r}")
    if os.path.isdir(encoded):
        raise IsADirectoryError(f"{function}: {name}: a folder, not a file: {shown!r}")
    return shown, encoded


def _core_object(kind, core, maker):
    if not isinstance(core, kind):
        raise TypeError(f"{kind.__name__} wraps a grid or data set of the core; get one from "
                        f"{maker}, not from {type(core).__name__}")
    return core


class Gpt3Grid:
    """A loaded GPT3 grid (``slantfac.load_gpt3_grid``): 2592 cells of 5 x 5
    degrees or 64,800 of 1 x 1 degree. Immutable; pickles as its values
    (the default grid as "the default grid")."""

    __slots__ = ("_core", "_default")

    def __init__(self, core, default=False):
        self._core = _core_object(_core.Gpt3Grid, core, "slantfac.load_gpt3_grid")
        self._default = default is True

    @property
    def path(self):
        """The file the grid was read from."""
        return self._core.path

    @property
    def resolution(self):
        """The cell size in degrees: 5 or 1."""
        return self._core.resolution

    @property
    def cells(self):
        """The number of cells: 2592 or 64800."""
        return self._core.cells

    def __repr__(self):
        which = "the default " if self._default else ""
        return (f"<Gpt3Grid: {which}{self.resolution} x {self.resolution} degree grid, "
                f"{self.cells} cells, from {self.path!r}>")

    def __reduce__(self):
        if self._default:
            return (default_gpt3_grid, ())
        return (_gpt3_grid_from_values, (_core.gpt3_values(self._core),))


def _gpt3_grid_from_values(values):
    return Gpt3Grid(_core.gpt3_from_values(np.ascontiguousarray(values, dtype=np.float64)))


def load_gpt3_grid(path):
    """Reads a GPT3 grid file, or returns the grid read from that path
    before (grids are kept by path for the life of the process).

    ``grid = load_gpt3_grid("gpt3_1.grd")``

    Parameters
    ----------
    path : str, bytes or os.PathLike
        A gpt3_5.grd (5 x 5 degrees, 2592 rows) or a gpt3_1.grd (1 x 1
        degree, 64,800 rows) as TU Wien distributes them: one header line,
        then 64 numbers per cell.

    Returns
    -------
    Gpt3Grid
        For ``slantfac.gpt3(..., grid=grid)`` and as the ``source`` of
        ``slantfac.slant_delay``.

    Raises
    ------
    FileNotFoundError for a path that is not a file; ValueError for a path
    with a NUL in it; DataFileError (a ValueError) naming the file and the
    line for a row that is not a cell
    of 64 finite numbers in its place, or a file that ends early or goes on
    after the last cell. Nothing is kept then.
    """
    shown, encoded = _path_argument("load_gpt3_grid", "path", path)
    return _grid_at(os.path.abspath(shown), encoded, default=False)


def _grid_at(key, path, default):
    with _grids_lock:
        grid = _grids.get(key)
    if grid is not None:
        return Gpt3Grid(grid._core, default) if grid._default != default else grid
    try:
        core = _core.load_gpt3_grid(path)
    except _core.DataFileError as error:
        raise _reraised(error) from None
    grid = Gpt3Grid(core, default)
    with _grids_lock:
        return _grids.setdefault(key, grid)


def default_gpt3_grid():
    """The GPT3 grid used when none is named: the file that
    SLANTFAC_GPT3_GRID names, when it is set and not empty, else the 5 x 5
    degree grid compiled into slantfac (the values of TU Wien's gpt3_5.grd;
    its path reads "(built-in gpt3_5.grd)"). Read at its first use and
    kept."""
    named = os.environ.get(GRID_VARIABLE, "")
    if named:
        if not os.path.isfile(os.fsencode(named)):
            raise FileNotFoundError(f"{GRID_VARIABLE}: no such file: {named!r} (unset it to "
                                    "use the grid built into slantfac)")
        return _grid_at(os.path.abspath(named), os.fsencode(named), default=True)
    with _grids_lock:
        grid = _grids.get(_BUILTIN_KEY)
    if grid is None:
        grid = Gpt3Grid(_core.builtin_gpt3_grid(), default=True)
        with _grids_lock:
            grid = _grids.setdefault(_BUILTIN_KEY, grid)
    return grid


def grid_argument(function, grid):
    """A ``grid=`` argument as a Gpt3Grid: None for the default grid, a
    path, or a loaded grid."""
    if grid is None:
        return default_gpt3_grid()
    if isinstance(grid, Gpt3Grid):
        return grid
    if isinstance(grid, (str, bytes, os.PathLike)):
        return load_gpt3_grid(grid)
    raise TypeError(f"{function}: grid must be None, a path or a grid from "
                    f"slantfac.load_gpt3_grid, not {type(grid).__name__}")


# The Modified Julian Dates of 0001-01-01 and 10000-01-01: the epochs shown
# as calendar dates; any other the core may hold is shown as its MJD.
_FIRST_CALENDAR_MJD = -678575.0
_END_CALENDAR_MJD = 2973484.0


def _epoch_text(mjd):
    mjd = float(mjd)
    if not (_FIRST_CALENDAR_MJD <= mjd < _END_CALENDAR_MJD):
        return f"MJD {mjd!r}"
    minutes = round(mjd * 1440.0)
    moment = np.datetime64("1858-11-17T00:00", "m") + np.timedelta64(minutes, "m")
    text = str(moment).replace("T", " ")
    return text if len(text) == 16 else f"MJD {mjd!r}"


class ViennaData:
    """A loaded Vienna data set (``slantfac.load_vienna``): VMF1 or VMF3 grids
    (V3GR with gradients) with their orography, or site-wise records,
    epoch after epoch. Immutable; pickles as its values, so that workers
    without the files receive it whole."""

    __slots__ = ("_core",)

    def __init__(self, core):
        self._core = _core_object(_core.ViennaData, core, "slantfac.load_vienna")

    @property
    def product(self):
        """"VMF1" or "VMF3" (V3GR files are VMF3 with gradients)."""
        return "VMF1" if self._core.is_vmf1 else "VMF3"

    @property
    def gridded(self):
        """True for grid files, False for site-wise files."""
        return self._core.gridded

    @property
    def has_gradients(self):
        """True when the files carry the four gradients (V3GR)."""
        return self._core.has_gradients

    @property
    def kind(self):
        """"VMF1 grid", "VMF3 grid", "V3GR grid" or the same "site-wise"."""
        name = "V3GR" if self.has_gradients else self.product
        return f"{name} {'grid' if self.gridded else 'site-wise'}"

    @property
    def epochs(self):
        """The epochs held (MJD, ascending, 6 hours apart; for site-wise
        files those of all stations), a float64 array."""
        return self._core.epochs

    @property
    def span(self):
        """(first, last) epoch, MJD: the data set answers between them only."""
        epochs = self._core.epochs
        return float(epochs[0]), float(epochs[-1])

    @property
    def paths(self):
        """The files, in the order given."""
        return tuple(self._core.paths)

    @property
    def orography(self):
        """The orography file of a grid data set, None for site-wise files."""
        return self._core.orography_path if self.gridded else None

    @property
    def spacing(self):
        """(latitude, longitude) spacing of the grid in degrees; None for
        site-wise files."""
        if not self.gridded:
            return None
        return self._core.latitude_spacing, self._core.longitude_spacing

    @property
    def shape(self):
        """(latitudes, longitudes) of the grid; None for site-wise files."""
        if not self.gridded:
            return None
        return self._core.latitudes, self._core.longitudes

    @property
    def stations(self):
        """The stations of site-wise files, in alphabetical order (empty for
        grids)."""
        return tuple(self._core.stations)

    def __repr__(self):
        first, last = self.span
        count = len(self.epochs)
        when = (f"1 epoch, {_epoch_text(first)}" if count == 1 else
                f"{count} epochs, {_epoch_text(first)} to {_epoch_text(last)}")
        if self.gridded:
            (dlat, dlon), (rows, columns) = self.spacing, self.shape
            where = f"{dlat:g} x {dlon:g} degrees ({rows} x {columns} nodes)"
        else:
            where = f"{len(self.stations)} station{'s' if len(self.stations) != 1 else ''}"
        files = len(self.paths)
        return f"<ViennaData: {self.kind}, {where}, {when}, {files} file{'s' if files != 1 else ''}>"

    def __reduce__(self):
        return (_vienna_from_values, (_core.vienna_values(self._core),))


def _vienna_from_values(values):
    return ViennaData(_core.vienna_from_values(np.ascontiguousarray(values, dtype=np.float64)))


def load_vienna(paths, orography=None):
    """Reads Vienna data files (VMF Data Server) into one data set.

    ``data = load_vienna(["VMF3_20181125.H00", "VMF3_20181125.H06"], "orography_ell_1x1")``

    Parameters
    ----------
    paths : str, bytes, os.PathLike or a sequence of them
        The files, epoch after epoch (6 hours apart), all of one kind: VMF1
        grids (VMFG_YYYYMMDD.Hhh, 2.0 x 2.5 degrees), VMF3 grids
        (VMF3_YYYYMMDD.Hhh, 1 x 1 or 5 x 5 degrees) or their gradient
        variant (V3GR_), or site-wise files (VMF1 .vmf1_g, VMF3, V3GR). A
        single file answers at its own epoch only.
    orography : str, bytes, os.PathLike or None
        For grids, the heights of the grid points their zenith delays refer
        to: orography_ell (VMF1), orography_ell_5x5 or orography_ell_1x1
        (VMF3). None: for the files of slantfac.fetch_vienna, the one they
        bring; else the one the VMF Data Server publishes for the grid,
        which is built into slantfac (``data.orography`` then reads
        "(built-in orography_ell_5x5)" and the like). Not read for
        site-wise files.

    Returns
    -------
    ViennaData
        The ``source`` of ``slantfac.slant_delay``: ah, aw and the zenith
        delays bilinear in space and linear in time between the epochs
        around each observation (never outside the span of the files), the
        grid delays lifted to the site's height (Kouba 2008).

    Raises
    ------
    FileNotFoundError for a path that is not a file; TypeError for a path
    that is not one; ValueError for a path with a NUL in it or no paths;
    DataFileError (a ValueError) naming the file and the line for a
    truncated file, a row count or spacing that does not match the
    header, a field that is not a number, an epoch out of order (or
    repeated, or a file missing), or files of different kinds or grids.
    Nothing is loaded then.

    References
    ----------
    Gridded and site-wise VMF data: the VMF Data Server of TU Wien,
    doi:10.17616/R3RD2H (cite it and acknowledge ECMWF, whose numerical
    weather models the data come from). J. Boehm, B. Werl, H. Schuh
    (2006), J. Geophys. Res. 111, B02406 (VMF1); D. Landskron, J. Boehm
    (2018), J. Geod. 92, 349-360 (VMF3); J. Kouba (2008), J. Geod. 82,
    193-205 (the height reduction of the grid delays).
    """
    if orography is None:
        # The files fetch_vienna returns know their orography.
        orography = getattr(paths, "orography", None)
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    try:
        paths = list(paths)
    except TypeError:
        raise TypeError("load_vienna: paths must be a path or a sequence of paths, not "
                        f"{type(paths).__name__}") from None
    if not paths:
        raise ValueError("load_vienna: paths: expected one file or more, received none")
    files = [_path_argument("load_vienna", f"paths[{k}]", path)[1]
             for k, path in enumerate(paths)]
    orography_path = b"" if orography is None else _path_argument("load_vienna", "orography",
                                                                  orography)[1]
    try:
        core = _core.load_vienna(files, orography_path)
    except _core.DataFileError as error:
        raise _reraised(error) from None
    except ValueError as error:
        # The core names its own parameter; the caller knows it as orography.
        raise ValueError(str(error).replace("orography_path", "orography")) from None
    return ViennaData(core)
