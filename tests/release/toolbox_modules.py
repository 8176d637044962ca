"""The MATLAB toolbox archive as a user installs it: unzipped into an empty
folder, each module called there, by its own name, through the stand-in
MEX host of its platform (the Windows hosts under Wine).

    toolbox_modules.py ZIP WORK_DIR CALLS WORKED_EXAMPLES EXT=HOST...

CALLS holds the calls that the examples of the functions' help and the
GPT3 and Vienna delays of release_octave_delays.m made in the Octave
package (release_octave_check.m writes it), with their results: each
module of the toolbox must give the same bits. The hosts run in an empty
temporary folder outside the source tree, with no variable naming a GPT3
grid, so that GPT3 and the orography come from the modules themselves. slantfac must also give
every worked example of WORKED_EXAMPLES to nine digits. With SLANTFAC_WINE
set, a host named *.exe runs under it.
"""
import os
import shutil
import struct
import sys
import tempfile
import zipfile
from pathlib import Path

TESTS = Path(__file__).resolve().parents[1]
sys.path[:0] = [str(TESTS / "mexhost"), str(TESTS / "data")]
from mexhost_client import arg, run_host  # noqa: E402
from worked_examples import agrees_to_nine_digits, worked_examples  # noqa: E402


def recorded_calls(path):
    """{name: [(nlhs, [argument], [output], [value])]} of the calls file,
    arguments in the host's notation, outputs as (rows, cols, [bits]),
    values the double arguments as (rows, cols, [values]) (None for
    others)."""
    calls = {}
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if not line.strip():
            continue
        head, _, results = line.partition(" -> ")
        name, nlhs, *arguments = head.split()
        host_arguments = []
        argument_values = []
        for argument in arguments:
            kind, _, rest = argument.partition(":")
            if kind != "double":
                host_arguments.append(argument)  # char and cell: the host's notation already
                argument_values.append(None)
                continue
            shape, _, data = rest.partition("=")
            rows, cols = map(int, shape.split("x"))
            values = [struct.unpack(">d", bytes.fromhex(h))[0] for h in data.split(",") if h]
            host_arguments.append(arg(values, rows, cols, kind))
            argument_values.append((rows, cols, values))
        outputs = []
        for output in results.split():
            shape, _, data = output.partition(":")
            rows, cols = map(int, shape.split("x"))
            outputs.append((rows, cols, [h for h in data.split(",") if h]))
        calls.setdefault(name, []).append((int(nlhs), host_arguments, outputs, argument_values))
    return calls


def bits_of(values):
    return [struct.pack(">d", v).hex() for v in values]


def main(archive, work, calls_file, table, *hosts):
    work = Path(work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    with zipfile.ZipFile(archive) as toolbox:
        toolbox.extractall(work)
    folder = work / "slantfac"
    calls = recorded_calls(calls_file)
    # Every help file has its modules; the m-file functions
    # (matlab/toolbox/m_functions.txt) are code, not modules.
    m_functions = {line.strip() for line in (TESTS.parent / "matlab" / "toolbox" / "m_functions.txt")
                   .read_text(encoding="utf-8").splitlines()
                   if line.strip() and not line.startswith("#")}
    functions = sorted(path.stem for path in folder.glob("*.m")
                       if path.stem != "Contents" and path.stem not in m_functions)
    faults = []
    os.environ.pop("SLANTFAC_GPT3_GRID", None)
    user = tempfile.TemporaryDirectory(prefix="slantfac-user-")
    os.chdir(user.name)
    missing = sorted(set(functions) - set(calls))
    faults += [f"{name}: no call recorded from its example" for name in missing]
    wine = os.environ.get("SLANTFAC_WINE")
    for extension, host in (item.split("=", 1) for item in hosts):
        if host.endswith(".exe"):
            os.environ["SLANTFAC_EMULATOR"] = wine
        else:
            os.environ.pop("SLANTFAC_EMULATOR", None)
        for name in functions:
            module = folder / f"{name}.{extension}"
            if not module.is_file():
                faults.append(f"{module.name}: not in the toolbox")
                continue
            cases = calls.get(name, [])
            requests = [(nlhs, arguments) for nlhs, arguments, _, _ in cases]
            replies = run_host(host, str(module), requests)
            for k, ((nlhs, _, expected, _), reply) in enumerate(zip(cases, replies)):
                status, _, identifier, message, outputs = reply
                got = [outputs.get(slot) for slot in range(len(expected))]
                got = [(o[0], o[1], bits_of(o[2])) if o else None for o in got]
                if status != "ok" or got != [tuple(e) for e in expected]:
                    faults.append(f"{module.name}: example call {k + 1}: {status} {identifier} "
                                  f"{message} {got}, the Octave package gave {expected}")
        # The worked examples, through slantfac alone.
        module = folder / f"slantfac.{extension}"
        examples = worked_examples(table)
        replies = run_host(host, str(module), [
            (2, [arg([e.t]), arg([0.0, e.elevation]), arg([e.latitude, 0.0, e.height])])
            for e in examples])
        for example, (status, _, _, message, outputs) in zip(examples, replies):
            good = status == "ok" and all(
                outputs[slot] is not None and agrees_to_nine_digits(outputs[slot][2][0], printed)
                for slot, printed in ((0, example.hydrostatic), (1, example.wet)))
            if not good:
                faults.append(f"{module.name}: worked example {example}: {status} {message} {outputs}")
        print(f"{extension}: {len(functions)} modules, {sum(map(len, calls.values()))} example "
              f"calls and {len(examples)} worked examples")
    os.chdir(work)
    user.cleanup()
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
