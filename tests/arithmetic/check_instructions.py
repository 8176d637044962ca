"""The project's own code computes as its build promises: each operation
rounded to double on its own.

Usage: check_instructions.py RULE OBJDUMP FILE...
Disassembles the object files or static libraries and fails when an
instruction the RULE forbids appears, or when none of the double
arithmetic it expects does (then the files are not what was meant):

  sse2    32-bit x86 computes with SSE2 alone. Forbidden: any x87
          instruction that computes or converts (fadd, fmul, fdiv, fsub,
          fsqrt, fsin, fild, fist, ...), which would round to the x87's
          extended precision, or means the flags that select SSE2
          arithmetic were lost. Loading and storing st(0) stays allowed:
          the 32-bit calling convention returns a double from a library
          function (sin, cos, floor) in it.
  no-fma  aarch64 rounds every multiply and every add. Forbidden: fused
          multiply-add or multiply-subtract (fmadd, fmsub, fnmadd, fnmsub
          and the vector forms fmla, fmls): GCC contracts a * b + c into
          one of them by default on aarch64, which rounds once instead of
          twice; -ffp-contract=off must prevent it. The correctly rounded
          elementary functions (slantfac::detail::cr) are exempt: they
          call the fused multiply-add on purpose, for exact products, and
          their results are the correctly rounded ones whichever
          instructions compute them (their tests compare every build's
          bits and, natively, MPFR's).
"""
import re
import subprocess
import sys

# Functions of the correctly rounded elementary functions' namespace, as
# their mangled names begin (slantfac::detail::cr::...).
CORRECTLY_ROUNDED = re.compile(r"^_?_ZN(K)?8slantfac6detail2cr")

# Per rule: the instructions that must not appear, the separately rounded
# double arithmetic that must, and how the report names each.
RULES = {
    "sse2": (
        re.compile(
            r"^(f(i)?(add|sub|subr|mul|div|divr)p?|fsqrt|fsin|fcos|fsincos|fprem1?|frndint|"
            r"fscale|fpatan|fptan|fyl2x|fyl2xp1|f2xm1|fild|fist|fistp|fisttp|fcomi|fucomi|fcom|"
            r"fucom)(s|l|ll|t)?$"),
        re.compile(r"^(add|sub|mul|div|sqrt)sd$"),
        "x87 computing instructions", "SSE2 double operations"),
    "no-fma": (
        re.compile(r"^(fmadd|fmsub|fnmadd|fnmsub|fmla|fmls)$"),
        re.compile(r"^(fmul|fadd|fsub|fdiv)$"),
        "fused operations", "separate multiplies, adds and divides"),
}


def main(rule, objdump, files):
    forbidden, expected, forbidden_name, expected_name = RULES[rule]
    listing = subprocess.run([objdump, "-d", "--no-show-raw-insn", *files],
                             capture_output=True, text=True, check=True).stdout
    found = 0
    function = "?"
    faults = []
    for line in listing.splitlines():
        header = re.match(r"^[0-9a-f]+ <(.+)>:$", line)
        if header:
            function = header.group(1)
            continue
        parts = line.split("\t")
        if len(parts) < 2 or not parts[1].split():
            continue
        mnemonic = parts[1].split()[0]
        if expected.match(mnemonic):
            found += 1
        if forbidden.match(mnemonic):
            if rule == "no-fma" and CORRECTLY_ROUNDED.match(function):
                continue
            faults.append(f"{function}: {parts[1].strip()}")
    print(f"{found} {expected_name}, {len(faults)} {forbidden_name}")
    for fault in faults[:20]:
        print(f"FAULT: {forbidden_name} in", fault)
    if found == 0:
        print(f"FAULT: no {expected_name} found: wrong files?")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 4 or sys.argv[1] not in RULES:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
