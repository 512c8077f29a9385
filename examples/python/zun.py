"""The zun calendar from Python, through ctypes.

The shared library's six functions with their C signatures, the date record
``zdate`` as a ``ctypes.Structure``, and a few helpers that raise
``ZunError`` where the library records a refusal in the record:

    >>> import zun
    >>> lib = zun.Library()              # $ZUN_LIBRARY, else libzun.so.1 on the search path
    >>> rec = lib.parse("5-540-1-1")
    >>> lib.to_jdn(rec), lib.to_gregorian(rec)
    (2451934, (2001, 1, 24))
    >>> lib.from_jdn(0)
    ZDate(cycle=1, year=582, month=12, day=20, valid=1, error=0, day_of_cycle=212136, jdn=0)

The raw functions are attributes of a Library with the C names
(``lib.zdate_to_jdn(ctypes.byref(rec))``); they take and return 32-bit
integers, and, like every host of the library, are judged by the record's
``valid`` and ``error``, not by their result alone. The helpers take
integers only (an int, or any integer type with ``__index__``; not a bool, a
float or a str) and raise TypeError for anything else, OverflowError for an
integer beyond 32 bits.

Run as a script, it converts the date texts given as arguments and writes the
Gregorian dates in ISO 8601 form (-0226-02-01, 2001-01-24, +26798-01-23).
"""
import ctypes
import ctypes.util
import operator
import os
import sys

__all__ = ["ZDate", "Library", "ZunError", "STATUS_LIST", "STATUS_NAMES", "STATUS_MESSAGES"]

# The status codes stored in ZDate.error, as zun.h lists them (ZUN_STATUS_LIST):
# value, name, short message (5, 7 and 11 are unused). Each name is also a
# constant of this module (zun.ERR_DAY_RANGE == 4). The tests compare this copy
# with the header.
STATUS_LIST = (
    (0, "ERR_NONE", "no error"),
    (1, "ERR_YEAR_RANGE", "year out of range (1 to 1689)"),
    (2, "ERR_MONTH_RANGE", "month out of range (1 to 13)"),
    (3, "ERR_NO_MONTH_13", "no month 13 in a short year"),
    (4, "ERR_DAY_RANGE", "day out of range for the month"),
    (6, "ERR_CYCLE_RANGE", "cycle out of range (-3300 to 3300)"),
    (8, "ERR_DAY_OF_CYCLE_RANGE", "day of cycle out of range (1 to 616894)"),
    (9, "ERR_EMPTY_TEXT", "empty date text"),
    (10, "ERR_SEPARATOR_COUNT", "date text needs two to four '-'"),
    (12, "ERR_CE_RANGE", "no Gregorian date for this day"),
)
globals().update((name, value) for value, name, _ in STATUS_LIST)
STATUS_NAMES = {value: name for value, name, _ in STATUS_LIST}
STATUS_MESSAGES = {value: message for value, _, message in STATUS_LIST}

# The bounds of the interface, as zun.h defines them (ZUN_CYCLE_YEARS is
# CYCLE_YEARS here, and so on); the tests compare them with the header.
CYCLE_YEARS = 1689  # years of a cycle, numbered 1 to 1689
MAX_MONTH = 13  # months 1 to 12, and 13 in a long year
CYCLE_DAYS = 616894  # days of a cycle
MAX_CYCLE = 3300  # zdate_to_jdn takes cycles -3300 to 3300
EPOCH_JDN = -829029  # JDN of year 1, month 1, day 1 of cycle 0
DEFAULT_CYCLE = 5  # the cycle of a date text that names none
MIN_JDN = -2036579229  # JDN of the first day of cycle -3300
MAX_JDN = 2035538064  # JDN of the last day of cycle 3300
FIRST_CE_JDN = -32044  # JDN of 1 March -4800, the first Gregorian date
MIN_SEPARATORS = 2  # '-' in a date text: year-month-day ...
MAX_SEPARATORS = 4  # ... to -cycle-year-month-day

_INT32_MIN, _INT32_MAX = -(2 ** 31), 2 ** 31 - 1


class ZDate(ctypes.Structure):
    """The date record: eight signed 32-bit integers in this order, nothing else."""

    _fields_ = [(name, ctypes.c_int32) for name in
                ("cycle", "year", "month", "day", "valid", "error", "day_of_cycle", "jdn")]

    def __repr__(self):
        return "ZDate(%s)" % ", ".join("%s=%d" % (name, getattr(self, name)) for name, _ in self._fields_)

    def text(self):
        """The date as a text that the library reads back: "5-540-1-1"."""
        return "%d-%d-%d-%d" % (self.cycle, self.year, self.month, self.day)


class ZunError(ValueError):
    """A refusal recorded by the library: code is the status, name its ERR_ name."""

    def __init__(self, code, what, rec=None):
        self.code = code
        self.name = STATUS_NAMES.get(code, "status %d" % code)
        self.rec = rec
        message = STATUS_MESSAGES.get(code)
        super().__init__("%s: %s" % (what, self.name) + (" (%s)" % message if message else ""))


def _int32(value, what):
    # Integers only: int() would cut 540.7 to 540 and read "540" as a number.
    # A bool is refused too (True is no year); other integer types (those
    # with __index__) are taken.
    if isinstance(value, bool):
        raise TypeError("%s must be an integer, not bool" % what)
    try:
        value = operator.index(value)
    except TypeError:
        raise TypeError("%s must be an integer, not %s" % (what, type(value).__name__)) from None
    # ctypes would wrap a wider value silently (2**32 + 540 would become 540).
    if not _INT32_MIN <= value <= _INT32_MAX:
        raise OverflowError("%s %d does not fit in 32 bits" % (what, value))
    return value


