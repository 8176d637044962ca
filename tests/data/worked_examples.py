"""The worked examples of worked_examples.txt (beside this file), for the
Python test drivers."""
import math
import os
from typing import NamedTuple

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "worked_examples.txt")


class WorkedExample(NamedTuple):
    t: float          # MJD
    elevation: float  # rad
    latitude: float   # deg
    height: float     # m
    hydrostatic: float
    wet: float
    note: str         # what the row pins down


def worked_examples(path=TABLE):
    """The table's rows; raises ValueError on a row that cannot be read."""
    rows = []
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            data, _, note = line.partition("#")
            if not data.strip():
                continue
            fields = data.split()
            if len(fields) != 6:
                raise ValueError(f"{path}: unreadable worked example: {line!r}")
            rows.append(WorkedExample(*map(float, fields), note.strip()))
    if not rows:
        raise ValueError(f"{path} holds no example")
    return rows


def agrees_to_nine_digits(value, printed):
    """Whether value lies within half a unit of the ninth significant digit
    of printed, the precision the table gives."""
    return abs(value - printed) <= 0.5 * 10 ** (math.floor(math.log10(abs(printed))) - 8)
