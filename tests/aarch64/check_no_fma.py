"""The project's own code for aarch64 rounds every multiply and every add.

Usage: check_no_fma.py OBJDUMP FILE...
Disassembles the object files or static libraries and fails when a fused
multiply-add or multiply-subtract appears (fmadd, fmsub, fnmadd, fnmsub
and their vector forms fmla, fmls): GCC contracts a * b + c into one of
them by default on aarch64, which rounds once instead of twice and changes
the results' last bits; -ffp-contract=off must prevent it.
"""
import re
import subprocess
import sys

FUSED = re.compile(r"^(fmadd|fmsub|fnmadd|fnmsub|fmla|fmls)$")
SEPARATE = re.compile(r"^(fmul|fadd|fsub|fdiv)$")


def main(objdump, files):
    listing = subprocess.run([objdump, "-d", "--no-show-raw-insn", *files],
                             capture_output=True, text=True, check=True).stdout
    separate = 0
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
        if SEPARATE.match(mnemonic):
            separate += 1
        if FUSED.match(mnemonic):
            faults.append(f"{function}: {parts[1].strip()}")
    print(f"{separate} separate multiplies, adds and divides, {len(faults)} fused operations")
    for fault in faults[:20]:
        print("FAULT: fused in", fault)
    if separate == 0:
        print("FAULT: no floating-point arithmetic found: wrong files?")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
