"""python3 -m zun [--lenient | --pattern PATTERN] TEXT...: converts date texts, in
zun-convert's columns.

One tab-separated line for each text after a header line: the text, the date
(cycle-year-month-day), its day of the cycle, its JDN, its proleptic
Gregorian date in ISO 8601 form (astronomical years), ERR_NONE and an empty
message. A refused text gets the same seven columns, the date ones empty,
with its STATUS and a message; the others go on. A text is read strictly, as
zun-convert reads it: [-]cycle-year-month-day or year-month-day, digits and
'-' only, else ERR_TEXT_FORM; --lenient reads it as the library does
("540-1-1x" is 5-540-1-1), and --pattern PATTERN by the pattern, as
zun-convert --format writes it ("1 Astarte 540" by "%-d %B %Y"). With no
TEXT, one text is read from each line of standard input, as zun-convert
reads it: a line ends with a line feed, a carriage return or both, and a
UTF-8 byte-order mark at the start is skipped; a text longer than
zun-convert's longest line is refused as LINE_TOO_LONG, as there, showing
its start. Each text goes to the engine as the bytes it was given, also when
they are not UTF-8, up to a NUL byte if it holds one; bytes that are not
printable ASCII are shown as \\t, \\n, \\r, \\\\ or \\xNN.
Before a "--", -h or --help prints this, --version the version, and --lenient
and --pattern are options; every other argument is a text. Exit status: 0
when every text converted, 1 when any was refused, 2 when the options are
wrong or the output could not be written.
"""

from __future__ import annotations

import os
import re
import sys
from collections.abc import Callable, Iterable, Iterator

from . import Date, ZunError, _STATUS, __version__, _zun

# The most of a bad pattern that its message shows, as in zun-convert.
QUOTED_PATTERN_BYTES = 64
HEADER = "input\tdate\tday_of_cycle\tjdn\tgregorian\tstatus\tmessage"
_ESCAPES = {ord("\\"): "\\\\", ord("\t"): "\\t", ord("\n"): "\\n", ord("\r"): "\\r"}


def visible(text: bytes) -> str:
    """The bytes as printable ASCII, others escaped."""
    return "".join(_ESCAPES.get(b) or (chr(b) if 0x20 <= b < 0x7F else f"\\x{b:02x}")
                   for b in text)


def quoted_start(text: bytes) -> bytes:
    """What is shown of a text too long: at most its first bytes, not cutting
    a UTF-8 sequence in two."""
    end = min(len(text), _zun._LINE_QUOTED_BYTES)
    if end < len(text):
        # Back over continuation bytes (10xxxxxx) to the start of their sequence.
        for _ in range(3):
            if end == 0 or text[end] & 0xC0 != 0x80:
                break
            end -= 1
    return text[:end]


def convert(text: bytes, size: int | None = None, *, strict: bool = True,
            pattern: str | None = None) -> tuple[str, bool]:
    """The output line of one date text, and whether it converted: read
    strictly, leniently (strict=False) or by a pattern. As for every host of
    the library, a NUL byte ends the text that is read; read strictly, a text
    with bytes after a NUL is not of the form of a date text. size is the bytes of
    a line of which text holds only the start, when it is too long."""
    size = len(text) if size is None else size
    if size > _zun._LINE_MAX_BYTES:
        return (f"{visible(quoted_start(text))}\t\t\t\t\t{_zun._LINE_TOO_LONG}\tthe input holds "
                f"{size} bytes, more than {_zun._LINE_MAX_BYTES}; only its start is shown", False)
    read = text.split(b"\0", 1)[0]
    try:
        date = Date.parse(read, pattern) if pattern is not None else Date.parse(read, strict=strict)
        gregorian = date.format("%i")  # ISO 8601, as the library's one writer gives it
    except ZunError as e:
        # The status's own words, or where a text parts from the pattern.
        return f"{visible(text)}\t\t\t\t\t{e.code}\t{e.message}", False
    if strict and pattern is None and len(read) != len(text):
        # Bytes after a NUL: the library read the text up to it, but a date
        # text read strictly is the whole line, of digits and '-' only.
        name, words = _STATUS[_zun.ERR_TEXT_FORM]
        return f"{visible(text)}\t\t\t\t\t{name}\t{words}", False
    return (f"{visible(text)}\t{date}\t{date.day_of_cycle}\t{date.jdn}\t{gregorian}"
            f"\t{_STATUS[0][0]}\t", True)


# What one read of standard input asks for.
READ_BYTES = 1 << 16
LINE_END = re.compile(b"\r\n?|\n")


