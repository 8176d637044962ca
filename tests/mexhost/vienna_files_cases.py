"""slantfac_vienna_files through the stand-in host: the server paths of a
span as rows of character codes padded with blanks, the epochs, the
orography, the content codes and the descriptions, as many outputs as
asked for, with text given as char rows or string scalars; the core's
refusals under the identifier of the argument they name, with no output
made.

Usage: vienna_files_cases.py HOST MODULE
"""
import sys

from mexhost_client import arg, run_host, string_arg, text_arg

FOLDER = "trop_products/GRID/5x5/VMF3/VMF3_OP/"


def texts(output):
    """The rows of a text output (rows, cols, codes column-major)."""
    rows, cols, codes = output
    return ["".join(chr(int(codes[j * rows + i])) for j in range(cols)).rstrip(" ")
            for i in range(rows)]


def main(host, module):
    faults = []
    year_end = [text_arg("VMF3"), arg([58483 + 20 / 24]), arg([58484 + 1 / 24]),
                text_arg("resolution"), text_arg("5x5")]
    site = [string_arg("vmf3"), arg([58447.8]), arg([58448.1]), string_arg("Kind"), text_arg("gnss")]
    calls = [(6, year_end), (1, year_end), (3, site),
             (2, [text_arg("VMF3"), arg([54465.9]), arg([54466.5]), text_arg("Resolution"), text_arg("1x1")]),
             (1, [text_arg("VMF1"), arg([58447.0]), arg([58447.0]), text_arg("Variant"), text_arg("EI")]),
             (1, [text_arg("VMF3"), arg([58447.0]), arg([58446.0]), text_arg("Resolution"), text_arg("1x1")]),
             (1, [text_arg("VMF3"), arg([58447.0]), arg([58447.0]), text_arg("Resolutions"), text_arg("1x1")]),
             (1, [text_arg("VMF3"), arg([58447.0, 58448.0]), arg([58447.0])]),
             (7, year_end)]
    replies = run_host(host, module, calls)

    status, created, _, message, out = replies[0]
    if status != "ok" or created != 6:
        faults.append(f"the year's end: {status} {message} (created {created})")
    else:
        expected = [FOLDER + "2018/VMF3_20181231.H18", FOLDER + "2019/VMF3_20190101.H00",
                    FOLDER + "2019/VMF3_20190101.H06"]
        checks = [
            ("files", texts(out[0]), expected),
            ("file rows padded with blanks", out[0][:2], (3, max(map(len, expected)))),
            ("epochs", out[1][2], [58483.75, 58484.0, 58484.25, 58483.75, 58484.0, 58484.25,
                                   58485.0, 58486.0, 58486.0]),
            ("orography", texts(out[2]), ["station_coord_files/orography_ell_5x5"]),
            ("content", out[3][2], [3.0, 1.0, 0.0, 5.0, 5.0]),
            ("descriptions", texts(out[4])[1], "VMF3 operational grid, 5x5 degrees, 2019-01-01 00:00"),
            ("publication", texts(out[5])[0].startswith("operational files appear during the day"),
             True),
        ]
        for what, got, want in checks:
            if got != want:
                faults.append(f"the year's end, {what}: {got!r}, expected {want!r}")
    status, created, _, _, out = replies[1]
    if status != "ok" or created != 1 or texts(out[0])[0] != FOLDER + "2018/VMF3_20181231.H18":
        faults.append(f"one output: {replies[1]}")
    status, created, _, _, out = replies[2]
    if status != "ok" or texts(out[0]) != [
            "trop_products/GNSS/VMF3/VMF3_OP/daily/2018/2018329.vmf3_g",
            "trop_products/GNSS/VMF3/VMF3_OP/daily/2018/2018330.vmf3_g"] \
            or out[2][:2] != (0, 0) or out[1][2][:4] != [58447.0, 58448.0, 58447.75, 58448.75]:
        faults.append(f"site-wise: {replies[2]}")

    for reply, identifier, words in zip(replies[3:], [
            "slantfac_vienna_files:t0", "slantfac_vienna_files:variant", "slantfac_vienna_files:t1",
            "slantfac_vienna_files:option", "slantfac_vienna_files:t0",
            "slantfac_vienna_files:nargout"], [
            ["t0: ", "2008-01-01", "2007-12-31 18:00"], ["variant: ", "not era-interim"],
            ["t1: ", "at or after the span's start"], ["'Resolutions'", "'Resolution', 'Kind'"],
            ["t0 must be a real double scalar", "1x2"], ["at most six outputs", "7"]]):
        status, created, got, message, out = reply
        print(f"{identifier}: {status} {got} {message}")
        if status != "error" or got != identifier or created != 0 \
                or any(word not in message for word in words):
            faults.append(f"expected {identifier} naming {words}, got {status} {got} {message!r} "
                          f"(created {created})")
    for fault in faults:
        print("FAULT:", fault)
    print(f"slantfac_vienna_files: {len(calls)} calls, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
