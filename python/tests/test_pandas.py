"""zun.pandas: the shared tables through whole columns (astype("zdate"),
to_zdate and the accessor), missing dates through every operation, the kinds
of values a column is made of, and columns long enough for several threads
and chunks equal to single dates."""

from __future__ import annotations

import datetime
import io
import pickle
from collections import defaultdict
from typing import Any

import numpy as np
import pandas as pd  # type: ignore[import]  # pandas ships no types
import pytest
from conftest import arithmetic_rows, fields, fixture_rows, format_rows, refused, to_fields

import zun
from zun.pandas import ZDateArray, ZDateDtype, to_zdate

D = zun.Date(5, 540, 1, 1)


def dates(values: list[zun.Date | None]) -> Any:
    return pd.Series(values, dtype="zdate")


def zun_date(values: tuple[int, int, int, int]) -> zun.Date | None:
    try:
        return zun.Date(*values)
    except zun.ZunError:
        return None


def test_days_of_the_table() -> None:
    rows = fixture_rows("day")
    jdns = pd.Series([row["jdn"] for row in rows], dtype="int64")
    known = np.array([row["status"] == "ERR_NONE" for row in rows])
    with refused("ERR_CYCLE_RANGE"):
        jdns.astype("zdate")  # the first JDN beyond the cycles
    column = to_zdate(jdns, errors="coerce")
    assert column.dtype == ZDateDtype() and column.isna().tolist() == (~known).tolist()
    kept = jdns[known].astype("zdate")
    day = [r for r in rows if r["status"] == "ERR_NONE"]
    for field in ("cycle", "year", "month", "day", "day_of_cycle", "month_length"):
        assert getattr(kept.zun, field).tolist() == [r[field] for r in day], field
    assert kept.zun.is_long_year.tolist() == [r["long_year"] == 1 for r in day]
    assert kept.zun.jdn.tolist() == kept.astype("int64").tolist() == [r["jdn"] for r in day]
    assert kept.astype(str).tolist() == [f"{r['cycle']}-{r['year']}-{r['month']}-{r['day']}"
                                         for r in day]
    # Gregorian days: datetime's years as datetime64[D], none before 1 March -4800.
    for r, date in zip(day, kept):
        iso = r["gregorian"]
        one = ZDateArray._from_sequence([date])
        if iso == "none":
            with refused("ERR_CE_RANGE"):
                one.astype("datetime64[D]")
        elif iso[0].isdigit():
            assert one.astype("datetime64[D]")[0] == np.datetime64(iso, "D")


@pytest.mark.parametrize("strict", [True, False])
def test_texts_of_the_table(strict: bool) -> None:
    rows = fixture_rows("text")
    texts = pd.Series([row["text"] for row in rows])
    column = to_zdate(texts, errors="coerce", strict=strict)
    for row, got in zip(rows, column):
        status = row["strict" if strict else "status"]
        if status == "ERR_NONE" and abs(row["cycle"]) <= 3300:
            assert got == zun.Date(*fields(row)), row["text"]
        else:
            assert got is pd.NA, row["text"]
            expected = "ERR_CYCLE_RANGE" if status == "ERR_NONE" else status
            with refused(expected):
                to_zdate(pd.Series([D, row["text"]]), strict=strict)
    assert to_zdate(texts.str.encode("utf-8"), errors="coerce", strict=strict).equals(column)


def test_patterns_of_the_table() -> None:
    by_pattern: dict[str, list[dict[str, Any]]] = defaultdict(list)
    for row in format_rows():
        by_pattern[row["pattern"]].append(row)
    for pattern, rows in by_pattern.items():
        written = [(zun_date(fields(r)), r) for r in rows]
        kept = [(d, r) for d, r in written if d is not None]
        if not kept:
            continue
        column = dates([d for d, _ in kept])
        failures = {r["status"] for _, r in kept} - {"ERR_NONE"}
        if failures:  # a bad pattern, or %i of a day without a Gregorian date
            with refused(failures.pop()):
                column.zun.format(pattern)
            continue
        assert column.zun.format(pattern).tolist() == [r["text"] for _, r in kept], pattern


