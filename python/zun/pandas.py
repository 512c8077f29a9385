"""zun dates as a pandas column type: ``zdate``, with the accessor ``.zun``.

Importing this module registers the dtype ``"zdate"`` (``ZDateDtype``) and
the Series accessor ``.zun``, as pandas' own ``Period`` and ``datetime64``
columns have ``.dt``:

    >>> import pandas as pd, zun.pandas
    >>> s = pd.Series(["5-540-1-1", "540-13-29", None], dtype="zdate")
    >>> s.zun.month.tolist(), (s + 1).astype(str).tolist()
    ([1, 13, <NA>], ['5-540-1-2', '5-541-1-1', '<NA>'])

A column (``ZDateArray``) holds the JDN of each date in an int32 array and
a mask of the missing ones (``pd.NA``). Every operation on a whole column goes
through the package's array functions: one loop in C over the column, on
several threads without the interpreter's lock, never a Python loop per
entry. ``to_zdate`` reads a column of date texts, JDNs or ``datetime64``
values in the style of ``pd.to_datetime``.
"""

from __future__ import annotations

import builtins
import numbers
from collections.abc import Callable, Iterator, Sequence
from typing import Any, Literal, SupportsIndex, TypeVar

import numpy as np
import numpy.typing as npt

import zun
from zun import _zun

try:
    import pandas as pd  # type: ignore[import]  # pandas ships no types
except ImportError as e:
    raise ImportError("zun.pandas needs pandas, which is not installed", name="pandas") from e
from pandas.api.extensions import (  # type: ignore[import]
    ExtensionArray,
    ExtensionDtype,
    register_extension_dtype,
    register_series_accessor,
    take,
)
from pandas.api.indexers import check_array_indexer  # type: ignore[import]
from pandas.api.types import (  # type: ignore[import]
    infer_dtype,
    is_integer,
    is_list_like,
    pandas_dtype,
)

__all__ = ["ZDateArray", "ZDateDtype", "ZunAccessor", "to_zdate"]

Errors = Literal["raise", "coerce"]
JDNs = npt.NDArray[np.int32]
Mask = npt.NDArray[np.bool_]
_Array = TypeVar("_Array", bound="ZDateArray")

# The JDN that _values_for_factorize gives a missing date: none of the
# cycles' JDNs, which begin at -2036579229.
_NA_JDN = np.iinfo(np.int32).min
# The objects that count as missing in a column of objects, beside None and NaN.
_MISSING = (pd.NA, pd.NaT)
# What the day counts of the arithmetic are kept within: beyond it every
# date reached lies outside the cycles (they span some 4072 million days).
_COUNT_LIMIT = 2**40
# The units of _move_into.
_DAYS, _MONTHS, _YEARS = 0, 1, 2


def _threads() -> int:
    return zun._threads(None)


@register_extension_dtype
class ZDateDtype(ExtensionDtype):  # type: ignore[misc]  # pandas has no types
    """The pandas dtype of zun dates, ``"zdate"``: the scalar is ``zun.Date``,
    the missing value ``pd.NA``."""

    name = "zdate"
    type = zun.Date
    kind = "O"
    na_value = pd.NA

    @classmethod
    def construct_array_type(cls) -> builtins.type[ZDateArray]:
        return ZDateArray

    def __repr__(self) -> str:
        return "ZDateDtype()"


_DTYPE = ZDateDtype()


def _refuse(value: Any, status: int | None = None, strict: bool = True) -> None:
    """Raises the ZunError of one value refused: as a single date refuses it
    (the text's reading, the JDN's cycle), or with the status given."""
    if status is not None:
        raise zun.ZunError(status, f"{type(value).__name__} {value}")
    if isinstance(value, (str, bytes, bytearray, memoryview)):
        zun.Date.parse(value, strict=strict)
    raise zun.ZunError(zun.ERR_CYCLE_RANGE, f"JDN {value}")


def _wrong_type(value: Any) -> TypeError:
    return TypeError("a zdate column takes date texts, JDNs, zun.Date and datetime64 values, "
                     f"not {type(value).__name__} {value!r}")


