#!/usr/bin/env python3
"""The Python host (examples/python/zun.py) against the built library.

ZUN_LIBRARY names the library to load, ZUN_FIXTURE the shared fixture of
expected values and ZUN_HEADER zun.h; PYTHONPATH holds examples/python and
tests/fixture.
"""
import ctypes
import json
import os
import re
import subprocess
import sys
import unittest

import zun
import zun_fixture

LIB = zun.Library(os.environ["ZUN_LIBRARY"])


class HostTest(unittest.TestCase):
    def assert_refused(self, call, code):
        with self.assertRaises(zun.ZunError) as caught:
            call()
        self.assertEqual((caught.exception.code, caught.exception.name), (code, zun.STATUS_NAMES[code]))
        return caught.exception.rec


class Layout(unittest.TestCase):
    def test_record_is_eight_int32_in_order(self):
        self.assertEqual(ctypes.sizeof(zun.ZDate), 32)
        names = ["cycle", "year", "month", "day", "valid", "error", "day_of_cycle", "jdn"]
        self.assertEqual([getattr(zun.ZDate, n).offset for n in names], [4 * i for i in range(8)])

    def test_status_list_and_bounds_are_those_of_zun_h(self):
        with open(os.environ["ZUN_HEADER"], encoding="utf-8") as f:
            header = f.read()
        # The lines X(value, NAME, "message") of ZUN_STATUS_LIST.
        listed = [(int(value), name, json.loads(message)) for value, name, message in
                  re.findall(r'^\s*X\((\d+), (ERR_\w+), ("(?:[^"\\]|\\.)*")\)', header, re.M)]
        self.assertGreaterEqual(len(listed), 10)
        self.assertEqual(list(zun.STATUS_LIST), listed)
        for value, name, message in listed:
            self.assertEqual(getattr(zun, name), value, name)
            self.assertIn("(%s)" % message, str(zun.ZunError(value, "date")))
        # Every numeric ZUN_ macro but the version is a bound.
        bounds = {name: int(plain or parenthesized) for name, plain, parenthesized in
                  re.findall(r"^#define ZUN_(\w+) +(?:(-?\d+)|\((-?\d+)\))\s", header, re.M)
                  if not name.startswith("VERSION_")}
        self.assertGreaterEqual(len(bounds), 11)
        for name, value in bounds.items():
            self.assertEqual(getattr(zun, name, None), value, name)


class StatedValues(unittest.TestCase):
    # text, (cycle, year, month, day), day of cycle, JDN, Gregorian date
    DATES = [
        ("5-540-1-1", (5, 540, 1, 1), 196494, 2451934, (2001, 1, 24)),
        ("540-1-1", (5, 540, 1, 1), 196494, 2451934, (2001, 1, 24)),
        ("5-1-1-1", (5, 1, 1, 1), 1, 2255441, (1463, 2, 1)),
        ("2-1-1-1", (2, 1, 1, 1), 1, 404759, (-3604, 2, 3)),
        ("4-1-1-1", (4, 1, 1, 1), 1, 1638547, (-226, 2, 1)),
        ("1-582-12-20", (1, 582, 12, 20), 212136, 0, (-4713, 11, 24)),
        ("1-495-1-18", (1, 495, 1, 18), 180092, -32044, (-4800, 3, 1)),
        ("871-868-9-14", (871, 868, 9, 14), 316698, 536802342, (1465002, 10, 17)),
    ]

    def test_dates(self):
        for text, date, day_of_cycle, jdn, gregorian in self.DATES:
            with self.subTest(text=text):
                rec = LIB.parse(text)
                self.assertEqual((rec.cycle, rec.year, rec.month, rec.day), date)
                self.assertEqual((rec.day_of_cycle, rec.jdn), (0, 0))  # filled by a conversion only
                self.assertEqual(LIB.to_jdn(rec), jdn)
                self.assertEqual((rec.day_of_cycle, rec.jdn, rec.valid, rec.error), (day_of_cycle, jdn, 1, 0))
                self.assertEqual(LIB.to_gregorian(rec), gregorian)
                back = LIB.from_jdn(jdn)
                self.assertEqual((back.cycle, back.year, back.month, back.day, back.day_of_cycle),
                                 date + (day_of_cycle,))

    def test_raw_functions(self):
        # JDN 0 belongs to a valid date: only valid tells it from a failure.
        rec = zun.ZDate(cycle=1, year=582, month=12, day=20, valid=0, error=4)
        self.assertEqual(LIB.zdate_to_jdn(ctypes.byref(rec)), 0)
        self.assertEqual((rec.valid, rec.error, rec.day_of_cycle), (1, 0, 212136))
        rec = zun.ZDate(jdn=0)
        self.assertEqual(LIB.jdn_to_zdate(ctypes.byref(rec)), 30)
        self.assertEqual(rec.text(), "1-582-12-20")
        rec = zun.ZDate()
        self.assertEqual(LIB.zdate_str_to_zdate(b"540-13-29", ctypes.byref(rec)), 1)
        self.assertEqual(LIB.zmonth_length(ctypes.byref(rec)), 29)
        self.assertEqual(LIB.is_long_zun_year(540), 1)

    def test_far_jdns(self):
        for jdn, text, day_of_cycle, result in [(-829029, "0-1-1-1", 1, 29), (-829030, "-1-1689-13-29", 616894, 29),
                                                (-2147483648, "-3480-375-5-15", 136502, None),
                                                (2146654618, "3481-208-3-13", 75634, None)]:
            with self.subTest(jdn=jdn):
                rec = zun.ZDate(jdn=jdn, valid=0, error=9)
                length = LIB.jdn_to_zdate(ctypes.byref(rec))
                self.assertEqual((rec.text(), rec.day_of_cycle, rec.valid, rec.error), (text, day_of_cycle, 1, 0))
                if result is not None:
                    self.assertEqual(length, result)

    def test_month_lengths(self):
        self.assertEqual([LIB.month_length(2, m) for m in range(1, 14)],
                         [28, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29])
        self.assertEqual([LIB.month_length(1, m) for m in range(1, 13)], [29, 30] * 6)
        for year, length in [(3, 31), (9, 30), (10, 29), (679, 29), (1689, 31)]:
            self.assertEqual(LIB.month_length(year, 1), length, "month 1 of year %d" % year)
        for year, long in [(0, False), (1, False), (2, True), (3, True), (10, False), (11, True), (599, True),
                           (1689, True), (1690, False), (-2 ** 31, False)]:
            self.assertIs(LIB.is_long_year(year), long, "year %d" % year)


