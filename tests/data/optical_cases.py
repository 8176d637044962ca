"""The reader of optical_cases.txt (the reference values of the
laser-ranging models and the precipitable water) for the Python tests and
the stand-in hosts' driver."""
from pathlib import Path

TABLE = Path(__file__).resolve().parent / "optical_cases.txt"


def optical_cases(path=TABLE):
    """({function: [output names]}, [case]): each case a dict with the MEX
    function's name, its inputs (lists of numbers), the expected values by
    output name, the tolerance and the line number."""
    outputs, cases = {}, []
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "outputs":
            outputs[words[1]] = words[2:]
            continue
        arrow = words.index("->")
        expected = dict((name, float(value)) for name, value in
                        (word.split("=") for word in words[arrow + 1:]))
        cases.append({"function": words[0],
                      "inputs": [[float(v) for v in w.split(",")] for w in words[1:arrow]],
                      "expected": expected, "tolerance": expected.pop("tol"), "line": number})
    return outputs, cases