def _from_integers(values: Any, missing: Mask | None,
                   errors: Errors) -> tuple[JDNs, Mask]:
    if values.dtype.kind == "u" and values.dtype.itemsize == 8:
        # Beyond 32 bits every value is refused alike; keep it so in int64.
        values = np.minimum(values, np.uint64(2**32))
    if values.dtype not in (np.dtype(np.int32), np.dtype(np.int64)):
        values = values.astype(np.int64)
    values = np.ascontiguousarray(values)
    jdn = np.empty(len(values), np.int32)
    mask = np.empty(len(values), np.bool_)
    refused = _zun._jdns_into(values, missing, jdn, mask, _threads())
    if refused >= 0 and errors == "raise":
        _refuse(int(values[refused]))
    return jdn, mask


def _from_floats(values: Any, errors: Errors) -> tuple[JDNs, Mask]:
    missing = np.isnan(values)
    whole = np.where(missing, 0, values)
    if not np.array_equal(whole, np.trunc(whole)):
        bad = np.flatnonzero(whole != np.trunc(whole))[0]
        raise TypeError(f"a JDN is a whole number, not {values[bad]!r}")
    limit = float(2**40)
    return _from_integers(np.clip(whole, -limit, limit).astype(np.int64), missing, errors)


def _from_datetime64(values: Any, errors: Errors) -> tuple[JDNs, Mask]:
    jdn, status = zun._datetime64_jdns(np, values, None)
    mask = status != 0
    if errors == "raise":
        refused = np.flatnonzero(mask & ~np.isnat(values))
        if len(refused):
            _refuse(values[refused[0]], int(status[refused[0]]))
    return jdn, mask


def _from_objects(values: Any, errors: Errors, strict: bool) -> tuple[JDNs, Mask]:
    kind = infer_dtype(values, skipna=True)
    if kind in ("datetime64", "datetime", "date"):
        # datetime.date, datetime and Timestamp, read as numpy's datetime64.
        times = pd.to_datetime(values, errors=errors)
        return _from_datetime64(np.asarray(_wall_times(times), "datetime64[ns]"), errors)
    values = np.ascontiguousarray(values, dtype=object)
    if values.ndim != 1:
        raise ValueError(f"a zdate column is 1-D, not {values.ndim}-D")
    jdn = np.empty(len(values), np.int32)
    mask = np.empty(len(values), np.bool_)
    refused, wrong = _zun._objects_into(values, _MISSING, strict, jdn, mask, _threads())
    if wrong >= 0:
        raise _wrong_type(values[wrong])
    if refused >= 0 and errors == "raise":
        _refuse(values[refused], strict=strict)
    return jdn, mask


def _wall_times(times: Any) -> Any:
    """A time with a zone as its clock reads there: its day is that zone's."""
    if getattr(times.dtype, "tz", None) is not None:
        return times.tz_localize(None)
    return times


def _read(values: Any, errors: Errors = "raise", strict: bool = True) -> tuple[JDNs, Mask]:
    """The JDNs of values and the mask of the missing ones, refused ones
    included with errors="coerce"; texts read strictly or (strict=False) as
    the library reads them."""
    if errors not in ("raise", "coerce"):
        raise ValueError(f"errors must be 'raise' or 'coerce', not {errors!r}")
    if isinstance(values, (pd.Series, pd.Index)):
        values = values.array
    if isinstance(values, ZDateArray):
        return values._jdn.copy(), values._mask.copy()
    if isinstance(values, pd.Categorical):
        jdn, mask = _read(values.categories, errors, strict)
        codes = values.codes
        return (take(jdn, codes, allow_fill=True, fill_value=0),
                take(mask, codes, allow_fill=True, fill_value=True))
    dtype: Any = getattr(values, "dtype", None)
    if isinstance(values, ExtensionArray):
        if dtype.kind == "M":
            return _from_datetime64(np.asarray(_wall_times(values), "datetime64[ns]"), errors)
        if dtype.kind in "iu":  # a nullable integer column: JDNs
            missing = np.asarray(values.isna(), np.bool_)
            return _from_integers(values.to_numpy(np.int64, na_value=0), missing, errors)
        if dtype.kind == "f":
            return _from_floats(values.to_numpy(np.float64, na_value=np.nan), errors)
        if dtype.kind == "b":
            raise _wrong_type(values[0])
        return _from_objects(values.to_numpy(object), errors, strict)
    if not isinstance(values, np.ndarray):
        if isinstance(values, (str, bytes)) or not is_list_like(values):
            raise TypeError(f"a zdate column is made of a list-like, not {type(values).__name__}")
        values = np.asarray(values if isinstance(values, (list, tuple)) else list(values),
                            dtype=object)
    if values.ndim != 1:
        raise ValueError(f"a zdate column is 1-D, not {values.ndim}-D")
    kind = values.dtype.kind
    if kind in "iu":
        return _from_integers(values, None, errors)
    if kind == "f":
        return _from_floats(values, errors)
    if kind == "M":
        return _from_datetime64(values, errors)
    if kind in "OUS":
        return _from_objects(values, errors, strict)
    if len(values) == 0:
        return np.zeros(0, np.int32), np.zeros(0, np.bool_)
    raise _wrong_type(values[0])


