"""What a module's failing work gives through the stand-in host: an error,
never the end of the host process.

Usage: guard_cases.py HOST FAILING_MODULE

FAILING_MODULE (fixtures/failing_module.cpp) runs its work in the guard
every slantfac gateway runs in, and fails as its first input says. Each
failure must end the call with its error and no output returned (the slot
the work had filled shows its size alone: the host discards it), and the
host must serve the calls after it:
- a std::bad_alloc (thrown on the calling thread, or on a thread and
  rethrown after the join): failing_module:outOfMemory, "out of memory";
- another std::exception: failing_module:failed with its text;
- an exception that is no std::exception: failing_module:failed;
- the module's own error: its identifier and its message whole, 3000 bytes
  and more;
- an output the host cannot create: the host's out-of-memory error.
"""
import sys

from mexhost_client import arg, run_host, text_arg

LONG = "".join(f"word{k:05d} " for k in range(300))  # 3000 characters

# (what the call is, its inputs, the identifier, words of the message)
CASES = [
    ("std::bad_alloc", [arg([1.0])], "failing_module:outOfMemory", ["out of memory"]),
    ("std::runtime_error", [arg([2.0])], "failing_module:failed", ["a chunk of the batch failed"]),
    ("an int", [arg([3.0])], "failing_module:failed", ["no std::exception"]),
    ("the module's own error", [arg([4.0]), text_arg(LONG)], "failing_module:raised",
     [LONG + " (3000 bytes)"]),
    ("an output too large", [arg([5.0])], "mexhost:outOfMemory", ["out of memory"]),
    ("std::bad_alloc from a thread", [arg([6.0])], "failing_module:outOfMemory", ["out of memory"]),
]


def main(host, module):
    calls = []
    for _, inputs, _, _ in CASES:
        calls += [(1, inputs), (1, [arg([0.0])])]
    replies = run_host(host, module, calls)
    faults = []
    for k, (what, _, identifier, words) in enumerate(CASES):
        status, _, got_id, message, outputs = replies[2 * k]
        print(f"{what}: {status} {got_id} {message[:100]}")
        if status != "error" or got_id != identifier or any(w not in message for w in words) \
                or not all(v is None or v[2] == [] for v in outputs.values()):
            faults.append(f"{what}: expected {identifier} naming {[w[:40] for w in words]} and no "
                          f"output, got {status} {got_id} {message[:200]!r} {outputs}")
        after = replies[2 * k + 1]
        if after[0] != "ok" or after[4].get(0) != (1, 1, [1.0]):
            faults.append(f"the call after {what}: expected 1, got {after}")
    for fault in faults:
        print("FAULT:", fault)
    print(f"{len(calls)} calls, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
