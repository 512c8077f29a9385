// The shared fixture through the package, and through Native where a row
// holds what ZunDate cannot (a record of no date, the result 2 of a date
// moved to fit, buffers of every size).
using System;
using System.Globalization;
using System.Text;

namespace Zun.Tests
{
    internal static class FixtureTests
    {
        private static ZunDate? Made(Row row, string prefix)
        {
            ZdateRecord rec = new ZdateRecord(row.Int(prefix + "cycle"), row.Int(prefix + "year"),
                row.Int(prefix + "month"), row.Int(prefix + "day"));
            Native.zdate_to_jdn(ref rec);
            if (rec.Valid != 1) return null;
            return new ZunDate(rec.Cycle, rec.Year, rec.Month, rec.Day);
        }

        private static string Fields(int cycle, int year, int month, int day)
        {
            return string.Format(CultureInfo.InvariantCulture, "{0}-{1}-{2}-{3}", cycle, year, month, day);
        }

        private static string Fields(ZunDate date)
        {
            return Fields(date.Cycle, date.Year, date.Month, date.Day);
        }

        private static string Fields(Row row, string prefix)
        {
            return Fields(row.Int(prefix + "cycle"), row.Int(prefix + "year"), row.Int(prefix + "month"),
                row.Int(prefix + "day"));
        }

        [Test]
        private static void DatesOfTheDayRows(Expect expect)
        {
            foreach (Row row in Fixture.Rows("dates.tsv"))
            {
                if (row["kind"] != "day") continue;
                string at = row.Where;
                int jdn = row.Int("jdn");
                int cycle = row.Int("cycle"), year = row.Int("year"), month = row.Int("month"), day = row.Int("day");
                if (row["status"] != "ERR_NONE")
                {
                    expect.Refused<ZunRangeException>(row["status"], () => ZunDate.FromJdn(jdn), at + " FromJdn");
                    expect.Refused<ZunRangeException>(row["status"], () => new ZunDate(cycle, year, month, day), at + " new");
                    continue;
                }
                ZunDate date = ZunDate.FromJdn(jdn);
                expect.Equal(Fields(cycle, year, month, day), Fields(date), at + " FromJdn");
                expect.Equal(jdn, date.Jdn, at + " Jdn");
                expect.Equal(row.Int("day_of_cycle"), date.DayOfCycle, at + " DayOfCycle");
                expect.Equal(row.Int("month_length"), date.MonthLength, at + " MonthLength");
                expect.Equal(row["long_year"] == "1", date.IsLongYear, at + " IsLongYear");
                expect.Equal(date, new ZunDate(cycle, year, month, day), at + " new");
                expect.Equal(date, ZunDate.Parse(date.ToString()), at + " Parse(ToString())");
                if (row["gregorian"] == "none")
                {
                    expect.Refused<ZunException>("ERR_CE_RANGE", () => date.ToString("%i"), at + " %i");
                    expect.Refused<ZunRangeException>("ERR_CE_RANGE", () => date.ToDateTime(), at + " ToDateTime");
                }
                else
                {
                    expect.Equal(row["gregorian"], date.ToString("%i"), at + " %i");
                }
            }
        }

        [Test]
        private static void RefusalsOfTheDateRows(Expect expect)
        {
            foreach (Row row in Fixture.Rows("dates.tsv"))
            {
                if (row["kind"] != "date") continue;
                string at = row.Where;
                int cycle = row.Int("cycle"), year = row.Int("year"), month = row.Int("month"), day = row.Int("day");
                expect.Refused<ZunRangeException>(row["status"], () => new ZunDate(cycle, year, month, day), at + " new");
                ZdateRecord rec = new ZdateRecord(cycle, year, month, day);
                int length = Native.zmonth_length(ref rec);
                expect.Equal(row["month_length"], length != 0 ? length.ToString(CultureInfo.InvariantCulture) :
                    Statuses.Name(rec.Error), at + " zmonth_length");
                expect.Equal(row.Int("long_year"), Native.is_long_zun_year(year), at + " is_long_zun_year");
            }
        }