def _read_scalar(value: Any) -> tuple[int, bool]:
    """A scalar's JDN, and whether it is missing."""
    if value is None or value is pd.NA or value is pd.NaT or (
            isinstance(value, float) and np.isnan(value)):
        return 0, True
    jdn, mask = _read(np.array([value], dtype=object) if not isinstance(value, np.datetime64)
                      else np.array([value]))
    return int(jdn[0]), bool(mask[0])


def _is_scalar_date(value: Any) -> bool:
    return isinstance(value, (zun.Date, str, bytes)) or value is pd.NA or value is None


class ZDateArray(ExtensionArray):  # type: ignore[misc]  # pandas has no types
    """A column of zun dates: the JDN of each (int32) and a mask of the
    missing ones. Make one with ``pd.array(values, dtype="zdate")``,
    ``to_zdate(values)`` or ``ZDateArray(jdn, mask)`` from the two arrays."""

    _jdn: JDNs
    _mask: Mask
    # numpy defers to the column's own operators.
    __array_priority__ = 1000

    def __init__(self, jdn: npt.ArrayLike, mask: npt.ArrayLike | None = None,
                 copy: bool = False) -> None:
        values = np.asarray(jdn)
        missing = None if mask is None else np.asarray(mask, np.bool_)
        if values.ndim != 1 or (missing is not None and missing.shape != values.shape):
            raise ValueError("jdn and mask must be 1-D arrays of one length")
        if values.dtype.kind not in "iu":
            raise TypeError(f"jdn must hold integers, not {values.dtype}")
        self._jdn, self._mask = _from_integers(values, missing, "raise")

    @classmethod
    def _simple_new(cls: type[_Array], jdn: JDNs, mask: Mask) -> _Array:
        array = cls.__new__(cls)
        # The array functions take contiguous buffers (a step of a slice is none).
        array._jdn = np.ascontiguousarray(jdn)
        array._mask = np.ascontiguousarray(mask)
        return array

    # --- Construction ---------------------------------------------------------

    @classmethod
    def _from_sequence(cls: type[_Array], scalars: Any, *, dtype: Any = None,
                       copy: bool = False) -> _Array:
        jdn, mask = _read(scalars)
        return cls._simple_new(jdn, mask)

    @classmethod
    def _from_sequence_of_strings(cls: type[_Array], strings: Any, *, dtype: Any = None,
                                  copy: bool = False) -> _Array:
        return cls._from_sequence(strings)

    @classmethod
    def _from_factorized(cls: type[_Array], values: Any, original: Any) -> _Array:
        values = np.asarray(values, np.int32)
        mask = values == _NA_JDN
        return cls._simple_new(np.where(mask, 0, values).astype(np.int32), mask)

    @classmethod
    def _concat_same_type(cls: type[_Array], to_concat: Sequence[ZDateArray]) -> _Array:
        return cls._simple_new(np.concatenate([a._jdn for a in to_concat]),
                               np.concatenate([a._mask for a in to_concat]))

    # --- The array --------------------------------------------------------------

    @property
    def dtype(self) -> ZDateDtype:
        return _DTYPE

    @property
    def nbytes(self) -> int:
        return int(self._jdn.nbytes + self._mask.nbytes)

    def __len__(self) -> int:
        return len(self._jdn)

    def __getitem__(self, item: Any) -> Any:
        if isinstance(item, tuple):  # data[..., :3], data[:3, ...]
            rest = [i for i in item if i is not Ellipsis]
            if len(rest) > 1 or len(item) > 2:
                raise IndexError("too many indices for a zdate column")
            item = rest[0] if rest else slice(None)
        if is_integer(item):
            jdn = self._jdn[item]
            return pd.NA if self._mask[item] else zun.Date.from_jdn(int(jdn))
        item = check_array_indexer(self, item)
        return self._simple_new(self._jdn[item], self._mask[item])

    def __setitem__(self, key: Any, value: Any) -> None:
        if not is_integer(key):
            key = check_array_indexer(self, key)
        if _is_scalar_date(value) or not is_list_like(value):
            jdn, missing = _read_scalar(value)
            self._jdn[key] = jdn
            self._mask[key] = missing
            return
        jdns, mask = _read(value)
        self._jdn[key] = jdns
        self._mask[key] = mask

    def __iter__(self) -> Iterator[Any]:
        return iter(self.astype(object))

    def __array__(self, dtype: Any = None) -> Any:
        dates = np.empty(len(self), object)
        _zun._dates_into(self._jdn, self._mask, dates, pd.NA)
        return dates if dtype is None else dates.astype(dtype)

    def isna(self) -> Mask:
        return self._mask.copy()

    def copy(self: _Array) -> _Array:
        return self._simple_new(self._jdn.copy(), self._mask.copy())

    def take(self: _Array, indices: Any, *, allow_fill: bool = False,
             fill_value: Any = None) -> _Array:
        fill_jdn, fill_missing = 0, True
        if allow_fill and fill_value is not None and fill_value is not pd.NA:
            fill_jdn, fill_missing = _read_scalar(fill_value)
        return self._simple_new(
            take(self._jdn, indices, allow_fill=allow_fill, fill_value=fill_jdn),
            take(self._mask, indices, allow_fill=allow_fill, fill_value=fill_missing))

    def _values_for_factorize(self) -> tuple[JDNs, int]:
        return np.where(self._mask, _NA_JDN, self._jdn).astype(np.int32), int(_NA_JDN)

    def _values_for_argsort(self) -> JDNs:
        # The calendar's order is that of the JDNs.
        return self._jdn

    def unique(self: _Array) -> _Array:
        values, _ = self._values_for_factorize()
        return self._from_factorized(pd.unique(values), self)

    def value_counts(self, dropna: bool = True) -> Any:
        values, _ = self._values_for_factorize()
        counts = pd.Series(values).value_counts(dropna=False)
        index = self._from_factorized(counts.index.to_numpy(np.int32), self)
        # Counts as pandas' own columns with pd.NA count: Int64.
        result = pd.Series(pd.array(counts.to_numpy(np.int64), dtype="Int64"),
                           index=pd.Index(index))
        return result[~index.isna()] if dropna else result

    def searchsorted(self, value: Any, side: Literal["left", "right"] = "left",
                     sorter: Any = None) -> Any:
        if _is_scalar_date(value) or not is_list_like(value):
            jdn, _ = _read_scalar(value)
            return np.searchsorted(self._jdn, jdn, side=side, sorter=sorter)
        return np.searchsorted(self._jdn, _read(value)[0], side=side, sorter=sorter)

    def fillna(self: _Array, value: Any = None, method: Any = None,
               limit: int | None = None) -> _Array:
        if method is None and value is not None and limit is None:
            result = self.copy()
            if _is_scalar_date(value) or not is_list_like(value):
                result[self._mask] = value
            else:
                jdn, mask = _read(value)
                if len(jdn) != len(self):
                    raise ValueError(f"Length of 'value' does not match: {len(jdn)} values "
                                     f"for {len(self)} dates")
                result._jdn[self._mask] = jdn[self._mask]
                result._mask[self._mask] = mask[self._mask]
            return result
        if value is None and limit is None and method in ("ffill", "pad", "bfill", "backfill"):
            # Each missing date takes the nearest one before it (after it).
            forward = method in ("ffill", "pad")
            mask = self._mask if forward else self._mask[::-1]
            places = np.where(mask, -1, np.arange(len(self)))
            np.maximum.accumulate(places, out=places)
            if not forward:
                places = np.where(places < 0, -1, len(self) - 1 - places)[::-1]
            jdn = self._jdn if forward else self._jdn
            return self._simple_new(np.where(places < 0, 0, jdn[places]).astype(np.int32),
                                    places < 0)
        return super().fillna(value=value, method=method, limit=limit)  # type: ignore[no-any-return]

    def _formatter(self, boxed: bool = False) -> Callable[[Any], str]:
        # Dates show as their texts, in a Series as in the column alone.
        return str

    def _reduce(self, name: str, *, skipna: bool = True, **kwargs: Any) -> Any:
        if name not in ("min", "max"):
            raise TypeError(f"a zdate column has no {name}")
        if self._mask.all() or (not skipna and self._mask.any()):
            return pd.NA
        kept = self._jdn[~self._mask]
        return zun.Date.from_jdn(int(kept.min() if name == "min" else kept.max()))

    def min(self, *, skipna: bool = True, **kwargs: Any) -> Any:
        return self._reduce("min", skipna=skipna)

    def max(self, *, skipna: bool = True, **kwargs: Any) -> Any:
        return self._reduce("max", skipna=skipna)

    # --- Conversions ------------------------------------------------------------

    def _texts(self, pattern: str | None, missing: Any) -> npt.NDArray[np.object_]:
        texts = np.empty(len(self), object)
        failed = _zun._texts_into(self._jdn, self._mask, pattern, texts, missing, _threads())
        if failed >= 0:  # %i before 1 March -4800: as the date itself refuses it
            zun.Date.from_jdn(int(self._jdn[failed])).format(pattern or "")
        return texts

    def _datetime64(self, unit: str) -> npt.NDArray[np.datetime64]:
        per_day = np.timedelta64(1, "D") // np.timedelta64(1, unit)
        ticks = np.empty(len(self), np.int64)
        refused = _zun._to_datetime64_into(self._jdn, self._mask, int(per_day), ticks, _threads())
        if refused >= 0:
            date = zun.Date.from_jdn(int(self._jdn[refused]))
            date.to_gregorian()  # ZunError ERR_CE_RANGE before 1 March -4800
            raise pd.errors.OutOfBoundsDatetime(
                f"{date} ({date.to_gregorian()}) lies outside the days of datetime64[{unit}]")
        return ticks.view(f"datetime64[{unit}]")

    def astype(self, dtype: Any, copy: bool = True) -> Any:
        dtype = pandas_dtype(dtype)
        if isinstance(dtype, ZDateDtype):
            return self.copy() if copy else self
        if isinstance(dtype, pd.StringDtype):
            return pd.array(self._texts(None, pd.NA), dtype=dtype)
        if isinstance(dtype, ExtensionDtype):
            if dtype.kind in "iu":  # a nullable integer column of JDNs
                return pd.arrays.IntegerArray(self._jdn.astype(dtype.numpy_dtype),
                                              self._mask.copy())
            return dtype.construct_array_type()._from_sequence(self.astype(object), dtype=dtype)
        if dtype.kind == "U" or dtype == np.dtype(str):
            return self._texts(None, str(pd.NA))
        if dtype.kind == "O":
            return np.array(self)
        if dtype.kind in "iu":
            if self._mask.any():
                raise ValueError(f"a missing date has no JDN as {dtype}: use Int64, or fillna")
            return self._jdn.astype(dtype)
        if dtype.kind == "f":
            return np.where(self._mask, np.nan, self._jdn.astype(dtype))
        if dtype.kind == "M":
            unit, _ = np.datetime_data(dtype)
            if unit in zun._TICKS_PER_DAY or unit == "D":
                return self._datetime64(unit)
            return self._datetime64("D").astype(dtype)
        if dtype.kind == "b":
            raise TypeError("a zdate column has no truth values")
        return np.array(self).astype(dtype)

    # --- Operators --------------------------------------------------------------

    def _other(self, other: Any) -> tuple[Any, Any] | None:
        """The JDNs and mask of the other side of a comparison or a
        difference (a scalar or one for each entry), None for no dates."""
        if isinstance(other, ZDateArray):
            return other._jdn, other._mask
        if isinstance(other, (zun.Date, str, bytes)) or other is pd.NA or other is None:
            try:
                return _read_scalar(other)
            except (zun.ZunError, TypeError):
                return None
        if is_list_like(other) and not isinstance(other, dict):
            try:
                jdn, mask = _read(other)
            except (zun.ZunError, TypeError, ValueError):
                return None
            if len(jdn) != len(self):
                raise ValueError(f"a column of {len(self)} dates meets {len(jdn)} values")
            return jdn, mask
        return None

    def _compare(self, other: Any, op: Callable[[Any, Any], Any], name: str) -> Any:
        if isinstance(other, (pd.Series, pd.Index, pd.DataFrame)):
            return NotImplemented
        theirs = self._other(other)
        if theirs is None:
            if name not in ("eq", "ne"):
                raise TypeError(f"a zdate column has no order with {type(other).__name__}")
            values = np.full(len(self), name == "ne")
            return pd.arrays.BooleanArray(values, self._mask.copy())
        jdn, mask = theirs
        return pd.arrays.BooleanArray(np.asarray(op(self._jdn, jdn)), self._mask | mask)

    def __eq__(self, other: Any) -> Any:
        return self._compare(other, np.equal, "eq")

    def __ne__(self, other: Any) -> Any:
        return self._compare(other, np.not_equal, "ne")

    def __lt__(self, other: Any) -> Any:
        return self._compare(other, np.less, "lt")

    def __le__(self, other: Any) -> Any:
        return self._compare(other, np.less_equal, "le")

    def __gt__(self, other: Any) -> Any:
        return self._compare(other, np.greater, "gt")

    def __ge__(self, other: Any) -> Any:
        return self._compare(other, np.greater_equal, "ge")

    def _move(self: _Array, n: Any, unit: int, clamp: bool = True,
              errors: Errors = "raise", negate: bool = False) -> _Array:
        """The dates n days (months, years) on, by the library's additions;
        n is a count, or one for each date."""
        counts, missing = _counts(n, len(self))
        if negate:
            counts = -counts
        jdn = np.empty(len(self), np.int32)
        status = np.empty(len(self), np.int32)
        _zun._move_into(self._jdn, counts, unit, clamp, jdn, status, _threads())
        failed = status != 0
        mask = self._mask | failed if missing is None else self._mask | failed | missing
        if errors == "raise":
            refused = np.flatnonzero(failed & ~(self._mask if missing is None
                                                else self._mask | missing))
            if len(refused):
                i = refused[0]
                date = zun.Date.from_jdn(int(self._jdn[i]))
                count = int(counts[0 if len(counts) == 1 else i])
                # The ZunError that the date alone gets.
                if unit == _DAYS:
                    date.add_days(count)
                elif unit == _MONTHS:
                    date.add_months(count, clamp=clamp)
                else:
                    date.add_years(count, clamp=clamp)
        return self._simple_new(np.where(mask, 0, jdn).astype(np.int32), mask)

    def __add__(self, other: Any) -> Any:
        if isinstance(other, (pd.Series, pd.Index, pd.DataFrame)):
            return NotImplemented
        if not _is_count(other):
            return NotImplemented
        return self._move(other, _DAYS)

    def __radd__(self, other: Any) -> Any:
        return self.__add__(other)

    def __sub__(self, other: Any) -> Any:
        if isinstance(other, (pd.Series, pd.Index, pd.DataFrame)):
            return NotImplemented
        if _is_count(other):
            return self._move(other, _DAYS, negate=True)
        theirs = self._other(other)
        if theirs is None:
            return NotImplemented
        jdn, mask = theirs
        return pd.arrays.IntegerArray(self._jdn.astype(np.int64) - jdn, self._mask | mask)

    def __rsub__(self, other: Any) -> Any:
        if isinstance(other, (pd.Series, pd.Index, pd.DataFrame)) or _is_count(other):
            return NotImplemented
        theirs = self._other(other)
        if theirs is None:
            return NotImplemented
        jdn, mask = theirs
        return pd.arrays.IntegerArray(jdn - self._jdn.astype(np.int64), self._mask | mask)


