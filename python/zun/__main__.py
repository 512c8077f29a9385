"""python3 -m zun TEXT...: converts date texts, in zun-convert's columns.

One tab-separated line for each text after a header line: the text, the date
(cycle-year-month-day), its day of the cycle, its JDN, its proleptic
Gregorian date in ISO 8601 form (astronomical years), ERR_NONE and an empty
message. A refused text gets the same seven columns, the date ones empty,
with its STATUS and a message; the others go on. With no TEXT, one text is
read from each line of standard input. Each text goes to the engine as the
bytes it was given, also when they are not UTF-8, up to a NUL byte if it holds
one; bytes that are not printable ASCII are shown as \\t, \\n, \\r, \\\\ or \\xNN.
Before a "--", -h or --help prints this and --version the version; every
other argument is a text. Exit status: 0 when every text converted, 1 when any
was refused, 2 when the output could not be written.
"""

from __future__ import annotations

import os
import sys
from collections.abc import Iterable, Iterator

from . import Date, ZunError, _STATUS, __version__

HEADER = "input\tdate\tday_of_cycle\tjdn\tgregorian\tstatus\tmessage"
_ESCAPES = {ord("\\"): "\\\\", ord("\t"): "\\t", ord("\n"): "\\n", ord("\r"): "\\r"}


def visible(text: bytes) -> str:
    """The bytes as printable ASCII, others escaped."""
    return "".join(_ESCAPES.get(b) or (chr(b) if 0x20 <= b < 0x7F else f"\\x{b:02x}")
                   for b in text)


def iso_date(year: int, month: int, day: int) -> str:
    """ISO 8601: years 0 to 9999 with four digits, others with a sign and at least four."""
    sign = "-" if year < 0 else ("+" if year > 9999 else "")
    return f"{sign}{abs(year):04d}-{month:02d}-{day:02d}"


def convert(text: bytes) -> tuple[str, bool]:
    """The output line of one date text, and whether it converted. As for
    every host of the library, a NUL byte ends the text that is read."""
    try:
        date = Date.parse(text.split(b"\0", 1)[0])
        gregorian = iso_date(*date.to_gregorian())
    except ZunError as e:
        return f"{visible(text)}\t\t\t\t\t{e.code}\t{_STATUS[e.status][1]}", False
    return (f"{visible(text)}\t{date}\t{date.day_of_cycle}\t{date.jdn}\t{gregorian}"
            f"\t{_STATUS[0][0]}\t", True)


def standard_input() -> Iterator[bytes]:
    # As zun-convert reads its lines: the line feed and a carriage return
    # before it are dropped.
    for line in sys.stdin.buffer:
        yield line.removesuffix(b"\n").removesuffix(b"\r")


def main(args: list[str] | None = None) -> int:
    args = list(sys.argv[1:] if args is None else args)
    # Before the first "--", -h, --help and --version are options; "--" itself
    # is no text. Every other argument is a text, also one that begins with '-'.
    end = args.index("--") if "--" in args else len(args)
    if "-h" in args[:end] or "--help" in args[:end]:
        print((__doc__ or "").strip())
        return 0
    if "--version" in args[:end]:
        print(f"python3 -m zun (zun) {__version__}")
        return 0
    del args[end:end + 1]
    # os.fsencode gives back the bytes of an argument that was not UTF-8.
    texts: Iterable[bytes] = [os.fsencode(arg) for arg in args] if args else standard_input()
    converted = True
    try:
        print(HEADER)
        for text in texts:
            line, ok = convert(text)
            print(line)
            converted = converted and ok
        sys.stdout.flush()
    except OSError as e:
        print(f"python3 -m zun: cannot write the output: {e}", file=sys.stderr)
        return 2
    return 0 if converted else 1


if __name__ == "__main__":
    sys.exit(main())
