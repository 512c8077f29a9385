// Every status as an exception with its code: a bad text or pattern as a
// ZunException (a FormatException), a bad value as a ZunRangeException (an
// ArgumentOutOfRangeException), each naming the code of the headers' lists.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Zun.Tests
{
    internal static class StatusTests
    {
        private static readonly ZunDate Day = new ZunDate(5, 540, 1, 1);

        private struct Case
        {
            internal string Code;
            internal bool IsText;
            internal Action Call;
            internal string What;
            internal string Said; // the library's words in place of the code's message, or null for the message
        }

        private static Case Text(string code, Action call, string what, string said = null)
        {
            return new Case { Code = code, IsText = true, Call = call, What = what, Said = said };
        }

        private static Case Value(string code, Action call, string what, string said = null)
        {
            return new Case { Code = code, IsText = false, Call = call, What = what, Said = said };
        }

        // A call that each status is raised by; no exported function reports
        // ERR_DAY_OF_CYCLE_RANGE, and ERR_NONE is no refusal. A refused record is
        // said in zdate_describe's words; a date moved beyond the cycles keeps the
        // date it started from, so its code's message serves.
        private static readonly Case[] RaisedBy =
        {
            Value("ERR_YEAR_RANGE", () => new ZunDate(5, 1690, 1, 1), "new ZunDate(5, 1690, 1, 1)", "year 1690 is outside 1 to 1689"),
            Text("ERR_YEAR_RANGE", () => ZunDate.Parse("0-1-1"), "Parse(\"0-1-1\")", "year 0 is outside 1 to 1689"),
            Text("ERR_MONTH_RANGE", () => ZunDate.Parse("540-14-1"), "Parse(\"540-14-1\")", "month 14 is outside 1 to 13"),
            Value("ERR_MONTH_RANGE", () => new ZunDate(5, 540, 0, 1), "new ZunDate(5, 540, 0, 1)", "month 0 is outside 1 to 13"),
            Value("ERR_NO_MONTH_13", () => new ZunDate(5, 1, 13, 1), "new ZunDate(5, 1, 13, 1)", "year 1 is short: it has no month 13"),
            Value("ERR_DAY_RANGE", () => new ZunDate(5, 540, 1, 31), "new ZunDate(5, 540, 1, 31)",
                "day 31 is outside 1 to 30, the days of month 1 of year 540"),
            Text("ERR_DAY_RANGE", () => ZunDate.Parse("540-13-30"), "Parse(\"540-13-30\")",
                "day 30 is outside 1 to 29, the days of month 13 of year 540"),
            Value("ERR_CYCLE_RANGE", () => ZunDate.FromJdn(Header.ZUN_MAX_JDN + 1), "FromJdn(ZUN_MAX_JDN + 1)",
                "cycle 3301 is outside -3300 to 3300"),
            Value("ERR_CYCLE_RANGE", () => ZunDate.FromJdn(int.MinValue), "FromJdn(int.MinValue)", "cycle -3480 is outside -3300 to 3300"),
            Value("ERR_CYCLE_RANGE", () => GC.KeepAlive(ZunDate.FromJdn(Header.ZUN_MIN_JDN) - 1), "the first day - 1"),
            Value("ERR_CYCLE_RANGE", () => new ZunDate(3300, 1689, 13, 29).AddMonths(1), "the last day's AddMonths(1)"),
            Value("ERR_CYCLE_RANGE", () => Day.AddYears(int.MaxValue), "AddYears(int.MaxValue)"),
            Value("ERR_CYCLE_RANGE", () => new ZunDate(3301, 1, 1, 1), "new ZunDate(3301, 1, 1, 1)", "cycle 3301 is outside -3300 to 3300"),
            Text("ERR_CYCLE_RANGE", () => ZunDate.Parse("-3301-1-1-1"), "Parse(\"-3301-1-1-1\")", "cycle -3301 is outside -3300 to 3300"),
            Text("ERR_EMPTY_TEXT", () => ZunDate.Parse(""), "Parse(\"\")", "the text is empty"),
            Text("ERR_SEPARATOR_COUNT", () => ZunDate.Parse("5-540"), "Parse(\"5-540\")", "a date text has two to four '-'"),
            Text("ERR_CE_RANGE", () => new ZunDate(1, 495, 1, 17).ToString("%i"), "%i of JDN -32045",
                "JDN -32045 is before the first Gregorian date, 1 March -4800 (JDN -32044)"),
            // A bad pattern is said where it goes wrong, in writing and in reading.
            Text("ERR_PATTERN_DIRECTIVE", () => Day.ToString("%Y %q"), "ToString(\"%Y %q\")", "unknown directive %q at byte 3"),
            Text("ERR_PATTERN_DIRECTIVE", () => ZunDate.ParseExact("540 1", "%Y %q"), "ParseExact(\"540 1\", \"%Y %q\")",
                "unknown directive %q at byte 3"),
            Text("ERR_PATTERN_LONE_PERCENT", () => Day.ToString("%Y %"), "ToString(\"%Y %\")", "the pattern ends with a lone '%' at byte 3"),
            // 129 characters of two bytes each: the bound counts the bytes of UTF-8.
            Text("ERR_PATTERN_LENGTH", () => Day.ToString(new string('\u00e9', 129)), "ToString(129 x U+00E9)",
                "pattern longer than 256 bytes"),
            Text("ERR_TEXT_FORM", () => ZunDate.Parse("565-12-1x7"), "Parse(\"565-12-1x7\")"),
            Text("ERR_TEXT_MISMATCH", () => ZunDate.ParseExact("540-1-1", "%Y-%m-%d"), "ParseExact(\"540-1-1\", \"%Y-%m-%d\")",
                "the text does not match %m at byte 4"),
            Text("ERR_PATTERN_INCOMPLETE", () => ZunDate.ParseExact("540-1", "%Y-%-m"), "ParseExact(\"540-1\", \"%Y-%-m\")",
                "the pattern names no whole date: it needs %Y with a month and a day, %Y with %j, %J, %Q or %i"),
            Text("ERR_FIELD_CONFLICT", () => ZunDate.ParseExact("Thu 540-1-1", "%a %Y-%-m-%-d"), "ParseExact(\"Thu 540-1-1\", \"%a %Y-%-m-%-d\")",
                "%a at byte 0 of the pattern disagrees with the other fields"),
        };

        private static string HeaderMessage(string code)
        {
            return Header.Statuses.Concat(Header.FormatErrors).First(s => s.Name == code).Message;
        }

        [Test]
        private static void EachStatusIsAnExceptionWithItsCode(Expect expect)
        {
            foreach (Case c in RaisedBy)
            {
                Exception e;
                if (c.IsText)
                {
                    expect.Refused<ZunException>(c.Code, c.Call, c.What);
                    e = expect.Throws<ZunException>(c.Call, c.What);
                }
                else
                {
                    expect.Refused<ZunRangeException>(c.Code, c.Call, c.What);
                    e = expect.Throws<ZunRangeException>(c.Call, c.What);
                }
                string begins = c.Said ?? HeaderMessage(c.Code);
                if (e != null) expect.True(e.Message.StartsWith(begins + ": ", StringComparison.Ordinal),
                    c.What + ": the message begins with \"" + begins + ": \": " + e.Message);
            }
            var raised = new HashSet<string>(RaisedBy.Select(c => c.Code));
            var named = new HashSet<string>(Header.Statuses.Concat(Header.FormatErrors).Select(s => s.Name));
            named.ExceptWith(new[] { "ERR_NONE", "ERR_DAY_OF_CYCLE_RANGE" });
            expect.True(raised.SetEquals(named), "a call raises each code of the headers but ERR_NONE and ERR_DAY_OF_CYCLE_RANGE: "
                + string.Join(" ", named.OrderBy(n => n, StringComparer.Ordinal)));
        }

        [Test]
        private static void TheCodesAreTheHeaders(Expect expect)
        {
            var stated = new[]
            {
                "0 ERR_NONE", "1 ERR_YEAR_RANGE", "2 ERR_MONTH_RANGE", "3 ERR_NO_MONTH_13", "4 ERR_DAY_RANGE",
                "6 ERR_CYCLE_RANGE", "8 ERR_DAY_OF_CYCLE_RANGE", "9 ERR_EMPTY_TEXT", "10 ERR_SEPARATOR_COUNT",
                "12 ERR_CE_RANGE", "101 ERR_PATTERN_DIRECTIVE", "102 ERR_PATTERN_LONE_PERCENT", "103 ERR_PATTERN_LENGTH",
                "104 ERR_TEXT_FORM", "105 ERR_TEXT_MISMATCH", "106 ERR_PATTERN_INCOMPLETE", "107 ERR_FIELD_CONFLICT",
            };
            expect.Equal(string.Join(", ", stated),
                string.Join(", ", Header.Statuses.Concat(Header.FormatErrors).Select(s => s.Value + " " + s.Name)),
                "the status list of zun.h and the failures of zun_format.h");

            var error = new ZunException(4, "5-540-1-31");
            expect.Equal("day out of range for the month: 5-540-1-31", error.Message, "ZunException(4).Message");
            expect.Equal("ERR_DAY_RANGE", error.Code, "ZunException(4).Code");
            expect.True(error is FormatException, "a ZunException is a FormatException");
            var range = new ZunRangeException(6, "jdn", "JDN 2035538065");
            expect.Equal("ERR_CYCLE_RANGE", range.Code, "ZunRangeException(6).Code");
            expect.Equal("jdn", range.ParamName, "ZunRangeException's ParamName");
            expect.True(range is ArgumentOutOfRangeException, "a ZunRangeException is an ArgumentOutOfRangeException");
            foreach (int unused in new[] { 5, 7, 11 })
            {
                expect.Equal("ERR_UNKNOWN", new ZunException(unused, "").Code, "status " + unused + " names no code");
            }
        }

        [Test]
        private static void NullsAndNulCharactersAreNoTexts(Expect expect)
        {
            ZunDate date;
            expect.Throws<ArgumentNullException>(() => ZunDate.Parse(null), "Parse(null)");
            expect.True(!ZunDate.TryParse(null, out date), "TryParse(null)");
            // The library reads up to a 0 byte: "540-1-1\0x" is refused, not read as 540-1-1.
            expect.Throws<FormatException>(() => ZunDate.Parse("540-1-1\0x"), "Parse with a NUL");
            expect.True(!ZunDate.TryParse("540-1-1\0x", out date), "TryParse with a NUL");
            expect.Throws<ArgumentNullException>(() => ZunDate.ParseLenient(null), "ParseLenient(null)");
            expect.True(!ZunDate.TryParseLenient("540-1-1\0x", out date), "TryParseLenient with a NUL");
            expect.Throws<ArgumentNullException>(() => ZunDate.ParseExact(null, "%Y"), "ParseExact(null, pattern)");
            expect.Throws<ArgumentNullException>(() => ZunDate.ParseExact("540", null), "ParseExact(text, null)");
            expect.True(!ZunDate.TryParseExact(null, "%J", out date) && !ZunDate.TryParseExact("2451934", null, out date),
                "TryParseExact with a null");
            // "%J\0x" would read as %J up to its 0 byte.
            expect.Throws<FormatException>(() => ZunDate.ParseExact("2451934", "%J\0x"), "ParseExact with a NUL in the pattern");
            expect.Throws<FormatException>(() => ZunDate.ParseExact("2451934\0x", "%J"), "ParseExact with a NUL in the text");
            expect.True(!ZunDate.TryParseExact("2451934", "%J\0x", out date), "TryParseExact with a NUL");
            expect.Throws<ArgumentNullException>(() => Day.ToString(null), "ToString(null)");
            expect.Throws<FormatException>(() => Day.ToString("%Y\0%q"), "ToString with a NUL");
        }
    }
}
