"""from_jdn_array, to_jdn_array and add_months_array: equal to single calls, a
status per entry."""

from __future__ import annotations

import sys
from typing import Any, Callable

import numpy as np
import pytest
from conftest import arithmetic_rows, fields, to_fields

import zun

FIRST = zun.Date(-3300, 1, 1, 1).jdn
LAST = zun.Date(3300, 1689, 13, 29).jdn


def single(jdn: int) -> tuple[int, int, int, int, int]:
    try:
        d = zun.Date.from_jdn(jdn)
    except zun.ZunError as e:
        return 0, 0, 0, 0, e.status
    except OverflowError:
        return 0, 0, 0, 0, zun.ERR_CYCLE_RANGE
    return d.cycle, d.year, d.month, d.day, zun.ERR_NONE


def spread(n: int) -> Any:
    """JDNs over the whole 32-bit range, its ends and the ends of the cycles."""
    rng = np.random.default_rng(17)
    ends = [-(2**31), 2**31 - 1, FIRST - 1, FIRST, LAST, LAST + 1, 0, -1]
    return np.concatenate([ends, rng.integers(-(2**31), 2**31, n, dtype=np.int64)])


def test_from_jdn_array_equals_single_calls() -> None:
    # Large enough to be split among threads; one thread must give the same.
    jdns = spread(300_000)
    rows = zun.from_jdn_array(jdns)
    assert rows.dtype.names == ("cycle", "year", "month", "day", "status")
    assert all(rows.dtype[name] == np.int32 for name in rows.dtype.names)
    assert rows.shape == jdns.shape
    assert rows.tolist() == [single(int(j)) for j in jdns]
    assert np.array_equal(zun.from_jdn_array(jdns.astype(np.int32), threads=1), rows)
    assert np.array_equal(zun.from_jdn_array(jdns[::-1])[::-1], rows)  # not contiguous
    assert np.count_nonzero(rows["status"]) > 0  # the spread holds refused JDNs


def test_from_jdn_array_beyond_32_bits() -> None:
    wide = np.array([2**31, -(2**31) - 1, 2**62, -(2**63), 2451934])
    rows = zun.from_jdn_array(wide)
    assert rows.tolist() == [(0, 0, 0, 0, zun.ERR_CYCLE_RANGE)] * 4 + [(5, 540, 1, 1, 0)]
    unsigned = zun.from_jdn_array(np.array([2**64 - 1, 2451934], dtype=np.uint64))
    assert unsigned.tolist() == [(0, 0, 0, 0, zun.ERR_CYCLE_RANGE), (5, 540, 1, 1, 0)]
    small = zun.from_jdn_array(np.array([0, 255], dtype=np.uint8))
    assert small.tolist() == [single(0), single(255)]
    assert zun.from_jdn_array([2451934]).tolist() == [(5, 540, 1, 1, 0)]  # a list reads as int64


def test_lists_of_ints_beyond_64_bits() -> None:
    # Each entry of a list is judged alone: an int beyond 64 bits is one entry
    # out of range, as in a uint64 array, not a TypeError for the whole call.
    beyond = (0, 0, 0, 0, zun.ERR_CYCLE_RANGE)
    assert zun.from_jdn_array([2**64, 2451934]).tolist() == [beyond, (5, 540, 1, 1, 0)]
    assert zun.from_jdn_array([2**63, -1]).tolist() == [beyond, single(-1)]
    mixed: Any = (-(2**100), np.uint64(2**64 - 1), np.int8(0))
    assert zun.from_jdn_array(mixed).tolist() == [beyond, beyond, single(0)]
    jdn, status = zun.to_jdn_array([5, 2**70], [540, 540], [1, 1], [2**70, 1])
    assert jdn.tolist() == [0, 0] and status.tolist() == [zun.ERR_DAY_RANGE, zun.ERR_CYCLE_RANGE]
    wide_counts: list[Any] = [2**70, [2**70, -(2**70)]]
    for counts in wide_counts:
        jdn, status = zun.add_months_array([2451934, 2451934], counts)
        assert jdn.tolist() == [0, 0] and status.tolist() == [zun.ERR_CYCLE_RANGE] * 2
    assert zun.add_months_array((2451934,), np.int16(12))[0].tolist() == [2452289]


@pytest.mark.parametrize("bad", [True, np.True_, np.False_, 1.5, "1", None],
                         ids=["bool", "numpy.True_", "numpy.False_", "float", "str", "None"])
