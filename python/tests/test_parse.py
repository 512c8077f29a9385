"""Date.parse: a date text read strictly or leniently, a text read by a pattern,
and what a refusal says (the shared tables run in test_fixture.py)."""

from __future__ import annotations

import datetime
import gc
import sys
import tracemalloc
from typing import Any, Callable

import pytest
from conftest import refused

import zun

D = zun.Date(5, 540, 1, 1)


def test_strict_by_default_lenient_when_asked() -> None:
    # Typos that the library's own reading takes for other dates.
    typos: list[tuple[str | bytes, zun.Date]] = [
        ("565-12-1x7", zun.Date(5, 565, 12, 1)), ("565-1 2-17", zun.Date(5, 565, 1, 17)),
        ("565-12-17T10:00", zun.Date(5, 565, 12, 17)), (b" 540-1-1", D), ("540-1-1\xff", D)]
    for text, lenient in typos:
        with refused("ERR_TEXT_FORM"):
            zun.Date.parse(text)
        assert zun.Date.parse(text, strict=False) == lenient
    assert zun.Date.parse("0005-0540-001-01", strict=True) == D  # leading zeros are of the form
    with pytest.raises(zun.ZunError) as caught:
        zun.Date.parse("565-12-1x7")
    assert str(caught.value) == ("not a date text of the form [cycle-]year-month-day: "
                                 "date text '565-12-1x7'")


def test_pattern_positional_or_keyword() -> None:
    assert zun.Date.parse("1 Astarte 540", "%-d %B %Y") == D
    assert zun.Date.parse(b"1 ASTARTE 540", pattern="%-d %B %Y", strict=True) == D
    assert zun.Date.parse(bytearray(b"540/001"), "%Y/%j") == D
    assert zun.Date.parse("5-540-1-1", None) == zun.Date.parse("5-540-1-1", pattern=None) == D
    # A pattern is matched whole, so a lenient reading of it would be none.
    with pytest.raises(ValueError, match="strict=False") as caught:
        zun.Date.parse("540-1-1", "%Y-%-m-%-d", strict=False)
    assert not isinstance(caught.value, zun.ZunError)
    with pytest.raises(TypeError, match="a pattern must be str, not bytes"):
        zun.Date.parse("540-1-1", b"%Y-%-m-%-d")  # type: ignore[arg-type]
    with pytest.raises(TypeError):
        zun.Date.parse("540-1-1", None, False)  # type: ignore[misc]  # strict is keyword-only
    with pytest.raises(ValueError, match="pattern holds no NUL"):
        zun.Date.parse("540-1-1", "%Y-%-m-%-d\0")
    with pytest.raises(ValueError, match="date text holds no NUL"):
        zun.Date.parse("540-1-1\0", "%Y-%-m-%-d")
    with refused("ERR_PATTERN_LENGTH"):
        zun.Date.parse("540-1-1", "%Y-%-m-%-d" + "é" * 124)  # 258 bytes of UTF-8


# Patterns that name a whole date, some of them with the cycle.
ROUND_TRIP_PATTERNS = ["%K-%Y-%m-%d", "%A %e %b %Y, cycle %K", "%J", "%Q %K", "%i",
                       "%Y%j", "%a %-d %B %Y (%u) %K"]


@pytest.mark.parametrize("pattern", ROUND_TRIP_PATTERNS)
def test_what_format_writes_reads_back(pattern: str) -> None:
    cycles = (-1, 5) if "%K" in pattern or "%Y" not in pattern else (5,)
    for cycle in cycles:
        first = zun.Date(cycle, 1, 1, 1)
        for n in range(0, 616894, 997):
            date = first + n
            if pattern == "%i" and date.jdn < -32044:
                continue  # no Gregorian date before 1 March -4800
            assert zun.Date.parse(date.format(pattern), pattern) == date, (pattern, str(date))


