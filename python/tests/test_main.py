"""python3 -m zun: zun-convert's default columns and status names."""

from __future__ import annotations

import os
import subprocess
import sys

from collections.abc import Callable, Iterator
from typing import Any

import pytest
from conftest import PROJECT, line_cases

from zun.__main__ import convert, read_lines

TOOL_TESTS = os.path.join(PROJECT, "tools", "zun-convert", "tests")
HEADER = b"input\tdate\tday_of_cycle\tjdn\tgregorian\tstatus\tmessage"


def run_with_errors(args: list[bytes], stdin: bytes = b"") -> subprocess.CompletedProcess[bytes]:
    return subprocess.run([sys.executable.encode(), b"-m", b"zun", *args], input=stdin,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)


def run(args: list[bytes], stdin: bytes = b"") -> tuple[int, list[bytes]]:
    proc = run_with_errors(args, stdin)
    assert proc.stderr == b""
    return proc.returncode, proc.stdout.split(b"\n")[:-1]


def test_arguments_not_utf8_go_on() -> None:
    # A byte that is no UTF-8 reaches the engine as itself; every argument gets its line.
    status, lines = run([b"540-1-1", b"\xff540-1-1", b"540-1-2\xff", b"--", b"-5-540-1-1",
                         b"1-13-1", b"4-1-1-1"])
    assert status == 1
    # Every row has the header's seven columns: a refused one, empty date columns.
    assert lines == [
        HEADER,
        b"540-1-1\t5-540-1-1\t196494\t2451934\t2001-01-24\tERR_NONE\t",
        b"\\xff540-1-1\t\t\t\t\tERR_YEAR_RANGE\tyear 0 is outside 1 to 1689",
        b"540-1-2\\xff\t\t\t\t\tERR_TEXT_FORM\tnot a date text of the form [cycle-]year-month-day",
        b"-5-540-1-1\t\t\t\t\tERR_CE_RANGE\tJDN -3717006 is before the first Gregorian date, "
        b"1 March -4800 (JDN -32044)",
        b"1-13-1\t\t\t\t\tERR_NO_MONTH_13\tyear 1 is short: it has no month 13",
        b"4-1-1-1\t4-1-1-1\t1\t1638547\t-0226-02-01\tERR_NONE\t",
    ]
    assert run([b"540-1-1", b"3300-1689-13-29"]) == (0, [
        HEADER,
        b"540-1-1\t5-540-1-1\t196494\t2451934\t2001-01-24\tERR_NONE\t",
        b"3300-1689-13-29\t3300-1689-13-29\t616894\t2035538064\t+5568401-10-29\tERR_NONE\t",
    ])


ROW_540_1_1 = b"\t5-540-1-1\t196494\t2451934\t2001-01-24\tERR_NONE\t"


def test_strict_lenient_and_by_a_pattern() -> None:
    # Strict by default, as zun-convert reads; --lenient as the library reads.
    form = b"\t\t\t\t\tERR_TEXT_FORM\tnot a date text of the form [cycle-]year-month-day"
    assert run([b"540-1-1x", b"540-1-1"]) == (1, [HEADER, b"540-1-1x" + form,
                                                 b"540-1-1" + ROW_540_1_1])
    assert run([b"540-1-1x", b"--lenient", b"--", b"--lenient"]) == (1, [
        HEADER, b"540-1-1x" + ROW_540_1_1,
        b"--lenient\t\t\t\t\tERR_YEAR_RANGE\tyear 0 is outside 1 to 1689"])
    # By a pattern, from arguments or lines; a refusal says where the text parts from it.
    by_pattern = [HEADER, b"1 Astarte 540" + ROW_540_1_1,
                  b"1 Astarte 540x\t\t\t\t\tERR_TEXT_MISMATCH\t"
                  b"the text goes on at byte 13, past the end of the pattern"]
    assert run([b"--pattern", b"%-d %B %Y", b"1 Astarte 540", b"1 Astarte 540x"]) == (1, by_pattern)
    assert run([b"--pattern=%-d %B %Y"], b"1 Astarte 540\r\n1 Astarte 540x\n") == (1, by_pattern)


