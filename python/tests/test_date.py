"""zun.Date as a value, its errors, and the integers and texts it takes."""

from __future__ import annotations

import copy
import importlib.metadata
import pickle
from typing import Any, Callable

import numpy as np
import pytest
from conftest import OTHER_BOOL, refused

import zun

D = zun.Date(5, 540, 1, 1)


def test_version_is_the_headers() -> None:
    # The module's from the ZUN_VERSION_ macros, the package's as setup.py read them.
    assert zun.__version__ == importlib.metadata.version("zun")
    assert zun.__version__.count(".") == 2


def test_value_behaviour() -> None:
    assert (D.cycle, D.year, D.month, D.day) == (5, 540, 1, 1)
    assert repr(D) == "zun.Date(5, 540, 1, 1)" and eval(repr(D), {"zun": zun}) == D
    assert str(D) == "5-540-1-1"
    assert zun.Date(cycle=-5, year=540, month=1, day=1) == zun.Date.parse("-5-540-1-1")
    assert str(zun.Date(-5, 540, 1, 1)) == "-5-540-1-1"
    for name in ("cycle", "jdn", "month_length"):
        with pytest.raises(AttributeError):
            setattr(D, name, 1)
    with pytest.raises(TypeError):
        type("Later", (zun.Date,), {})  # final: a subclass could break its invariants
    assert pickle.loads(pickle.dumps(D)) == D and copy.deepcopy(D) == D
    match D:
        case zun.Date(5, year, month, day):
            assert (year, month, day) == (540, 1, 1)
        case _:
            pytest.fail("no match")


def test_order_and_hash_follow_the_calendar() -> None:
    # Across cycles, years and months, the calendar's order is the order of the JDNs.
    dates = [zun.Date(-1, 1689, 13, 29), zun.Date(0, 1, 1, 1), zun.Date(0, 1, 1, 29),
             zun.Date(0, 1, 2, 1), zun.Date(0, 2, 13, 29), zun.Date(5, 540, 1, 1),
             zun.Date(3300, 1689, 13, 29)]
    assert sorted(reversed(dates)) == dates
    assert [d.jdn for d in dates] == sorted(d.jdn for d in dates)
    assert len({zun.Date(5, 540, 1, 1), zun.Date.parse("540-1-1"), D}) == 1
    assert {D: 1}[zun.Date.from_jdn(D.jdn)] == 1
    assert len({zun.Date.from_jdn(j) for j in range(-3, 3)}) == 6  # JDN -1 included
    assert D != D + 1 and D <= D and D < D + 1 and not D > D
    assert D != "5-540-1-1" and D != D.jdn
    with pytest.raises(TypeError):
        D < D.jdn  # type: ignore[operator]  # noqa: B015


def test_zun_error() -> None:
    error = zun.ZunError(zun.ERR_DAY_RANGE, "5-540-1-31")
    assert isinstance(error, ValueError)
    assert (error.code, error.status, error.detail) == ("ERR_DAY_RANGE", 4, "5-540-1-31")
    assert str(error) == "day out of range for the month: 5-540-1-31"
    assert error.message == "day out of range for the month"
    copied = pickle.loads(pickle.dumps(error))
    assert (type(copied), copied.code, str(copied)) == (zun.ZunError, error.code, str(error))
    assert zun.ZunError(7).code == "ERR_UNKNOWN"  # 5, 7 and 11 name no status
    # Words of its own in place of the status's, as a refusal by a pattern has.
    said = zun.ZunError(zun.ERR_TEXT_MISMATCH, "text 'x'", "the text does not match %Y at byte 0")
    assert (said.code, said.message) == ("ERR_TEXT_MISMATCH", "the text does not match %Y at byte 0")
    assert str(said) == "the text does not match %Y at byte 0: text 'x'"
    copied = pickle.loads(pickle.dumps(said))
    assert (copied.message, str(copied)) == (said.message, str(said))


# A call that each status is raised by; ERR_DAY_OF_CYCLE_RANGE no exported
# function reports, and ERR_NONE is no refusal.
RAISED_BY: list[tuple[str, Callable[[], Any]]] = [
    ("ERR_YEAR_RANGE", lambda: zun.Date(5, 1690, 1, 1)),
    ("ERR_MONTH_RANGE", lambda: zun.Date.parse("540-14-1")),
    ("ERR_NO_MONTH_13", lambda: zun.Date(5, 1, 13, 1)),
    ("ERR_DAY_RANGE", lambda: zun.Date(5, 540, 1, 31)),
    ("ERR_CYCLE_RANGE", lambda: zun.Date.from_jdn(zun.Date(3300, 1689, 13, 29).jdn + 1)),
    ("ERR_CYCLE_RANGE", lambda: zun.Date(-3300, 1, 1, 1) - 1),
    ("ERR_EMPTY_TEXT", lambda: zun.Date.parse("")),
    ("ERR_SEPARATOR_COUNT", lambda: zun.Date.parse("5-540")),
    ("ERR_CE_RANGE", lambda: zun.Date(1, 495, 1, 17).to_gregorian()),
]


@pytest.mark.parametrize("code, call", RAISED_BY, ids=[code for code, _ in RAISED_BY])
def test_status(code: str, call: Callable[[], Any]) -> None:
    with refused(code):
        call()