def test_arithmetic_of_the_table() -> None:
    rows = [r for r in arithmetic_rows() if zun_date(fields(r)) is not None]
    for op in ("add_days", "add_months", "add_years"):
        table = [r for r in rows if r["op"] == op]
        column = dates([zun_date(fields(r)) for r in table])
        counts = pd.Series([r["n"] for r in table])
        moved = getattr(column.zun, op)(counts, errors="coerce")
        expected = [zun.Date(*to_fields(r)) if r["result"] else pd.NA for r in table]
        assert moved.tolist() == expected, op
        if op != "add_days":
            unmoved = getattr(column.zun, op)(counts, clamp=False, errors="coerce")
            assert unmoved.tolist() == [e if r["result"] == 1 else pd.NA
                                        for e, r in zip(expected, table)], op
        first = next(r for r in table if r["result"] == 0)
        with refused(first["status"]):
            getattr(dates([zun_date(fields(first))]).zun, op)(first["n"])
    for op in ("months_between", "years_between"):
        table = [r for r in rows if r["op"] == op and zun_date(to_fields(r)) is not None]
        start = dates([zun_date(fields(r)) for r in table])
        end = dates([zun_date(to_fields(r)) for r in table])
        assert getattr(start.zun, op)(end).tolist() == [r["n"] for r in table], op


def test_missing_dates_through_every_operation() -> None:
    s = pd.Series(["5-540-1-1", None, "540-13-29", pd.NA], dtype="zdate", name="d")
    na = s.isna()
    assert na.tolist() == [False, True, False, True]
    for field in ("cycle", "year", "month", "day", "jdn", "day_of_cycle", "month_length",
                  "is_long_year", "weekday", "day_of_year"):
        assert getattr(s.zun, field).isna().equals(na), field
    assert s.zun.format("%Y").tolist() == ["540", pd.NA, "540", pd.NA]
    assert s.zun.to_gregorian().isna().equals(na)
    assert s.astype("datetime64[ns]").isna().equals(na)
    for moved in (s + 1, 1 + s, s - 1, s.zun.add_months(1), s.zun.add_years(1),
                  s.zun.add_days(pd.Series([1, 2, 3, 4]))):
        assert moved.isna().equals(na)
    assert (s + pd.array([1, None, None, 1], dtype="Int64")).isna().tolist() == [
        False, True, True, True]
    assert (s - s).tolist() == [0, pd.NA, 0, pd.NA]
    assert (s - D).tolist() == [0, pd.NA, 383, pd.NA]
    assert s.zun.months_between(D).tolist() == [0, pd.NA, -12, pd.NA]
    assert (s == D).tolist() == [True, pd.NA, False, pd.NA]
    assert (s > "5-540-1-1").tolist() == [False, pd.NA, True, pd.NA]
    assert s.sort_values().isna().tolist() == [False, False, True, True]
    assert s.min() == D and s.max() == zun.Date(5, 540, 13, 29)
    assert s.min(skipna=False) is pd.NA
    assert s.unique().isna().tolist() == [False, True, False]
    codes, uniques = s.factorize()
    assert codes.tolist() == [0, -1, 1, -1] and len(uniques) == 2
    assert s.value_counts(dropna=False).to_dict() == {D: 1, pd.NA: 2, zun.Date(5, 540, 13, 29): 1}
    assert s.fillna(D).tolist() == [D, D, zun.Date(5, 540, 13, 29), D]
    assert s.fillna(method="ffill").tolist() == [D, D, zun.Date(5, 540, 13, 29)] * 1 + [
        zun.Date(5, 540, 13, 29)]
    assert s.fillna(method="bfill").tolist() == [D, zun.Date(5, 540, 13, 29),
                                                 zun.Date(5, 540, 13, 29), pd.NA]
    assert s.array.take([-1, 0], allow_fill=True).isna().tolist() == [True, False]
    assert pd.concat([s, s]).isna().sum() == 4
    frame = pd.DataFrame({"d": s, "k": [1, 1, 2, 2]})
    assert frame.groupby("d").k.sum().to_dict() == {D: 1, zun.Date(5, 540, 13, 29): 2}
    assert frame.groupby("k").d.max().tolist() == [D, zun.Date(5, 540, 13, 29)]
    assert s.astype(str).tolist() == ["5-540-1-1", "<NA>", "5-540-13-29", "<NA>"]
    assert s.astype("string").tolist() == ["5-540-1-1", pd.NA, "5-540-13-29", pd.NA]
    assert s.astype("Int64").tolist() == [D.jdn, pd.NA, D.jdn + 383, pd.NA]
    with pytest.raises(ValueError, match="missing date"):
        s.astype("int64")
    assert "<NA>" in repr(s) and "5-540-13-29" in repr(s) and "dtype: zdate" in repr(s)