def test_a_refusal_by_a_pattern_says_where() -> None:
    # The words of zun_parse_describe, as every host says them, then what was read.
    with pytest.raises(zun.ZunError) as caught:
        zun.Date.parse("565-1x-17", "%Y-%m-%d")
    error = caught.value
    assert (error.code, error.message) == ("ERR_TEXT_MISMATCH",
                                           "the text does not match %m at byte 4")
    assert str(error) == ("the text does not match %m at byte 4: "
                          "text '565-1x-17' by pattern '%Y-%m-%d'")
    # A bad pattern is judged before the text; both are shown cut to 64 bytes.
    with pytest.raises(zun.ZunError) as caught:
        zun.Date.parse("7" * 100, "%Y %H" + "x" * 100)
    assert caught.value.code == "ERR_PATTERN_DIRECTIVE"
    assert str(caught.value) == (f"unknown directive %H at byte 3: text {'7' * 64!r}... "
                                 f"by pattern {'%Y %H' + 'x' * 59!r}...")


def advice_of(error: zun.ZunError, text: str) -> str:
    """The advice of the Gregorian hint in a refusal of the text."""
    hint = f"; {text} reads as a Gregorian date: use "
    assert hint in str(error), str(error)
    return str(error).split(hint, 1)[1]


@pytest.mark.parametrize("text, kwargs, code", [
    ("2026-12-25", {}, "ERR_YEAR_RANGE"),
    ("2026-12-25", {"strict": False}, "ERR_YEAR_RANGE"),
    ("2026-12-25", {"pattern": "%Y-%m-%d"}, "ERR_YEAR_RANGE"),
    ("2026-12-25T10:00:00Z", {}, "ERR_YEAR_RANGE"),
    ("2026-12-25 10:00:00.5+01:00", {"strict": False}, "ERR_YEAR_RANGE"),
    # The library reads it as 5-540-1-1, but not strictly: a Gregorian date and time.
    ("0540-01-01T10:00", {}, "ERR_TEXT_FORM"),
])
def test_a_gregorian_date_gets_a_hint_that_works(text: str, kwargs: dict[str, Any],
                                                 code: str) -> None:
    with pytest.raises(zun.ZunError) as caught:
        zun.Date.parse(text, **kwargs)
    assert caught.value.code == code
    # The advice, run as it is written, gives the day.
    advice = advice_of(caught.value, text)
    day = eval(advice, {"Date": zun.Date, "datetime": datetime, "text": text})
    assert day.to_date() == datetime.date.fromisoformat(text[:10])


def test_no_hint_for_a_text_that_is_no_gregorian_date() -> None:
    for text in ("2026-02-29", "2026-13-01", "2026-1-25", "+2026-12-25x", "1690-01-01 25:00"):
        with pytest.raises(zun.ZunError) as caught:
            zun.Date.parse(text)
        assert "Gregorian" not in str(caught.value), text


def test_readings_leak_nothing() -> None:
    # Each reading succeeds or fails thousands of times: neither the texts and
    # patterns it is given nor the interpreter's memory may grow with the count.
    text, gregorian, pattern = "1 Astarte 540x", "2026-12-25T10:00", "%-d %B %Y"
    bad_pattern, data = "%Y %H" + "x" * 100, b"540-1-1x"
    calls: list[Callable[[], object]] = [
        lambda: zun.Date.parse(text, pattern),  # ERR_TEXT_MISMATCH
        lambda: zun.Date.parse(text[:-1], pattern=pattern),
        lambda: zun.Date.parse(gregorian),  # the hint
        lambda: zun.Date.parse(gregorian, pattern),
        lambda: zun.Date.parse(data),  # ERR_TEXT_FORM
        lambda: zun.Date.parse(data, strict=False),
        lambda: zun.Date.parse(text, bad_pattern),
        lambda: zun.Date.parse(text, pattern, strict=False),  # ValueError
        lambda: D.format(bad_pattern),
    ]
    held = (text, gregorian, pattern, bad_pattern, data)

    def run(call: Callable[[], object]) -> None:
        try:
            call()
        except ValueError:  # ZunError too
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