        [Test]
        private static void ReadingsOfTheTextRows(Expect expect)
        {
            foreach (Row row in Fixture.Rows("dates.tsv"))
            {
                if (row["kind"] != "text") continue;
                string at = row.Where;
                string text = row.Json("text");
                // The library's reading, through Native: the fields read and the status.
                ZdateRecord rec = new ZdateRecord();
                Native.zdate_str_to_zdate(Encoding.UTF8.GetBytes(text + "\0"), ref rec);
                expect.Equal(row["status"], Statuses.Name(rec.Error), at + " zdate_str_to_zdate status");
                if (row.Has("cycle")) expect.Equal(Fields(row, ""), Fields(rec.Cycle, rec.Year, rec.Month, rec.Day), at + " fields read");
                // The package, strictly (Parse, the strict column) and as the
                // library reads (ParseLenient, the status column): a date of the
                // cycles, or the status; a text of a cycle beyond them names no ZunDate.
                bool beyond = row.Has("cycle") && Math.Abs((long)row.Int("cycle")) > Header.ZUN_MAX_CYCLE;
                foreach (bool strict in new[] { true, false })
                {
                    string status = row[strict ? "strict" : "status"];
                    if (status == "ERR_NONE" && beyond) status = "ERR_CYCLE_RANGE";
                    string how = strict ? " Parse" : " ParseLenient";
                    Func<ZunDate> parse = strict ? (Func<ZunDate>)(() => ZunDate.Parse(text)) : () => ZunDate.ParseLenient(text);
                    ZunDate date;
                    bool read = strict ? ZunDate.TryParse(text, out date) : ZunDate.TryParseLenient(text, out date);
                    expect.Equal(status == "ERR_NONE", read, at + " Try" + how.Trim());
                    if (status == "ERR_NONE")
                    {
                        expect.Equal(Fields(row, ""), Fields(parse()), at + how);
                        expect.Equal(Fields(row, ""), Fields(date), at + how + ": Try's date");
                    }
                    else
                    {
                        expect.Refused<ZunException>(status, () => parse(), at + how);
                        expect.Equal(default(ZunDate), date, at + how + ": Try's date when false");
                    }
                }
            }
        }