def read_lines(read: Callable[[int], bytes]) -> Iterator[tuple[bytes, int]]:
    """The lines of an input, cut as zun-convert cuts its own (the rule of
    zun_lines.h, whose values the module holds): each line
    without its end, and the bytes it holds. A line ends with a LF, a CR or a
    CR LF, also one that two reads cut in two; a UTF-8 byte-order mark at the
    start is skipped. Of a line too long only its start is held. read(n)
    gives at most n bytes, and b"" at the end."""
    limit = _zun._LINE_MAX_BYTES + 1  # enough to tell a line too long and show its start
    mark = _zun._BYTE_ORDER_MARK
    data = read(READ_BYTES)
    while data and len(data) < len(mark) and mark.startswith(data):
        more = read(READ_BYTES)
        if not more:
            break
        data += more
    data = data.removeprefix(mark) or read(READ_BYTES)
    held, size = b"", 0  # the line so far (its start when too long), and its bytes
    after_cr = False  # the last read ended with a CR: a LF first ends no line
    while data:
        start = 1 if after_cr and data.startswith(b"\n") else 0
        for end in LINE_END.finditer(data, start):
            piece = data[start:end.start()]
            yield held + piece[:limit - len(held)], size + len(piece)
            held, size = b"", 0
            start = end.end()
        after_cr = data.endswith(b"\r")
        if len(held) < limit:
            held += data[start:start + limit - len(held)]
        size += len(data) - start
        data = read(READ_BYTES)
    if size > 0:
        yield held, size


def standard_input() -> Iterator[tuple[bytes, int]]:
    # read1: the lines that have come in so far, not a wait for a whole block.
    stream = sys.stdin.buffer
    read: Callable[[int], bytes] = getattr(stream, "read1", stream.read)
    return read_lines(read)


def usage_error(message: str) -> int:
    print(f"python3 -m zun: {message}", file=sys.stderr)
    return 2


def pattern_fault(pattern: str) -> str | None:
    """Why a pattern cannot read dates (a bad directive, one that names no
    whole date), or None: the pattern's faults come before any text's."""
    try:
        Date.parse(b"", pattern)
    except UnicodeEncodeError:
        return "not UTF-8"
    except ZunError as e:
        if e.code.startswith("ERR_PATTERN_"):
            return e.message
    return None


def main(args: list[str] | None = None) -> int:
    args = list(sys.argv[1:] if args is None else args)
    # Before the first "--", -h, --help, --version, --lenient and --pattern
    # (with the next argument, or as --pattern=PATTERN) are options; "--"
    # itself is no text. Every other argument is a text, also one that begins
    # with '-'.
    end = args.index("--") if "--" in args else len(args)
    if "-h" in args[:end] or "--help" in args[:end]:
        print((__doc__ or "").strip())
        return 0
    if "--version" in args[:end]:
        print(f"python3 -m zun (zun) {__version__}")
        return 0
    strict, pattern, given = True, None, []
    i = 0
    while i < end:
        arg = args[i]
        if arg == "--lenient":
            strict = False
        elif arg == "--pattern" or arg.startswith("--pattern="):
            if arg == "--pattern":
                if i + 1 >= end:
                    return usage_error("--pattern needs a PATTERN")
                i += 1
                arg = "--pattern=" + args[i]
            pattern = arg.removeprefix("--pattern=")
        else:
            given.append(arg)
        i += 1
    texts_given = given + args[end + 1:]
    if pattern is not None:
        if not strict:
            return usage_error("--lenient reads date texts; a text read by --pattern matches "
                               "the pattern whole")
        fault = pattern_fault(pattern)
        if fault is not None:
            # Shown as zun-convert shows a bad pattern: its first bytes, visible.
            shown = visible(os.fsencode(pattern)[:QUOTED_PATTERN_BYTES])
            return usage_error(f'invalid pattern "{shown}": {fault}')
    # os.fsencode gives back the bytes of an argument that was not UTF-8.
    texts: Iterable[tuple[bytes, int]] = ([(text, len(text)) for text in
                                           map(os.fsencode, texts_given)]
                                          if texts_given else standard_input())
    converted = True
    try:
        print(HEADER)
        for text, size in texts:
            line, ok = convert(text, size, strict=strict, pattern=pattern)
            print(line)
            converted = converted and ok
        sys.stdout.flush()
    except OSError as e:
        print(f"python3 -m zun: cannot write the output: {e}", file=sys.stderr)
        return 2
    return 0 if converted else 1


if __name__ == "__main__":
    sys.exit(main())
