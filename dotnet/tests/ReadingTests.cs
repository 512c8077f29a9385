// Dates read by a pattern: the shared table of texts and patterns through
// Native and the package, dates read back by the patterns that wrote them, and
// the hint for a Gregorian date given as a zun date.
using System;
using System.Globalization;
using System.Text;

namespace Zun.Tests
{
    internal static class ReadingTests
    {
        private static string Fields(ZunDate date)
        {
            return date.Cycle + "-" + date.Year + "-" + date.Month + "-" + date.Day;
        }

        [Test]
        private static void ReadingsOfTheParseRows(Expect expect)
        {
            foreach (Row row in Fixture.Rows("parses.tsv"))
            {
                string at = row.Where;
                string text = row.Json("text");
                string pattern = row.Json("pattern");
                string status = row["status"];
                string message = row.Json("message");
                string expected = status == "ERR_NONE"
                    ? row["cycle"] + "-" + row["year"] + "-" + row["month"] + "-" + row["day"] : null;
                byte[] textBytes = Encoding.UTF8.GetBytes(text + "\0");
                byte[] patternBytes = Encoding.UTF8.GetBytes(pattern + "\0");

                // Native: the status and the record; the message, whole and cut
                // to a buffer one byte short of it (at most size - 1 bytes and a 0).
                ZdateRecord rec = new ZdateRecord();
                int result = Native.zdate_parse(textBytes, patternBytes, ref rec);
                expect.Equal(status, Statuses.Name(rec.Error), at + " zdate_parse status");
                expect.Equal(expected != null ? 1 : 0, result, at + " zdate_parse result");
                int length = Encoding.UTF8.GetByteCount(message);
                foreach (int size in new[] { 160, length })
                {
                    byte[] said = new byte[size + 1];
                    said[size] = 0x55; // a byte past the buffer, never written
                    int whole = Native.zdate_parse_message(said, size, textBytes, patternBytes);
                    string where = at + " zdate_parse_message, size " + size;
                    expect.Equal(length, whole, where);
                    if (size > 0)
                    {
                        int written = Math.Min(length, size - 1);
                        expect.Equal(message.Substring(0, written), Encoding.UTF8.GetString(said, 0, written), where + " text");
                        expect.Equal((byte)0, said[written], where + " its 0 byte");
                    }
                    expect.Equal((byte)0x55, said[size], where + " the byte past the buffer");
                }

                // The package: the date, or a ZunException of the status whose
                // message is the library's words, then the text and pattern read.
                ZunDate date;
                expect.Equal(expected != null, ZunDate.TryParseExact(text, pattern, out date), at + " TryParseExact");
                if (expected != null)
                {
                    expect.Equal(expected, Fields(ZunDate.ParseExact(text, pattern)), at + " ParseExact");
                    expect.Equal(expected, Fields(date), at + " TryParseExact's date");
                    continue;
                }
                expect.Equal(default(ZunDate), date, at + " TryParseExact's date when false");
                expect.Refused<ZunException>(status, () => ZunDate.ParseExact(text, pattern), at + " ParseExact");
                ZunException e = expect.Throws<ZunException>(() => ZunDate.ParseExact(text, pattern), at + " ParseExact");
                if (e != null)
                {
                    expect.True(e.Message.StartsWith(message + ": text \"", StringComparison.Ordinal),
                        at + " the message begins with the library's words: " + e.Message);
                }
            }
        }

