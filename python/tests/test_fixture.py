"""The shared tables of expected values: tests/fixture/dates.tsv, one row at a
time through single dates and all rows at once through the array functions,
its texts read strictly and leniently, tests/fixture/parses.tsv of texts read
by a pattern, and tests/fixture/messages.tsv of what every host says of a
refusal."""

from __future__ import annotations

import functools
import os
from collections.abc import Callable
from typing import Any

import numpy as np
import pytest
from conftest import PROJECT, fields, fixture_rows, gregorian_date, message_rows, refused

import zun
import zun_fixture  # type: ignore[import]  # on the path that conftest sets

DAYS = fixture_rows("day")
DATES = fixture_rows("date")
TEXTS = fixture_rows("text")
PARSES = os.environ.get("ZUN_PARSES", os.path.join(PROJECT, "tests", "fixture", "parses.tsv"))


@pytest.mark.parametrize("row", DAYS, ids=lambda r: str(r["jdn"]))
def test_day(row: dict[str, Any]) -> None:
    jdn = row["jdn"]
    if row["status"] != "ERR_NONE":
        # Beyond cycles -3300 to 3300 no Date exists, from either side.
        with refused(row["status"]):
            zun.Date.from_jdn(jdn)
        with refused(row["status"]):
            zun.Date(*fields(row))
        return
    date = zun.Date.from_jdn(jdn)
    assert (date.cycle, date.year, date.month, date.day) == fields(row)
    assert date == zun.Date(*fields(row)) and zun.Date(*fields(row)).jdn == jdn
    assert date.day_of_cycle == row["day_of_cycle"]
    assert date.month_length == row["month_length"]
    assert zun.is_long_year(date.year) is (row["long_year"] == 1)
    assert zun.Date.parse(str(date)) == date
    if row["gregorian"] == "none":
        with refused("ERR_CE_RANGE"):
            date.to_gregorian()
    else:
        assert date.to_gregorian() == gregorian_date(row["gregorian"])


@pytest.mark.parametrize("row", DATES, ids=lambda r: "{cycle}-{year}-{month}-{day}".format(**r))
def test_refused_date(row: dict[str, Any]) -> None:
    with refused(row["status"]):
        zun.Date(*fields(row))
    assert zun.is_long_year(row["year"]) is (row["long_year"] == 1)


@pytest.mark.parametrize("row", TEXTS, ids=lambda r: repr(r["text"]))
def test_text(row: dict[str, Any]) -> None:
    # Date.parse reads strictly (the column strict), and with strict=False as
    # the library reads (the column status).
    text = row["text"]
    for strict, status in ((True, row["strict"]), (False, row["status"])):
        if status != "ERR_NONE":
            expected = status
        elif abs(row["cycle"]) > 3300:
            expected = "ERR_CYCLE_RANGE"  # read, but a Date converts both ways
        else:
            date = zun.Date.parse(text, strict=strict)
            assert (date.cycle, date.year, date.month, date.day) == fields(row)
            assert zun.Date.parse(text.encode(), strict=strict) == date
            continue
        with refused(expected):
            zun.Date.parse(text, strict=strict)
        with refused(expected):
            zun.Date.parse(text.encode(), strict=strict)


def parse_rows() -> list[dict[str, Any]]:
    rows: list[dict[str, Any]] = zun_fixture.parse_rows(PARSES)
    assert rows, f"no rows in {PARSES}"
    return rows


@pytest.mark.parametrize("row", parse_rows(), ids=lambda r: f"line {r['line']}")
def test_text_read_by_a_pattern(row: dict[str, Any]) -> None:
    text, pattern, status = row["text"], row["pattern"], row["status"]
    if status == "ERR_NONE":
        assert zun.Date.parse(text, pattern) == zun.Date(*fields(row))
        assert zun.Date.parse(text.encode(), pattern=pattern) == zun.Date(*fields(row))
        return
    with pytest.raises(zun.ZunError) as caught:
        zun.Date.parse(text, pattern)
    assert (caught.value.code, caught.value.status) == (status, getattr(zun, status))
    # What every host says of it, then what was read.
    assert caught.value.message == row["message"]
    assert str(caught.value).startswith(f"{row['message']}: text ")


@pytest.mark.parametrize("row", message_rows(), ids=lambda r: f"line {r['line']}")
def test_a_refusal_says_what_every_host_says(row: dict[str, Any]) -> None:
    # Each way in that the row gives (the text read, the fields, the JDN), with
    # its detail; of a good date before 1 March -4800, its Gregorian date asked
    # for in each way that datetime and the formatter ask.
    status, message = row["status"], row["message"]
    refusals: list[tuple[Callable[[], object], str]] = []
    if status == "ERR_CE_RANGE":
        text = "{cycle}-{year}-{month}-{day}".format(**row)
        for date in (zun.Date.parse(row["text"]), zun.Date(*fields(row)),
                     zun.Date.from_jdn(row["jdn"])):
            refusals += [(date.to_gregorian, text), (date.to_date, text),
                         (functools.partial(date.format, "%i"), f"pattern '%i' for {text}")]
    else:
        if row["text"] is not None:
            refusals.append((lambda: zun.Date.parse(row["text"]), f"date text {row['text']!r}"))
        if row["cycle"] is not None:
            refusals.append((lambda: zun.Date(*fields(row)),
                             "{cycle}-{year}-{month}-{day}".format(**row)))
        if row["jdn"] is not None:
            refusals.append((lambda: zun.Date.from_jdn(row["jdn"]), f"JDN {row['jdn']}"))
    for refuse, detail in refusals:
        with pytest.raises(zun.ZunError) as caught:
            refuse()
        assert (caught.value.code, caught.value.message) == (status, message)
        assert str(caught.value) == f"{message}: {detail}"


def test_arrays_give_the_table() -> None:
    jdns = np.array([r["jdn"] for r in DAYS])
    for width in (np.int32, np.int64):
        rows = zun.from_jdn_array(jdns.astype(width))
        for row, got in zip(DAYS, rows):
            ok = row["status"] == "ERR_NONE"
            expected = fields(row) if ok else (0, 0, 0, 0)
            assert tuple(got)[:4] == expected and got["status"] == getattr(zun, row["status"])

    cases = DAYS + DATES
    columns = [np.array([r[name] for r in cases]) for name in ("cycle", "year", "month", "day")]
    jdn, status = zun.to_jdn_array(*columns)
    for row, got_jdn, got_status in zip(cases, jdn, status):
        assert got_status == getattr(zun, row["status"])
        assert got_jdn == (row["jdn"] if row["status"] == "ERR_NONE" else 0)
