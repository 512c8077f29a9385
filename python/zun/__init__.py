"""The zun calendar: dates, Julian Day Numbers, datetime and numpy arrays.

A date is a cycle, a year (1 to 1689 within the cycle), a month (1 to 13) and
a day. ``zun.Date`` holds one of cycles -3300 to 3300, validated when it is
made, so every Date has its Julian Day Number (JDN) and converts back:

    >>> import zun
    >>> d = zun.Date.parse("5-540-1-1")
    >>> d.jdn, d.to_date()
    (2451934, datetime.date(2001, 1, 24))
    >>> zun.Date.from_jdn(0), d + 1
    (zun.Date(1, 582, 12, 20), zun.Date(5, 540, 1, 2))
    >>> d.format("%A %-d %B %Y"), f"{d:%-d %B %Y}"
    ('Wednesday 1 Astarte 540', '1 Astarte 540')

Days, months and years move a date along the calendar, where a long year
has 13 months; a day past the end of the month reached becomes its last day
(``clamp=False`` refuses it instead), and whole months and years count
between two dates:

    >>> d.add_months(13), d.replace(day=30).add_years(1)
    (zun.Date(5, 541, 1, 1), zun.Date(5, 541, 1, 29))
    >>> zun.months_between(d, d.add_years(1)), d.last_of_year(), d.weekday()
    (13, zun.Date(5, 540, 13, 29), 2)

A date the calendar refuses, or a bad pattern, raises ``ZunError`` (a
ValueError) with the status name in ``.code`` and its number in ``.status``. ``from_jdn_array``,
``to_jdn_array``, ``add_months_array`` and ``from_datetime64_array`` convert numpy
arrays in one call, with a status for each entry instead of an exception;
``zun.pandas`` makes dates a pandas column type and ``zun.dask`` converts such
columns on a Dask cluster. The engine is the library's own, compiled into the
module ``zun._zun``.
"""

from __future__ import annotations

# The package's own names are those of __all__: what it imports for itself is
# private, and the names that only annotations use are imported for type
# checkers alone (annotations are not evaluated at run time).
import os as _os
import sys as _sys
import typing as _typing

from . import _zun
from ._zun import *  # noqa: F401,F403  the ERR_ codes
from ._zun import Date, __version__, is_long_year, months_between, years_between

if _typing.TYPE_CHECKING:
    from typing import Any, SupportsIndex

    import numpy
    import numpy.typing

# The future statement binds its feature's name; its effect on this file stays.
del annotations

# The header's status list and the formatter's failures (zun_format.h):
# value -> (name, message).
_STATUS = {value: (name, message)
           for value, name, message in _zun._STATUS + _zun._FORMAT_ERRORS}


class ZunError(ValueError):
    """A date or a text that the calendar refuses, or a pattern that formats none.

    ``code`` is the status name (``"ERR_DAY_RANGE"``), ``status`` its number
    (4), ``detail`` what was refused, ``message`` why, in the words of every
    zun host: of a refused date, text or JDN, the library's description of it
    (``"day 31 is outside 1 to 30, the days of month 1 of year 540"``); where a
    text read by a pattern parts from it, or a pattern is bad, where and how;
    else the status's own words, which a ZunError made with no message gets.
    ``str()`` gives the message, then ``": "`` and the detail.
    """

    code: str
    status: int
    detail: str
    message: str

    def __init__(self, status: int, detail: str = "", message: str | None = None) -> None:
        name, known = _STATUS.get(status, ("ERR_UNKNOWN", f"unknown status {status}"))
        message = known if message is None else message
        super().__init__(f"{message}: {detail}" if detail else message)
        self.code = name
        self.status = status
        self.detail = detail
        self.message = message

    def __reduce__(self) -> tuple[Any, ...]:
        return (type(self), (self.status, self.detail, self.message))


_zun._set_error_class(ZunError)


def _numpy(function: str) -> Any:
    try:
        import numpy
    except ImportError as e:
        raise ImportError(f"zun.{function} needs numpy, which is not installed",
                          name="numpy") from e
    return numpy


def _integers(np: Any, values: Any, what: str) -> Any:
    """values as a 1-D contiguous array of native int32 or int64. A list or a
    tuple is read entry by entry as every integer argument is, so that a value
    beyond 64 bits is only one entry out of range (numpy would make an object
    or float64 array of the list) and a bool of any kind is refused."""
    if isinstance(values, (list, tuple)):
        read: Any = np.empty(len(values), np.int64)
        bad = _zun._integers_into(values, read)
        if bad is None:
            return read
        if np.ndim(values) != 1:  # a list of lists
            raise ValueError(f"{what} must be a 1-D array, not {np.ndim(values)}-D")
        raise TypeError(f"{what} must hold integers, not {type(values[bad]).__name__}")
    array = np.asarray(values)
    if array.ndim != 1:
        raise ValueError(f"{what} must be a 1-D array, not {array.ndim}-D")
    if array.size == 0:
        return np.zeros(0, np.int64)
    if array.dtype.kind not in "iu":  # bool, float, object and text are no JDNs
        raise TypeError(f"{what} must hold integers, not {array.dtype}")
    if array.dtype in (np.dtype(np.int32), np.dtype(np.int64)):
        return np.ascontiguousarray(array)
    if array.dtype.itemsize == 8 and array.dtype.kind == "u":
        # Beyond 32 bits every value is refused alike; keep it so in int64.
        array = np.minimum(array, np.uint64(2**32))
    return np.ascontiguousarray(array, dtype=np.int64)


