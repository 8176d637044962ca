"""The case tables of mapping_cases/<model>.txt (beside this file), for the
Python test drivers: '#' comment lines, one line `columns: NAME ...`, then
one row of decimal numbers per case, followed by `# what the row pins
down`."""
import glob
import os

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "mapping_cases")


def models(folder=FOLDER):
    """The models that have a table, by name (gmf, niell, ...)."""
    return sorted(os.path.splitext(os.path.basename(path))[0]
                  for path in glob.glob(os.path.join(folder, "*.txt")))


def mapping_cases(model, folder=FOLDER):
    """The rows of the model's table, each a dict from column name to value
    with the row's note under "note"; raises ValueError on a line that
    cannot be read."""
    path = os.path.join(folder, model + ".txt")
    columns, rows = None, []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            data, _, note = line.partition("#")
            data = data.strip()
            if not data:
                continue
            if data.startswith("columns:"):
                columns = data.removeprefix("columns:").split()
                continue
            fields = data.split()
            if columns is None or len(fields) != len(columns):
                raise ValueError(f"{path}:{number}: expected {len(columns or [])} numbers "
                                 f"after a columns line: {line!r}")
            row = dict(zip(columns, map(float, fields)))
            row["note"] = note.strip()
            rows.append(row)
    if not rows:
        raise ValueError(f"{path} holds no case")
    return rows
