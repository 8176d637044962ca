"""The installed package: where it is imported from, its version, its type
stubs and py.typed, and its documentation (the examples in it run)."""
import ast
import doctest
import inspect
import os
import pydoc
import re
import sys
import sysconfig
from pathlib import Path

import pytest

import slantfac
import slantfac._core

SOURCE_DIR = Path(os.environ["SLANTFAC_SOURCE_DIR"]).resolve()
PACKAGE_DIR = Path(slantfac.__file__).resolve().parent


def test_imported_from_the_installed_package_not_the_source_tree():
    assert sys.prefix != sys.base_prefix, "not running in the test's virtual environment"
    installed = {Path(sysconfig.get_paths()[key]).resolve() for key in ("purelib", "platlib")}
    core = Path(slantfac._core.__file__).resolve()
    for path in (PACKAGE_DIR, core.parent):
        assert path.parent in installed, f"{path} is not in {installed}"
        assert path != SOURCE_DIR / "python" / "slantfac", f"{path} is the source tree's"


def test_version_is_the_projects():
    assert slantfac.__version__ == (SOURCE_DIR / "VERSION").read_text(encoding="utf-8").strip()


def stub_functions(path, kind=ast.FunctionDef):
    """Each function of a stub file with the names of its parameters (from
    its last overload), or each class when kind is ast.ClassDef."""
    functions = {}
    for node in ast.parse(path.read_text(encoding="utf-8")).body:
        if isinstance(node, ast.ClassDef) and kind is ast.ClassDef:
            functions[node.name] = []
        elif isinstance(node, ast.FunctionDef):
            arguments = node.args
            functions[node.name] = [a.arg for a in arguments.args + arguments.kwonlyargs]
    return functions


def stub_classes(path):
    """The classes a stub file defines."""
    return [node.name for node in ast.parse(path.read_text(encoding="utf-8")).body
            if isinstance(node, ast.ClassDef)]


@pytest.mark.parametrize("stub, module", [("__init__.pyi", "slantfac"),
                                          ("_core.pyi", "slantfac._core")])
def test_stubs_are_installed_and_match_the_functions(stub, module):
    assert (PACKAGE_DIR / "py.typed").is_file()
    functions = stub_functions(PACKAGE_DIR / stub)
    runtime = sys.modules[module]
    public = [name for name in dir(runtime) if callable(getattr(runtime, name))
              and not name.startswith("_")]
    if module == "slantfac":
        public = [name for name in slantfac.__all__ if name != "__version__"]
        # The result types are typed in _results.pyi, the grids, data sets
        # and the data-file error in _sources.pyi, the fetched files and the
        # fetch's error in _fetch.pyi, and re-exported.
        classes = [name for name in public if isinstance(getattr(runtime, name), type)]
        typed = [*stub_classes(PACKAGE_DIR / "_results.pyi"),
                 *stub_classes(PACKAGE_DIR / "_sources.pyi"),
                 *stub_classes(PACKAGE_DIR / "_fetch.pyi")]
    else:
        classes = [name for name in public if isinstance(getattr(runtime, name), type)]
        typed = stub_classes(PACKAGE_DIR / stub)
    assert sorted(typed) == sorted(classes)
    public = [name for name in public if name not in classes]
    assert sorted(functions) == sorted(public)
    for name, parameters in functions.items():
        function = getattr(runtime, name)
        try:
            expected = list(inspect.signature(function).parameters)
        except ValueError:  # a compiled function: its names from the docstring
            line = function.__doc__.splitlines()[0]
            expected = re.findall(r"(\w+): ", line[line.index("("):line.index(")") + 1])
        assert parameters == expected, name


