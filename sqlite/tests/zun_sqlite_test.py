"""The zun SQL functions, loaded into SQLite through Python's sqlite3 module.

Usage: zun_sqlite_test.py PATH/TO/zun_sqlite.so [unittest options]
ZUN_FIXTURE names the shared fixture of expected values, ZUN_FORMATS the
shared table of dates written by a pattern, ZUN_PARSES that of dates read by
one, ZUN_DATETIMES that of Gregorian date-times, ZUN_ARITHMETIC the shared
table of calendar arithmetic, ZUN_MESSAGES that of refusals and what every
host says of them; PYTHONPATH holds tests/fixture.

The expected values come from that fixture, from SQLite's own date functions
and from Python's datetime, never from the extension itself.
"""
import datetime
import math
import os
import sqlite3
import sys
import unittest

import zun_fixture

EXTENSION = None  # set from the command line

# What zun_error says of a text of another form than [cycle-]year-month-day,
# and of one that reads as a Gregorian date.
FORM = "not a date text of the form [cycle-]year-month-day"


def hint(text):
    return f"{text} reads as a Gregorian date: use zun_from_gregorian(text)"


# What zun_error says of a date that the library refuses: the status name,
# then why in the words of every host (the class Messages holds the extension
# to tests/fixture/messages.tsv for every status); a date reached beyond the
# cycles, which no record names, gets the status's own words.
DAY_31 = "ERR_DAY_RANGE: day 31 is outside 1 to 30, the days of month 1 of year 540"
EMPTY = "ERR_EMPTY_TEXT: the text is empty"
SEPARATORS = "ERR_SEPARATOR_COUNT: a date text has two to four '-'"
BEYOND = "ERR_CYCLE_RANGE: cycle out of range (-3300 to 3300)"
NO_MONTH_13_IN_541 = "ERR_NO_MONTH_13: year 541 is short: it has no month 13"


def year_outside(year):
    return f"ERR_YEAR_RANGE: year {year} is outside 1 to 1689"


def cycle_outside(cycle):
    return f"ERR_CYCLE_RANGE: cycle {cycle} is outside -3300 to 3300"

# The library's stated figures and the bounds that follow from them.
CYCLE_DAYS = 616894
EPOCH_JDN = -829029  # day 1 of month 1 of year 1 of cycle 0
FIRST_CE_JDN = -32044  # 1 March of year -4800
FIRST_JDN = EPOCH_JDN - 3300 * CYCLE_DAYS  # day 1 of cycle -3300
LAST_JDN = EPOCH_JDN + 3301 * CYCLE_DAYS - 1  # last day of cycle 3300
INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1

# ---- Proleptic Gregorian dates from datetime, moved by 400-year periods ----

DAYS_400_YEARS = 146097
ORDINAL_TO_JDN = 1721425  # datetime's ordinal 1 (1 January of year 1) is JDN 1721426


def iso_text(year, month, day):
    """ISO 8601: four digits for 0000 to 9999, else a sign and at least four."""
    y = f"{year:04d}" if 0 <= year <= 9999 else f"{year:+05d}"
    return f"{y}-{month:02d}-{day:02d}"


def gregorian_of_jdn(jdn):
    # The calendar repeats every 400 years: bring the day into datetime's
    # range (years 1 to 400) and move the year back by as many periods.
    ordinal = jdn - ORDINAL_TO_JDN
    periods = (ordinal - 1) // DAYS_400_YEARS
    d = datetime.date.fromordinal(ordinal - periods * DAYS_400_YEARS)
    return iso_text(d.year + 400 * periods, d.month, d.day)


def cycle_of_jdn(jdn):
    return (jdn - EPOCH_JDN) // CYCLE_DAYS


