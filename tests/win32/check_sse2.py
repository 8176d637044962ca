"""The project's own code for 32-bit x86 computes with SSE2 alone.

Usage: check_sse2.py OBJDUMP FILE...
Disassembles the object files or static libraries and fails when any x87
instruction that computes or converts appears (fadd, fmul, fdiv, fsub,
fsqrt, fsin, fild, fist, ...): such an instruction would round to the
x87's extended precision, or means the flags that select SSE2 arithmetic
were lost. Loading and storing st(0) stays allowed: the 32-bit calling
convention returns a double from a library function (sin, cos, floor) in
it.
"""
import re
import subprocess
import sys

X87_COMPUTE = re.compile(
    r"^(f(i)?(add|sub|subr|mul|div|divr)p?|fsqrt|fsin|fcos|fsincos|fprem1?|frndint|fscale|"
    r"fpatan|fptan|fyl2x|fyl2xp1|f2xm1|fild|fist|fistp|fisttp|fcomi|fucomi|fcom|fucom)"
    r"(s|l|ll|t)?$")


def main(objdump, files):
    listing = subprocess.run([objdump, "-d", "--no-show-raw-insn", *files],
                             capture_output=True, text=True, check=True).stdout
    sse2 = x87 = 0
    function = "?"
    faults = []
    for line in listing.splitlines():
        header = re.match(r"^[0-9a-f]+ <(.+)>:$", line)
        if header:
            function = header.group(1)
            continue
        parts = line.split("\t")
        if len(parts) < 2:
            continue
        mnemonic = parts[1].split()[0] if parts[1].split() else ""
        if mnemonic.endswith("sd") and mnemonic[:-2] in ("add", "sub", "mul", "div", "sqrt"):
            sse2 += 1
        if X87_COMPUTE.match(mnemonic):
            x87 += 1
            faults.append(f"{function}: {parts[1].strip()}")
    print(f"{sse2} SSE2 double operations, {x87} x87 computing instructions")
    for fault in faults[:20]:
        print("FAULT: x87 in", fault)
    if sse2 == 0:
        print("FAULT: no SSE2 double arithmetic found: wrong files?")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