def _is_count(value: Any) -> bool:
    """Whether value counts days: an integer, or integers (not dates)."""
    if isinstance(value, (bool, np.bool_)):
        return False
    if isinstance(value, numbers.Integral):
        return True
    dtype = getattr(value, "dtype", None)
    if dtype is not None and not isinstance(value, ZDateArray):
        return getattr(dtype, "kind", "") in "iu" and not isinstance(dtype, ZDateDtype)
    if isinstance(value, (list, tuple)) and value:
        return all(isinstance(v, numbers.Integral) and not isinstance(v, (bool, np.bool_))
                   for v in value[:1])
    return False


def _counts(n: Any, length: int) -> tuple[npt.NDArray[np.int64], Mask | None]:
    """Counts as int64 (one for all, or one for each of `length` entries)
    kept within +-2^40, and the mask of those missing (or None)."""
    if isinstance(n, (pd.Series, pd.Index)):
        n = n.array
    if isinstance(n, numbers.Integral) and not isinstance(n, (bool, np.bool_)):
        return np.array([max(-_COUNT_LIMIT, min(_COUNT_LIMIT, int(n)))], np.int64), None
    missing = None
    if isinstance(n, ExtensionArray):
        if n.dtype.kind not in "iu":
            raise TypeError(f"counts must be integers, not {n.dtype}")
        missing = np.asarray(n.isna(), np.bool_)
        n = n.to_numpy(np.int64, na_value=0)
    values = np.asarray(n)
    if values.ndim != 1 or values.dtype.kind not in "iu":
        raise TypeError(f"counts must be integers, not {values.dtype}")
    if len(values) != length:
        raise ValueError(f"{length} dates meet {len(values)} counts")
    if values.dtype.kind == "u":
        values = np.minimum(values, np.uint64(_COUNT_LIMIT))
    return np.clip(values.astype(np.int64), -_COUNT_LIMIT, _COUNT_LIMIT), missing