def weekday_of_jdn(jdn):
    # 400 Gregorian years are 146097 days, 20871 weeks: the day moved into
    # datetime's range as gregorian_of_jdn moves it keeps its weekday.
    ordinal = jdn - ORDINAL_TO_JDN
    return datetime.date.fromordinal(ordinal - (ordinal - 1) // DAYS_400_YEARS * DAYS_400_YEARS).isoweekday()


def connect():
    db = sqlite3.connect(":memory:")
    db.enable_load_extension(True)
    db.load_extension(EXTENSION)  # no entry point given: derived from the file name
    db.enable_load_extension(False)
    return db


class WholeCycle(unittest.TestCase):
    """Every day of cycle 5 (1 February 1463 to 3152), by its JDN, checked in SQL."""

    FIRST = EPOCH_JDN + 5 * CYCLE_DAYS

    @classmethod
    def setUpClass(cls):
        cls.db = connect()
        # The ISO weekday of each day from datetime, whose range holds the cycle.
        cls.db.execute("CREATE TABLE days (jdn INTEGER PRIMARY KEY, t TEXT, weekday INTEGER)")
        cls.db.executemany("INSERT INTO days (jdn, weekday) VALUES (?, ?)",
                           ((jdn, datetime.date.fromordinal(jdn - ORDINAL_TO_JDN).isoweekday())
                            for jdn in range(cls.FIRST, cls.FIRST + CYCLE_DAYS)))
        cls.db.execute("UPDATE days SET t = zun_from_jdn(jdn)")

    def count(self, where):
        return self.db.execute(f"SELECT count(*) FROM days WHERE {where}").fetchone()[0]

    def test_each_day_has_its_own_text_in_cycle_5(self):
        self.assertEqual(self.count("t IS NULL OR t NOT LIKE '5-%-%-%'"), 0)
        self.assertEqual(self.db.execute("SELECT count(DISTINCT t) FROM days").fetchone()[0], CYCLE_DAYS)

    def test_jdn_and_back_is_the_identity(self):
        self.assertEqual(self.count("zun_jdn(t) IS NOT jdn"), 0)

    def test_gregorian_agrees_with_sqlite_date(self):
        self.assertEqual(self.count("zun_gregorian(t) IS NOT date(jdn - 0.5)"), 0)

    def test_from_gregorian_reads_sqlite_date(self):
        self.assertEqual(self.count("zun_from_gregorian(date(jdn - 0.5)) IS NOT t"), 0)
        # A time of the day as SQLite writes it: the same day, from its first
        # second to its last.
        self.assertEqual(self.count("zun_from_gregorian(datetime(jdn - 0.5)) IS NOT t"), 0)
        self.assertEqual(self.count("zun_from_gregorian(strftime('%Y-%m-%dT%H:%M:%fZ', jdn + 0.49999)) IS NOT t"), 0)

    def test_what_format_writes_parse_reads_back(self):
        for pattern in ("%A %e %b %Y", "%K/%Y/%j", "%d.%m.%Y (%a, %L)", "%-d %B %Y"):
            with self.subTest(pattern=pattern):
                self.assertEqual(self.count(f"zun_parse(zun_format(t, '{pattern}'), '{pattern}') IS NOT t"), 0)

    def test_every_day_is_good(self):
        self.assertEqual(self.count("zun_error(t) IS NOT NULL OR zun_month_length(t) IS NULL"), 0)

    def test_weekday_against_datetime(self):
        self.assertEqual(self.count("zun_weekday(t) IS NOT weekday"), 0)

    def test_bounds_and_day_of_year_against_a_walk(self):
        # Walk the days in order, as zun_from_jdn names them: a month begins
        # where its month changes, a year where its year does.
        days = [(jdn, t, tuple(int(f) for f in t.split("-")))
                for jdn, t in self.db.execute("SELECT jdn, t FROM days ORDER BY jdn")]
        months, years = {}, {}
        for _, t, (cycle, year, month, _) in days:
            months.setdefault((cycle, year, month), [t, t])[1] = t
            years.setdefault((cycle, year), [t, t])[1] = t
        self.assertEqual((len(months), len(years)), (20890, 1689))
        expected, day_of_year = [], 0
        for jdn, t, (cycle, year, month, day) in days:
            day_of_year = 1 if (month, day) == (1, 1) else day_of_year + 1
            expected.append((jdn, day_of_year, *months[cycle, year, month], *years[cycle, year]))
        self.db.execute("CREATE TEMP TABLE walk (jdn INTEGER PRIMARY KEY, day_of_year INTEGER, "
                        "month_first TEXT, month_last TEXT, year_first TEXT, year_last TEXT)")
        self.db.executemany("INSERT INTO walk VALUES (?, ?, ?, ?, ?, ?)", expected)
        wrong = self.db.execute(
            "SELECT t FROM days JOIN walk USING (jdn) WHERE zun_day_of_year(t) IS NOT day_of_year "
            "OR zun_start_of(t, 'month') IS NOT month_first OR zun_end_of(t, 'month') IS NOT month_last "
            "OR zun_start_of(t, 'year') IS NOT year_first OR zun_end_of(t, 'year') IS NOT year_last "
            "LIMIT 5").fetchall()
        self.assertEqual(wrong, [])


class Fixture(unittest.TestCase):
    """The rows of the shared fixture of expected values, through SQL."""

    ROWS = zun_fixture.rows()

    def setUp(self):
        self.db = connect()

    def one(self, expression, argument):
        return self.db.execute(f"SELECT {expression}", (argument,)).fetchone()[0]

    def rows(self, kind):
        return [row for row in self.ROWS if row["kind"] == kind]

    def test_days(self):
        # A text is good when it reads as a date that has a JDN; a good text
        # without a Gregorian date (before 1 March -4800) has no zun_gregorian.
        for row in self.rows("day"):
            text = "%d-%d-%d-%d" % (row["cycle"], row["year"], row["month"], row["day"])
            good = row["status"] == "ERR_NONE"
            gregorian = row["gregorian"]
            with self.subTest(line=row["line"], text=text):
                self.assertEqual(self.one("zun_from_jdn(?)", row["jdn"]), text if good else None)
                self.assertEqual(self.one("zun_jdn(?)", text), row["jdn"] if good else None)
                self.assertEqual(status_name(self.one("zun_error(?)", text)), None if good else row["status"])
                self.assertEqual(self.one("zun_gregorian(?)", text),
                                 gregorian if good and gregorian != "none" else None)
                if gregorian != "none":
                    self.assertEqual(self.one("zun_from_gregorian(?)", gregorian), text if good else None)
                self.assertEqual(self.one("zun_month_length(?)", text), row["month_length"] if good else None)
                self.assertEqual(self.one("zun_is_long_year(?)", row["year"]), row["long_year"])

    def test_refused_dates(self):
        for row in self.rows("date"):
            with self.subTest(line=row["line"]):
                # A year outside the cycle has no answer.
                long_year = None if row["month_length"] == "ERR_YEAR_RANGE" else row["long_year"]
                self.assertEqual(self.one("zun_is_long_year(?)", row["year"]), long_year)
                if min(row["year"], row["month"], row["day"]) < 0:
                    continue  # a '-' of a field would read as a separator: see the texts
                text = "%d-%d-%d-%d" % (row["cycle"], row["year"], row["month"], row["day"])
                self.assertEqual([self.one(f"{f}(?)", text) for f in
                                  ("zun_jdn", "zun_gregorian", "zun_month_length")], [None] * 3, text)
                self.assertIsNotNone(self.one("zun_error(?)", text), text)

    def test_texts(self):
        # Read strictly, zun_error gives the fault of the reading (the strict
        # column: ERR_TEXT_FORM for a text of another form), else that of
        # converting the date read, which the fixture holds in a day or date
        # row; zun_parse_lenient reads as the library does (the status column).
        converted = {(r["cycle"], r["year"], r["month"], r["day"]): r for r in self.ROWS if r["kind"] != "text"}

        def outcome(status, row):
            if status != "ERR_NONE":
                return status, None
            date = converted[(row["cycle"], row["year"], row["month"], row["day"])]
            return date["status"], date["jdn"] if date["status"] == "ERR_NONE" else None

        for row in self.rows("text"):
            with self.subTest(line=row["line"], text=row["text"]):
                strict, jdn = outcome(row["strict"], row)
                self.assertEqual(status_name(self.one("zun_error(?)", row["text"])),
                                 None if strict == "ERR_NONE" else strict)
                self.assertEqual(self.one("zun_jdn(?)", row["text"]), jdn)
                lenient, jdn = outcome(row["status"], row)
                self.assertEqual(self.one("zun_jdn(zun_parse_lenient(?))", row["text"]), jdn)
                read = date_text(row["cycle"], row["year"], row["month"], row["day"]) if jdn is not None else None
                self.assertEqual(self.one("zun_parse_lenient(?)", row["text"]), read)


def date_text(cycle, year, month, day):
    return "%d-%d-%d-%d" % (cycle, year, month, day)


def status_name(error):
    """The status name that a result of zun_error begins with; None for NULL."""
    return None if error is None else error.split(":")[0]


class ArithmeticFixture(unittest.TestCase):
    """Every row of the shared table of calendar arithmetic, through SQL: the
    date text reached or counted, else NULL and zun_error(name, a, b)."""

    ROWS = zun_fixture.arithmetic_rows()

    def setUp(self):
        self.db = connect()

    @staticmethod
    def text_status(row, failing):
        # The table gives the status of the record refused first, judged as
        # zdate_to_jdn judges it, its cycle first; a date text is read and its
        # fields judged before its cycle.
        if row["status"] == "ERR_CYCLE_RANGE" and not 1 <= failing[1] <= 1689:
            return "ERR_YEAR_RANGE"
        return row["status"]

    def test_rows(self):
        self.assertEqual({row["op"] for row in self.ROWS},
                         {"add_days", "add_months", "add_years", "months_between", "years_between"})
        for row in self.ROWS:
            start = (row["cycle"], row["year"], row["month"], row["day"])
            to = (row["to_cycle"], row["to_year"], row["to_month"], row["to_day"])
            name = "zun_" + row["op"]
            good = row["status"] == "ERR_NONE"
            if min(start[1:]) < 0 or (None not in to and min(to[1:]) < 0):
                self.fail("line %d: a '-' of a field would read as a separator" % row["line"])
            if row["op"].startswith("add_"):
                arguments = (date_text(*start), row["n"])
                expected = date_text(*to) if good else None
                failing = start
            else:
                arguments = (date_text(*start), date_text(*to))
                expected = row["n"] if good else None
                # `from` is judged first; with both cycles beyond the range, from's.
                failing = start if abs(start[0]) > 3300 or row["status"] != "ERR_CYCLE_RANGE" else to
            with self.subTest(line=row["line"], call=(name,) + arguments):
                got, error = self.db.execute(f"SELECT {name}(?, ?), zun_error(?, ?, ?)",
                                             arguments + (name,) + arguments).fetchone()
                self.assertEqual((got, status_name(error)),
                                 (expected, None if good else self.text_status(row, failing)))


class StartAndEnd(unittest.TestCase):
    """zun_start_of and zun_end_of at the months and years that differ: month
    13, the first months of every leap length, the last month of a short year,
    the ends of the cycles. Months alternate 29 and 30 days from 29; a long
    year's month 1 has its leap length: 28 days in year 2, 29 in 499, 30 in 9,
    31 in 3 (docs/calendar.md)."""

    # (date, unit, zun_start_of, zun_end_of)
    CASES = [
        ("540-13-5", "month", "5-540-13-1", "5-540-13-29"),
        ("540-13-5", "year", "5-540-1-1", "5-540-13-29"),
        ("540-1-1", "year", "5-540-1-1", "5-540-13-29"),
        ("541-6-1", "year", "5-541-1-1", "5-541-12-30"),  # a short year ends in month 12
        ("541-12-30", "month", "5-541-12-1", "5-541-12-30"),
        ("5-2-1-10", "month", "5-2-1-1", "5-2-1-28"),
        ("5-499-1-1", "month", "5-499-1-1", "5-499-1-29"),
        ("5-9-1-30", "month", "5-9-1-1", "5-9-1-30"),
        ("5-3-1-31", "month", "5-3-1-1", "5-3-1-31"),
        ("5-3-1-1", "month", "5-3-1-1", "5-3-1-31"),
        ("5-1-1-1", "month", "5-1-1-1", "5-1-1-29"),  # a short year's month 1
        ("5-3-2-5", "month", "5-3-2-1", "5-3-2-30"),
        ("5-3-3-5", "month", "5-3-3-1", "5-3-3-29"),
        ("4-1689-13-29", "year", "4-1689-1-1", "4-1689-13-29"),
        ("-3300-1-1-1", "month", "-3300-1-1-1", "-3300-1-1-29"),
        ("-3300-1-5-5", "year", "-3300-1-1-1", "-3300-1-12-30"),
        ("3300-1689-5-5", "year", "3300-1689-1-1", "3300-1689-13-29"),
        # The unit in any case of its letters, as SQLite's own 'start of month'.
        ("540-13-5", "MONTH", "5-540-13-1", "5-540-13-29"),
        ("540-13-5", b"Year", "5-540-1-1", "5-540-13-29"),
    ]

    # (date, unit, zun_error(name, date, unit)): the unit is judged first.
    REFUSED = [
        ("540-1-1", "week", "ERR_UNIT"),
        ("540-1-1", "months", "ERR_UNIT"),
        ("540-1-1", " month", "ERR_UNIT"),
        ("540-1-1", "start of month", "ERR_UNIT"),
        ("540-1-1", "", "ERR_UNIT"),
        ("540-1-1", 1, "ERR_UNIT"),
        ("540-1-1", "month\x00", "ERR_EMBEDDED_NUL"),
        ("540-1-31", "year\x00", "ERR_EMBEDDED_NUL"),
        ("540-1-31", "week", "ERR_UNIT"),
        ("540-1-31", "month", DAY_31),
        ("541-13-1", "year", NO_MONTH_13_IN_541),
        ("3301-1-1-1", "year", cycle_outside(3301)),
        (2451934, "month", SEPARATORS),  # a number is no date text
        (None, "week", None),
        ("540-1-31", None, None),
    ]

    def setUp(self):
        self.db = connect()
        self.db.execute("CREATE TABLE v (date, unit)")  # no affinity: every value keeps its type

    def test_cases(self):
        for date, unit, first, last in self.CASES:
            with self.subTest(date=date, unit=unit):
                self.assertEqual(self.db.execute(
                    "SELECT zun_start_of(?1, ?2), zun_end_of(?1, ?2), zun_error('zun_start_of', ?1, ?2), "
                    "zun_error('zun_end_of', ?1, ?2)", (date, unit)).fetchone(), (first, last, None, None))

    def test_refused(self):
        self.db.executemany("INSERT INTO v VALUES (?, ?)", [(d, u) for d, u, _ in self.REFUSED])
        got = self.db.execute("SELECT zun_start_of(date, unit), zun_end_of(date, unit), "
                              "zun_error('zun_start_of', date, unit), zun_error('zun_end_of', date, unit) "
                              "FROM v ORDER BY rowid").fetchall()
        for (date, unit, error), row in zip(self.REFUSED, got):
            with self.subTest(date=date, unit=unit):
                self.assertEqual(row, (None, None, error, error))


class ArithmeticArguments(unittest.TestCase):
    """Every SQLite type as the arguments of the arithmetic: counts read as every
    integer argument is, dates as every date text is; what is asked (the count)
    is judged before the date; a NULL gives NULL."""

    # (date, count, zun_add_days(date, count), zun_error('zun_add_days', date, count))
    ADD_DAYS = [
        ("540-1-15", 1, "5-540-1-16", None),
        ("540-1-15", "1", "5-540-1-16", None),  # a text that reads as a number
        ("540-1-15", "1.9", "5-540-1-16", None),
        ("540-1-15", 1.9, "5-540-1-16", None),  # a real cut as CAST does
        ("540-1-15", -1.9, "5-540-1-14", None),
        ("540-1-15", b"1", "5-540-1-16", None),  # a blob's bytes read as a number
        ("540-1-15", b" -2 ", "5-540-1-13", None),
        ("540-1-15", 0.0, "5-540-1-15", None),
        (b"540-1-15", 1, "5-540-1-16", None),  # a blob date reads as its bytes
        ("540-1-15", 2**31, None, "ERR_COUNT"),  # never cut to 32 bits
        ("540-1-15", 2**32 + 1, None, "ERR_COUNT"),
        ("540-1-15", -(2**31) - 1, None, "ERR_COUNT"),
        ("540-1-15", 2**63 - 1, None, "ERR_COUNT"),
        ("540-1-15", 2147483648.0, None, "ERR_COUNT"),
        ("540-1-15", 1e300, None, "ERR_COUNT"),
        ("540-1-15", -math.inf, None, "ERR_COUNT"),
        ("540-1-15", "abc", None, "ERR_COUNT"),
        ("540-1-15", "1abc", None, "ERR_COUNT"),
        ("540-1-15", "540-1-1", None, "ERR_COUNT"),
        ("540-1-15", "", None, "ERR_COUNT"),
        ("540-1-15", b"1.5", None, "ERR_COUNT"),
        ("540-1-15", b"", None, "ERR_COUNT"),
        ("540-1-15", b"1\x00", None, "ERR_COUNT"),
        ("540-1-31", "abc", None, "ERR_COUNT"),  # the count first
        ("540-1-31", 1, None, DAY_31),
        ("540-1-15\x00", 1, None, "ERR_EMBEDDED_NUL"),
        (2451934, 1, None, SEPARATORS),  # a number is no date text, nor a JDN
        ("540-1-15", -(2**31), None, BEYOND),
        (None, 1, None, None),
        (None, "abc", None, None),
        ("540-1-15", None, None, None),
        ("540-1-31", None, None, None),
    ]

    # (from, to, zun_months_between, zun_error('zun_months_between', from, to))
    BETWEEN = [
        (b"540-1-15", "540-3-15", 2, None),
        ("540-3-15", b"5-540-1-15", -2, None),
        ("540-1-31", "541-13-1", None, DAY_31),  # from first
        ("540-1-1", "540-1-32", None, "ERR_DAY_RANGE: day 32 is outside 1 to 30, the days of month 1 of year 540"),
        ("540-1-1", "541-13-1", None, NO_MONTH_13_IN_541),
        ("540-1-1", 2451934, None, SEPARATORS),
        ("540-1-1", b"540-3-1\x00", None, "ERR_EMBEDDED_NUL"),
        (None, "540-1-32", None, None),
        ("540-1-32", None, None, None),
    ]

    def setUp(self):
        self.db = connect()
        self.db.execute("CREATE TABLE v (a, b)")  # no affinity: every value keeps its type

    def run_table(self, name, cases):
        self.db.executemany("INSERT INTO v VALUES (?, ?)", [(a, b) for a, b, _, _ in cases])
        got = self.db.execute(f"SELECT {name}(a, b), zun_error('{name}', a, b) FROM v ORDER BY rowid")
        for (a, b, value, error), row in zip(cases, got.fetchall()):
            with self.subTest(name=name, a=a, b=b):
                self.assertEqual(row, (value, error))

    def test_add_days(self):
        self.run_table("zun_add_days", self.ADD_DAYS)

    def test_months_between(self):
        self.run_table("zun_months_between", self.BETWEEN)

    def test_weekday_and_day_of_year(self):
        # 5-540-1-1 is 24 January 2001, a Wednesday; month 1 of year 540 has 30 days.
        got = self.db.execute("SELECT zun_weekday(?1), zun_day_of_year(?1), zun_weekday(?2), "
                              "zun_day_of_year(?2), zun_day_of_year(?3)",
                              ("540-1-1", b"540-2-1", "540-13-29")).fetchone()
        self.assertEqual(got, (3, 1, 5, 31, 384))


class ErrorOfAFunction(unittest.TestCase):
    """zun_error(name, a, b) for the functions of two arguments."""

    def setUp(self):
        self.db = connect()

    def one(self, *arguments):
        return self.db.execute("SELECT zun_error(?, ?, ?)", arguments).fetchone()[0]

    def test_names(self):
        self.assertEqual(self.one("ZUN_Add_Months", "540-1-31", 1), DAY_31)  # as SQL names functions
        self.assertEqual(self.one(b"zun_add_years", "540-1-1", 2**40), "ERR_COUNT")
        self.assertIsNone(self.one("zun_years_between", "540-1-1", "541-1-1"))
        # zun_format's reasons, as zun_error(date, pattern) gives them.
        self.assertEqual(self.one("zun_format", "540-1-1", "%q"),
                         "ERR_PATTERN_DIRECTIVE: unknown directive %q at byte 0")
        self.assertEqual(self.one("zun_format", 2**31, "%Y"), BEYOND)
        self.assertIsNone(self.one("zun_format", "540-1-1", "%Y"))
        self.assertIsNone(self.one(None, "540-1-31", 1))

    def test_a_name_of_no_function_of_two_arguments_is_an_error(self):
        for name in ("zun_add_month", "zun_jdn", "zun_error", "add_days", "zun_add_days\x00", "", 1):
            with self.subTest(name=name), self.assertRaises(sqlite3.OperationalError):
                self.one(name, "540-1-1", 1)


class Formats(unittest.TestCase):
    """zun_format(date, pattern) and zun_error(date, pattern) against the shared
    table of dates written by a pattern, the date as a text and as a JDN."""

    ROWS = zun_fixture.rows(os.environ["ZUN_FORMATS"])

    def setUp(self):
        self.db = connect()

    def one(self, expression, *arguments):
        return self.db.execute(f"SELECT {expression}", arguments).fetchone()[0]

    def test_table(self):
        for row in self.ROWS:
            text = "%d-%d-%d-%d" % (row["cycle"], row["year"], row["month"], row["day"])
            pattern = row["pattern"]
            good = row["status"] == "ERR_NONE"
            with self.subTest(line=row["line"], text=text, pattern=pattern):
                self.assertEqual(self.one("zun_format(?, ?)", text, pattern), row["text"])
                self.assertEqual(status_name(self.one("zun_error(?, ?)", text, pattern)),
                                 None if good else zun_fixture.text_status(row))
                # The same day by its JDN, an integer; the pattern as a blob of its bytes.
                jdn = self.one("zun_jdn(?)", text)
                if jdn is not None:
                    self.assertEqual(self.one("zun_format(?, ?)", jdn, pattern.encode()), row["text"])
                    self.assertEqual(status_name(self.one("zun_error(?, ?)", jdn, pattern)),
                                     None if good else row["status"])

    # (date, pattern, zun_format, zun_error): the type of the date decides
    # how it is read, as the other functions read theirs.
    CASES = [
        ("5-540-1-1", "%-d %B %Y", "1 Astarte 540", None),
        (b"540-1-1", "%K-%Y", "5-540", None),  # a blob reads as the text of its bytes
        (2451934, "%-d %B %Y", "1 Astarte 540", None),  # an integer is a JDN
        (2451934.9, "%J", "2451934", None),  # a real is cut as CAST does
        (-0.5, "%J %i", "0 -4713-11-24", None),
        ("2451934", "%J", None, SEPARATORS),  # a text is a date text, even of digits
        (b"2451934", "%J", None, SEPARATORS),
        (2035538064, "%K %i", "3300 +5568401-10-29", None),
        (2035538065, "%K", None, cycle_outside(3301)),  # a 32-bit JDN of cycle 3301
        (-2036579230, "%K", None, cycle_outside(-3301)),
        (2**31, "%K", None, BEYOND),  # never cut to 32 bits, and no date of it
        (-(2**63), "%K", None, BEYOND),
        (1e300, "%K", None, BEYOND),
        (-math.inf, "%K", None, BEYOND),
        (-32045, "%i", None, "ERR_CE_RANGE: JDN -32045 is before the first Gregorian date, "
                             "1 March -4800 (JDN -32044)"),
        ("540-1-1", 540, "540", None),  # a number as a pattern is its text
        # A bad pattern, said as every host says it: its directive and byte.
        ("540-1-1", "%q", None, "ERR_PATTERN_DIRECTIVE: unknown directive %q at byte 0"),
        ("540-1-31", "%Y %-q", None, "ERR_PATTERN_DIRECTIVE: unknown directive %-q at byte 3"),  # the pattern first
        ("540-1-1", "%-d %B \xe9 %H", None, "ERR_PATTERN_DIRECTIVE: unknown directive %H at byte 10"),
        (2**40, "%Y %", None, "ERR_PATTERN_LONE_PERCENT: the pattern ends with a lone '%' at byte 3"),
        ("540-1-1", "x" * 257, None, "ERR_PATTERN_LENGTH: pattern longer than 256 bytes"),
        # A date text refused as every function refuses it: the strict form,
        # and the Gregorian hint.
        ("565-12-1x7", "%Y", None, "ERR_TEXT_FORM: " + FORM),
        ("2026-12-25", "%Y", None, f"{year_outside(2026)}; {hint('2026-12-25')}"),
        # A byte 0 inside either value: never read as the shorter text before it.
        ("540-1-1\x00", "%Y", None, "ERR_EMBEDDED_NUL"),
        ("540-1-1", "%Y\x00%q", None, "ERR_EMBEDDED_NUL"),
        ("540-1-1", b"%Y\x00", None, "ERR_EMBEDDED_NUL"),
        ("540-1-31\x00", "%q", None, "ERR_PATTERN_DIRECTIVE: unknown directive %q at byte 0"),
        # SQL NULL in, NULL out, whatever the other argument holds.
        (None, "%Y", None, None),
        (None, "%q", None, None),
        ("540-1-1", None, None, None),
        ("540-1-31", None, None, None),
    ]

    def test_argument_types(self):
        # Held in columns without affinity, so that every value keeps its type.
        self.db.execute("CREATE TABLE f (date, pattern)")
        self.db.executemany("INSERT INTO f VALUES (?, ?)", [(d, p) for d, p, _, _ in self.CASES])
        got = self.db.execute("SELECT zun_format(date, pattern), zun_error(date, pattern) FROM f ORDER BY rowid")
        for (date, pattern, text, error), row in zip(self.CASES, got.fetchall()):
            with self.subTest(date=date, pattern=pattern):
                self.assertEqual(row, (text, error))

    def test_a_column_of_integer_affinity_keeps_date_texts(self):
        self.db.execute("CREATE TABLE d (day INTEGER)")
        self.db.executemany("INSERT INTO d VALUES (?)", [("540-1-1",), (2451935,), ("2451936",)])
        self.assertEqual(self.db.execute("SELECT zun_format(day, '%-d %B') FROM d ORDER BY rowid").fetchall(),
                         [("1 Astarte",), ("2 Astarte",), ("3 Astarte",)])


class Parses(unittest.TestCase):
    """zun_parse(text, pattern) and zun_error('zun_parse', text, pattern)
    against the shared table of dates read by a pattern: the date text read,
    else NULL and the status name with zun_parse_describe's message."""

    def setUp(self):
        self.db = connect()

    def test_table(self):
        for row in zun_fixture.parse_rows():
            good = row["status"] == "ERR_NONE"
            expected = (date_text(row["cycle"], row["year"], row["month"], row["day"]) if good else None,
                        None if good else "%s: %s" % (row["status"], row["message"]))
            for text, pattern in ((row["text"], row["pattern"]), (row["text"].encode(), row["pattern"].encode())):
                with self.subTest(line=row["line"], text=text, pattern=pattern):
                    self.assertEqual(self.db.execute("SELECT zun_parse(?1, ?2), zun_error('zun_parse', ?1, ?2)",
                                                     (text, pattern)).fetchone(), expected)

    # (text, pattern, zun_parse, zun_error('zun_parse', text, pattern)): each
    # value read as a text, whatever its type.
    CASES = [
        ("1 Astarte 540", "%-d %B %Y", "5-540-1-1", None),
        (b"WEDNESDAY 1 astarte 540", b"%A %-d %B %Y", "5-540-1-1", None),
        (2451934, "%J", "5-540-1-1", None),  # a number is read as its text
        ("2451934", 2451934, None, "ERR_PATTERN_INCOMPLETE: the pattern names no whole date: it needs "
                                   "%Y with a month and a day, %Y with %j, %J, %Q or %i"),
        ("29 Maat 540 \u00e9", "%-d %B %Y \u00e9", "5-540-13-29", None),  # literal bytes match bytes
        ("2001-01-24", "%i", "5-540-1-1", None),
        ("-5-540-1-1", "%K-%Y-%-m-%-d", "-5-540-1-1", None),
        ("540-1-1", "%Y-%m-%d", None, "ERR_TEXT_MISMATCH: the text does not match %m at byte 4"),
        ("540-01-31", "%Y-%m-%d", None, "ERR_DAY_RANGE: day 31 is outside 1 to 30, the days of month 1 of year 540"),
        ("540-01-01", "%Y-%m-%d %H", None, "ERR_PATTERN_DIRECTIVE: unknown directive %H at byte 9"),
        # A byte 0 inside either value: never read as the shorter text before
        # it; a bad pattern is said first, as zun_format says it.
        ("540-1-1\x00", "%Y-%-m-%-d", None, "ERR_EMBEDDED_NUL"),
        (b"540-1-1\x00", "%Y-%-m-%-d", None, "ERR_EMBEDDED_NUL"),
        ("540-1-1\x00", "%Y-%m-%d %H", None, "ERR_PATTERN_DIRECTIVE: unknown directive %H at byte 9"),
        ("540-1-1\x00", "%Y", None, "ERR_PATTERN_INCOMPLETE: the pattern names no whole date: it needs "
                                   "%Y with a month and a day, %Y with %j, %J, %Q or %i"),
        ("540-1-1", "%Y-%-m-%-d\x00", None, "ERR_EMBEDDED_NUL"),
        ("540-1-1", "x" * 257, None, "ERR_PATTERN_LENGTH: pattern longer than 256 bytes"),
        # SQL NULL in, NULL out, whatever the other argument holds.
        (None, "%Y-%-m-%-d", None, None),
        (None, "%q", None, None),
        ("540-1-1", None, None, None),
        ("540-1-1\x00", None, None, None),
    ]

    def test_argument_types(self):
        self.db.execute("CREATE TABLE p (text, pattern)")  # no affinity: every value keeps its type
        self.db.executemany("INSERT INTO p VALUES (?, ?)", [(t, p) for t, p, _, _ in self.CASES])
        got = self.db.execute("SELECT zun_parse(text, pattern), zun_error('zun_parse', text, pattern) "
                              "FROM p ORDER BY rowid").fetchall()
        for (text, pattern, date, error), row in zip(self.CASES, got):
            with self.subTest(text=text, pattern=pattern):
                self.assertEqual(row, (date, error))

    def test_in_the_schema(self):
        # Dates imported as people wrote them, each read by its pattern into a
        # date text kept in a generated column; a CHECK refuses one that does
        # not read.
        self.db.execute("PRAGMA trusted_schema = OFF")
        self.db.execute("CREATE TABLE imported (written TEXT, pattern TEXT, "
                        "day TEXT GENERATED ALWAYS AS (zun_parse(written, pattern)) STORED, "
                        "CHECK (zun_error('zun_parse', written, pattern) IS NULL))")
        self.db.executemany("INSERT INTO imported (written, pattern) VALUES (?, ?)",
                            [("1 Astarte 540", "%-d %B %Y"), ("540/13/29", "%Y/%m/%d")])
        self.assertEqual(self.db.execute("SELECT day, zun_jdn(day) FROM imported ORDER BY rowid").fetchall(),
                         [("5-540-1-1", 2451934), ("5-540-13-29", 2451934 + 383)])
        with self.assertRaises(sqlite3.IntegrityError):
            self.db.execute("INSERT INTO imported (written, pattern) VALUES ('540/13/30', '%Y/%m/%d')")


class Lenient(unittest.TestCase):
    """zun_parse_lenient(text) reads as the library reads; every other function
    reads a date text strictly (the fixture's texts hold both outcomes)."""

    # (text, zun_parse_lenient): the texts that a typo makes of a date.
    CASES = [
        ("565-12-1x7", "5-565-12-1"),
        ("565-1 2-17", "5-565-1-17"),
        ("565-12-17T10:00", "5-565-12-17"),
        (b"+540-+1-+1", "5-540-1-1"),
        ("5-540-1-1", "5-540-1-1"),
        ("540-1-31", None),
        ("3301-1-1-1x", None),  # read, but its cycle does not convert
        ("", None),
        ("540-1-1\x00", None),
        (None, None),
    ]

    def test_cases(self):
        db = connect()
        db.execute("CREATE TABLE v (a)")
        db.executemany("INSERT INTO v VALUES (?)", [(a,) for a, _ in self.CASES])
        got = db.execute("SELECT zun_parse_lenient(a), zun_jdn(zun_parse_lenient(a)) FROM v ORDER BY rowid")
        for (text, expected), (lenient, jdn) in zip(self.CASES, got.fetchall()):
            with self.subTest(text=text):
                self.assertEqual(lenient, expected)
                self.assertEqual(jdn is None, expected is None)  # what it gives, every function reads


class Messages(unittest.TestCase):
    """zun_error of every refusal of the shared table (messages.tsv): the
    status name, then why in the words of every host, through each function
    that takes the date: as a text, and as a JDN, which zun_format takes."""

    ROWS = zun_fixture.message_rows()

    def test_table(self):
        db = connect()
        for row in self.ROWS:
            expected = "%s: %s" % (row["status"], row["message"])
            with self.subTest(line=row["line"]):
                if row["text"] is not None and row["status"] == "ERR_CE_RANGE":
                    # A good date: only its Gregorian date is refused.
                    self.assertEqual(db.execute("SELECT zun_error(?1), zun_gregorian(?1), zun_error(?1, '%i')",
                                                (row["text"],)).fetchone(), (None, None, expected))
                elif row["text"] is not None:
                    got = db.execute("SELECT zun_error(?1), zun_error(?1, '%Y'), "
                                     "zun_error('zun_add_months', ?1, 1), zun_error('zun_end_of', ?1, 'year'), "
                                     "zun_error('zun_months_between', '540-1-1', ?1)", (row["text"],)).fetchone()
                    self.assertEqual(got, (expected,) * 5)
                if row["jdn"] is not None:
                    self.assertEqual(db.execute("SELECT zun_error(?, '%i')", (row["jdn"],)).fetchone()[0], expected)


class GregorianHint(unittest.TestCase):
    """Every zun_error of a refused date text that reads as a Gregorian date
    says so; a refusal for anything else says nothing of it."""

    CASES = [
        ("zun_error(?1)", ("2026-12-25",), f"{year_outside(2026)}; {hint('2026-12-25')}"),
        ("zun_error(?1, ?2)", ("2026-12-25T10:00:00+01:00", "%Y"),
         f"{year_outside(2026)}; {hint('2026-12-25T10:00:00+01:00')}"),
        ("zun_error('zun_add_days', ?1, ?2)", ("2026-12-25", 1), f"{year_outside(2026)}; {hint('2026-12-25')}"),
        ("zun_error('zun_years_between', ?1, ?2)", ("540-1-1", "2026-12-25"),
         f"{year_outside(2026)}; {hint('2026-12-25')}"),
        ("zun_error('zun_end_of', ?1, ?2)", ("1463-02-01 10:00", "year"),
         f"ERR_TEXT_FORM: {FORM}; {hint('1463-02-01 10:00')}"),
        ("zun_error('zun_format', ?1, ?2)", ("2026-12-25", "%Y"), f"{year_outside(2026)}; {hint('2026-12-25')}"),
        # What is asked is judged first, and is no date.
        ("zun_error('zun_add_days', ?1, ?2)", ("2026-12-25", "2026-12-25"), "ERR_COUNT"),
        ("zun_error(?1, ?2)", ("2026-12-25", "%q"), "ERR_PATTERN_DIRECTIVE: unknown directive %q at byte 0"),
        # A date reached beyond the cycles, a JDN: no text was refused.
        ("zun_error('zun_add_days', ?1, ?2)", ("540-1-1", 2**31 - 1), BEYOND),
        ("zun_error(?1, ?2)", (2**31, "%Y"), BEYOND),
        # A pattern read is no date text.
        ("zun_error('zun_parse', ?1, ?2)", ("2026-12-25", "%Y-%m-%d"), "ERR_YEAR_RANGE: year 2026 is outside 1 to 1689"),
    ]

    def test_cases(self):
        db = connect()
        for expression, arguments, expected in self.CASES:
            with self.subTest(expression=expression, arguments=arguments):
                self.assertEqual(db.execute(f"SELECT {expression}", arguments).fetchone()[0], expected)


def jdn_of_iso(iso):
    """The JDN of the fixture's YYYY-MM-DD (astronomical year, any sign) from
    datetime, moved by 400-year periods into its range."""
    year, month, day = zun_fixture.gregorian_date(iso)
    periods = (year - 1) // 400
    return datetime.date(year - 400 * periods, month, day).toordinal() + periods * DAYS_400_YEARS + ORDINAL_TO_JDN


class GregorianDateTimes(unittest.TestCase):
    """zun_from_gregorian of ISO 8601 date-times: the calendar date written,
    against the shared table and Python's datetime."""

    def setUp(self):
        self.db = connect()

    def test_table(self):
        # The date written, where zun_from_gregorian takes one: from 1 March
        # -4800 to the last day of cycle 3300.
        for row in zun_fixture.datetime_rows():
            with self.subTest(line=row["line"], text=row["text"]):
                jdn = None if row["date"] is None else jdn_of_iso(row["date"])
                expected = jdn if jdn is not None and FIRST_CE_JDN <= jdn <= LAST_JDN else None
                self.assertEqual(self.db.execute("SELECT zun_jdn(zun_from_gregorian(?))",
                                                 (row["text"],)).fetchone()[0], expected)

    def test_against_datetime(self):
        # Each day written as a date-time in the forms that Python writes,
        # with a time near either end of the day and offsets that would move
        # it to the next or the previous day in UTC: still the day written.
        zones = (None, datetime.timezone.utc, datetime.timezone(datetime.timedelta(hours=14)),
                 datetime.timezone(datetime.timedelta(hours=-12, minutes=-30)))
        texts = []
        for ordinal in range(1, datetime.date.max.toordinal() + 1, 7919):
            d = datetime.date.fromordinal(ordinal)
            for zone in zones:
                for clock in (datetime.time(0, 0, tzinfo=zone), datetime.time(23, 59, 59, 999999, tzinfo=zone)):
                    moment = datetime.datetime.combine(d, clock)
                    texts += [moment.isoformat(), moment.isoformat(" ", "seconds"), moment.isoformat("T", "minutes"),
                              moment.isoformat("T", "milliseconds").replace("+00:00", "Z")]
        self.db.execute("CREATE TABLE t (text TEXT, jdn INTEGER)")
        self.db.executemany("INSERT INTO t VALUES (?, ?)", (
            (text, datetime.datetime.fromisoformat(text).toordinal() + ORDINAL_TO_JDN) for text in texts))
        self.assertEqual(self.db.execute("SELECT text, zun_from_gregorian(text) FROM t "
                                         "WHERE zun_jdn(zun_from_gregorian(text)) IS NOT jdn LIMIT 5").fetchall(), [])

    def test_now(self):
        # SQLite's 'now' is UTC, its 'localtime' the local date: each as its
        # date() or datetime(), against datetime's date of the same moment
        # (read before and after, in case a day ends in between).
        def today(local):
            if local:
                return datetime.date.today()
            return datetime.datetime.now(datetime.timezone.utc).date()

        for modifier, local in (("", False), (", 'localtime'", True)):
            with self.subTest(modifier=modifier):
                before = today(local)
                got = self.db.execute(f"SELECT zun_jdn(zun_from_gregorian(date('now'{modifier}))), "
                                      f"zun_jdn(zun_from_gregorian(datetime('now'{modifier}))), "
                                      f"zun_jdn(zun_from_gregorian(strftime('%Y-%m-%dT%H:%M:%fZ', 'now'{modifier})))"
                                      ).fetchone()
                after = today(local)
                self.assertIn(got[0], {before.toordinal() + ORDINAL_TO_JDN, after.toordinal() + ORDINAL_TO_JDN})
                self.assertEqual(len(set(got)), 1, got)


class WholeRange(unittest.TestCase):
    """Sampled JDNs over every cycle that converts, against datetime."""

    @classmethod
    def setUpClass(cls):
        cls.db = connect()
        jdns = set(range(FIRST_JDN, LAST_JDN + 1, 99991))
        for edge in (FIRST_JDN, LAST_JDN, FIRST_CE_JDN - 1, FIRST_CE_JDN, 0, -1,
                     EPOCH_JDN - 1, EPOCH_JDN, 1721425, 1721426, 5373484, 5373485):
            jdns.add(edge)
        cls.db.execute("CREATE TABLE sample (jdn INTEGER, cycle INTEGER, greg TEXT, weekday INTEGER)")
        cls.db.executemany("INSERT INTO sample VALUES (?, ?, ?, ?)",
                           ((j, cycle_of_jdn(j), gregorian_of_jdn(j), weekday_of_jdn(j)) for j in sorted(jdns)))

    def count(self, where):
        return self.db.execute(f"SELECT count(*) FROM sample WHERE {where}").fetchone()[0]

    def test_round_trip_and_cycle(self):
        self.assertEqual(self.count("zun_jdn(zun_from_jdn(jdn)) IS NOT jdn"), 0)
        self.assertEqual(self.count("zun_from_jdn(jdn) NOT LIKE cycle || '-%-%-%'"), 0)

    def test_gregorian_against_datetime(self):
        self.assertEqual(self.count(
            f"jdn >= {FIRST_CE_JDN} AND zun_gregorian(zun_from_jdn(jdn)) IS NOT greg"), 0)
        self.assertEqual(self.count(
            f"jdn >= {FIRST_CE_JDN} AND zun_from_gregorian(greg) IS NOT zun_from_jdn(jdn)"), 0)

    def test_weekday_against_datetime(self):
        self.assertEqual(self.count("zun_weekday(zun_from_jdn(jdn)) IS NOT weekday"), 0)

    def test_before_the_gregorian_range(self):
        # A good date with a JDN, but no Gregorian date in the library's range.
        self.assertEqual(self.count(
            f"jdn < {FIRST_CE_JDN} AND (zun_gregorian(zun_from_jdn(jdn)) IS NOT NULL "
            "OR zun_from_gregorian(greg) IS NOT NULL OR zun_error(zun_from_jdn(jdn)) IS NOT NULL)"),
            0)
        self.assertGreater(self.count(f"jdn < {FIRST_CE_JDN}"), 1000)


class StatedValues(unittest.TestCase):
    CASES = [
        # (expression, argument, expected)
        ("zun_jdn(?)", "5-540-1-1", 2451934),
        ("zun_jdn(?)", "540-1-1", 2451934),
        ("zun_jdn(?)", "1-582-12-20", 0),
        ("zun_jdn(?)", "5-1-1-1", 2255441),
        ("zun_jdn(?)", "0-1-1-1", EPOCH_JDN),
        ("zun_jdn(?)", "-1-1689-13-29", EPOCH_JDN - 1),
        ("zun_jdn(?)", b"540-1-1", 2451934),  # a blob reads as its bytes
        ("zun_from_jdn(?)", 2451934, "5-540-1-1"),
        ("zun_from_jdn(?)", b" 2451934 ", "5-540-1-1"),  # a blob's bytes read as a number
        ("zun_is_long_year(?)", b"540", 1),
        ("zun_is_long_year(?)", b"-1", None),
        ("zun_from_jdn(?)", 0, "1-582-12-20"),
        ("zun_from_jdn(?)", EPOCH_JDN - 1, "-1-1689-13-29"),
        ("zun_from_jdn(?)", FIRST_JDN, "-3300-1-1-1"),
        ("zun_from_jdn(?)", LAST_JDN, "3300-1689-13-29"),
        ("zun_from_jdn(?)", "2451934", "5-540-1-1"),  # a text that reads as a number
        ("zun_from_jdn(?)", 2451934.9, "5-540-1-1"),  # a real cut as CAST does
        ("zun_from_jdn(?)", -0.5, "1-582-12-20"),
        ("zun_gregorian(?)", "5-540-1-1", "2001-01-24"),
        ("zun_gregorian(?)", "5-1-1-1", "1463-02-01"),
        ("zun_gregorian(?)", "1-582-12-20", "-4713-11-24"),
        ("zun_gregorian(zun_from_jdn(?))", FIRST_CE_JDN, "-4800-03-01"),
        ("zun_gregorian(zun_from_jdn(?))", 1721060, "0000-01-01"),
        ("zun_gregorian(zun_from_jdn(?))", 1721059, "-0001-12-31"),
        ("zun_gregorian(zun_from_jdn(?))", 5373484, "9999-12-31"),
        ("zun_gregorian(zun_from_jdn(?))", 5373485, "+10000-01-01"),
        ("zun_gregorian(?)", "1-1-1-1", None),  # a good date before 1 March -4800
        ("zun_from_gregorian(?)", "2001-01-24", "5-540-1-1"),
        ("zun_from_gregorian(?)", "+2001-01-24", "5-540-1-1"),
        ("zun_from_gregorian(?)", "-4713-11-24", "1-582-12-20"),
        ("zun_jdn(zun_from_gregorian(?))", "+10000-01-01", 5373485),
        ("zun_jdn(zun_from_gregorian(?))", "2000-02-29", 2451604),
        ("zun_jdn(zun_from_gregorian(?))", "0000-02-29", 1721119),
        ("zun_jdn(zun_from_gregorian(?))", "-0400-02-29", 1721119 - DAYS_400_YEARS),
        ("zun_jdn(zun_from_gregorian(?))", "-4800-03-01", FIRST_CE_JDN),
        ("zun_jdn(zun_from_gregorian(?))", "+5568401-10-29", LAST_JDN),
        ("zun_month_length(?)", "540-1-1", 30),
        ("zun_month_length(?)", "5-3-1-1", 31),
        ("zun_month_length(?)", "679-1-29", 29),
        ("zun_month_length(?)", "2-1-1", 28),
        ("zun_month_length(?)", "1689-13-1", 29),
        ("zun_month_length(?)", "10-1-1", 29),
        ("zun_is_long_year(?)", 540, 1),
        ("zun_is_long_year(?)", 1, 0),
        ("zun_is_long_year(?)", 1689, 1),
        ("zun_is_long_year(?)", 599, 1),
        ("zun_is_long_year(?)", 10, 0),
        ("zun_is_long_year(?)", "540", 1),
        ("zun_is_long_year(?)", 540.0, 1),
    ]

    def test_cases(self):
        db = connect()
        for expression, argument, expected in self.CASES:
            with self.subTest(expression=expression, argument=argument):
                got = db.execute(f"SELECT {expression}", (argument,)).fetchone()[0]
                self.assertEqual(got, expected)


class BadInputs(unittest.TestCase):
    """Refused values give NULL, and zun_error names the fault."""

    # (argument, zun_error): every text function gives NULL for these.
    DATE_TEXTS = [
        (None, None),  # SQL NULL in, NULL out
        ("", EMPTY),
        (b"", EMPTY),
        ("540", SEPARATORS),
        ("1-2-3-4-5-6", SEPARATORS),
        ("garbage", SEPARATORS),
        ("0-1-1", year_outside(0)),
        ("1690-1-1", year_outside(1690)),
        ("4294967836-1-1", year_outside(2147483647)),  # saturates, not read as year 540
        ("540-14-1", "ERR_MONTH_RANGE: month 14 is outside 1 to 13"),
        ("1-13-1", "ERR_NO_MONTH_13: year 1 is short: it has no month 13"),
        ("540-1-31", DAY_31),
        ("540-1-0", "ERR_DAY_RANGE: day 0 is outside 1 to 30, the days of month 1 of year 540"),
        ("3301-1-1-1", cycle_outside(3301)),
        ("-3301-1-1-1", cycle_outside(-3301)),
        (b"\xff\xfe-1-1", year_outside(0)),  # bytes that are no digits read as 0
        # Texts that the library reads as a date but that have another form
        # than [-]cycle-year-month-day or year-month-day, digits alone.
        ("565-12-1x7", "ERR_TEXT_FORM: " + FORM),
        ("565-1 2-17", "ERR_TEXT_FORM: " + FORM),
        ("565-12-17T10:00", "ERR_TEXT_FORM: " + FORM),
        (" 540-1-1", "ERR_TEXT_FORM: " + FORM),
        ("540-1-1\n", "ERR_TEXT_FORM: " + FORM),
        ("+540-1-1", "ERR_TEXT_FORM: " + FORM),
        ("-540-1-1", "ERR_TEXT_FORM: " + FORM),  # a sign only before a cycle
        (b"540-1-1 ", "ERR_TEXT_FORM: " + FORM),
        # A text refused that reads as a Gregorian date: the hint to read it so.
        ("2026-12-25", f"{year_outside(2026)}; {hint('2026-12-25')}"),
        (b"2026-12-25 10:00:00", f"{year_outside(2026)}; {hint('2026-12-25 10:00:00')}"),
        ("1463-02-01T10:00:00Z", f"ERR_TEXT_FORM: {FORM}; {hint('1463-02-01T10:00:00Z')}"),
        ("2026-02-30", year_outside(2026)),  # no Gregorian date
        ("2026-1-25", year_outside(2026)),  # no ISO date text
        # A byte 0 inside the value: never read as the shorter date before it.
        ("540-1-1\x00", "ERR_EMBEDDED_NUL"),
        ("5-540-1-1\x00junk", "ERR_EMBEDDED_NUL"),
        (b"540-1-1\x00", "ERR_EMBEDDED_NUL"),
        (b"\x00540-1-1", "ERR_EMBEDDED_NUL"),
        # Numbers are read as their text, which is no date.
        (540, SEPARATORS),
        (2**63 - 1, SEPARATORS),
        (-1.5, SEPARATORS),
        (2451934.5, SEPARATORS),
    ]

    # Arguments that neither zun_from_jdn nor zun_is_long_year accept.
    INTEGERS = [
        None, 2**31, -(2**31) - 1, 2**32 + 540, 2**63 - 1, -(2**63),  # never cut to 32 bits
        2147483648.0, -2147483649.0, 1e300, -1e300, math.inf, -math.inf,
        "", "abc", "12abc", b"\x00", b"12abc", b"5 40", b"", b"+", b"2147483648", b"540\x00",
    ]

    # Texts that zun_from_gregorian refuses.
    ISO_TEXTS = [
        None, "", "2001-1-24", "2001-01-4", "01-01-24", "10000-01-01", "+001-01-01", "-001-01-01",
        "++2001-01-24", "+-2001-01-24", " 2001-01-24", "2001-01-24 ", "2001-01-24T", "2001-01-24T12",
        "2001-01-24T12:00 ", "2001-01-24  12:00", "2001-01-24T25:00", "2001-01-24T24:01", "2001-01-24T12:00+",
        "2001-01-24T12:00:00.", "2001-01-24x12:00",
        "2001/01/24", "20010124", "2001-01-24x", "2001-01-24\x00", b"2001-01-24\x00",
        "2001-02-29", "1900-02-29", "-0100-02-29", "2001-13-01", "2001-00-01", "2001-01-00",
        "2001-01-32", "2001-04-31",
        "-4800-02-29",  # the day before 1 March -4800
        "+5568401-10-30",  # the day after the last day of cycle 3300
        "+99999999999999999999-01-01", "-99999999999999999999-01-01",
        "5-540-1-1", 20010124, 2001.0124,
    ]

    def setUp(self):
        self.db = connect()

    def test_date_texts(self):
        # Held in a column without affinity, so blobs, reals and integers keep their type.
        self.db.execute("CREATE TABLE bad (arg, error TEXT)")
        self.db.executemany("INSERT INTO bad VALUES (?, ?)", self.DATE_TEXTS)
        self.assertEqual(self.db.execute(
            "SELECT count(*) FROM bad WHERE typeof(arg) = 'blob'").fetchone()[0], 6)
        wrong = self.db.execute(
            "SELECT quote(arg), zun_error(arg), error FROM bad WHERE zun_error(arg) IS NOT error "
            "OR zun_jdn(arg) IS NOT NULL OR zun_gregorian(arg) IS NOT NULL "
            "OR zun_month_length(arg) IS NOT NULL OR zun_weekday(arg) IS NOT NULL "
            "OR zun_day_of_year(arg) IS NOT NULL OR zun_add_days(arg, 0) IS NOT NULL "
            "OR zun_add_months(arg, 1) IS NOT NULL OR zun_add_years(arg, -1) IS NOT NULL "
            "OR zun_start_of(arg, 'month') IS NOT NULL OR zun_end_of(arg, 'year') IS NOT NULL "
            "OR zun_months_between(arg, '540-1-1') IS NOT NULL "
            "OR zun_years_between('540-1-1', arg) IS NOT NULL "
            "OR zun_error('zun_add_months', arg, 1) IS NOT error "
            "OR zun_error('zun_years_between', '540-1-1', arg) IS NOT error").fetchall()
        self.assertEqual(wrong, [])

    def test_error_is_null_exactly_for_dates_with_a_jdn(self):
        self.db.execute("CREATE TABLE t (arg)")
        self.db.executemany("INSERT INTO t VALUES (?)", [(a,) for a, _ in self.DATE_TEXTS] +
                            [("540-1-1",), ("-3300-1-1-1",), ("3300-1689-13-29",), ("1-1-1-1",)])
        self.assertEqual(self.db.execute(
            "SELECT count(*) FROM t WHERE arg IS NOT NULL AND "
            "(zun_error(arg) IS NULL) = (zun_jdn(arg) IS NULL)").fetchone()[0], 0)

    def test_integers(self):
        self.db.execute("CREATE TABLE bad (arg)")
        self.db.executemany("INSERT INTO bad VALUES (?)", [(a,) for a in self.INTEGERS])
        self.assertEqual(self.db.execute(
            "SELECT quote(arg) FROM bad "
            "WHERE zun_from_jdn(arg) IS NOT NULL OR zun_is_long_year(arg) IS NOT NULL").fetchall(), [])

    def test_jdn_outside_the_cycles_that_read_back(self):
        # jdn_to_zdate gives these a cycle beyond -3300 to 3300, which
        # zun_jdn refuses, so zun_from_jdn gives no text for them.
        for jdn in (FIRST_JDN - 1, LAST_JDN + 1, INT32_MIN, INT32_MAX):
            with self.subTest(jdn=jdn):
                self.assertIsNone(self.db.execute("SELECT zun_from_jdn(?)", (jdn,)).fetchone()[0])

    def test_years_outside_the_cycle(self):
        for year in (0, -1, 1690, INT32_MIN, INT32_MAX):
            with self.subTest(year=year):
                self.assertIsNone(self.db.execute("SELECT zun_is_long_year(?)", (year,)).fetchone()[0])

    def test_iso_texts(self):
        self.db.execute("CREATE TABLE bad (arg)")
        self.db.executemany("INSERT INTO bad VALUES (?)", [(a,) for a in self.ISO_TEXTS])
        self.assertEqual(self.db.execute(
            "SELECT quote(arg) FROM bad WHERE zun_from_gregorian(arg) IS NOT NULL").fetchall(), [])


class BlobsInEveryEncoding(unittest.TestCase):
    """A blob is read as its bytes whatever the database's encoding: never
    decoded as UTF-16 text in a UTF-16 database."""

    LE = "540-1-1".encode("utf-16le")  # b"5\x004\x00...": holds bytes 0
    BE = "540-1-1".encode("utf-16be")
    # (expression, argument, expected)
    CASES = [
        ("zun_jdn(a)", b"540-1-1", 2451934),
        ("zun_month_length(a)", b"540-1-1", 30),
        ("zun_gregorian(a)", b"5-540-1-1", "2001-01-24"),
        ("zun_from_gregorian(a)", b"2001-01-24", "5-540-1-1"),
        ("zun_format(a, '%K-%Y')", b"540-1-1", "5-540"),
        ("zun_format(zun_jdn('540-1-1'), a)", b"%K-%Y \xc3\xa9", "5-540 \u00e9"),
        ("zun_error(a)", b"540-1-1", None),
        ("zun_error(a)", b"540-1-31", DAY_31),
        ("zun_error(a)", b"", EMPTY),
        ("zun_error(a)", b"540-1", SEPARATORS),  # odd length: no UTF-16 unit lost
        ("zun_error(a, '%Y')", b"540-1-1", None),
        ("zun_is_long_year(a)", b"540", 1),
        ("zun_from_jdn(a)", b" 2451934 ", "5-540-1-1"),
        # The bytes of a UTF-16 text hold bytes 0: refused, not read as "540-1-1".
        ("zun_jdn(a)", LE, None),
        ("zun_jdn(a)", BE, None),
        ("zun_error(a)", LE, "ERR_EMBEDDED_NUL"),
        ("zun_error(a)", BE, "ERR_EMBEDDED_NUL"),
        ("zun_from_gregorian(a)", "2001-01-24".encode("utf-16le"), None),
        ("zun_format(zun_jdn('540-1-1'), a)", "%Y".encode("utf-16le"), None),
        # Texts are texts in every encoding.
        ("zun_jdn(a)", "540-1-1", 2451934),
        ("zun_format(a, '%-d %B')", "540-1-1", "1 Astarte"),
    ]

    def test_cases(self):
        for encoding in ("UTF-8", "UTF-16le", "UTF-16be"):
            db = connect()
            db.execute(f"PRAGMA encoding = '{encoding}'")  # before the first table
            db.execute("CREATE TABLE v (a)")  # no affinity: blobs stay blobs
            self.assertEqual(db.execute("PRAGMA encoding").fetchone()[0], encoding)
            for expression, argument, expected in self.CASES:
                with self.subTest(encoding=encoding, expression=expression, argument=argument):
                    db.execute("DELETE FROM v")
                    db.execute("INSERT INTO v VALUES (?)", (argument,))
                    got = db.execute(f"SELECT {expression} FROM v").fetchone()[0]
                    self.assertEqual(got, expected)


class InSchema(unittest.TestCase):
    """Deterministic and innocuous: the functions serve in the schema."""

    def setUp(self):
        self.db = connect()
        # Untrusted schema: only innocuous functions may run from it.
        self.db.execute("PRAGMA trusted_schema = OFF")

    def plan(self, sql, params=()):
        return " ".join(row[3] for row in self.db.execute("EXPLAIN QUERY PLAN " + sql, params))

    def fill(self, table, column="t"):
        self.db.executemany(f"INSERT INTO {table} ({column}) VALUES (?)",
                            [(f"5-540-{m}-{d}",) for m in range(1, 13) for d in range(1, 30)])

    def test_index_on_an_expression(self):
        self.db.execute("CREATE TABLE d (t TEXT)")
        self.db.execute("CREATE INDEX d_jdn ON d (zun_jdn(t))")
        self.fill("d")
        query = "SELECT t FROM d WHERE zun_jdn(t) BETWEEN ? AND ? ORDER BY zun_jdn(t)"
        self.assertIn("USING INDEX d_jdn", self.plan(query, (2451934, 2451940)))
        rows = self.db.execute(query, (2451934, 2451936)).fetchall()
        self.assertEqual(rows, [("5-540-1-1",), ("5-540-1-2",), ("5-540-1-3",)])

    def test_generated_columns(self):
        self.db.execute("CREATE TABLE g (t TEXT, "
                        "jdn INTEGER GENERATED ALWAYS AS (zun_jdn(t)) VIRTUAL, "
                        "greg TEXT GENERATED ALWAYS AS (zun_gregorian(t)) STORED)")
        self.db.execute("CREATE INDEX g_jdn ON g (jdn)")
        self.fill("g")
        self.assertIn("INDEX g_jdn", self.plan("SELECT t FROM g WHERE jdn > ?", (0,)))
        self.assertIn("USING INDEX g_jdn", self.plan("SELECT greg FROM g WHERE jdn = ?", (0,)))
        self.assertEqual(self.db.execute("SELECT greg FROM g WHERE jdn = 2451934").fetchall(),
                         [("2001-01-24",)])

    def test_formatted_column_and_check(self):
        self.db.execute("CREATE TABLE w (t TEXT CHECK (zun_error(t, '%-d %B %Y') IS NULL), "
                        "written TEXT GENERATED ALWAYS AS (zun_format(t, '%-d %B %Y')) STORED)")
        self.db.execute("INSERT INTO w (t) VALUES ('540-13-29')")
        self.assertEqual(self.db.execute("SELECT written FROM w").fetchall(), [("29 Maat 540",)])
        with self.assertRaises(sqlite3.IntegrityError):
            self.db.execute("INSERT INTO w (t) VALUES ('541-13-1')")

    def test_check_constraint(self):
        self.db.execute("CREATE TABLE c (t TEXT CHECK (zun_error(t) IS NULL))")
        self.db.execute("INSERT INTO c VALUES ('540-1-30')")
        with self.assertRaises(sqlite3.IntegrityError):
            self.db.execute("INSERT INTO c VALUES ('540-1-31')")

    def test_arithmetic_in_the_schema(self):
        # The days of a month by an index on its first day, whatever its length;
        # a month later in a generated column; a CHECK that a year later exists.
        self.db.execute("CREATE TABLE a (t TEXT CHECK (zun_error('zun_add_years', t, 1) IS NULL), "
                        "later TEXT GENERATED ALWAYS AS (zun_add_months(t, 1)) STORED)")
        self.db.execute("CREATE INDEX a_month ON a (zun_start_of(t, 'month'))")
        self.fill("a")
        query = "SELECT count(*), zun_from_jdn(max(zun_jdn(later))) FROM a WHERE zun_start_of(t, 'month') = zun_start_of(?, 'month')"
        self.assertIn("USING INDEX a_month", self.plan(query, ("540-3-1",)))
        self.assertEqual(self.db.execute(query, ("5-540-3-14",)).fetchone(), (29, "5-540-4-29"))
        with self.assertRaises(sqlite3.IntegrityError):
            self.db.execute("INSERT INTO a (t) VALUES ('3300-1689-1-1')")


if __name__ == "__main__":
    EXTENSION = sys.argv.pop(1)
    unittest.main()
