"""Structure of a Windows MEX module: a DLL for the machine of its MATLAB
(i386 for the 32-bit .mexw32, x86-64 for the .mexw64) that exports what its
interface level's module exports and nothing else, imports from the host's
libmx.dll and libmex.dll only names of that level and otherwise only
system DLLs (no compiler runtime DLL), and carries the MEX version
resource.

Usage: check_pe_module.py MACHINE EXPORTS MODULE DEF...
MACHINE is i386 or amd64; EXPORTS is the .def file of the module's own
exports; the DEF files are the import definitions of the host's DLLs
(LIBRARY name, then the EXPORTS a module may import). Prints what it read
(machine, exports, imports, version strings) and exits non-zero, naming
each fault, when the module is not as it must be.
"""
import sys

import pefile

from import_definitions import read_definitions

# Machine type and optional-header magic (PE32, PE32+) of each target.
MACHINES = {"i386": (0x14C, 0x10B), "amd64": (0x8664, 0x20B)}
IMAGE_FILE_DLL = 0x2000
RT_STRING = 6
LANG_EN_US = 1033

SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll"}

# String block 7 holds strings 96 to 111; 100 and 101 carry the version.
VERSION_BLOCK = 7
VERSION_STRINGS = {100: "MATLAB R11 native", 101: "not inlined"}


def string_block(pe, block_id):
    """The sixteen strings of a string-table block, by language."""
    blocks = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_STRING:
            continue
        for block in kind.directory.entries:
            if block.id != block_id:
                continue
            for language in block.directory.entries:
                data = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
                strings, offset = [], 0
                for _ in range(16):
                    if offset + 2 > len(data):
                        strings.append(None)  # the block ends early
                        continue
                    length = int.from_bytes(data[offset:offset + 2], "little")
                    offset += 2
                    strings.append(data[offset:offset + 2 * length].decode("utf-16-le"))
                    offset += 2 * length
                blocks[language.id] = strings
    return blocks


def host_imports(definitions):
    """The host functions a module may import, by DLL, from .def files."""
    imports = {}
    for path in definitions:
        library, names = read_definitions(path)
        if library is None:
            raise SystemExit(f"{path}: no LIBRARY")
        imports[library] = set(names)
    return imports


def main(machine_name, exports_def, path, definitions):
    want_machine, want_magic = MACHINES[machine_name]
    _, want_exports = read_definitions(exports_def)
    allowed = host_imports(definitions)
    pe = pefile.PE(path)
    faults = []

    machine = pe.FILE_HEADER.Machine
    is_dll = bool(pe.FILE_HEADER.Characteristics & IMAGE_FILE_DLL)
    print(f"machine 0x{machine:x}, {'PE32+' if pe.OPTIONAL_HEADER.Magic == 0x20B else 'PE32'}, "
          f"{'DLL' if is_dll else 'not a DLL'}")
    if machine != want_machine or pe.OPTIONAL_HEADER.Magic != want_magic:
        faults.append(f"not a {'PE32+' if want_magic == 0x20B else 'PE32'} image for {machine_name}")
    if not is_dll:
        faults.append("not a DLL")

    exports = [e.name.decode() for e in getattr(pe, "DIRECTORY_ENTRY_EXPORT", None).symbols] \
        if hasattr(pe, "DIRECTORY_ENTRY_EXPORT") else []
    print("exports:", ", ".join(exports) or "none")
    if sorted(exports) != sorted(want_exports):
        faults.append(f"exports {exports}, expected {want_exports} alone")

    imports = {}
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        imports[entry.dll.decode().lower()] = {i.name.decode() for i in entry.imports if i.name}
    for dll in sorted(imports):
        print(f"imports {dll}: {', '.join(sorted(imports[dll]))}")
    for dll, names in allowed.items():
        if dll not in imports:
            faults.append(f"does not import {dll}")
        elif not imports[dll] <= names or not imports[dll]:
            faults.append(f"imports {sorted(imports[dll])} from {dll}, expected some of {sorted(names)}")
    strays = set(imports) - set(allowed) - SYSTEM_DLLS
    if strays:
        faults.append(f"imports DLLs that must not travel with it: {sorted(strays)}")

    blocks = string_block(pe, VERSION_BLOCK) if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE") else {}
    print("string block", VERSION_BLOCK, "languages:", sorted(blocks) or "none")
    strings = blocks.get(LANG_EN_US)
    if list(blocks) != [LANG_EN_US] or strings is None:
        faults.append(f"string block {VERSION_BLOCK} must exist in language {LANG_EN_US} alone")
    else:
        for index, text in enumerate(strings):
            string_id = 16 * (VERSION_BLOCK - 1) + index
            want = VERSION_STRINGS.get(string_id, "")
            if text:
                print(f"  string {string_id}: {text!r}")
            if text != want:
                faults.append(f"string {string_id} is {text!r}, expected {want!r}")

    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 5 or sys.argv[1] not in MACHINES:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]))
