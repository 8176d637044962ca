"""Reading the import and export definitions (.def files) of the MEX
interface levels, for the structure checks."""


def read_definitions(path):
    """The LIBRARY name (None when absent) and EXPORTS of a .def file."""
    library, names, in_exports = None, [], False
    with open(path, encoding="ascii") as lines:
        for line in lines:
            words = line.split(";", 1)[0].split()
            if not words:
                continue
            if words[0] == "LIBRARY":
                library = words[1].lower()
            elif words[0] == "EXPORTS":
                in_exports = True
            elif in_exports:
                names.append(words[0])
    if not names:
        raise SystemExit(f"{path}: no EXPORTS")
    return library, names