def _text_bytes(text):
    """The bytes of a date text: a str as UTF-8, a bytes-like object as it is."""
    if isinstance(text, str):
        try:
            return text.encode("utf-8")
        except UnicodeEncodeError as e:
            # A lone surrogate (from a file read with errors="surrogateescape",
            # say) has no UTF-8 form.
            raise ValueError("a date text has no UTF-8 form: %r at index %d is a lone surrogate"
                             % (text[e.start], e.start)) from None
    try:
        return bytes(memoryview(text))
    except TypeError:
        raise TypeError("a date text must be str or bytes-like, not %s" % type(text).__name__) from None


def _iso_year(year):
    # ISO 8601: years 0 to 9999 as four digits; earlier ones with '-' and later
    # ones with '+', each with at least four digits.
    return "%04d" % year if 0 <= year <= 9999 else "%+05d" % year


def _default_path():
    if os.environ.get("ZUN_LIBRARY"):
        return os.environ["ZUN_LIBRARY"]
    found = ctypes.util.find_library("zun")
    if found:
        return found
    return "zun.dll" if sys.platform == "win32" else "libzun.so.1"


class Library:
    """The loaded library: its six functions, and helpers built on them."""

    # name: (result, argument types), in the order of the library's export table.
    _SIGNATURES = {
        "zdate_str_to_zdate": (ctypes.c_int32, [ctypes.c_char_p, ctypes.POINTER(ZDate)]),
        "zdate_to_ce_date": (ctypes.c_int32, [ctypes.POINTER(ZDate), ctypes.POINTER(ctypes.c_int32),
                                              ctypes.POINTER(ctypes.c_int32), ctypes.POINTER(ctypes.c_int32)]),
        "zdate_to_jdn": (ctypes.c_int32, [ctypes.POINTER(ZDate)]),
        "zmonth_length": (ctypes.c_int32, [ctypes.POINTER(ZDate)]),
        "is_long_zun_year": (ctypes.c_int32, [ctypes.c_int32]),
        "jdn_to_zdate": (ctypes.c_int32, [ctypes.POINTER(ZDate)]),
    }

    def __init__(self, path=None):
        self.path = path or _default_path()
        self.cdll = ctypes.CDLL(self.path)
        for name, (restype, argtypes) in self._SIGNATURES.items():
            function = getattr(self.cdll, name)
            function.restype = restype
            function.argtypes = argtypes
            setattr(self, name, function)

    def parse(self, text):
        """Reads a date text into a new record; raises ZunError if refused.

        A str goes to the library as UTF-8, a bytes-like object (bytes,
        bytearray, memoryview) as it is. Anything else is a TypeError; a NUL
        character or a lone surrogate is a ValueError.
        """
        data = _text_bytes(text)
        if b"\0" in data:
            # The library reads up to the first NUL; refuse rather than read less.
            raise ValueError("a date text holds no NUL character")
        rec = ZDate()
        if self.zdate_str_to_zdate(data, ctypes.byref(rec)) != 1:
            raise ZunError(rec.error, "date text %r" % (text,), rec)
        return rec

    def to_jdn(self, rec):
        """The JDN of the record's date, also stored in rec.jdn; raises ZunError if refused."""
        jdn = self.zdate_to_jdn(ctypes.byref(rec))
        if rec.valid != 1:  # 0 is also the JDN of a valid date: judge by valid
            raise ZunError(rec.error, "date %s" % rec.text(), rec)
        return jdn

    def to_gregorian(self, rec):
        """The proleptic Gregorian (year, month, day) of the record's date, astronomical years."""
        year, month, day = ctypes.c_int32(), ctypes.c_int32(), ctypes.c_int32()
        if self.zdate_to_ce_date(ctypes.byref(rec), ctypes.byref(year), ctypes.byref(month),
                                 ctypes.byref(day)) != 1:
            raise ZunError(rec.error, "date %s" % rec.text(), rec)
        return year.value, month.value, day.value

    def from_jdn(self, jdn):
        """A new record holding the zun date of a JDN (every 32-bit JDN has one)."""
        rec = ZDate(jdn=_int32(jdn, "JDN"))
        self.jdn_to_zdate(ctypes.byref(rec))
        return rec

    def month_length(self, year, month):
        """The number of days of a month of a year; raises ZunError if there is no such month."""
        rec = ZDate(year=_int32(year, "year"), month=_int32(month, "month"))
        length = self.zmonth_length(ctypes.byref(rec))
        if length == 0:
            raise ZunError(rec.error, "month %d of year %d" % (rec.month, rec.year), rec)
        return length

    def is_long_year(self, year):
        """True when the year (1 to 1689) has 13 months."""
        return self.is_long_zun_year(_int32(year, "year")) == 1


def _main(texts):
    lib = Library()
    status = 0
    for text in texts:
        try:
            rec = lib.parse(text)
            y, m, d = lib.to_gregorian(rec)
            print("%s\t%s\tJDN %d\t%s-%02d-%02d" % (text, rec.text(), rec.jdn, _iso_year(y), m, d))
        except ZunError as e:
            print("%s\t%s" % (text, e.name))
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(_main(sys.argv[1:]))
