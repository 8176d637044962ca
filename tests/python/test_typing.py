"""The type stubs, checked as a user's mypy reads them: the typed calls of
typing_examples/typed_calls.py pass mypy --strict with the types they
reveal, and each mistake of typed_mistakes.py is reported where it is.
And the named results behave as the tuples they are."""
import re
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import slantfac

EXAMPLES = Path(__file__).resolve().parent / "typing_examples"


def mypy(tmp_path, name):
    """mypy --strict on one example, outside the source tree so that the
    installed package (its stubs and py.typed) is what it reads: its exit
    status and its report lines by line number."""
    pytest.importorskip("mypy")
    source = tmp_path / name
    source.write_text((EXAMPLES / name).read_text(encoding="utf-8"), encoding="utf-8")
    done = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--show-error-codes",
                           "--no-error-summary", "--cache-dir", str(tmp_path / "cache"), name],
                          cwd=tmp_path, capture_output=True, text=True)
    report = {}
    for line in done.stdout.splitlines():
        match = re.match(rf"{re.escape(name)}:(\d+): (\w+): (.*)", line)
        assert match, f"unexpected mypy output: {line}\n{done.stderr}"
        report.setdefault(int(match[1]), []).append((match[2], match[3]))
    return done.returncode, report, source.read_text(encoding="utf-8").splitlines()


def test_typed_calls_pass_and_reveal_their_types(tmp_path):
    status, report, lines = mypy(tmp_path, "typed_calls.py")
    errors = {number: r for number, r in report.items() if any(k == "error" for k, _ in r)}
    assert status == 0 and not errors, errors
    expected = {k + 1: line.rsplit("# ", 1)[1] for k, line in enumerate(lines)
                if line.startswith("reveal_type(")}
    assert expected
    for number, shown in expected.items():
        notes = [text for kind, text in report.get(number, []) if kind == "note"]
        # A named tuple is shown as its tuple type with the class as fallback.
        assert len(notes) == 1 and (notes[0] == f'Revealed type is "{shown}"' or notes[0].endswith(
            f'fallback=slantfac._results.{shown}]"')), f"line {number}: {notes}, expected {shown}"


def test_typed_mistakes_are_reported_where_they_are(tmp_path):
    status, report, lines = mypy(tmp_path, "typed_mistakes.py")
    assert status == 1
    expected = {k + 1: line.rsplit("# error: ", 1)[1] for k, line in enumerate(lines)
                if "# error: " in line and not line.startswith("#")}
    reported = {number: {re.search(r"\[([\w-]+)\]$", text)[1] for kind, text in r
                         if kind == "error"}
                for number, r in report.items() if any(kind == "error" for kind, _ in r)}
    assert sorted(reported) == sorted(expected), report
    for number, code in expected.items():
        assert code in reported[number], f"line {number}: {report[number]}"


def test_named_results_are_tuples_with_named_members():
    point = slantfac.niell(51544.5, 0.5, 45.0, 100.0)
    hydro, wet = point
    assert isinstance(point, tuple) and point == (hydro, wet)
    assert (point.hydrostatic, point.wet) == (hydro, wet) and point[0] == hydro
    assert point._fields == ("hydrostatic", "wet")
    arrays = slantfac.niell(51544.5, np.array([0.3, 0.5]), 45.0, 0.0)
    assert arrays.hydrostatic[1] == hydro - hydro + slantfac.niell(51544.5, 0.5, 45.0, 0.0)[0]
    split = slantfac.epoch_to_mjd([2000, 1, 1, 12, 30, 15], split=True)
    assert split == (51544.0, 45015.0) and (split.day, split.seconds) == (51544.0, 45015.0)
    derivatives = slantfac.MappingDerivatives(1.5, 1.6, -0.1, -0.2)
    assert derivatives._fields == ("hydrostatic", "wet", "hydrostatic_derivative",
                                   "wet_derivative")
    assert tuple(derivatives) == (1.5, 1.6, -0.1, -0.2)
    assert derivatives[:2] == (derivatives.hydrostatic, derivatives.wet)
    assert repr(point).startswith("MappingFunctions(hydrostatic=")
