"""What the stand-in host of API 800 loads and what it refuses.

Usage: load_cases.py HOST THREADED NO_VERSION API730 R2017B

THREADED is a module of API 800 that computes on a thread of its own: the
host calls it, and it returns 1. The others must be refused before any
call, with exit status 2 and a message naming the reason: no
mexfilerequiredapiversion export, the separate-complex interface
0x07300000, and the release R2017b (0x2017b), before API 800 existed.
"""
import os
import subprocess
import sys

from mexhost_client import run_host


def refusal(host, module):
    """The host's exit status and message for a module it should refuse."""
    emulator = os.environ.get("SLANTFAC_EMULATOR")
    command = ([emulator] if emulator else []) + [host, module]
    result = subprocess.run(command, input="1\n", capture_output=True, text=True, timeout=120)
    return result.returncode, result.stdout, result.stderr.strip()


def main(host, threaded, no_version, api730, r2017b):
    faults = []
    status, created, _, message, outputs = run_host(host, threaded, [(1, [])])[0]
    print(f"threaded module: {status} {outputs}")
    if status != "ok" or created != 1 or outputs[0] != (1, 1, [1.0]):
        faults.append(f"threaded module: expected ok with 1, got {status} {message} {outputs}")

    for module, reason in [(no_version, "exports no mexfilerequiredapiversion"),
                           (api730, "for interface 0x07300000"),
                           (r2017b, "built by release 0x2017b")]:
        code, stdout, stderr = refusal(host, module)
        print(f"{os.path.basename(module)}: exit {code}: {stderr}")
        if code != 2 or stdout or reason not in stderr:
            faults.append(f"{module}: expected refusal ({reason}), got exit {code} "
                          f"{stdout!r} {stderr!r}")
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