# What each function's help must tell a user.
HELP = {
    "niell": ["Modified Julian Date", "radians", "degrees, north positive", "metres",
              "broadcast", "zenith", "NaN", "infinit", "TypeError", "ValueError", "threads",
              "SLANTFAC_NUM_THREADS", "from 1 to 4096", "GIL", "dask", "Niell (1996)",
              "3227-3246", "datetime64", "pandas", "Series", "xarray", "DataArray",
              "MappingFunctions"],
    "gmf": ["Modified Julian Date", "radians", "degrees, north positive", "east positive",
            "above mean sea level", "2.2e-3", "5 degrees", "exactly 1", "NaN", "GMF.F",
            "doi:10.1029/2005GL025545", "derivatives", "per radian", "MappingDerivatives",
            "threads", "dask", "GIL"],
    "vmf1": ["radians", "degrees, north positive", "None", "ellipsoidal", "2.2e-3", "exactly 1",
             "NaN", "vmf1_ht", "2012", "doi:10.1029/2005JB003629", "per radian"],
    "vmf3": ["radians", "east positive", "None", "ellipsoidal", "2.2e-3", "exactly 1", "NaN",
             "no 28-day shift", "vmf3_ht", "doi:10.1007/s00190-017-1066-2", "per radian"],
    "gradient": ["radians", "0.0032", "0.0031", "APG.F", "azimuth", "None", "cos a",
                 "per radian", "GradientMapping", "doi:10.1029/97JB01739", "NaN"],
    "slantfac": ["MATLAB", "(N, 2)", "(N, 3)", "azimuth", "longitude (not read)",
                 "slantfac_batch", "ValueError"],
    "mjd_to_epoch": ["59.9999999999", "split form", "carry", "40 microseconds", "NaN"],
    "epoch_to_mjd": ["trailing axis", "30.6001", "No field is checked or normalised", "split",
                     "SplitMJD", "datetime_to_mjd"],
    "datetime_to_mjd": ["1858-11-17", "time scale is the caller's", "UTC", "floor division",
                        "rounded once", "NaT gives NaN", "negative MJDs", "Series", "DataArray"],
    "mjd_to_datetime": ["unit", "ties to even", "NaT", "ValueError", "carries"],
    "gpt3": ["Modified Julian Date", "degrees, north positive", "east positive", "ellipsoidal",
             "orthometric", "undulation", "hPa", "degrees C", "K/km", "(K)", "lambda", "(m)",
             "SLANTFAC_GPT3_GRID", "gpt3_1.grd", "static", "NaN", "Landskron", "2018",
             "doi:10.1007/s00190-017-1066-2", "doi:10.17616/R3RD2H", "Gpt3Values", "threads",
             "dask"],
    "zenith_hydrostatic_delay": ["hPa", "degrees", "Ellipsoidal height", "metres", "2.2695",
                                 "Saastamoinen", "Davis", "NaN"],
    "zenith_wet_delay": ["hPa", "(K)", "lambda", "metres", "Askne", "Nordius", "NaN"],
    "load_gpt3_grid": ["gpt3_1.grd", "64,800", "DataFileError", "line", "kept by path"],
    "load_vienna": ["VMF1", "VMF3", "V3GR", "orography_ell_5x5", "site-wise", "DataFileError",
                    "line", "Nothing is loaded", "doi:10.17616/R3RD2H", "ECMWF", "Kouba"],
    "slant_delay": ["radians from north", "Elevation angles, in radians", "degrees, north positive",
                    "ellipsoidal", "orthometric", "undulation", "metres", "vmf3_ht", "vmf1_ht",
                    "cut-off", "3 degrees", "Negative heights", "clamped", "partials",
                    "m_g cos a", "ValueError", "outside", "span", "doi:10.17616/R3RD2H",
                    "ECMWF", "Landskron", "SlantDelayPartials", "dask", "threads", "0.0032"],
}


@pytest.mark.parametrize("name", HELP)
def test_help_states_units_special_values_and_the_reference(name):
    text = " ".join(pydoc.render_doc(getattr(slantfac, name), renderer=pydoc.plaintext).split())
    missing = [phrase for phrase in HELP[name] if phrase not in text]
    assert not missing, f"help(slantfac.{name}) lacks {missing}"


@pytest.mark.parametrize("function", ["niell", "gmf", "vmf1", "vmf3", "gradient", "slantfac",
                                      "mjd_to_epoch", "epoch_to_mjd",
                                      "datetime_to_mjd", "mjd_to_datetime", "gpt3",
                                      "zenith_hydrostatic_delay", "zenith_wet_delay",
                                      "slant_delay"])
def test_examples_in_the_help_give_what_they_show(function):
    finder = doctest.DocTestFinder(recurse=False)
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    tests = finder.find(getattr(slantfac, function), function, globs={})
    assert tests and tests[0].examples, f"slantfac.{function} has no example"
    for test in tests:
        runner.run(test)
    assert runner.summarize(verbose=False).failed == 0
