"""zun dates in Dask DataFrames: columns converted lazily, partition by partition.

``to_zdate(column)`` converts a Dask Series of date texts, JDNs or
``datetime64`` values into one of dtype ``zdate``, and the accessor ``.zun``
of a zdate Dask Series gives what ``zun.pandas``' accessor gives, each through
``map_partitions`` with the right ``meta``: nothing is computed until the
result is, and then each partition is converted where it lies, on the
workers of a cluster as in the threads of one process. Every worker needs
the package ``zun`` with pandas installed (``zun.pandas`` is imported there
when a partition arrives).

    >>> import dask.dataframe as dd, pandas as pd, zun.dask
    >>> texts = dd.from_pandas(pd.Series(["5-540-1-1", "540-13-29", None]), npartitions=2)
    >>> zun.dask.to_zdate(texts).zun.month.compute().tolist()
    [1, 13, <NA>]
"""

from __future__ import annotations

from typing import TYPE_CHECKING, Any

import zun
from zun import pandas as zpd

try:
    import dask.dataframe as dd
    from dask.dataframe.extensions import make_array_nonempty, register_series_accessor
except ImportError as e:
    raise ImportError("zun.dask needs dask (with dask.dataframe), which is not installed",
                      name="dask") from e
import pandas as pd  # type: ignore[import]  # pandas ships no types

if TYPE_CHECKING:
    from dask.dataframe.core import Series

__all__ = ["ZunAccessor", "to_zdate"]


@make_array_nonempty.register(zpd.ZDateDtype)  # type: ignore[misc,no-untyped-call]
def _nonempty(dtype: zpd.ZDateDtype) -> zpd.ZDateArray:
    # The sample that Dask runs an operation on to learn the type of its result.
    return zpd.ZDateArray._from_sequence([zun.Date(5, 540, 1, 1), None], dtype=dtype)


def _map_partitions(series: Series, *args: Any, **kwargs: Any) -> Series:
    """series.map_partitions(...), which dask leaves untyped."""
    mapped: Series = getattr(series, "map_partitions")(*args, **kwargs)
    return mapped


def _empty_like(column: Any) -> Any:
    """An empty zdate Series with the name and index type of column's meta."""
    meta = column._meta
    return pd.Series(zpd.ZDateArray._from_sequence([]), index=meta.index[:0], name=meta.name)


def to_zdate(column: Series, errors: zpd.Errors = "raise", *,
             strict: bool = True) -> Series:
    """``zun.pandas.to_zdate`` over each partition of a Dask Series: a lazy
    zdate Series of the same partitions. A refused value raises when the
    result is computed (``errors="raise"``), or is missing (``"coerce"``)."""
    if not isinstance(column, dd.Series):  # type: ignore[attr-defined]
        raise TypeError(f"to_zdate takes a dask Series, not {type(column).__name__}")
    return _map_partitions(column, zpd.to_zdate, errors=errors, strict=strict,
                           meta=_empty_like(column))


def _apply(partition: Any, name: str, args: tuple[Any, ...], kwargs: dict[str, Any]) -> Any:
    """What the pandas accessor gives for one partition."""
    found = getattr(partition.zun, name)
    return found(*args, **kwargs) if callable(found) else found


@register_series_accessor("zun")  # type: ignore[no-untyped-call]
class ZunAccessor:
    """``series.zun`` of a zdate Dask Series: each attribute and method of
    ``zun.pandas.ZunAccessor``, lazily over the partitions."""

    def __init__(self, series: Series) -> None:
        if not isinstance(series.dtype, zpd.ZDateDtype):
            raise AttributeError("Can only use .zun accessor with zdate values")
        self._series = series

    def _map(self, name: str, *args: Any, **kwargs: Any) -> Series:
        # The meta is the pandas accessor's own result on the empty meta.
        meta = _apply(self._series._meta, name, args, kwargs)
        return _map_partitions(self._series, _apply, name, args, kwargs, meta=meta)

    @property
    def cycle(self) -> Series:
        return self._map("cycle")

    @property
    def year(self) -> Series:
        return self._map("year")

    @property
    def month(self) -> Series:
        return self._map("month")

    @property
    def day(self) -> Series:
        return self._map("day")

    @property
    def jdn(self) -> Series:
        return self._map("jdn")

    @property
    def day_of_cycle(self) -> Series:
        return self._map("day_of_cycle")

    @property
    def month_length(self) -> Series:
        return self._map("month_length")

    @property
    def is_long_year(self) -> Series:
        return self._map("is_long_year")

    @property
    def weekday(self) -> Series:
        return self._map("weekday")

    @property
    def day_of_year(self) -> Series:
        return self._map("day_of_year")

    def format(self, pattern: str) -> Series:
        return self._map("format", pattern)

    def to_gregorian(self) -> Series:
        return self._map("to_gregorian")

    def add_days(self, n: int, *, errors: zpd.Errors = "raise") -> Series:
        return self._map("add_days", n, errors=errors)

    def add_months(self, n: int, *, clamp: bool = True,
                   errors: zpd.Errors = "raise") -> Series:
        return self._map("add_months", n, clamp=clamp, errors=errors)

    def add_years(self, n: int, *, clamp: bool = True,
                  errors: zpd.Errors = "raise") -> Series:
        return self._map("add_years", n, clamp=clamp, errors=errors)

    def months_between(self, other: Any) -> Series:
        """The whole months from each date to other's: a date, or a zdate
        Dask Series of the same partitions."""
        return self._between("months_between", other)

    def years_between(self, other: Any) -> Series:
        return self._between("years_between", other)

    def _between(self, name: str, other: Any) -> Series:
        meta = getattr(self._series._meta.zun, name)(zun.Date(5, 540, 1, 1))
        if isinstance(other, dd.Series):  # type: ignore[attr-defined]
            return _map_partitions(self._series, _between, name, other, meta=meta)
        return self._map(name, other)


def _between(partition: Any, name: str, other: Any) -> Any:
    return getattr(partition.zun, name)(other)