        [Test]
        private static void MessagesOfTheRefusalRows(Expect expect)
        {
            foreach (Row row in Fixture.Rows("messages.tsv"))
            {
                string at = row.Where;
                string status = row["status"];
                string words = row.Json("message");
                bool hasFields = row.Has("cycle");
                string text = row.Has("text") ? row.Json("text") : null;
                if (status == "ERR_CE_RANGE")
                {
                    // A good date, whose Gregorian date is asked for.
                    ZunDate date = new ZunDate(row.Int("cycle"), row.Int("year"), row.Int("month"), row.Int("day"));
                    expect.Equal(row.Int("jdn"), date.Jdn, at + " Jdn");
                    expect.Equal(date, ZunDate.Parse(text), at + " Parse");
                    ZunException written = expect.Throws<ZunException>(() => date.ToString("%i"), at + " %i");
                    if (written != null) expect.Equal(words + ": pattern \"%i\" for " + date, written.Message, at + " %i's message");
                    expect.Refused<ZunRangeException>(status, () => date.ToDateTime(), at + " ToDateTime");
                    ZunRangeException converted = expect.Throws<ZunRangeException>(() => date.ToDateTime(), at + " ToDateTime");
                    if (converted != null) expect.Equal(words + ": " + date, converted.Message, at + " ToDateTime's message");
                    continue;
                }
                if (hasFields)
                {
                    int cycle = row.Int("cycle"), year = row.Int("year"), month = row.Int("month"), day = row.Int("day");
                    expect.Refused<ZunRangeException>(status, () => new ZunDate(cycle, year, month, day), at + " new");
                    ZunRangeException made = expect.Throws<ZunRangeException>(() => new ZunDate(cycle, year, month, day), at + " new");
                    if (made != null) expect.Equal(words + ": " + Fields(row, ""), made.Message, at + " new's message");
                    // Native: the whole length at every size, at most size - 1 bytes and a 0.
                    ZdateRecord rec = new ZdateRecord(cycle, year, month, day);
                    Native.zdate_to_jdn(ref rec);
                    int length = Encoding.UTF8.GetByteCount(words);
                    foreach (int size in new[] { 0, 1, length / 2, length, length + 1 })
                    {
                        byte[] message = new byte[size + 1];
                        message[size] = 0x55; // a byte past the buffer, never written
                        string where = at + " zdate_describe, size " + size;
                        expect.Equal(length, Native.zdate_describe(message, size, ref rec), where);
                        int written = Math.Max(0, Math.Min(length, size - 1));
                        if (size > 0)
                        {
                            expect.Equal(words.Substring(0, written), Encoding.UTF8.GetString(message, 0, written), where + " text");
                            expect.Equal((byte)0, message[written], where + " its 0 byte");
                        }
                        expect.Equal((byte)0x55, message[size], where + " the byte past the buffer");
                    }
                }
                if (row.Has("jdn"))
                {
                    int jdn = row.Int("jdn");
                    expect.Refused<ZunRangeException>(status, () => ZunDate.FromJdn(jdn), at + " FromJdn");
                    ZunRangeException beyond = expect.Throws<ZunRangeException>(() => ZunDate.FromJdn(jdn), at + " FromJdn");
                    // The message of the argument jdn, as the runtime adds its name.
                    string expected = new ArgumentOutOfRangeException("jdn", words + ": JDN " + jdn).Message;
                    if (beyond != null) expect.Equal(expected, beyond.Message, at + " FromJdn's message");
                }
                if (text == null) continue;
                foreach (bool strict in new[] { true, false })
                {
                    string how = strict ? " Parse" : " ParseLenient";
                    Action parse = strict ? (Action)(() => ZunDate.Parse(text)) : () => ZunDate.ParseLenient(text);
                    expect.Refused<ZunException>(status, parse, at + how);
                    ZunException e = expect.Throws<ZunException>(parse, at + how);
                    // What was refused follows, with the hint where the text is a Gregorian date.
                    if (e != null) expect.True(e.Message.StartsWith(words + ": date text ", StringComparison.Ordinal),
                        at + how + ": the message begins with \"" + words + ": date text\": " + e.Message);
                }
            }
        }

        [Test]
        private static void TextsOfTheFormatRows(Expect expect)
        {
            foreach (Row row in Fixture.Rows("formats.tsv"))
            {
                string at = row.Where;
                string pattern = row.Json("pattern");
                string status = row["status"];
                string expected = status == "ERR_NONE" ? row.Json("text") : null;
                byte[] patternBytes = Encoding.UTF8.GetBytes(pattern + "\0");
                // Native: the whole length, or the failure negated, at every
                // buffer size about the text's end; at most size - 1 bytes and a 0.
                int length = expected == null ? 0 : Encoding.UTF8.GetByteCount(expected);
                foreach (int size in new[] { 0, 1, length, length + 1, Header.ZUN_FORMAT_MAX_TEXT + 1 })
                {
                    ZdateRecord rec = new ZdateRecord(row.Int("cycle"), row.Int("year"), row.Int("month"), row.Int("day"));
                    byte[] text = new byte[size + 1];
                    text[size] = 0x55; // a byte past the buffer, never written
                    int result = Native.zdate_format(text, size, patternBytes, ref rec);
                    string where = at + " zdate_format, size " + size;
                    if (expected == null)
                    {
                        expect.Equal(-Expect.HeaderValue(status), result, where);
                        continue;
                    }
                    expect.Equal(length, result, where);
                    if (size > 0)
                    {
                        int written = Math.Min(length, size - 1);
                        expect.Equal(Encoding.UTF8.GetString(Encoding.UTF8.GetBytes(expected), 0, written),
                            Encoding.UTF8.GetString(text, 0, written), where + " text");
                        expect.Equal((byte)0, text[written], where + " its 0 byte");
                    }
                    expect.Equal((byte)0x55, text[size], where + " the byte past the buffer");
                }
                // The package, where the record is a date.
                ZunDate? date = Made(row, "");
                if (date == null) continue;
                ZunDate d = date.Value;
                if (expected != null)
                {
                    expect.Equal(expected, d.ToString(pattern), at + " ToString(pattern)");
                    // As a composite format's item, where a pattern holds no brace.
                    if (pattern.Length > 0 && pattern.IndexOfAny(new[] { '{', '}' }) < 0)
                    {
                        expect.Equal(expected, string.Format("{0:" + pattern + "}", d), at + " string.Format");
                    }
                }
                else
                {
                    expect.Refused<ZunException>(status, () => d.ToString(pattern), at + " ToString(pattern)");
                }
            }
        }

