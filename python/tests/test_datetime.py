"""zun.Date with datetime: conversions both ways, and date arithmetic."""

from __future__ import annotations

import datetime
import os
import subprocess
import sys
from typing import Any, Callable

import pytest
from conftest import PROJECT, fixture_rows, gregorian_date, refused

import zun
import zun_fixture  # type: ignore[import]  # on the path that conftest sets

DATETIMES = os.environ.get("ZUN_DATETIMES",
                           os.path.join(PROJECT, "tests", "fixture", "datetimes.tsv"))

D = zun.Date(5, 540, 1, 1)  # 2001-01-24
FIRST = zun.Date(-3300, 1, 1, 1)
LAST = zun.Date(3300, 1689, 13, 29)
ONE_DAY = datetime.timedelta(days=1)
# The JDN of 0001-01-01, datetime's ordinal 1, as the shared table states it.
JDN_OF_ORDINAL_1: int = next(r["jdn"] for r in fixture_rows("day") if r["gregorian"] == "0001-01-01")


def test_every_day_of_a_cycle_round_trips() -> None:
    # Cycle 5 runs from 1463 to 3152, within datetime's years; datetime's own
    # day count is the oracle.
    first, last = zun.Date(5, 1, 1, 1).jdn, zun.Date(5, 1689, 13, 29).jdn
    assert last - first + 1 == 616894
    from_jdn, from_date, to_date = zun.Date.from_jdn, zun.Date.from_date, zun.Date.to_date
    fromordinal = datetime.date.fromordinal
    wrong = []
    before = from_jdn(first - 1)
    for jdn in range(first, last + 1):
        date = from_jdn(jdn)
        day = fromordinal(jdn - JDN_OF_ORDINAL_1 + 1)
        if to_date(date) != day or from_date(day) != date or before + 1 != date:
            wrong.append(jdn)
        before = date
    assert wrong == []


def test_datetime_range() -> None:
    assert zun.Date.from_date(datetime.date.min).to_date() == datetime.date.min
    assert zun.Date.from_date(datetime.date.max).to_date() == datetime.date.max
    assert zun.Date.from_date(datetime.date(2001, 1, 24)) == D
    assert zun.Date.from_date(datetime.datetime(2001, 1, 24, 23, 59)) == D  # the day of it
    for date, message in [
        (zun.Date.from_date(datetime.date.min) - 1, "4-228-2-22 lies in the Gregorian year 0; "),
        (zun.Date.from_date(datetime.date.max) + 1, "lies in the Gregorian year 10000; "),
        (zun.Date(4, 1, 1, 1), "lies in the Gregorian year -226; "),
    ]:
        with pytest.raises(ValueError, match=message + "datetime.date holds years 1 to 9999"):
            date.to_date()
    with refused("ERR_CE_RANGE"):
        zun.Date(0, 1, 1, 1).to_date()  # before 1 March -4800: no Gregorian date at all
    with pytest.raises(TypeError, match="datetime.date"):
        zun.Date.from_date("2001-01-24")  # type: ignore[arg-type]


def test_today() -> None:
    before = datetime.date.today()
    today = zun.Date.today()
    assert today.to_date() in (before, datetime.date.today())  # midnight may pass


def test_today_is_local() -> None:
    # At every moment, 14 hours ahead of UTC and 12 behind it are on different
    # days: Date.today() follows the time zone, as datetime.date.today() does.
    script = ("import datetime, zun\n"
              "before = datetime.date.today()\n"
              "today = zun.Date.today().to_date()\n"
              "assert today in (before, datetime.date.today()), today\n"
              "print(today)")
    days = set()
    for zone in ("ahead-14", "behind+12"):  # POSIX TZ: the offset west of UTC
        proc = subprocess.run([sys.executable, "-c", script], stdout=subprocess.PIPE,
                              env={**os.environ, "TZ": zone}, timeout=60, check=True)
        days.add(proc.stdout)
    assert len(days) == 2