def _threads(threads: SupportsIndex | None) -> int:
    """How many threads an array conversion may use: by default, one for each
    processor that this process may run on. Any integer type, as for every
    integer argument, and no bool."""
    if threads is None:
        if hasattr(_os, "sched_getaffinity"):
            return len(_os.sched_getaffinity(0))
        return _os.cpu_count() or 1
    count = _zun._integer(threads, "threads")
    if count < 1:
        raise ValueError(f"threads must be at least 1, not {count}")
    return min(count, _sys.maxsize)


def from_jdn_array(
    jdns: numpy.typing.ArrayLike, *, threads: SupportsIndex | None = None
) -> numpy.typing.NDArray[numpy.void]:
    """The dates of a 1-D array of JDNs, as a structured array.

    The result has one row per JDN with the int32 fields ``cycle``, ``year``,
    ``month``, ``day`` and ``status``: ``ERR_NONE`` (0), or ``ERR_CYCLE_RANGE``
    with zeros for a JDN outside cycles -3300 to 3300 (also one beyond 32
    bits). Takes int32, int64 or another integer type; needs numpy. A large
    array is split among up to ``threads`` threads (by default one for each
    processor available), which run without the interpreter's lock.
    """
    np = _numpy("from_jdn_array")
    values = _integers(np, jdns, "jdns")
    fields = ("cycle", "year", "month", "day", "status")
    rows: numpy.typing.NDArray[numpy.void] = np.empty(
        len(values), dtype=[(name, np.int32) for name in fields])
    _zun._from_jdn_into(values, rows.view(np.int32), _threads(threads))
    return rows


def to_jdn_array(
    cycle: numpy.typing.ArrayLike,
    year: numpy.typing.ArrayLike,
    month: numpy.typing.ArrayLike,
    day: numpy.typing.ArrayLike,
    *,
    threads: SupportsIndex | None = None,
) -> tuple[numpy.typing.NDArray[numpy.int32], numpy.typing.NDArray[numpy.int32]]:
    """The JDNs of dates given as four 1-D integer arrays of one length.

    Returns ``(jdn, status)``, two int32 arrays: the status is ``ERR_NONE`` (0)
    or the code that the date is refused with, and its JDN is then 0. A value
    beyond 32 bits is refused as out of range. Needs numpy; ``threads`` as for
    ``from_jdn_array``.
    """
    np = _numpy("to_jdn_array")
    cycles, years, months, days = (_integers(np, values, name) for values, name in
                                   ((cycle, "cycle"), (year, "year"), (month, "month"),
                                    (day, "day")))
    lengths = sorted({len(cycles), len(years), len(months), len(days)})
    if len(lengths) != 1:
        raise ValueError(f"cycle, year, month and day must have one length, not {lengths}")
    jdn: numpy.typing.NDArray[numpy.int32] = np.empty(len(cycles), np.int32)
    status: numpy.typing.NDArray[numpy.int32] = np.empty(len(cycles), np.int32)
    _zun._to_jdn_into(cycles, years, months, days, jdn, status, _threads(threads))
    return jdn, status


def add_months_array(
    jdns: numpy.typing.ArrayLike,
    n: numpy.typing.ArrayLike,
    *,
    clamp: bool = True,
    threads: SupportsIndex | None = None,
) -> tuple[numpy.typing.NDArray[numpy.int32], numpy.typing.NDArray[numpy.int32]]:
    """The days ``n`` months after those of a 1-D array of JDNs, as ``Date.add_months``.

    ``n`` is one count for every JDN, or a 1-D integer array of one for each.
    Returns ``(jdn, status)``, two int32 arrays: the status is ``ERR_NONE`` (0),
    ``ERR_CYCLE_RANGE`` for a JDN or a date reached beyond cycles -3300 to
    3300 (a value beyond 32 bits too), or with ``clamp=False`` the status of a
    date moved to fit (``ERR_DAY_RANGE``); the JDN of an entry that fails is
    0. Needs numpy; ``threads`` as for ``from_jdn_array``.
    """
    np = _numpy("add_months_array")
    values = _integers(np, jdns, "jdns")
    if not isinstance(n, (list, tuple)) and np.ndim(n) == 0:
        # One count for every JDN, read as an entry of a list is.
        counts = np.full(len(values), _integers(np, [n], "n")[0], np.int64)
    else:
        counts = _integers(np, n, "n")
    if len(counts) != len(values):
        raise ValueError(f"n must be one count or one for each of the {len(values)} JDNs, "
                         f"not {len(counts)}")
    jdn: numpy.typing.NDArray[numpy.int32] = np.empty(len(values), np.int32)
    status: numpy.typing.NDArray[numpy.int32] = np.empty(len(values), np.int32)
    _zun._add_months_into(values, counts, jdn, status, clamp, _threads(threads))
    return jdn, status