        [Test]
        private static void OutcomesOfTheArithmeticRows(Expect expect)
        {
            foreach (Row row in Fixture.Rows("arithmetic.tsv"))
            {
                string at = row.Where;
                string op = row["op"];
                string status = row["status"];
                bool between = op.EndsWith("_between", StringComparison.Ordinal);
                // Native: the result (2 for a date moved to fit), the status, the date reached or the count.
                ZdateRecord rec = new ZdateRecord(row.Int("cycle"), row.Int("year"), row.Int("month"), row.Int("day"));
                int result;
                if (between)
                {
                    ZdateRecord to = new ZdateRecord(row.Int("to_cycle"), row.Int("to_year"), row.Int("to_month"), row.Int("to_day"));
                    int count = int.MinValue;
                    result = op == "months_between" ? Native.zdate_months_between(ref rec, ref to, out count)
                                                    : Native.zdate_years_between(ref rec, ref to, out count);
                    expect.Equal(status, Statuses.Name(rec.Error != 0 ? rec.Error : to.Error), at + " status");
                    if (result == 1) expect.Equal(row.Int("n"), count, at + " count");
                }
                else
                {
                    int n = row.Int("n");
                    result = op == "add_days" ? Native.zdate_add_days(ref rec, n)
                           : op == "add_months" ? Native.zdate_add_months(ref rec, n)
                           : Native.zdate_add_years(ref rec, n);
                    expect.Equal(status, Statuses.Name(rec.Error), at + " status");
                    if (result != 0) expect.Equal(Fields(row, "to_"), Fields(rec.Cycle, rec.Year, rec.Month, rec.Day), at + " date reached");
                }
                expect.Equal(row.Int("result"), result, at + " result");

                // The package: a refused input is no ZunDate; a date moved past
                // the cycles is refused by the method.
                ZunDate? from = Made(row, "");
                ZunDate? toDate = between ? Made(row, "to_") : null;
                if (from == null || (between && toDate == null))
                {
                    int c = row.Int(from == null ? "cycle" : "to_cycle"), y = row.Int(from == null ? "year" : "to_year"),
                        m = row.Int(from == null ? "month" : "to_month"), d = row.Int(from == null ? "day" : "to_day");
                    expect.Refused<ZunRangeException>(status, () => new ZunDate(c, y, m, d), at + " new");
                    continue;
                }
                ZunDate date = from.Value;
                if (between)
                {
                    int count = op == "months_between" ? date.MonthsUntil(toDate.Value) : date.YearsUntil(toDate.Value);
                    expect.Equal(row.Int("n"), count, at + " " + op);
                    continue;
                }
                int by = row.Int("n");
                Func<ZunDate> call = op == "add_days" ? () => date.AddDays(by)
                                   : op == "add_months" ? () => date.AddMonths(by)
                                   : (Func<ZunDate>)(() => date.AddYears(by));
                if (status == "ERR_NONE")
                {
                    expect.Equal(Fields(row, "to_"), Fields(call()), at + " " + op);
                    if (op == "add_days") expect.Equal(call(), date + by, at + " date + n");
                }
                else
                {
                    expect.Refused<ZunRangeException>(status, () => call(), at + " " + op);
                }
            }
        }
    }
}