@pytest.mark.parametrize("args, message", [
    ([b"--pattern", b"%Y-%H"], b'invalid pattern "%Y-%H": unknown directive %H at byte 3'),
    ([b"--pattern=%Y", b"540"], b'invalid pattern "%Y": the pattern names no whole date: '
                                 b"it needs %Y with a month and a day, %Y with %j, %J, %Q or %i"),
    ([b"--pattern=%J", b"--pattern"], b"--pattern needs a PATTERN"),
    ([b"--pattern", b"--", b"540-1-1"], b"--pattern needs a PATTERN"),
    ([b"--lenient", b"--pattern=%J", b"2451934"],
     b"--lenient reads date texts; a text read by --pattern matches the pattern whole"),
    # Shown as zun-convert shows a bad pattern: 64 bytes at most, escaped.
    ([b"--pattern=%J\xff\t" + b"x" * 70], b'invalid pattern "%J\\xff\\t' + b"x" * 60 + b'": not UTF-8'),
])
def test_wrong_options(args: list[bytes], message: bytes) -> None:
    proc = run_with_errors(args, b"540-1-1\n")
    assert (proc.returncode, proc.stdout) == (2, b"")
    assert proc.stderr == b"python3 -m zun: " + message + b"\n"


def test_standard_input_as_zun_convert_reads_it() -> None:
    # zun-convert's own inputs and expected lines agree in full: a refused
    # text is said in the words of every host.
    with open(os.path.join(TOOL_TESTS, "dates.txt"), "rb") as f:
        status, lines = run([], f.read())
    with open(os.path.join(TOOL_TESTS, "dates.expected"), "rb") as f:
        expected = f.read().split(b"\n")[:-1]
    assert status == 1 and len(lines) == len(expected) > 30
    assert lines == expected


def shown_rows(lines: list[bytes]) -> list[tuple[bytes, str, str]]:
    """The input, date and status columns of rows, as lines.tsv gives them."""
    columns = [line.split(b"\t") for line in lines]
    assert all(len(c) == 7 for c in columns)
    return [(c[0], c[1].decode(), c[5].decode()) for c in columns]


@pytest.mark.parametrize("case", line_cases(), ids=lambda case: f"line {case['line']}")
def test_standard_input_cut_as_zun_convert_cuts_it(case: dict[str, Any]) -> None:
    # The shared table of line ends, byte-order marks and lines too long,
    # which zun-convert's suite runs too: the same rows from the same bytes.
    status, lines = run([], case["input"])
    assert lines[0] == HEADER
    assert shown_rows(lines[1:]) == case["rows"]
    assert status == (0 if all(row[2] == "ERR_NONE" for row in case["rows"]) else 1)


def reads_of(data: bytes, size: int) -> Callable[[int], bytes]:
    """read(n) of data that gives at most `size` bytes at a time."""
    pieces: Iterator[bytes] = (data[i:i + size] for i in range(0, len(data), size))
    return lambda n: next(pieces, b"")


def test_lines_cut_by_any_reads() -> None:
    # Reads that end anywhere: inside a CR LF, a byte-order mark, a line too long.
    for case in line_cases():
        if len(case["input"]) > 20_000:
            continue
        for size in (1, 2, 3, 7, 4097):
            rows = [convert(text, length)[0].encode() for text, length in
                    read_lines(reads_of(case["input"], size))]
            assert shown_rows(rows) == case["rows"], (case["line"], size)


def test_a_text_too_long() -> None:
    # An argument is held to the line's limit too, with zun-convert's status and message.
    message = b"LINE_TOO_LONG\tthe input holds 4097 bytes, more than 4096; only its start is shown"
    too_long = b" " * 4090 + b"540-1-1"
    assert run([too_long, b"540-1-2"]) == (1, [
        HEADER, b" " * 64 + b"\t\t\t\t\t" + message,
        b"540-1-2\t5-540-1-2\t196495\t2451935\t2001-01-25\tERR_NONE\t"])
    assert run([], too_long + b"\n")[1][1] == b" " * 64 + b"\t\t\t\t\t" + message


def test_help_and_version() -> None:
    status, lines = run([b"--help"])
    assert status == 0 and lines[0].startswith(b"python3 -m zun [--lenient | --pattern PATTERN] ")
    status, lines = run([b"--version"])
    assert status == 0 and lines[0].startswith(b"python3 -m zun (zun) ")
    # After "--" they are texts like any other.
    assert run([b"--", b"--help"])[1][1] == b"--help\t\t\t\t\tERR_YEAR_RANGE\tyear 0 is outside 1 to 1689"
