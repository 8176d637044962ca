"""The threads a batch module keeps between calls end at `clear mex`.

Usage: thread_cases.py HOST MODULE...

Each MODULE is a batch-shaped MEX function of the host's level, its file
named FUNCTION.EXT (slantfac_batch.mexa64, ...). With SLANTFAC_NUM_THREADS=4
a batch of 200 000 points runs on the calling thread and three threads of
the module's own: after the first call the host must see those three,
after the second the very same three (kept, not started anew), and after
the host's unload (the module's mexAtExit function, then dlclose or
FreeLibrary, as `clear mex` does) none of them. Both calls give the same
bits.
"""
import os
import sys
from concurrent.futures import ThreadPoolExecutor

from mexhost_client import arg, host_replies, parse

POINTS = 200000
THREADS = "4"
# The arguments of each function: the directions hold the N points, the
# others one point for all.
ARGUMENTS = {"t": arg([60310.5]), "azel": arg([0.0] * POINTS + [0.3] * POINTS, POINTS, 2),
             "pos": arg([45.0, 0.0, 100.0]), "ah": arg([0.0012]), "aw": arg([0.0006]),
             "sites": arg([k * 1e-4 for k in range(POINTS)] + [0.0] * POINTS + [100.0] * POINTS,
                          POINTS, 3)}
SIGNATURES = {"slantfac_batch": "t azel pos", "slantfac_niell": "t azel pos",
              "slantfac_gmf": "t azel pos", "slantfac_vmf1": "t azel pos ah aw",
              "slantfac_vmf3": "t azel pos ah aw", "slantfac_gradient": "azel",
              "slantfac_gpt3": "t sites", "slantfac_delay": "t azel pos"}


def main(host, *modules):
    with ThreadPoolExecutor(len(modules)) as pool:
        faults = [fault for found in pool.map(lambda module: kept_threads(host, module), modules)
                  for fault in found]
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


def kept_threads(host, module):
    """The faults of one module."""
    function = os.path.basename(module).split(".")[0]
    call = " ".join(["2"] + [ARGUMENTS[name] for name in SIGNATURES[function].split()])
    replies = host_replies(host, module, [call, "threads", call, "threads", "unload"],
                           environment={"SLANTFAC_NUM_THREADS": THREADS})
    first, after_first, second, after_second, unloaded = replies
    print("\n  ".join([function, after_first, after_second, unloaded]))
    faults = []
    results = [parse(reply) for reply in (first, second)]
    for k, (status, _, _, message, outputs) in enumerate(results):
        if status != "ok" or outputs[0][:2] != (POINTS, 1):
            faults.append(f"{function}, call {k + 1}: expected two {POINTS}x1 outputs, got {status} {message}")
    if not faults and results[0][4] != results[1][4]:
        faults.append(f"{function}: the second call's results differ from the first's")
    helpers = int(THREADS) - 1
    if not after_first.startswith(f"threads count={helpers} "):
        faults.append(f"{function}, after the first call: expected the {helpers} threads the batch keeps, "
                      f"got '{after_first}'")
    if after_second != after_first:
        faults.append(f"{function}: the second call did not reuse the kept threads: '{after_first}', "
                      f"then '{after_second}'")
    if unloaded != "unloaded exit-function=called threads-left=0":
        faults.append(f"{function}, unload: expected the exit function called and no thread left, "
                      f"got '{unloaded}'")
    return faults


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