# The datetime64 units as _datetime64_into takes them: the calendar's years
# and months, weeks and days; the parts of a day by their ticks a day (0 where
# a day holds more ticks than 64 bits do).
_DATETIME64_UNITS = {"Y": 0, "M": 1, "W": 2, "D": 3}
_PART_OF_DAY = 4
_TICKS_PER_DAY = {"h": 24, "m": 24 * 60, "s": 86400, "ms": 86400 * 10**3, "us": 86400 * 10**6,
                  "ns": 86400 * 10**9, "ps": 86400 * 10**12, "fs": 0, "as": 0}


def _datetime64_jdns(
    np: Any, values: Any, threads: SupportsIndex | None
) -> tuple[numpy.typing.NDArray[numpy.int32], numpy.typing.NDArray[numpy.int32]]:
    """The JDNs and statuses of a 1-D datetime64 array, as _datetime64_into
    gives them: 0, or ERR_CE_RANGE for NaT and a day before 1 March -4800,
    ERR_CYCLE_RANGE for one after the last day of cycle 3300."""
    array = np.asarray(values)
    if array.ndim != 1:
        raise ValueError(f"values must be a 1-D array, not {array.ndim}-D")
    if array.dtype.kind != "M":
        raise TypeError(f"values must be a datetime64 array, not {array.dtype}")
    unit, count = np.datetime_data(array.dtype)
    if unit not in _DATETIME64_UNITS and unit not in _TICKS_PER_DAY:
        raise ValueError(f"a datetime64 array without a unit ({array.dtype}) names no days")
    if count != 1:  # datetime64[2h] in hours
        array = array.astype(f"datetime64[{unit}]")
    ticks = np.ascontiguousarray(array).view(np.int64)
    jdn: numpy.typing.NDArray[numpy.int32] = np.empty(len(ticks), np.int32)
    status: numpy.typing.NDArray[numpy.int32] = np.empty(len(ticks), np.int32)
    _zun._datetime64_into(ticks, _DATETIME64_UNITS.get(unit, _PART_OF_DAY),
                          _TICKS_PER_DAY.get(unit, 1), jdn, status, _threads(threads))
    return jdn, status


def from_datetime64_array(
    values: numpy.typing.ArrayLike, *, threads: SupportsIndex | None = None
) -> numpy.typing.NDArray[numpy.void]:
    """The dates of the days of a 1-D numpy datetime64 array of any unit, as a
    structured array like ``from_jdn_array``'s.

    A value finer than a day gives the day it falls in (``1969-12-31T23:59``
    is 31 December 1969), ``datetime64[M]`` and ``[Y]`` the first day of
    their month and year, a multiple unit (``datetime64[2h]``) is read in its
    base unit. The status of a row is ``ERR_NONE`` (0), ``ERR_CE_RANGE`` for
    NaT and for a day before 1 March -4800 (where the Gregorian days of the
    library begin) or ``ERR_CYCLE_RANGE`` after the last day of cycle 3300,
    with zeros. Needs numpy; ``threads`` as for ``from_jdn_array``.
    """
    np = _numpy("from_datetime64_array")
    jdn, status = _datetime64_jdns(np, values, threads)
    rows = from_jdn_array(jdn, threads=threads)
    failed = status != 0
    if failed.any():
        rows[failed] = 0
        rows["status"][failed] = status[failed]
    return rows


# Every name of the package, the status codes of zun.h and of the formatter
# (zun_format.h) among them, as _zun holds them.
__all__ = ["Date", "ZunError", "add_months_array", "from_datetime64_array", "from_jdn_array",
           "is_long_year", "months_between", "to_jdn_array", "years_between", "__version__",
           "ERR_NONE", "ERR_YEAR_RANGE", "ERR_MONTH_RANGE", "ERR_NO_MONTH_13", "ERR_DAY_RANGE",
           "ERR_CYCLE_RANGE", "ERR_DAY_OF_CYCLE_RANGE", "ERR_EMPTY_TEXT", "ERR_SEPARATOR_COUNT",
           "ERR_CE_RANGE", "ERR_PATTERN_DIRECTIVE", "ERR_PATTERN_LONE_PERCENT",
           "ERR_PATTERN_LENGTH", "ERR_TEXT_FORM", "ERR_TEXT_MISMATCH", "ERR_PATTERN_INCOMPLETE",
           "ERR_FIELD_CONFLICT"]
