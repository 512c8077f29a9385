"""Shared pieces of the package's tests, which run against the installed zun.

The shared tables of expected values lie in the project at
tests/fixture/dates.tsv, tests/fixture/formats.tsv,
tests/fixture/arithmetic.tsv, tests/fixture/lines.tsv and
tests/fixture/messages.tsv (ZUN_FIXTURE, ZUN_FORMATS, ZUN_ARITHMETIC,
ZUN_LINES and ZUN_MESSAGES may name other copies), read by the project's
reader of them, tests/fixture/zun_fixture.py.
"""

from __future__ import annotations

import contextlib
import os
import sys
from collections.abc import Iterator
from typing import Any

import pytest

import zun

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(os.path.dirname(HERE))
FIXTURE = os.environ.get("ZUN_FIXTURE", os.path.join(PROJECT, "tests", "fixture", "dates.tsv"))
FORMATS = os.environ.get("ZUN_FORMATS", os.path.join(PROJECT, "tests", "fixture", "formats.tsv"))
ARITHMETIC = os.environ.get("ZUN_ARITHMETIC",
                            os.path.join(PROJECT, "tests", "fixture", "arithmetic.tsv"))
LINES = os.environ.get("ZUN_LINES", os.path.join(PROJECT, "tests", "fixture", "lines.tsv"))
MESSAGES = os.environ.get("ZUN_MESSAGES",
                          os.path.join(PROJECT, "tests", "fixture", "messages.tsv"))
sys.path.insert(0, os.path.join(PROJECT, "tests", "fixture"))
import zun_fixture  # type: ignore[import]  # noqa: E402  found on the path just set

gregorian_date = zun_fixture.gregorian_date


def _one(self: object) -> int:
    return 1


# A value of a bool type of another library, with __index__ as numpy's bool_
# has: no number, though it gives one.
OTHER_BOOL: Any = type("bool", (), {"__index__": _one})()


def fixture_rows(kind: str) -> list[dict[str, Any]]:
    """The fixture's rows of one kind, as zun_fixture reads them."""
    rows: list[dict[str, Any]] = [row for row in zun_fixture.rows(FIXTURE) if row["kind"] == kind]
    assert rows, f"no rows of kind {kind} in {FIXTURE}"
    return rows


def format_rows() -> list[dict[str, Any]]:
    """The rows of the table of dates written by a pattern."""
    rows: list[dict[str, Any]] = zun_fixture.rows(FORMATS)
    assert rows, f"no rows in {FORMATS}"
    return rows


def arithmetic_rows() -> list[dict[str, Any]]:
    """The rows of the table of dates moved and spans counted."""
    rows: list[dict[str, Any]] = zun_fixture.arithmetic_rows(ARITHMETIC)
    assert rows, f"no rows in {ARITHMETIC}"
    return rows


def line_cases() -> list[dict[str, Any]]:
    """The cases of the table of standard input cut into lines, which
    zun-convert's suite runs too."""
    cases: list[dict[str, Any]] = zun_fixture.line_cases(LINES)
    assert cases, f"no rows in {LINES}"
    return cases


def message_rows() -> list[dict[str, Any]]:
    """The rows of the table of refusals and what every host says of them."""
    rows: list[dict[str, Any]] = zun_fixture.message_rows(MESSAGES)
    assert rows, f"no rows in {MESSAGES}"
    return rows


def fields(row: dict[str, Any]) -> tuple[int, int, int, int]:
    return row["cycle"], row["year"], row["month"], row["day"]


def to_fields(row: dict[str, Any]) -> tuple[int, int, int, int]:
    """The second date of an arithmetic.tsv row: the one reached, or `to`."""
    return row["to_cycle"], row["to_year"], row["to_month"], row["to_day"]


@contextlib.contextmanager
def refused(code: str) -> Iterator[None]:
    """Like pytest.raises(zun.ZunError), and checks the code and its number."""
    with pytest.raises(zun.ZunError) as caught:
        yield
    assert caught.value.code == code
    assert caught.value.status == getattr(zun, code)