def test_lists_hold_integers(bad: Any) -> None:
    # numpy would read [True, 1] as [1, 1]: a bool of any kind is no integer.
    name = type(bad).__name__
    with pytest.raises(TypeError, match=f"jdns must hold integers, not {name}"):
        zun.from_jdn_array([2451934, bad])
    with pytest.raises(TypeError, match=f"day must hold integers, not {name}"):
        zun.to_jdn_array([5], [540], [1], (bad,))
    with pytest.raises(TypeError, match=f"n must hold integers, not {name}"):
        zun.add_months_array([2451934], bad)
    with pytest.raises(TypeError, match=f"n must hold integers, not {name}"):
        zun.add_months_array([2451934, 0], [1, bad])


def test_threads_of_any_integer_type() -> None:
    jdns = spread(200_000)
    rows = zun.from_jdn_array(jdns)
    integer_types: list[Any] = [np.int64(4), np.int32(1), np.uint8(3)]
    for threads in integer_types:
        assert np.array_equal(zun.from_jdn_array(jdns, threads=threads), rows)
    assert zun.to_jdn_array([5], [540], [1], [1], threads=np.int64(2))[0].tolist() == [2451934]
    assert zun.add_months_array([2451934], 12, threads=np.int16(2))[0].tolist() == [2452289]
    assert zun.from_jdn_array([2451934], threads=2**80).tolist() == [(5, 540, 1, 1, 0)]
    with pytest.raises(TypeError, match="threads must be an int"):
        zun.from_jdn_array([0], threads=1.0)  # type: ignore[arg-type]
    bad_threads: list[Any] = [True, np.True_, "4"]
    for bad in bad_threads:
        with pytest.raises(TypeError, match="threads must be an int"):
            zun.from_jdn_array([0], threads=bad)
    with pytest.raises(ValueError, match="threads must be at least 1, not 0"):
        zun.from_jdn_array([0], threads=np.int64(0))


def test_to_jdn_array_equals_single_calls() -> None:
    rng = np.random.default_rng(5)
    n = 300_000
    # Mostly valid dates, and every kind of fault: cycles, years, months, days out of range.
    cycle = rng.integers(-3400, 3400, n)
    year = rng.integers(-5, 1700, n)
    month = rng.integers(0, 15, n)
    day = rng.integers(-1, 33, n)
    jdn, status = zun.to_jdn_array(cycle, year, month, day)
    assert jdn.dtype == status.dtype == np.int32 and jdn.shape == status.shape == (n,)

    def one(c: int, y: int, m: int, d: int) -> tuple[int, int]:
        try:
            return zun.Date(c, y, m, d).jdn, zun.ERR_NONE
        except zun.ZunError as e:
            return 0, e.status

    expected = [one(*map(int, f)) for f in zip(cycle, year, month, day)]
    assert list(zip(jdn.tolist(), status.tolist())) == expected
    assert set(status.tolist()) == {0, 1, 2, 3, 4, 6}
    one_thread = zun.to_jdn_array(*(a.astype(np.int32) for a in (cycle, year, month, day)),
                                  threads=1)
    assert np.array_equal(one_thread[0], jdn) and np.array_equal(one_thread[1], status)


def test_to_jdn_array_beyond_32_bits() -> None:
    # Each field too wide for 32 bits fails as out of range, in the order of the checks.
    jdn, status = zun.to_jdn_array([2**32 + 5, 5, 5, 5, 5], [540, 2**32 + 540, 540, 540, 540],
                                   [1, 1, 2**32 + 1, 1, 1], [1, 1, 1, -(2**32) + 1, 1])
    assert status.tolist() == [zun.ERR_CYCLE_RANGE, zun.ERR_YEAR_RANGE, zun.ERR_MONTH_RANGE,
                               zun.ERR_DAY_RANGE, zun.ERR_NONE]
    assert jdn.tolist() == [0, 0, 0, 0, 2451934]


def added_months(jdn: int, n: int, clamp: bool) -> tuple[int, int]:
    """Date.add_months of one entry, as (jdn, status)."""
    try:
        return zun.Date.from_jdn(jdn).add_months(n, clamp=clamp).jdn, zun.ERR_NONE
    except zun.ZunError as e:
        return 0, e.status
    except OverflowError:  # a JDN beyond 32 bits
        return 0, zun.ERR_CYCLE_RANGE