def to_zdate(values: Any, errors: Errors = "raise", *, strict: bool = True) -> Any:
    """Dates of date texts, JDN integers or datetime64 values, as pd.to_datetime reads times.

    A Series gives a Series of dtype zdate (its index and name kept), an Index
    an Index, a scalar a ``zun.Date`` (or ``pd.NA``), any other list-like a
    ``ZDateArray``. Missing values (None, NaN, ``pd.NA``, NaT) stay missing.
    A value that the calendar refuses raises the ``ZunError`` of its first
    (``errors="raise"``: the text's reading, or a JDN or day outside the
    cycles) or gives ``pd.NA`` (``errors="coerce"``); a value of another kind
    is a ``TypeError`` either way. Texts are read as ``zun.Date.parse`` reads
    them: strictly (``[cycle-]year-month-day``, digits only), or with
    ``strict=False`` as the library reads them; a ``datetime64`` value, a ``datetime.date`` or a ``Timestamp`` gives
    its day (a time with a zone, its day in that zone).
    """
    if isinstance(values, pd.Series):
        return pd.Series(ZDateArray._simple_new(*_read(values, errors, strict)),
                         index=values.index, name=values.name)
    if isinstance(values, pd.Index):
        return pd.Index(ZDateArray._simple_new(*_read(values, errors, strict)), name=values.name)
    if isinstance(values, (str, bytes, zun.Date, np.datetime64, numbers.Integral)) or \
            not is_list_like(values):
        return ZDateArray._simple_new(*_read([values], errors, strict))[0]
    return ZDateArray._simple_new(*_read(values, errors, strict))


