"""Calendar arithmetic on zun.Date: every row of the shared table
tests/fixture/arithmetic.tsv, replace and the weekday as datetime.date has
them, the ends of months and years, and refusals that leak nothing."""

from __future__ import annotations

import datetime
import doctest
import gc
import random
import sys
import tracemalloc
from typing import Any, Callable

import numpy as np
import pytest
from conftest import OTHER_BOOL, arithmetic_rows, fields, refused, to_fields

import zun

ROWS = arithmetic_rows()
ADDS = [row for row in ROWS if row["op"] in ("add_days", "add_months", "add_years")]
SPANS = [row for row in ROWS if row["op"] in ("months_between", "years_between")]
D = zun.Date(5, 540, 1, 1)  # a long year: its month 1 has 30 days, month 2 30
FIRST = zun.Date(-3300, 1, 1, 1)
LAST = zun.Date(3300, 1689, 13, 29)


def row_id(row: dict[str, Any]) -> str:
    return f"{row['line']}-{row['op']}"


def date_or_status(values: tuple[int, int, int, int]) -> zun.Date | str:
    """The Date of the fields, or the code it is refused with."""
    try:
        return zun.Date(*values)
    except zun.ZunError as e:
        return e.code


@pytest.mark.parametrize("row", ADDS, ids=row_id)
def test_add_as_the_table(row: dict[str, Any]) -> None:
    date = date_or_status(fields(row))
    if isinstance(date, str):
        # Refused as zdate_to_jdn refuses it: no Date holds it to add to.
        assert (date, row["result"]) == (row["status"], 0)
        return
    op, n = row["op"], row["n"]
    add: Callable[..., zun.Date] = getattr(date, op)
    clamps = [True] if op == "add_days" else [True, False]
    if row["result"] == 0:
        for clamp in clamps:
            with refused(row["status"]):
                add(n) if op == "add_days" else add(n, clamp=clamp)
        if op == "add_days":
            with refused(row["status"]):
                date + n
            with refused(row["status"]):
                date - (-n)
        return
    assert row["status"] == "ERR_NONE"
    expected = zun.Date(*to_fields(row))
    assert add(n) == expected
    if op == "add_days":
        assert date + n == n + date == date - (-n) == expected
        if abs(n) <= 999_999_999:  # timedelta's range
            assert date + datetime.timedelta(days=n) == date - datetime.timedelta(days=-n)
            assert date + datetime.timedelta(days=n) == expected
    elif row["result"] == 1:
        assert add(n, clamp=False) == expected
    else:
        # Moved to fit: without clamping, the date the count reached (the
        # month reached, or the same month adding years, with the same day) is
        # refused as zun.Date refuses it.
        month = date.month if op == "add_years" else expected.month
        code = date_or_status((expected.cycle, expected.year, month, date.day))
        assert code in ("ERR_DAY_RANGE", "ERR_NO_MONTH_13")
        with refused(str(code)):
            add(n, clamp=False)


@pytest.mark.parametrize("row", SPANS, ids=row_id)
def test_between_as_the_table(row: dict[str, Any]) -> None:
    dates = []
    for values in (fields(row), to_fields(row)):  # `from` is judged first
        date = date_or_status(values)
        if isinstance(date, str):
            assert (date, row["result"]) == (row["status"], 0)
            return
        dates.append(date)
    assert (row["result"], row["status"]) == (1, "ERR_NONE")
    assert getattr(zun, row["op"])(*dates) == row["n"]


def test_the_table_holds_every_outcome() -> None:
    seen = {(row["op"], row["result"]) for row in ROWS}
    for op in ("add_months", "add_years"):
        assert {(op, 0), (op, 1), (op, 2)} <= seen
    assert {("add_days", 0), ("add_days", 1), ("months_between", 1), ("years_between", 1)} <= seen


def test_moved_dates_kept_and_refused() -> None:
    day_30 = D.replace(day=30)
    # 5-541-1 has 29 days, 5-541 no month 13.
    assert day_30.add_years(1) == zun.Date(5, 541, 1, 29)
    assert zun.Date(5, 540, 13, 29).add_years(1) == zun.Date(5, 541, 12, 29)
    # Refused, the date reached is said as zun.Date would say it.
    with pytest.raises(zun.ZunError) as caught:
        day_30.add_years(1, clamp=False)
    assert str(caught.value) == ("day 30 is outside 1 to 29, the days of month 1 of year 541: "
                                 "5-540-1-30 plus 1 year reaches 5-541-1-30")
    with refused("ERR_NO_MONTH_13"):
        zun.Date(5, 540, 13, 29).add_years(1, clamp=False)
    # Beyond the cycles no date is reached: the status's own words, and the move.
    with pytest.raises(zun.ZunError) as caught:
        LAST.add_months(1)
    assert str(caught.value) == "cycle out of range (-3300 to 3300): 3300-1689-13-29 plus 1 month"
    # A count beyond 32 bits (or 64) lies beyond the cycles from any date.
    for n in (2**31, -(2**31) - 1, 2**100, -(2**100)):
        steps: list[Callable[[int], zun.Date]] = [D.add_days, D.add_months, D.add_years,
                                                  lambda n: D + n, lambda n: D - n]
        for step in steps:
            with refused("ERR_CYCLE_RANGE"):
                step(n)
    # Days beyond 32 bits that stay in the cycles: the whole span of them, either way.
    span = LAST.jdn - FIRST.jdn
    assert span > 2**31
    assert FIRST.add_days(span) == FIRST + span == LAST and LAST.add_days(-span) == FIRST
    assert LAST - datetime.timedelta(days=999_999_999) == LAST.add_days(-999_999_999)