def test_csv_and_pickle_keep_the_dates() -> None:
    frame = pd.DataFrame({"d": pd.Series(["5-540-1-1", None, "-5-540-13-1"], dtype="zdate"),
                          "n": [1, 2, 3]})
    text = frame.to_csv(index=False)
    assert text.splitlines() == ["d,n", "5-540-1-1,1", ",2", "-5-540-13-1,3"]
    for engine in ("c", "python"):
        back = pd.read_csv(io.StringIO(text), dtype={"d": "zdate"}, engine=engine)
        pd.testing.assert_frame_equal(back, frame)
    pd.testing.assert_frame_equal(pickle.loads(pickle.dumps(frame)), frame)


def test_values_that_make_a_column() -> None:
    e = D.jdn
    cases: list[tuple[Any, list[Any]]] = [
        (["5-540-1-1", None, float("nan"), pd.NA, b"540-1-2", D], [D, pd.NA, pd.NA, pd.NA,
                                                                    D + 1, D]),
        (np.array([e, e + 1], np.int32), [D, D + 1]),
        (np.array([e, e + 1], np.uint64), [D, D + 1]),
        (pd.array([e, None], dtype="Int64"), [D, pd.NA]),
        (np.array([e, np.nan]), [D, pd.NA]),
        ([e, None], [D, pd.NA]),
        (np.array(["2001-01-24", "NaT", "-4800-03-01"], "datetime64[D]"),
         [D, pd.NA, zun.Date.from_jdn(-32044)]),
        (np.array(["2001-01-24T23:59:59", "2001-01-23T00:00:01"], "datetime64[s]"), [D, D - 1]),
        (np.array(["1969-12-31T23"], "datetime64[h]"), [zun.Date.from_date(
            datetime.date(1969, 12, 31))]),
        (np.array(["2001-01", "2001"], "datetime64[M]"), [D - 23, D - 23]),
        (np.array(["2001"], "datetime64[Y]"), [D - 23]),
        (np.array(["2001-01-24"], "datetime64[W]"), [zun.Date.from_date(
            datetime.date(2001, 1, 18))]),  # weeks from Thursday 1 January 1970
        (np.array([49], "datetime64[2h]"), [zun.Date.from_date(datetime.date(1970, 1, 5))]),
        (np.array([-1, 1], "datetime64[as]"), [zun.Date.from_date(datetime.date(1969, 12, 31)),
                                               zun.Date.from_date(datetime.date(1970, 1, 1))]),
        (pd.Series(pd.to_datetime(["2001-01-24 23:30"])).dt.tz_localize("Asia/Tokyo"), [D]),
        ([datetime.date(2001, 1, 24), pd.Timestamp("2001-01-25"), None], [D, D + 1, pd.NA]),
        (pd.Categorical(["540-1-1", None, "540-1-1"]), [D, pd.NA, D]),
        (pd.array(["540-1-1", None], dtype="string"), [D, pd.NA]),
        (np.array(["540-1-1"]), [D]),
    ]
    for values, expected in cases:
        assert to_zdate(values).tolist() == expected, values
        assert pd.array(values, dtype="zdate").tolist() == expected, values
    assert to_zdate("540-1-1") == D and to_zdate(None) is pd.NA and to_zdate(e) == D
    named = to_zdate(pd.Series(["540-1-1"], index=[7], name="when"))
    assert (named.index.tolist(), named.name) == ([7], "when")
    assert isinstance(to_zdate(pd.Index(["540-1-1"])), pd.Index)
    for bad in ([True], np.array([1.5]), [object()], [datetime.timedelta(1)], [[1]]):
        for errors in ("raise", "coerce"):
            with pytest.raises((TypeError, ValueError)):
                to_zdate(bad, errors=errors)  # type: ignore[arg-type]
    with pytest.raises(ValueError, match="errors"):
        to_zdate(["540-1-1"], errors="ignore")  # type: ignore[arg-type]
    with refused("ERR_CE_RANGE"):
        to_zdate(np.array(["-4800-02-28"], "datetime64[D]"))
    with refused("ERR_CYCLE_RANGE"):
        to_zdate([2**40])


