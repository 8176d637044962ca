"""Talking to the stand-in MEX host (mexhost, mexhost.exe) from the test
drivers."""
import os
import struct
import subprocess


def arg(values, rows=1, cols=None, kind="double"):
    """An argument in the host's notation: a rows x cols array of `kind`,
    its real data filled column-major from `values`."""
    values = list(values)
    if cols is None:
        cols = max(len(values), 1) // rows if rows else 0
    text = f"{kind}:{rows}x{cols}"
    if values:
        text += "=" + ",".join(repr(float(v)) for v in values)
    return text


def parse(reply):
    """A reply line as (status, created, identifier, message, outputs):
    outputs maps each slot to None (unset) or (rows, cols, values); after
    an error a slot the module had filled has its size alone, values []."""
    if reply.startswith("bad call: "):
        return "bad call", 0, "", reply.removeprefix("bad call: "), {}
    head, _, rest = reply.partition(" created=")
    created, _, rest = rest.partition(" ")
    identifier = message = ""
    if head == "error":
        identifier, _, rest = rest.removeprefix("id=").partition(" message=")
        message, _, rest = rest.partition(" out0=")
        rest = "out0=" + rest
    outputs = {}
    for item in rest.split():
        slot, _, value = item.partition("=")
        if value == "unset":
            outputs[int(slot[3:])] = None
            continue
        shape, _, data = value.partition(":")
        rows, cols = map(int, shape.split("x"))
        values = [struct.unpack(">d", bytes.fromhex(h))[0] for h in data.split(",") if h]
        outputs[int(slot[3:])] = (rows, cols, values)
    return head, int(created), identifier, message, outputs


def program_replies(command, lines, status=0, environment=None):
    """Sends the lines to one run of the command (a list: the program and
    its arguments; under the emulator named by SLANTFAC_EMULATOR, if set),
    with the variables of `environment` (a dict; None for none) added to its
    environment. Returns the reply lines, one per line sent; raises
    RuntimeError when the program ends with another exit status than
    `status` or fails to reply."""
    emulator = os.environ.get("SLANTFAC_EMULATOR")
    env = dict(os.environ, **(environment or {}))
    result = subprocess.run(([emulator] if emulator else []) + command,
                            input="".join(line + "\n" for line in lines),
                            capture_output=True, text=True, encoding="utf-8",
                            errors="surrogateescape", timeout=600, env=env)
    replies = result.stdout.splitlines()
    if result.returncode != status or len(replies) != len(lines):
        raise RuntimeError(f"{os.path.basename(command[0])} exited with {result.returncode} after "
                           f"{len(replies)} of {len(lines)} replies: {result.stderr.strip()}\n"
                           f"the lines sent: {lines!r}\nthe replies: {replies!r}")
    return replies


def host_replies(host, module, lines, status=0, environment=None):
    """The replies of one host process to the lines of the host's notation,
    as program_replies gives them."""
    return program_replies([host, module], lines, status, environment)


def hex_line(name, values):
    """A line of core_values' notation: the name, then each value as the 16
    hexadecimal digits of its bits."""
    return " ".join([name] + [struct.pack(">d", v).hex() for v in values])


def reply_bits(reply):
    """The bit patterns (as bits() gives them) of the values of a reply of
    the core's single-point program."""
    return [bits(struct.unpack(">d", bytes.fromhex(h))[0]) for h in reply.split()]


def core_values(program, lines):
    """reply_bits of each reply of the core's single-point program to the
    lines of its notation."""
    return [reply_bits(reply) for reply in program_replies([program], lines)]


def run_host(host, module, calls, status=0, environment=None):
    """Makes the calls, each (nlhs, [arguments]) or a line of the host's
    notation, through host_replies. Returns the replies, one per call,
    parsed (a bad call as ("bad call", 0, "", LINE, {}))."""
    lines = [call if isinstance(call, str) else f"{call[0]} {' '.join(call[1])}" for call in calls]
    return [parse(reply) for reply in host_replies(host, module, lines, status, environment)]


def bits(value):
    """A double's bit pattern, with every NaN counted as one."""
    if value != value:
        return "nan"
    return struct.pack(">d", value).hex()


def escaped(text):
    """Text in the host's escaped notation: its UTF-8 bytes, printable
    characters as they are, the others (and blank ' % , ; { }) as %XX."""
    data = text.encode("utf-8", "surrogatepass")
    return "".join(chr(b) if 32 < b < 127 and chr(b) not in "'%,;{}" else f"%{b:02X}" for b in data)


def text_arg(text):
    """A char row in the host's notation, of as many characters as MATLAB
    holds for the text (UTF-16 code units)."""
    units = len(text.encode("utf-16-le", "surrogatepass")) // 2
    return f"char:1x{units}'{escaped(text)}'"


def string_arg(text):
    """A string scalar (MATLAB's string class) in the host's notation."""
    return f"string:1x1'{escaped(text)}'"


def cell_arg(elements):
    """A 1xN cell array in the host's notation, of arguments in it."""
    return f"cell:1x{len(elements)}" + ("{" + ";".join(elements) + "}" if elements else "")