def test_add_months_array_equals_single_calls() -> None:
    rng = np.random.default_rng(25)
    jdns = spread(300_000)
    # Counts of every size: within a year, of cycles, beyond the cycles and beyond 32 bits.
    counts = np.concatenate([
        rng.integers(-30, 30, 150_000), rng.integers(-(10**8), 10**8, 100_000),
        rng.integers(-(2**40), 2**40, len(jdns) - 250_000)])
    rng.shuffle(counts)
    for clamp in (True, False):
        jdn, status = zun.add_months_array(jdns, counts, clamp=clamp)
        assert jdn.dtype == status.dtype == np.int32 and jdn.shape == status.shape == jdns.shape
        expected = [added_months(int(j), int(n), clamp) for j, n in zip(jdns, counts)]
        assert list(zip(jdn.tolist(), status.tolist())) == expected
        assert set(status.tolist()) == ({0, 6} if clamp else {0, 4, 6})
        # The JDNs fit in int32 (the counts do not).
        one_thread = zun.add_months_array(jdns.astype(np.int32), counts, clamp=clamp, threads=1)
        assert np.array_equal(one_thread[0], jdn) and np.array_equal(one_thread[1], status)
    # One count for every entry.
    jdn, status = zun.add_months_array(jdns[:1000], 13)
    assert list(zip(jdn.tolist(), status.tolist())) == [added_months(int(j), 13, True)
                                                        for j in jdns[:1000]]


def test_add_months_array_gives_the_table() -> None:
    rows = []
    for row in arithmetic_rows():
        if row["op"] == "add_months":
            try:
                rows.append((row, zun.Date(*fields(row)).jdn))
            except zun.ZunError:
                pass  # no JDN to start from
    jdns = np.array([jdn for _, jdn in rows])
    counts = np.array([row["n"] for row, _ in rows], dtype=np.int32)
    for clamp in (True, False):
        jdn, status = zun.add_months_array(jdns, counts, clamp=clamp)
        for (row, _), got_jdn, got_status in zip(rows, jdn.tolist(), status.tolist()):
            if row["result"] == 1 or (row["result"] == 2 and clamp):
                assert (got_jdn, got_status) == (zun.Date(*to_fields(row)).jdn, 0), row
            elif row["result"] == 2:
                assert (got_jdn, got_status) == (0, zun.ERR_DAY_RANGE), row
            else:
                assert (got_jdn, got_status) == (0, getattr(zun, row["status"])), row


def test_add_months_array_arguments() -> None:
    jdn, status = zun.add_months_array([], 1)
    assert jdn.shape == status.shape == (0,)
    with pytest.raises(ValueError, match="one count or one for each of the 2 JDNs, not 3"):
        zun.add_months_array([0, 1], [1, 2, 3])
    with pytest.raises(TypeError, match="n must hold integers"):
        zun.add_months_array([0, 1], 1.5)
    with pytest.raises(TypeError, match="n must hold integers"):
        zun.add_months_array([0, 1], [True, False])
    with pytest.raises(ValueError, match="n must be a 1-D array"):
        zun.add_months_array([0, 1], [[1, 2]])
    with pytest.raises(ValueError, match="threads"):
        zun.add_months_array([0], 1, threads=0)


@pytest.mark.parametrize("bad, error", [
    (np.array([True]), TypeError), (np.array([1.0]), TypeError), (np.array(["1"]), TypeError),
    (np.array([2**70]), TypeError), (np.zeros((2, 2), np.int64), ValueError),
    (np.int64(5), ValueError),
], ids=["bool", "float", "str", "object", "2-D", "0-D"])
def test_array_arguments(bad: Any, error: type[Exception]) -> None:
    with pytest.raises(error):
        zun.from_jdn_array(bad)
    with pytest.raises(error):
        zun.to_jdn_array(bad, bad, bad, bad)
    with pytest.raises(error):
        zun.add_months_array(bad, 1)


def test_array_edges() -> None:
    assert zun.from_jdn_array([]).shape == (0,)
    jdn, status = zun.to_jdn_array([], [], [], [])
    assert jdn.shape == status.shape == (0,)
    with pytest.raises(ValueError, match="one length"):
        zun.to_jdn_array([5, 5], [540], [1], [1])
    for threads in (0, -1):
        with pytest.raises(ValueError, match="threads"):
            zun.from_jdn_array([0], threads=threads)
    with pytest.raises(TypeError, match="threads"):
        zun.to_jdn_array([5], [540], [1], [1], threads=True)


def test_without_numpy(monkeypatch: pytest.MonkeyPatch) -> None:
    monkeypatch.setitem(sys.modules, "numpy", None)  # type: ignore[misc]  # import numpy fails
    calls: list[Callable[[], object]] = [lambda: zun.from_jdn_array([0]),
                                         lambda: zun.to_jdn_array([5], [540], [1], [1]),
                                         lambda: zun.add_months_array([0], 1)]
    for call in calls:
        with pytest.raises(ImportError, match="needs numpy") as caught:
            call()
        assert caught.value.name == "numpy"
    assert zun.Date.from_jdn(0) == zun.Date(1, 582, 12, 20)  # single dates need no numpy
