"""The shared table of expected values (tests/fixture/dates.tsv), one row at a time
through single dates and all rows at once through the array functions."""

from __future__ import annotations

from typing import Any

import numpy as np
import pytest
from conftest import fields, fixture_rows, gregorian_date, refused

import zun

DAYS = fixture_rows("day")
DATES = fixture_rows("date")
TEXTS = fixture_rows("text")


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
    text = row["text"]
    if row["status"] != "ERR_NONE":
        expected = row["status"]
    elif abs(row["cycle"]) > 3300:
        expected = "ERR_CYCLE_RANGE"  # read, but a Date converts both ways
    else:
        date = zun.Date.parse(text)
        assert (date.cycle, date.year, date.month, date.day) == fields(row)
        assert zun.Date.parse(text.encode()) == date
        return
    with refused(expected):
        zun.Date.parse(text)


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