def test_from_a_datetime_its_date_as_written() -> None:
    # The calendar date that a datetime holds, wherever its time zone lies:
    # not moved to UTC or to local time.
    for hours in (-12, 0, 5.5, 14):
        zone = datetime.timezone(datetime.timedelta(hours=hours))
        for written in (datetime.datetime(2001, 1, 24, 0, 0, tzinfo=zone),
                        datetime.datetime(2001, 1, 24, 23, 59, 59, 999999, tzinfo=zone)):
            assert zun.Date.from_date(written) == D
    assert zun.Date.from_date(datetime.datetime.min) == zun.Date.from_date(datetime.date.min)
    assert zun.Date.from_date(datetime.datetime.max) == zun.Date.from_date(datetime.date.max)
    with pytest.raises(TypeError, match="datetime.date or datetime.datetime, not datetime.time"):
        zun.Date.from_date(datetime.time(10))  # type: ignore[arg-type]


def datetime_rows() -> list[dict[str, Any]]:
    rows: list[dict[str, Any]] = zun_fixture.datetime_rows(DATETIMES)
    assert rows, f"no rows in {DATETIMES}"
    return rows


@pytest.mark.parametrize("row", datetime_rows(), ids=lambda r: repr(r["text"]))
def test_gregorian_texts(row: dict[str, Any]) -> None:
    # The shared table of ISO dates and date-times: what Python's own reader
    # reads of them gives its day through from_date, and Date.parse hints at
    # each of them that it refuses, and at no other text.
    text, date = row["text"], row["date"]
    try:
        written = datetime.datetime.fromisoformat(text)
    except ValueError:
        written = None  # beyond datetime's years, or a form that Python does not read
    if written is not None and date is not None:
        assert zun.Date.from_date(written).to_gregorian() == gregorian_date(date)
    try:
        zun.Date.parse(text)
    except zun.ZunError as e:
        assert (f"; {text} reads as a Gregorian date: " in str(e)) is (date is not None)


@pytest.mark.parametrize("delta", [
    datetime.timedelta(days=3), datetime.timedelta(days=-400), datetime.timedelta(hours=-1),
    datetime.timedelta(days=1, seconds=86399), datetime.timedelta(microseconds=-1),
])
def test_timedelta_arithmetic_is_datetimes(delta: datetime.timedelta) -> None:
    # Whole days only, as datetime.date counts them: timedelta(hours=-1) is the day before.
    assert (D + delta).to_date() == D.to_date() + delta
    assert (delta + D).to_date() == delta + D.to_date()
    assert (D - delta).to_date() == D.to_date() - delta


def test_whole_days() -> None:
    assert D + 1 == 1 + D == zun.Date(5, 540, 1, 2)
    assert D - 1 == zun.Date(5, 539, 12, 30)
    assert D + 400 - D == datetime.timedelta(days=400) and D - (D + 400) == -400 * ONE_DAY
    assert zun.Date(-1, 1689, 13, 29) + 1 == zun.Date(0, 1, 1, 1)
    assert LAST - 616894 + 1 == zun.Date(3300, 1, 1, 1)


def test_arithmetic_at_the_ends() -> None:
    assert FIRST - FIRST == datetime.timedelta(0)
    steps: list[Callable[[], zun.Date]] = [
        lambda: LAST + 1, lambda: FIRST - 1, lambda: D + 2**100, lambda: D - 2**100,
        lambda: LAST + ONE_DAY, lambda: D + (-(2**40))]
    for step in steps:
        with refused("ERR_CYCLE_RANGE"):
            step()
    with pytest.raises(OverflowError):
        LAST - FIRST  # 4071 million days: beyond timedelta's 999999999


# Each is a TypeError at run time, and each but bool (an int to the type
# checker) one that mypy finds: the test run's mypy holds every ignore used.
@pytest.mark.parametrize("step", [
    lambda: D + True,
    lambda: D + 1.5,  # type: ignore[operator]
    lambda: D + "1",  # type: ignore[operator]
    lambda: D + D,  # type: ignore[operator]
    lambda: 1 - D,  # type: ignore[operator]
    lambda: D - 1.0,  # type: ignore[operator]
    lambda: datetime.timedelta(1) - D,  # type: ignore[operator]
    lambda: D + datetime.date(2001, 1, 24),  # type: ignore[operator]
], ids=["bool", "float", "str", "date", "int-date", "minus-float", "delta-date", "datetime"])
def test_arithmetic_type_errors(step: Any) -> None:
    with pytest.raises(TypeError):
        step()
