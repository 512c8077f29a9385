"""Dates written by a pattern: date.format(pattern) and format(date, pattern)
against the shared table (tests/fixture/formats.tsv), and the pattern as a str."""

from __future__ import annotations

from typing import Any

import pytest
from conftest import fields, format_rows, refused

import zun

D = zun.Date(5, 540, 1, 1)


@pytest.mark.parametrize("row", format_rows(), ids=lambda r: f"line {r['line']}")
def test_table(row: dict[str, Any]) -> None:
    pattern, status = row["pattern"], row["status"]
    if status == "ERR_NONE":
        date = zun.Date(*fields(row))
        assert date.format(pattern) == row["text"]
        if pattern:  # format(date, "") is str(date), as for every object
            assert format(date, pattern) == row["text"]
        return
    try:
        date = zun.Date(*fields(row))
    except zun.ZunError as e:
        # No Date holds a date that is none: the constructor refuses it with
        # the table's status, unless the table names the pattern's fault,
        # which the formatter finds first.
        assert e.code == status or status.startswith("ERR_PATTERN_")
        return
    with refused(status):
        date.format(pattern)
    with refused(status):
        format(date, pattern)


def test_every_failure_of_the_formatter_is_named() -> None:
    # The formatter's and the pattern reader's, of one list in zun_format.h.
    names = {name: value for value, name, _ in zun._zun._FORMAT_ERRORS}
    assert names == {"ERR_PATTERN_DIRECTIVE": 101, "ERR_PATTERN_LONE_PERCENT": 102,
                     "ERR_PATTERN_LENGTH": 103, "ERR_TEXT_FORM": 104, "ERR_TEXT_MISMATCH": 105,
                     "ERR_PATTERN_INCOMPLETE": 106, "ERR_FIELD_CONFLICT": 107}
    for name, value in names.items():
        assert getattr(zun, name) == value
        assert zun.ZunError(value).code == name


@pytest.mark.parametrize("pattern, message", [
    ("%B %q", "unknown directive %q at byte 3"),
    ("%Y-%-e", "unknown directive %-e at byte 3"),
    ("%\x01", "unknown directive %\\x01 at byte 0"),  # a byte that is no printable ASCII
    ("é %Y %", "the pattern ends with a lone '%' at byte 6"),  # bytes of UTF-8 counted
    ("x" * 257, "pattern longer than 256 bytes"),
])
def test_a_bad_pattern_says_where(pattern: str, message: str) -> None:
    # The words of zun_format_describe_pattern, as every host says them, in
    # format and in parse alike.
    with pytest.raises(zun.ZunError) as caught:
        D.format(pattern)
    assert caught.value.message == message
    assert str(caught.value).startswith(f"{message}: pattern {pattern[:64]!r}")
    with pytest.raises(zun.ZunError) as parsed:
        zun.Date.parse("5-540-1-1", pattern)
    assert (parsed.value.code, parsed.value.message) == (caught.value.code, message)


def test_format_spec() -> None:
    assert format(D, "") == str(D) == f"{D}" == "5-540-1-1"
    assert D.format("") == ""
    assert f"{D:%-d %B %Y}" == "1 Astarte 540"
    assert "{:%A}".format(D) == "Wednesday"


def test_the_pattern_is_a_str_of_up_to_256_bytes() -> None:
    assert D.format("%d. %B — Tag %j") == "01. Astarte — Tag 001"
    assert D.format("é" * 128) == "é" * 128  # 256 bytes in UTF-8
    with refused("ERR_PATTERN_LENGTH"):
        D.format("é" * 128 + "x")
    with pytest.raises(TypeError, match="a pattern must be str, not bytes"):
        D.format(b"%Y")  # type: ignore[arg-type]
    with pytest.raises(TypeError):
        format(D, 5)  # type: ignore[arg-type]
    with pytest.raises(ValueError, match="NUL"):
        D.format("%Y\0%q")
    with pytest.raises(UnicodeEncodeError):
        D.format("%Y\udcff")
