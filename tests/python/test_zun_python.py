#!/usr/bin/env python3
"""The Python host (examples/python/zun.py) against the built library.

ZUN_LIBRARY names the library to load; PYTHONPATH holds examples/python.
"""
import ctypes
import os
import subprocess
import sys
import unittest

import zun

LIB = zun.Library(os.environ["ZUN_LIBRARY"])


class Layout(unittest.TestCase):
    def test_record_is_eight_int32_in_order(self):
        self.assertEqual(ctypes.sizeof(zun.ZDate), 32)
        names = ["cycle", "year", "month", "day", "valid", "error", "day_of_cycle", "jdn"]
        self.assertEqual([getattr(zun.ZDate, n).offset for n in names], [4 * i for i in range(8)])

    def test_status_names(self):
        self.assertEqual(zun.STATUS_NAMES, {0: "ERR_NONE", 1: "ERR_YEAR_RANGE", 2: "ERR_MONTH_RANGE",
                                            3: "ERR_NO_MONTH_13", 4: "ERR_DAY_RANGE", 6: "ERR_CYCLE_RANGE",
                                            8: "ERR_DAY_OF_CYCLE_RANGE", 9: "ERR_EMPTY_TEXT",
                                            10: "ERR_SEPARATOR_COUNT", 12: "ERR_CE_RANGE"})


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


class Refusals(unittest.TestCase):
    def assert_refused(self, call, code):
        with self.assertRaises(zun.ZunError) as caught:
            call()
        self.assertEqual((caught.exception.code, caught.exception.name), (code, zun.STATUS_NAMES[code]))
        return caught.exception.rec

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


class DayByDay(unittest.TestCase):
    def test_successor_and_round_trip_over_three_years(self):
        # Years 539 (short), 540 (long, month 1 of 30 days) and 541 of cycle 5.
        first = LIB.to_jdn(LIB.parse("5-539-1-1"))
        last = LIB.to_jdn(LIB.parse("5-541-12-30"))
        prev = LIB.from_jdn(first)
        self.assertEqual(prev.text(), "5-539-1-1")
        for jdn in range(first + 1, last + 1):
            rec = LIB.from_jdn(jdn)
            months = 13 if LIB.is_long_year(prev.year) else 12
            if prev.day < LIB.month_length(prev.year, prev.month):
                expected = (prev.year, prev.month, prev.day + 1)
            elif prev.month < months:
                expected = (prev.year, prev.month + 1, 1)
            else:
                expected = (prev.year + 1, 1, 1)
            self.assertEqual((rec.cycle, rec.year, rec.month, rec.day), (5,) + expected, "JDN %d" % jdn)
            self.assertEqual(rec.day_of_cycle, prev.day_of_cycle + 1)
            self.assertEqual(LIB.to_jdn(zun.ZDate(cycle=5, year=rec.year, month=rec.month, day=rec.day)), jdn)
            prev = rec
        self.assertEqual(last - first + 1, 354 + 384 + 354)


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