def test_every_status_is_named_from_the_header() -> None:
    names = {name: value for value, name, _ in zun._zun._STATUS}
    assert names == {"ERR_NONE": 0, "ERR_YEAR_RANGE": 1, "ERR_MONTH_RANGE": 2,
                     "ERR_NO_MONTH_13": 3, "ERR_DAY_RANGE": 4, "ERR_CYCLE_RANGE": 6,
                     "ERR_DAY_OF_CYCLE_RANGE": 8, "ERR_EMPTY_TEXT": 9,
                     "ERR_SEPARATOR_COUNT": 10, "ERR_CE_RANGE": 12}
    for name, value in names.items():
        assert getattr(zun, name) == value
        assert zun.ZunError(value).code == name
    raised = {code for code, _ in RAISED_BY}
    assert raised == set(names) - {"ERR_NONE", "ERR_DAY_OF_CYCLE_RANGE"}


# Every function that takes an integer of the calendar, with a valid value.
INTEGER_TAKERS: list[tuple[str, Callable[[Any], Any]]] = [
    ("cycle", lambda v: zun.Date(v, 540, 1, 1)),
    ("year", lambda v: zun.Date(5, v, 1, 1)),
    ("month", lambda v: zun.Date(5, 540, v, 1)),
    ("day", lambda v: zun.Date(5, 540, 1, v)),
    ("jdn", lambda v: zun.Date.from_jdn(v)),
    ("year", lambda v: zun.is_long_year(v)),
]
# numpy's bools have __index__, and are no number either; nor is another bool type.
BAD_TYPES = [True, False, np.True_, np.False_, OTHER_BOOL, 1.0, 540.7, "1", b"1", None, [1], 1j]
WIDE = [2**31, -(2**31) - 1, 2**32 + 1, 2**63, -(2**64)]


@pytest.mark.parametrize("what, call", INTEGER_TAKERS, ids=[w for w, _ in INTEGER_TAKERS])
def test_integer_arguments(what: str, call: Callable[[Any], Any]) -> None:
    call(1)
    call(np.int64(1))  # an integer type with __index__
    call(np.int32(1))
    for value in BAD_TYPES:
        with pytest.raises(TypeError, match=what):
            call(value)
    for value in WIDE:
        # Never cut to 32 bits: 2**32 + 1 is not 1.
        with pytest.raises(OverflowError, match=f"{what} {value} does not fit in 32 bits"):
            call(value)
    for value in (2**31 - 1, -(2**31)):
        try:
            call(value)  # in 32 bits: the calendar judges it
        except zun.ZunError:
            pass


def test_messages_show_at_most_64_bytes_of_a_bad_input() -> None:
    with pytest.raises(OverflowError) as caught:
        zun.Date(10**70, 1, 1, 1)
    assert "(an int of 233 bits)" in str(caught.value)
    with pytest.raises(OverflowError) as caught:
        zun.Date(2**100_000, 1, 1, 1)  # too long to write in decimal at all
    assert len(str(caught.value)) < 100
    a = "a" * 62
    # (input, as the message shows it): 64 bytes of its UTF-8 at most, cut
    # before a character that would not fit whole, then "...".
    cases: list[tuple[str | bytes, str]] = [
        ("7" * 1000 + "-1-1", repr("7" * 64) + "..."),
        ("x" * 64, repr("x" * 64)),
        ("x" * 65, repr("x" * 64) + "..."),
        (a + "\u00e9", repr(a + "\u00e9")),  # 64 bytes in all
        (a + "a\u00e9", repr(a + "a") + "..."),  # the two bytes of \u00e9 would be 64 and 65
        (a + "\u20ac", repr(a) + "..."),  # three bytes, two of which fit
        (a[2:] + "\U0001f600", repr(a[2:] + "\U0001f600")),  # four bytes: 61 to 64
        (a[1:] + "\U0001f600", repr(a[1:]) + "..."),
        ("\u00e9" * 1000, repr("\u00e9" * 32) + "..."),
        (b"\xff" * 1000, repr(b"\xff" * 64) + "..."),  # bytes that are no UTF-8: cut at 64
        (b"x" * 63 + "\u00e9".encode(), repr(b"x" * 63) + "..."),
    ]
    for text, shown in cases:
        with pytest.raises(zun.ZunError) as refusal:
            zun.Date.parse(text)
        assert str(refusal.value).endswith(f"date text {shown}"), (text, str(refusal.value))
    # A pattern is shown by the same rule.
    with pytest.raises(zun.ZunError) as refusal:
        D.format(a + "a\u00e9%q" + "x" * 1_000_000)
    assert str(refusal.value).endswith(f"pattern {a + 'a'!r}... for 5-540-1-1")


def test_parse_reads_bytes() -> None:
    assert zun.Date.parse(b"5-540-1-1") == zun.Date.parse(bytearray(b"540-1-1")) == D
    assert zun.Date.parse(memoryview(b" 540-1-1"), strict=False) == D
    # A str of a command line or file name that was not UTF-8 gives back its bytes.
    undecodable = b"540-1-1\xff".decode("utf-8", "surrogateescape")
    assert zun.Date.parse(undecodable, strict=False) == zun.Date.parse(b"540-1-1\xff",
                                                                       strict=False) == D
    with refused("ERR_TEXT_FORM"):
        zun.Date.parse(undecodable)
    with refused("ERR_YEAR_RANGE"):
        zun.Date.parse("\xa0540-1-1")  # U+00A0 is two bytes that are no digits
    with pytest.raises(ValueError, match="NUL") as caught:
        zun.Date.parse("540-1-1\0-2")  # the engine would read only up to the NUL
    assert not isinstance(caught.value, zun.ZunError)
    with pytest.raises(UnicodeEncodeError):
        zun.Date.parse("540-1-1\ud800")  # a lone surrogate has no bytes
    with pytest.raises(TypeError, match="str or bytes"):
        zun.Date.parse(540)  # type: ignore[arg-type]
    with pytest.raises(TypeError, match="str or bytes"):
        zun.Date.parse(None)  # type: ignore[arg-type]
