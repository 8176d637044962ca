"""The gateway's contract and values, through the stand-in MEX host.

Usage: gateway_cases.py HOST MODULE WORKED_EXAMPLES [LEVEL]
Runs HOST MODULE (under Wine, through the emulator given in the
environment variable SLANTFAC_EMULATOR, if any) with one call per case,
and checks each reply: failures give "argin error" and
create nothing; one output when nlhs is 0 or 1, two when 2; wide azel/pos
are read at the stated linear indices; the worked examples to nine digits
and the zenith exactly. LEVEL is the host's interface level, win32 (the
default) or api800: a complex input, whose real part the plain level's
mxGetPr gives, has interleaved data in API 800, where the host ends the
call in mxGetPr.
"""
import math
import os
import sys

from mexhost_client import arg, run_host

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
from worked_examples import agrees_to_nine_digits, worked_examples  # noqa: E402


T = arg([51544.5])
AZEL = arg([0.0, math.pi / 6])
POS = arg([45.0, 0.0, 0.0])

# (name, nlhs, arguments); every one must fail with "argin error".
FAILURES = [
    ("no input", 1, []),
    ("two inputs", 2, [T, AZEL]),
    ("1x0 t", 1, [arg([], 1, 0), AZEL, POS]),
    ("0x1 t", 1, [arg([], 0, 1), AZEL, POS]),
    ("2x1 azel", 1, [T, arg([0.0, 0.5], 2, 1), POS]),
    ("0x2 azel", 1, [T, arg([], 0, 2), POS]),
    ("3x1 pos", 1, [T, AZEL, arg([45.0, 0.0, 0.0], 3, 1)]),
    ("0x3 pos", 1, [T, AZEL, arg([], 0, 3)]),
    ("1x2 pos", 2, [T, AZEL, arg([45.0, 0.0])]),
] + [
    (f"{kind} input {slot + 1}", 2,
     [arg([], *shape, kind=kind) if k == slot else a
      for k, (a, shape) in enumerate([(T, (1, 1)), (AZEL, (1, 2)), (POS, (1, 3))])])
    for slot in range(3)
    for kind in ["single", "int32", "logical", "char", "cell", "struct", "double+sparse"]
]



class Checker:
    def __init__(self):
        self.faults = []
        self.checked = 0

    def expect(self, condition, what):
        self.checked += 1
        if not condition:
            self.faults.append(what)


def main(host, module, table, level="win32"):
    if level not in ("win32", "api800"):
        sys.exit(f"unknown interface level {level!r}")
    calls = []  # (name, nlhs, args, check(reply, checker))

    def call(name, nlhs, args, check):
        calls.append((name, nlhs, args, check))

    for name, nlhs, args in FAILURES:
        def refused(r, c, name=name, nlhs=nlhs):
            status, created, identifier, message, outputs = r
            c.expect(status == "error" and message == "argin error",
                     f"{name}: expected 'argin error', got {status} {message!r}")
            c.expect(created == 0 and all(v is None for v in outputs.values()),
                     f"{name}: outputs were created before the error")
        call(name, nlhs, args, refused)

    def scalar_outputs(r, count):
        status, created, _, message, outputs = r
        ok = status == "ok" and created == count
        ok = ok and all(outputs[k] is not None and outputs[k][:2] == (1, 1) for k in range(count))
        ok = ok and all(outputs[k] is None for k in outputs if k >= count)
        return ok, [outputs[k][2][0] for k in range(count)] if ok else []

    reference = {}

    def remember(key):
        def check(r, c):
            ok, values = scalar_outputs(r, 2)
            c.expect(ok, f"{key}: expected two 1x1 outputs, got {r}")
            reference[key] = values
        return check

    call("reference", 2, [T, AZEL, POS], remember("plain"))
    call("reference with height 500", 2, [T, AZEL, arg([45.0, 0.0, 500.0])], remember("h500"))

    def same_as(key, count=2):
        def check(r, c, key=key, count=count):
            ok, values = scalar_outputs(r, count)
            c.expect(ok and values == reference.get(key, [])[:count],
                     f"expected the {key} reference values {reference.get(key)}, got {r}")
        return check

    call("nlhs 0 fills slot 0 only", 0, [T, AZEL, POS], same_as("plain", 1))
    call("nlhs 1 fills slot 0 only", 1, [T, AZEL, POS], same_as("plain", 1))
    call("1x4 azel reads element 1", 2, [T, arg([99.0, math.pi / 6, 7.0, 7.0]), POS],
         same_as("plain"))
    call("2x3 pos reads elements 0 and 2", 2, [T, AZEL, arg([45.0, -80.0, 500.0, 2.0, 1.0, 3.0], 2, 3)],
         same_as("h500"))
    call("2x2 azel reads element 1", 2, [T, arg([0.0, math.pi / 6, 9.0, 9.0], 2, 2), POS],
         same_as("plain"))
    call("vector t gives its first epoch", 2, [arg([51544.5, 60000.0, float("nan")], 1, 3), AZEL, POS],
         same_as("plain"))
    call("inputs after the third are ignored", 2, [T, AZEL, POS, arg([], 0, 0, "cell"), arg([1.0])],
         same_as("plain"))
    complex_t = [arg([51544.5], kind="double+complex"), AZEL, POS]
    if level == "api800":
        def no_real_block(r, c):
            status, created, identifier, message, outputs = r
            c.expect(status == "error" and identifier == "mexhost:mxGetPr" and created == 0,
                     f"complex double: expected the host's mxGetPr error, got {r}")
        call("complex double: mxGetPr ends the call", 2, complex_t, no_real_block)
    else:
        call("complex double: the real part is read", 2, complex_t, same_as("plain"))

    def zenith(r, c):
        status, created, _, _, outputs = r
        c.expect(status == "ok" and outputs[0] == (1, 1, [1.0]) and outputs[1] == (1, 1, [1.0]),
                 f"zenith: expected exactly 1 and 1, got {r}")
    call("zenith", 2, [arg([51571.0]), arg([0.0, math.pi / 2]), arg([45.0, 0.0, 500.0])], zenith)

    for t, e, lat, h, hydro, wet, _ in worked_examples(table):
        def worked(r, c, t=t, e=e, lat=lat, hydro=hydro, wet=wet):
            ok, values = scalar_outputs(r, 2)
            c.expect(ok and agrees_to_nine_digits(values[0], hydro) and agrees_to_nine_digits(values[1], wet),
                     f"worked example t={t} e={e} lat={lat}: got {values}, expected {hydro} {wet}")
        call(f"worked {t} {lat}", 2, [arg([t]), arg([0.0, e]), arg([lat, 0.0, h])], worked)

    def horizon(r, c):
        ok, values = scalar_outputs(r, 2)
        c.expect(ok and values[0] == math.inf and agrees_to_nine_digits(values[1], 57.1386383),
                 f"horizon: got {values}")
    call("horizon", 2, [arg([51571.0]), arg([0.0, 0.0]), arg([45.0, 0.0, 100.0])], horizon)

    checker = Checker()
    replies = run_host(host, module, [(nlhs, args) for _, nlhs, args, _ in calls])
    for (name, _, _, check), reply in zip(calls, replies):
        check(reply, checker)
    for fault in checker.faults:
        print("FAULT:", fault)
    print(f"{len(calls)} calls, {checker.checked} checks, {len(checker.faults)} faults")
    return 1 if checker.faults else 0


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