@register_series_accessor("zun")
class ZunAccessor:
    """``series.zun``: the fields of the dates of a zdate Series, their texts,
    their Gregorian days and their arithmetic, each for the whole column at
    once. A missing date gives a missing result."""

    def __init__(self, series: Any) -> None:
        if not isinstance(series.dtype, ZDateDtype):
            raise AttributeError("Can only use .zun accessor with zdate values")
        self._series = series
        self._array: ZDateArray = series.array

    def _wrap(self, values: Any, dtype: Any = None) -> Any:
        return pd.Series(values, index=self._series.index, name=self._series.name, dtype=dtype)

    def _field(self, name: str, dtype: str = "Int32") -> Any:
        array = self._array
        out = np.empty(len(array), np.int32)
        _zun._fields_into(array._jdn, _zun._FIELDS.index(name), out, _threads())
        if dtype == "boolean":
            return self._wrap(pd.arrays.BooleanArray(out != 0, array._mask.copy()))
        return self._wrap(pd.arrays.IntegerArray(out, array._mask.copy()))

    @property
    def cycle(self) -> Any:
        """The cycle of each date, -3300 to 3300 (Int32)."""
        return self._field("cycle")

    @property
    def year(self) -> Any:
        """The year of each date within its cycle, 1 to 1689 (Int32)."""
        return self._field("year")

    @property
    def month(self) -> Any:
        """The month of each date, 1 to 13 (Int32)."""
        return self._field("month")

    @property
    def day(self) -> Any:
        """The day of the month of each date (Int32)."""
        return self._field("day")

    @property
    def jdn(self) -> Any:
        """The Julian Day Number of each date (Int64)."""
        array = self._array
        return self._wrap(pd.arrays.IntegerArray(array._jdn.astype(np.int64), array._mask.copy()))

    @property
    def day_of_cycle(self) -> Any:
        """The day of the cycle of each date, 1 to 616894 (Int32)."""
        return self._field("day_of_cycle")

    @property
    def month_length(self) -> Any:
        """The days of each date's month, 28 to 31 (Int32)."""
        return self._field("month_length")

    @property
    def is_long_year(self) -> Any:
        """Whether each date's year has 13 months (boolean)."""
        return self._field("is_long_year", "boolean")

    @property
    def weekday(self) -> Any:
        """The day of the week of each date, 0 (Monday) to 6, as ``Date.weekday()`` (Int32)."""
        return self._field("weekday")

    @property
    def day_of_year(self) -> Any:
        """The day of its year of each date, 1 to 385 (Int32)."""
        return self._field("day_of_year")

    def format(self, pattern: str) -> Any:
        """Each date written by a pattern, as ``Date.format`` writes it (object
        dtype, ``pd.NA`` for a missing date); ZunError for a bad pattern."""
        if not isinstance(pattern, str):
            raise TypeError(f"a pattern must be str, not {type(pattern).__name__}")
        return self._wrap(self._array._texts(pattern, pd.NA), object)

    def to_gregorian(self) -> Any:
        """The Gregorian day of each date as datetime64[ns] (NaT for a missing
        date); OutOfBoundsDatetime for a day outside that type's years."""
        return self._wrap(self._array._datetime64("ns"))

    def add_days(self, n: Any, *, errors: Errors = "raise") -> Any:
        """The dates n days on (n an integer, or one for each date); a date
        beyond the cycles is raised, or ``pd.NA`` with ``errors="coerce"``."""
        return self._wrap(self._array._move(n, _DAYS, errors=errors))

    def add_months(self, n: Any, *, clamp: bool = True, errors: Errors = "raise") -> Any:
        """The dates n months on, as ``Date.add_months`` moves each: a day past
        the end of the month reached becomes its last day, or with
        ``clamp=False`` is refused (raised, or ``pd.NA`` with ``errors="coerce"``)."""
        return self._wrap(self._array._move(n, _MONTHS, clamp, errors))

    def add_years(self, n: Any, *, clamp: bool = True, errors: Errors = "raise") -> Any:
        """The dates n years on, as ``Date.add_years`` moves each."""
        return self._wrap(self._array._move(n, _YEARS, clamp, errors))

    def _between(self, other: Any, years: bool) -> Any:
        if isinstance(other, pd.Series) and not other.index.equals(self._series.index):
            other = other.reindex(self._series.index)
        array = self._array
        theirs = array._other(other.array if isinstance(other, pd.Series) else other)
        if theirs is None:
            raise TypeError(f"no dates in {type(other).__name__}")
        jdn, mask = theirs
        ends = np.broadcast_to(np.asarray(jdn, np.int32), (len(array),))
        out = np.empty(len(array), np.int32)
        _zun._between_into(array._jdn, np.ascontiguousarray(ends), years, out, _threads())
        return self._wrap(pd.arrays.IntegerArray(out, array._mask | mask))

    def months_between(self, other: Any) -> Any:
        """The whole months from each date to other's (a date, or a date for
        each), as ``zun.months_between`` counts them (Int32)."""
        return self._between(other, False)

    def years_between(self, other: Any) -> Any:
        """The whole years from each date to other's, as ``zun.years_between`` (Int32)."""
        return self._between(other, True)
