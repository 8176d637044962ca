"""The threads a batch module keeps between calls end at `clear mex`.

Usage: thread_cases.py HOST MODULE

MODULE is slantfac_batch of the host's level. With SLANTFAC_NUM_THREADS=4
a batch of 200 000 points runs on the calling thread and three threads of
the module's own: after the first call the host must see those three,
after the second the very same three (kept, not started anew), and after
the host's unload (the module's mexAtExit function, then dlclose or
FreeLibrary, as `clear mex` does) none of them. Both calls give the same
bits.
"""
import sys

from mexhost_client import arg, host_replies, parse

POINTS = 200000
THREADS = "4"


def main(host, module):
    call = " ".join(["2", arg([60310.5]), arg([0.0] * POINTS + [0.3] * POINTS, POINTS, 2),
                     arg([45.0, 0.0, 100.0])])
    replies = host_replies(host, module, [call, "threads", call, "threads", "unload"],
                           environment={"SLANTFAC_NUM_THREADS": THREADS})
    first, after_first, second, after_second, unloaded = replies
    print(after_first, after_second, unloaded, sep="\n")
    faults = []
    results = [parse(reply) for reply in (first, second)]
    for k, (status, _, _, message, outputs) in enumerate(results):
        if status != "ok" or outputs[0][:2] != (POINTS, 1):
            faults.append(f"call {k + 1}: expected two {POINTS}x1 outputs, got {status} {message}")
    if not faults and results[0][4] != results[1][4]:
        faults.append("the second call's results differ from the first's")
    helpers = int(THREADS) - 1
    if not after_first.startswith(f"threads count={helpers} "):
        faults.append(f"after the first call: expected the {helpers} threads the batch keeps, "
                      f"got '{after_first}'")
    if after_second != after_first:
        faults.append(f"the second call did not reuse the kept threads: '{after_first}', "
                      f"then '{after_second}'")
    if unloaded != "unloaded exit-function=called threads-left=0":
        faults.append(f"unload: expected the exit function called and no thread left, "
                      f"got '{unloaded}'")
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