        [Test]
        private static void DatesReadBackByThePatternsThatWroteThem(Expect expect)
        {
            // Each pattern names a whole date of any cycle; bytes outside ASCII
            // around the directives cross as UTF-8 both ways.
            string[] patterns =
            {
                "%K-%Y-%m-%d", "%A %-d %B %Y, cycle %K", "%a %e %b %Y (%K) %u %L", "%K/%Y/%j", "%J", "%Q \u2192 %K",
                "\u00e9%-d\u00b7%-m\u00b7%Y\u00b7%K\U0001D11E",
            };
            ZunDate[] dates =
            {
                ZunDate.FromJdn(Header.ZUN_MIN_JDN), ZunDate.FromJdn(Header.ZUN_MAX_JDN), new ZunDate(5, 540, 13, 29),
                new ZunDate(-1, 1689, 13, 29), new ZunDate(0, 1, 1, 1), new ZunDate(5, 541, 12, 30),
            };
            foreach (ZunDate date in dates)
            {
                foreach (string pattern in patterns)
                {
                    string text = date.ToString(pattern);
                    ZunDate read;
                    expect.True(ZunDate.TryParseExact(text, pattern, out read) && read == date,
                        "\"" + text + "\" by \"" + pattern + "\" reads as " + (read == date ? "itself" : read.ToString()));
                }
            }
            // %i reads the day that DateTime's own text of it names, across DateTime's years.
            for (DateTime day = DateTime.MinValue; day < DateTime.MaxValue.AddDays(-997); day = day.AddDays(997))
            {
                string iso = day.ToString("yyyy-MM-dd", CultureInfo.InvariantCulture);
                expect.Equal(ZunDate.FromDateTime(day), ZunDate.ParseExact(iso, "%i"), "%i of " + iso);
                if (expect.Count > 20) return;
            }
        }

        [Test]
        private static void TheHintForAGregorianDate(Expect expect)
        {
            const string Advice = "reads as a Gregorian date: use ZunDate.FromDateTime(DateTime.Parse(text, CultureInfo.InvariantCulture))";
            const string Hint = "2026-12-25 " + Advice;
            var hinted = new[]
            {
                // A refusal of each reading, with the hint after what was refused.
                new { Call = (Action)(() => ZunDate.Parse("2026-12-25")), Code = "ERR_YEAR_RANGE",
                      Message = "year 2026 is outside 1 to 1689: date text \"2026-12-25\"; " + Hint },
                new { Call = (Action)(() => ZunDate.ParseLenient("2026-12-25")), Code = "ERR_YEAR_RANGE",
                      Message = "year 2026 is outside 1 to 1689: date text \"2026-12-25\"; " + Hint },
                new { Call = (Action)(() => ZunDate.ParseExact("2026-12-25", "%Y-%m-%d")), Code = "ERR_YEAR_RANGE",
                      Message = "year 2026 is outside 1 to 1689: text \"2026-12-25\" by pattern \"%Y-%m-%d\"; " + Hint },
                // A Gregorian date beyond the cycles is one all the same.
                new { Call = (Action)(() => ZunDate.Parse("+9000000-01-01")), Code = "ERR_YEAR_RANGE",
                      Message = "year 9000000 is outside 1 to 1689: date text \"+9000000-01-01\"; "
                          + "+9000000-01-01 " + Advice },
                // No hint: no Gregorian date (the 30th of February), not of its form, or no zun date's refusal.
                new { Call = (Action)(() => ZunDate.Parse("2026-02-30")), Code = "ERR_YEAR_RANGE",
                      Message = "year 2026 is outside 1 to 1689: date text \"2026-02-30\"" },
                new { Call = (Action)(() => ZunDate.Parse("2026-1-25")), Code = "ERR_YEAR_RANGE",
                      Message = "year 2026 is outside 1 to 1689: date text \"2026-1-25\"" },
                new { Call = (Action)(() => ZunDate.Parse("565-12-1x7")), Code = "ERR_TEXT_FORM",
                      Message = "not a date text of the form [cycle-]year-month-day: date text \"565-12-1x7\"" },
            };
            foreach (var c in hinted)
            {
                expect.Refused<ZunException>(c.Code, c.Call, c.Message);
                ZunException e = expect.Throws<ZunException>(c.Call, c.Message);
                if (e != null) expect.Equal(c.Message, e.Message, "the message");
            }
        }
    }
}