class Refusals(HostTest):

    def test_texts(self):
        for text, code in [("540-1-31", zun.ERR_DAY_RANGE), ("1-13-1", zun.ERR_NO_MONTH_13),
                           ("540-14-1", zun.ERR_MONTH_RANGE), ("a-b-c", zun.ERR_YEAR_RANGE),
                           ("", zun.ERR_EMPTY_TEXT), ("5-540", zun.ERR_SEPARATOR_COUNT),
                           (b"\xa0540-1-1", zun.ERR_YEAR_RANGE), ("4294967836-1-1", zun.ERR_YEAR_RANGE)]:
            with self.subTest(text=text):
                self.assert_refused(lambda: LIB.parse(text), code)

    def test_conversions(self):
        rec = LIB.parse("3301-1-1-1")
        self.assert_refused(lambda: LIB.to_jdn(rec), zun.ERR_CYCLE_RANGE)
        rec = LIB.parse("1-495-1-17")
        refused = self.assert_refused(lambda: LIB.to_gregorian(rec), zun.ERR_CE_RANGE)
        # The day keeps its JDN and day of cycle.
        self.assertEqual((refused.jdn, refused.day_of_cycle), (-32045, 180091))
        self.assert_refused(lambda: LIB.month_length(1, 13), zun.ERR_NO_MONTH_13)
        self.assert_refused(lambda: LIB.month_length(1690, 1), zun.ERR_YEAR_RANGE)

    def test_python_values_that_c_cannot_take(self):
        # ctypes would wrap these to 540 and answer for another year.
        self.assertRaises(OverflowError, LIB.is_long_year, 2 ** 32 + 540)
        self.assertRaises(OverflowError, LIB.from_jdn, 2 ** 31)
        self.assertRaises(OverflowError, LIB.from_jdn, -2 ** 31 - 1)
        self.assertRaises(OverflowError, LIB.month_length, 540, 2 ** 32 + 1)
        # The library would read only up to the NUL.
        self.assertRaises(ValueError, LIB.parse, "540-1-1\0-2-3")
        self.assertRaises(ValueError, LIB.parse, bytearray(b"540-1-1\0"))

    def test_numbers_must_be_integers(self):
        # int() would turn these into month 1 of year 540, or year 1.
        for call, args in [(LIB.month_length, (540.7, 1.9)), (LIB.month_length, (540, 1.0)),
                           (LIB.month_length, ("540", 1)), (LIB.month_length, (True, 1)),
                           (LIB.is_long_year, (540.0,)), (LIB.is_long_year, (False,)),
                           (LIB.from_jdn, (2451934.5,)), (LIB.from_jdn, (None,))]:
            with self.subTest(call=call.__name__, args=args):
                self.assertRaises(TypeError, call, *args)

        class Year:  # an integer type of another library
            def __index__(self):
                return 540
        self.assertEqual(LIB.month_length(Year(), 1), 30)
        self.assertIs(LIB.is_long_year(Year()), True)

    def test_texts_must_be_str_or_bytes_like(self):
        for value in [5, None, 540.5, ["540-1-1"]]:
            with self.subTest(value=value):
                with self.assertRaises(TypeError) as caught:
                    LIB.parse(value)
                self.assertIn("str or bytes-like", str(caught.exception))
        for value in [b"540-1-1", bytearray(b"540-1-1"), memoryview(b"xx540-1-1")[2:]]:
            with self.subTest(value=value):
                self.assertEqual(LIB.parse(value).text(), "5-540-1-1")
        # A lone surrogate has no UTF-8 form.
        with self.assertRaises(ValueError) as caught:
            LIB.parse("540-1-1\udcff")
        self.assertNotIsInstance(caught.exception, UnicodeError)
        self.assertIn("surrogate", str(caught.exception))


