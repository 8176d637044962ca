"""Array sizes the stand-in host cannot hold end cleanly, on every host.

Usage: size_cases.py HOST SLANTFAC_MODULE BATCH_MODULE

An input whose element count or byte count does not fit in a size_t, or
that does not fit in the host's memory for arrays (256 MiB), is a bad
call: nothing is called. An output the module asks for that does not fit
ends the call with the host's out-of-memory error. Each line of the table
must give its reply, never an abort, and never an "ok" computed from a
buffer smaller than the array it stands for; afterwards the host serves
ordinary calls again, its memory given back.
"""
import sys

from mexhost_client import run_host

AZEL = "double:1x2=0,0.5235987755982988"
POS = "double:1x3=45,0,1000"

# (module, line, expected reply, why the line is there). Expected: "bad
# call", "ok" (with 1x1 outputs), or ("error", identifier, arrays created
# before the error).
TABLE = [
    ("slantfac", f"2 double:1x1=51544.5 double:65536x65536 {POS}", "bad call",
     "2^32 elements: the count wraps to 0 in a 32-bit size_t"),
    ("slantfac", f"2 double:99999999999x1 {AZEL} {POS}", "bad call",
     "a row count beyond a 32-bit size_t, 745 GiB on 64 bits"),
    ("slantfac", f"2 double:4294967295x1 {AZEL} {POS}", "bad call",
     "2^32 - 1 elements: the byte count wraps in a 32-bit size_t"),
    ("slantfac", f"2 double:536870912x1 {AZEL} {POS}", "bad call",
     "2^29 elements: the count fits in 32 bits, the bytes (2^32) wrap to 0"),
    ("slantfac", f"2 double:18446744073709551616x1 {AZEL} {POS}", "bad call",
     "a row count beyond any size_t"),
    ("slantfac", f"2 double:33554433x1 {AZEL} {POS}", "bad call",
     "one element more than the 256 MiB the host has for arrays"),
    ("slantfac", f"2 double:1x30000000 {AZEL} {POS}", "ok",
     "a 240 MB t fits; slantfac reads its first element"),
    ("slantfac_batch", f"2 double:1x30000000 {AZEL} {POS}", ("error", "mexhost:outOfMemory", 0),
     "the 240 MB t fits, its 240 MB hydrostatic column does not"),
    ("slantfac_batch", f"2 double:1x12000000 {AZEL} {POS}", ("error", "mexhost:outOfMemory", 1),
     "t and the hydrostatic column fit, the wet column does not"),
    ("slantfac_batch", f"2 double:1x3=51544.5,51545,51546 {AZEL} {POS}", "ok3",
     "the memory of the failed calls is back"),
]


def check(reply, expected):
    status, created, identifier, message, outputs = reply
    if expected == "bad call":
        return status == "bad call"
    if expected in ("ok", "ok3"):
        rows = 3 if expected == "ok3" else 1
        return status == "ok" and created == 2 and all(
            outputs[k] is not None and outputs[k][:2] == (rows, 1) and len(outputs[k][2]) == rows
            for k in (0, 1))
    _, want_id, want_created = expected
    # After the error a filled slot shows its size alone: nothing is copied.
    return (status == "error" and identifier == want_id and created == want_created
            and "out of memory" in message
            and all(v is None or v[2] == [] for v in outputs.values()))


def main(host, single_module, batch_module):
    modules = {"slantfac": single_module, "slantfac_batch": batch_module}
    faults = []
    for name, module in modules.items():
        rows = [row for row in TABLE if row[0] == name]
        lines = [line for _, line, _, _ in rows]
        # A bad call among the lines makes the host's exit status 2.
        status = 2 if any(expected == "bad call" for _, _, expected, _ in rows) else 0
        replies = run_host(host, module, lines, status=status)
        for (_, line, expected, why), reply in zip(rows, replies):
            print(f"{name} {line[:60]}: {reply[0]} {reply[2]}")
            if not check(reply, expected):
                faults.append(f"{name} ({why}): expected {expected}, got {reply[:4]}")
    for fault in faults:
        print("FAULT:", fault)
    print(f"{len(TABLE)} lines, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