def test_from_datetime64_array() -> None:
    days = np.array(["2001-01-24T12", "NaT", "-4800-02-28", "-4800-03-01", "+5568401-10-29"],
                    "datetime64[h]")
    days = np.concatenate([days, np.array(["+5568401-10-30"], "datetime64[D]").astype(
        "datetime64[h]")])
    rows = zun.from_datetime64_array(days)
    assert rows.dtype == zun.from_jdn_array([0]).dtype
    first = zun.Date.from_jdn(-32044)
    last = zun.Date(3300, 1689, 13, 29)
    assert rows.tolist() == [(5, 540, 1, 1, 0), (0, 0, 0, 0, zun.ERR_CE_RANGE),
                             (0, 0, 0, 0, zun.ERR_CE_RANGE),
                             (first.cycle, first.year, first.month, first.day, 0),
                             (last.cycle, last.year, last.month, last.day, 0),
                             (0, 0, 0, 0, zun.ERR_CYCLE_RANGE)]
    with pytest.raises(TypeError, match="datetime64"):
        zun.from_datetime64_array(np.array([1, 2]))
    with pytest.raises(ValueError, match="unit"):
        zun.from_datetime64_array(np.array([1], "datetime64"))


def test_out_of_range_conversions() -> None:
    old = dates([zun.Date(5, 1, 1, 1)])  # in 1463, before datetime64[ns]'s years
    with pytest.raises(pd.errors.OutOfBoundsDatetime, match="5-1-1-1"):
        old.zun.to_gregorian()
    assert old.array.astype("datetime64[s]")[0] == np.datetime64("1463-02-01")
    with refused("ERR_CE_RANGE"):
        dates([zun.Date.from_jdn(-32045)]).array.astype("datetime64[D]")
    assert to_zdate(np.array([D.jdn, 2**63 - 1], np.uint64), errors="coerce").tolist() == [
        D, pd.NA]
    with refused("ERR_CYCLE_RANGE"):
        dates([zun.Date(3300, 1689, 13, 29)]) + 1
    with refused("ERR_DAY_RANGE"):
        dates([zun.Date(5, 540, 1, 30)]).zun.add_years(1, clamp=False)
    with refused("ERR_PATTERN_DIRECTIVE"):
        dates([D]).zun.format("%H")
    with pytest.raises(AttributeError, match="zdate"):
        pd.Series([1]).zun


def test_long_columns_equal_single_dates() -> None:
    # More entries than a chunk of the text functions (2^19), split among threads.
    rng = np.random.default_rng(28)
    jdns = rng.integers(-2036579229, 2035538065, 600_000)
    singles = [zun.Date.from_jdn(int(j)) for j in jdns]
    column = pd.Series(jdns).astype("zdate")
    texts = column.astype(str)
    assert texts.tolist() == [str(d) for d in singles]
    assert to_zdate(texts).tolist() == singles
    assert column.zun.format("%A %-d %B %Y").tolist() == [d.format("%A %-d %B %Y")
                                                          for d in singles]
    assert column.zun.day_of_year.tolist() == [d.day_of_year for d in singles]
    assert column.zun.weekday.tolist() == [d.weekday() for d in singles]
    moved = column.zun.add_months(7, errors="coerce")
    assert moved.tolist() == [d.add_months(7) if d.cycle < 3300 or d.year < 1689 else pd.NA
                              for d in singles]
    assert isinstance(column.array, ZDateArray)
