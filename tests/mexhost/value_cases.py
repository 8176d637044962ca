"""The stand-in host reads the values of an argument exactly or not at all.

Usage: value_cases.py HOST SLANTFAC_MODULE

Each field between the commas of "=v1,v2,..." must be one number in C
syntax and nothing else. A malformed value makes the whole line a bad
call, so that a typo in a test table cannot pass as a valid call with a
zero or a truncated number in its place. The notations a table may use
(decimal, hex floats, inf, nan, -0) are read as the numbers they write:
each gives the reply of a line written with plain decimals.
"""
import sys

from mexhost_client import run_host

T = "double:1x1=51544.5"
AZEL = "double:1x2=0,0.5235987755982988"
POS = "double:1x3=45,0,1000"


def line(t=T, azel=AZEL, pos=POS):
    return f"2 {t} {azel} {pos}"


# (line, why it is refused)
BAD = [
    (line(t="double:1x1="), "'=' with no value"),
    (line(azel="double:1x2=,"), "'=,': two empty fields"),
    (line(t="double:1x1=abc"), "not a number"),
    (line(t="double:1x1=1.5xyz"), "a number followed by letters"),
    (line(azel="double:1x2=0,0.5x"), "trailing letters in the last field"),
    (line(pos="double:1x3=45,,1000"), "an empty field between two values"),
    (line(pos="double:1x3=45,0,"), "a trailing comma"),
    (line(pos="double:1x3=,0,1000"), "a leading comma"),
    (line(t="double:1x1=51544.5."), "a second decimal point"),
    (line(t="double:1x1=0x"), "a hex prefix without digits"),
    (line(t="double:1x1=1e"), "an exponent without digits"),
    (line(t="double:1x1=1e999"), "a number beyond the doubles"),
    (line(t="double:1x1=-"), "a sign alone"),
    (line(t="double:1x1=infx"), "inf followed by a letter"),
    (line(t="double:1x1=5e4;"), "a stray separator"),
    (line(azel="double:1x2=0,0.5,1"), "more values than elements"),
    (line(t="char:1x3'ab'"), "fewer characters than elements"),
    (line(t="char:1x2'abc'"), "more characters than elements"),
    (line(t="char:1x2'ab"), "no closing quote"),
    (line(t="char:1x2'ab'x"), "characters after the closing quote"),
    (line(t="char:1x2'a%2'"), "an escape of one hex digit"),
    (line(t="char:1x2'a%zz'"), "an escape of no hex digit"),
    (line(t="char:1x2'a,'"), "a comma not escaped"),
    (line(t="char:1x2=1,2"), "numbers for a char array"),
    (line(t="double:1x2'ab'"), "text for a double array"),
    (line(t="cell:1x2{double:1x1=1}"), "fewer cell elements than elements"),
    (line(t="cell:1x1{double:1x1=1;double:1x1=2}"), "more cell elements than elements"),
    (line(t="cell:1x1{cell:0x0}"), "a cell within a cell"),
    (line(t="cell:1x1{double:1x1=1"), "no closing brace"),
    (line(t="cell:1x1{}"), "an empty cell element"),
    (line(t="cell:1x1{double:1x1=x}"), "a malformed cell element"),
    (line(t="double:1x1{double:1x1=1}"), "elements for a double array"),
]

# Char and cell values that are read: the module sees them and refuses
# them with its "argin error" (not a bad call).
READ = [
    (line(t="char:1x3'a%2Cb'"), "an escaped comma"),
    (line(t="char:2x1'ab'"), "a char column"),
    (line(t="cell:1x2{char:1x1'a';double:1x2=1,2}"), "a cell of a char row and a double row"),
]

# (line, the line of plain decimals it must answer like, why)
SAME = [
    (line(t="double:1x1=0x1.92b1p+15"), line(), "a hex float epoch (51544.5)"),
    (line(azel="double:1x2=-0,0x1.0c152382d7365p-1"), line(), "-0 azimuth (not read), hex elevation"),
    (line(pos="double:1x3=4.5e1,0,1e3"), line(), "exponent notation"),
    (line(pos="double:1x3=45,-0,+1000"), line(), "-0 and an explicit plus sign"),
    (line(t="double:1x3=51544.5,inf,-inf"), line(), "inf and -inf after the element read"),
    (line(t="double:1x2=51544.5,nan"), line(), "nan after the element read"),
]

# Special values that reach the computation, read as written and not as 0:
# a NaN epoch gives a NaN hydrostatic function (the wet one does not
# depend on time), an infinite elevation answers unlike
# elevation 0.
SPECIAL = [
    (line(t="double:1x1=nan"), "nan epoch"),
    (line(azel="double:1x2=0,inf"), "infinite elevation"),
]


def main(host, module):
    lines = [bad for bad, _ in BAD] + [read for read, _ in READ] + [pair for same in SAME for pair in same[:2]] \
        + [special for special, _ in SPECIAL] + [line(t="double:1x1=0"), line(azel="double:1x2=0,0")]
    replies = dict(zip(lines, run_host(host, module, lines, status=2)))
    faults = []
    for bad, why in BAD:
        reply = replies[bad]
        print(f"{bad}: {reply[0]}")
        if reply[0] != "bad call":
            faults.append(f"{why}: {bad!r} answered {reply[0]}, not as a bad call")
    for read, why in READ:
        reply = replies[read]
        print(f"{read}: {reply[0]} {reply[2]}")
        if reply[0] != "error" or reply[3] != "argin error":
            faults.append(f"{why}: {read!r} answered {reply[:4]}, not as a char or cell input")
    for written, plain, why in SAME:
        got, want = replies[written], replies[plain]
        print(f"{written}: {got[0]} {got[4]}")
        if got[0] != "ok" or got[4] != want[4]:
            faults.append(f"{why}: {written!r} gives {got[:1] + got[4:]}, {plain!r} gives "
                          f"{want[:1] + want[4:]}")
    nan_epoch = replies[SPECIAL[0][0]]
    zero_epoch = replies[line(t="double:1x1=0")]
    if nan_epoch[0] != "ok" or not all(v != v for v in nan_epoch[4][0][2]) \
            or nan_epoch[4] == zero_epoch[4]:
        faults.append(f"nan epoch: expected a NaN hydrostatic function, got {nan_epoch}")
    inf_elevation = replies[SPECIAL[1][0]]
    zero_elevation = replies[line(azel="double:1x2=0,0")]
    if inf_elevation[0] != "ok" or inf_elevation[4] == zero_elevation[4]:
        faults.append(f"infinite elevation answered like elevation 0: {inf_elevation}")
    for fault in faults:
        print("FAULT:", fault)
    print(f"{len(lines)} lines, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