class Fixture(HostTest):
    """The rows of the shared fixture of expected values."""

    ROWS = zun_fixture.rows()

    def rows(self, kind):
        return [row for row in self.ROWS if row["kind"] == kind]

    @staticmethod
    def record(row):
        return zun.ZDate(cycle=row["cycle"], year=row["year"], month=row["month"], day=row["day"])

    def assert_month(self, row):
        if isinstance(row["month_length"], str):
            self.assert_refused(lambda: LIB.month_length(row["year"], row["month"]),
                                getattr(zun, row["month_length"]))
        else:
            self.assertEqual(LIB.month_length(row["year"], row["month"]), row["month_length"])
        self.assertIs(LIB.is_long_year(row["year"]), row["long_year"] == 1)

    def test_days(self):
        for row in self.rows("day"):
            with self.subTest(line=row["line"]):
                date = (row["cycle"], row["year"], row["month"], row["day"])
                rec = zun.ZDate(jdn=row["jdn"], valid=0, error=9)
                self.assertEqual(LIB.jdn_to_zdate(ctypes.byref(rec)), row["month_length"])
                self.assertEqual((rec.cycle, rec.year, rec.month, rec.day, rec.day_of_cycle, rec.valid, rec.error),
                                 date + (row["day_of_cycle"], 1, 0))
                gregorian = zun_fixture.gregorian_date(row["gregorian"])
                if row["status"] == "ERR_NONE":
                    rec = self.record(row)
                    self.assertEqual(LIB.to_jdn(rec), row["jdn"])
                    self.assertEqual(rec.day_of_cycle, row["day_of_cycle"])
                    if gregorian is None:
                        self.assert_refused(lambda: LIB.to_gregorian(self.record(row)), zun.ERR_CE_RANGE)
                    else:
                        self.assertEqual(LIB.to_gregorian(self.record(row)), gregorian)
                else:
                    code = getattr(zun, row["status"])
                    self.assert_refused(lambda: LIB.to_jdn(self.record(row)), code)
                    self.assert_refused(lambda: LIB.to_gregorian(self.record(row)), code)
                self.assert_month(row)
                self.assertEqual(LIB.parse("%d-%d-%d-%d" % date).text(), "%d-%d-%d-%d" % date)

    def test_refused_dates(self):
        for row in self.rows("date"):
            with self.subTest(line=row["line"]):
                code = getattr(zun, row["status"])
                self.assert_refused(lambda: LIB.to_jdn(self.record(row)), code)
                self.assert_refused(lambda: LIB.to_gregorian(self.record(row)), code)
                self.assert_month(row)

    def test_texts(self):
        for row in self.rows("text"):
            with self.subTest(line=row["line"], text=row["text"]):
                date = (row["cycle"], row["year"], row["month"], row["day"])
                if row["status"] == "ERR_NONE":
                    rec = LIB.parse(row["text"])
                else:
                    rec = self.assert_refused(lambda: LIB.parse(row["text"]), getattr(zun, row["status"]))
                if row["cycle"] is not None:  # the fields as read, also when refused
                    self.assertEqual((rec.cycle, rec.year, rec.month, rec.day), date)


class Script(unittest.TestCase):
    def test_run_as_script(self):
        proc = subprocess.run([sys.executable, zun.__file__, "540-1-1", "1-13-1", "4-1-1-1"],
                              stdout=subprocess.PIPE, timeout=60)
        self.assertEqual(proc.returncode, 1)
        self.assertEqual(proc.stdout.decode(), "540-1-1\t5-540-1-1\tJDN 2451934\t2001-01-24\n"
                                               "1-13-1\tERR_NO_MONTH_13\n"
                                               "4-1-1-1\t4-1-1-1\tJDN 1638547\t-0226-02-01\n")

    def test_iso_years(self):
        # Years 0 to 9999 in four digits, earlier ones with '-' and later ones
        # with '+', at least four digits: the days on each side of year 0 and
        # of year 10000, and far ones.
        days = [("1-495-1-18", -32044, "-4800-03-01"), ("4-227-2-12", 1721059, "-0001-12-31"),
                ("4-227-2-13", 1721060, "0000-01-01"), ("10-93-1-2", 5373484, "9999-12-31"),
                ("10-93-1-3", 5373485, "+10000-01-01"), ("20-1-1-1", 11508851, "+26798-01-23"),
                ("871-868-9-14", 536802342, "+1465002-10-17")]
        proc = subprocess.run([sys.executable, zun.__file__] + [text for text, _, _ in days],
                              stdout=subprocess.PIPE, timeout=60)
        self.assertEqual(proc.returncode, 0)
        self.assertEqual(proc.stdout.decode().splitlines(),
                         ["%s\t%s\tJDN %d\t%s" % (text, text, jdn, iso) for text, jdn, iso in days])


if __name__ == "__main__":
    unittest.main(verbosity=1)