def test_months_and_years_between_in_both_directions() -> None:
    later = zun.Date(5, 541, 2, 29)  # 5-540 has 13 months
    assert zun.months_between(D, later) == 14 and zun.months_between(later, D) == -14
    assert zun.years_between(D, later) == 1 and zun.years_between(later, D) == -1
    assert zun.months_between(D, D) == zun.years_between(D, D) == 0
    assert zun.months_between(FIRST, LAST) == 6601 * 20890 - 1  # months of 6601 cycles
    assert zun.years_between(FIRST, LAST) == 6601 * 1689 - 1


# replace as datetime.date.replace has it: the fields given replaced, the
# others kept, a day that does not exist a ValueError.
REPLACED: list[tuple[dict[str, int | None], tuple[int, int, int, int]]] = [
    ({}, (5, 540, 1, 1)),
    ({"day": 30}, (5, 540, 1, 30)),
    ({"month": 13, "day": 29}, (5, 540, 13, 29)),
    ({"cycle": -1, "year": 1689}, (-1, 1689, 1, 1)),
    ({"cycle": 3300, "year": 1689, "month": 13, "day": 29}, (3300, 1689, 13, 29)),
    ({"month": None}, (5, 540, 1, 1)),  # None keeps a field, as leaving it out does
]
REFUSED_REPLACE: list[tuple[dict[str, int | None], str]] = [
    ({"day": 31}, "ERR_DAY_RANGE"),
    ({"year": 541, "month": 13}, "ERR_NO_MONTH_13"),
    ({"year": 1690}, "ERR_YEAR_RANGE"),
    ({"month": 0}, "ERR_MONTH_RANGE"),
    ({"cycle": 3301}, "ERR_CYCLE_RANGE"),
]


def test_replace_as_datetimes() -> None:
    gregorian = D.to_date()
    assert gregorian.replace() == gregorian and D.replace() == D  # both: no field, no change
    for changes, expected in REPLACED:
        assert D.replace(**changes) == D.__replace__(**changes) == zun.Date(*expected), changes
    with pytest.raises(ValueError):
        gregorian.replace(month=2, day=30)  # datetime refuses a day that does not exist ...
    for changes, code in REFUSED_REPLACE:
        with refused(code):  # ... and so does Date, with a ValueError that names why
            D.replace(**changes)
    with pytest.raises(TypeError):
        D.replace(5)  # type: ignore[misc]  # keyword-only: Date's first field is the cycle
    with pytest.raises(TypeError, match="day must be an int"):
        D.replace(day=1.0)  # type: ignore[arg-type]
    with pytest.raises(OverflowError, match="year 4294967836 does not fit in 32 bits"):
        D.replace(year=2**32 + 540)
    with pytest.raises(TypeError):
        D.replace(days=1)  # type: ignore[call-arg]


def test_weekday_as_datetimes() -> None:
    low = zun.Date.from_date(datetime.date.min).jdn
    high = zun.Date.from_date(datetime.date.max).jdn
    rng = random.Random(25)
    for jdn in [low, high, D.jdn] + [rng.randint(low, high) for _ in range(20_000)]:
        date = zun.Date.from_jdn(jdn)
        gregorian = date.to_date()
        assert (date.weekday(), date.isoweekday()) == (gregorian.weekday(),
                                                       gregorian.isoweekday()), date
    assert D.weekday() == 2 and D.format("%A") == "Wednesday"
    # Outside datetime's years the week runs on without a break: JDN 0 is a Monday.
    for date in (FIRST, zun.Date.from_jdn(-1), zun.Date.from_jdn(0), LAST - 7):
        days = [(date + i).isoweekday() for i in range(8)]
        assert days == [(date.isoweekday() - 1 + i) % 7 + 1 for i in range(8)]
        assert int(date.format("%u")) == date.isoweekday()  # the formatter's weekday agrees
    assert zun.Date.from_jdn(0).weekday() == 0


def test_ends_of_months_and_years() -> None:
    # Every day of a long year, a short one, and the years at the joins of
    # cycles and at the ends of the range: the day before the first day and
    # the day after the last lie in another month (year).
    years = [(5, 540), (5, 541), (4, 1689), (5, 1), (-3300, 1), (3300, 1689)]
    for cycle, year in years:
        first_of_year = zun.Date(cycle, year, 1, 1)
        months = 13 if zun.is_long_year(year) else 12
        last_of_year = zun.Date(cycle, year, months, 1).last_of_month()
        date = first_of_year
        while True:  # one day of each month
            first, last = date.first_of_month(), date.last_of_month()
            assert (first.cycle, first.year, first.month, first.day) == (cycle, year, date.month, 1)
            assert (last.cycle, last.year, last.month) == (cycle, year, date.month)
            assert last.day == date.month_length
            if first != FIRST:
                assert (first - 1).month != date.month
            if last != LAST:
                assert (last + 1).day == 1 and (last + 1).month != date.month
            assert date.first_of_year() == first_of_year and date.last_of_year() == last_of_year
            assert date.day_of_year == (date - first_of_year).days + 1
            if last == last_of_year:
                break
            date = last + 1
        if last_of_year != LAST:
            assert (last_of_year + 1).day_of_year == 1
        assert last_of_year.day_of_year == (last_of_year - first_of_year).days + 1
        assert last_of_year.day_of_year in range(354, 386)


@pytest.mark.parametrize("value", [True, np.True_, np.False_, OTHER_BOOL],
                         ids=["bool", "numpy.True_", "numpy.False_", "another bool type"])
def test_a_count_is_no_bool(value: Any) -> None:
    # A bool of any kind is no count, nor a field, though numpy's has __index__.
    counts: list[Callable[[Any], zun.Date]] = [D.add_days, D.add_months, D.add_years]
    for count in counts:
        with pytest.raises(TypeError, match="n must be an int, not"):
            count(value)
    with pytest.raises(TypeError, match="day must be an int, not"):
        D.replace(day=value)
    ops: list[Callable[[], object]] = [lambda: D + value, lambda: value + D, lambda: D - value]
    for op in ops:
        with pytest.raises(TypeError, match="unsupported operand"):
            op()
    one: Any = np.int32(1)
    assert D + np.int64(1) == one + D == D.add_days(np.uint8(1)) == D - np.int8(-1)


def test_arithmetic_type_errors() -> None:
    with pytest.raises(TypeError, match="n must be an int, not float"):
        D.add_months(1.5)  # type: ignore[arg-type]
    with pytest.raises(TypeError, match="n must be an int, not bool"):
        D.add_days(True)
    with pytest.raises(TypeError, match="n must be an int, not datetime.timedelta"):
        D.add_days(datetime.timedelta(1))  # type: ignore[arg-type]  # that is d + delta
    with pytest.raises(TypeError):
        D.add_days(1, clamp=False)  # type: ignore[call-arg]  # adding days never clamps
    with pytest.raises(TypeError):
        D.add_years(n=1)  # type: ignore[call-arg]  # positional only
    with pytest.raises(TypeError, match="zun.Date"):
        zun.months_between(D, D.jdn)  # type: ignore[arg-type]
    with pytest.raises(TypeError, match="zun.Date"):
        zun.years_between(D.to_date(), D)  # type: ignore[arg-type]


def test_docstring_examples() -> None:
    assert doctest.testmod(zun, optionflags=doctest.NORMALIZE_WHITESPACE).failed == 0


def test_refusals_leak_nothing() -> None:
    # Each call fails (or succeeds) thousands of times: neither the objects
    # it is given nor the interpreter's memory may grow with the count.
    wide = 2**100
    day = 31
    calls: list[Callable[[], object]] = [
        lambda: LAST.add_days(1),
        lambda: D.add_months(wide),
        lambda: D.replace(day=30).add_years(1, clamp=False),
        lambda: D.replace(day=day),
        lambda: D.replace(day="1"),  # type: ignore[arg-type]
        lambda: D.add_months("1"),  # type: ignore[arg-type]
        lambda: D.add_years(1, clamp=False, other=1),  # type: ignore[call-arg]
        lambda: zun.months_between(D, wide),  # type: ignore[arg-type]
        lambda: D + wide,
        lambda: LAST + datetime.timedelta(days=1),
        lambda: D.add_months(13).add_years(-1).add_days(5),
        lambda: zun.years_between(FIRST, LAST),
    ]
    held = (D, LAST, wide, day)

    def run(call: Callable[[], object]) -> None:
        try:
            call()
        except (zun.ZunError, TypeError, OverflowError):
            pass

    for call in calls:
        for _ in range(200):
            run(call)
        gc.collect()
        counts = [sys.getrefcount(value) for value in held]
        tracemalloc.start()
        try:
            before = tracemalloc.get_traced_memory()[0]
            for _ in range(5_000):
                run(call)
            gc.collect()
            grown = tracemalloc.get_traced_memory()[0] - before
        finally:
            tracemalloc.stop()
        assert [sys.getrefcount(value) for value in held] == counts
        assert grown < 20_000  # one object lost by each call would be 150 kB or more
