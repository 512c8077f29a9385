// DateTime's days against the library's: every day of cycle 5, which lies
// within DateTime's years 1 to 9999, and the ends of DateTime's range.
using System;
using System.Globalization;

namespace Zun.Tests
{
    internal static class DateTimeTests
    {
        [Test]
        private static void EveryDayOfCycleFiveRoundTrips(Expect expect)
        {
            ZunDate first = new ZunDate(5, 1, 1, 1);
            ZunDate last = new ZunDate(5, Header.ZUN_CYCLE_YEARS, Header.ZUN_MAX_MONTH, 29);
            expect.Equal(Header.ZUN_CYCLE_DAYS, last.DayOfCycle, "the last day of cycle 5 ends it");
            ZunDate previous = first;
            DateTime previousDay = first.ToDateTime();
            for (int jdn = first.Jdn; jdn <= last.Jdn; ++jdn)
            {
                ZunDate date = ZunDate.FromJdn(jdn);
                DateTime day = date.ToDateTime();
                string at = date.ToString();
                if (jdn > first.Jdn)
                {
                    // The day after the day before, in DateTime's calendar and in the library's.
                    expect.Equal(previousDay.AddDays(1), day, at + ": ToDateTime is the day after the last");
                    bool monthGoesOn = previous.Day < previous.MonthLength;
                    expect.Equal(monthGoesOn ? previous.Day + 1 : 1, date.Day, at + ": Day");
                    expect.Equal(monthGoesOn || date.Month != 1 ? previous.DayOfYear + 1 : 1, date.DayOfYear, at + ": DayOfYear");
                    expect.Equal(date, previous + 1, at + ": the day before + 1");
                }
                expect.Equal(date, ZunDate.FromDateTime(day), at + ": FromDateTime(ToDateTime())");
                expect.Equal(day.DayOfWeek, date.DayOfWeek, at + ": DayOfWeek");
                if (expect.Count > 20) return;
                previous = date;
                previousDay = day;
            }
        }

        [Test]
        private static void TheEndsOfDateTime(Expect expect)
        {
            ZunDate min = ZunDate.FromDateTime(DateTime.MinValue);
            ZunDate max = ZunDate.FromDateTime(DateTime.MaxValue);
            expect.Equal(DateTime.MinValue, min.ToDateTime(), "DateTime.MinValue");
            expect.Equal(DateTime.MaxValue.Date, max.ToDateTime(), "DateTime.MaxValue's day");
            expect.Equal("0001-01-01", min.ToString("%i"), "%i of DateTime.MinValue");
            expect.Equal("9999-12-31", max.ToString("%i"), "%i of DateTime.MaxValue");
            // The days beside them, whose Gregorian years DateTime does not hold.
            foreach (ZunDate outside in new[] { min - 1, max + 1 })
            {
                ArgumentOutOfRangeException e = expect.Throws<ArgumentOutOfRangeException>(() => outside.ToDateTime(),
                    outside + ".ToDateTime()");
                if (e != null) expect.True(e.Message.Contains(outside.ToString()), "the message names the date: " + e.Message);
            }
            // Days with no Gregorian date at all, which the library refuses.
            foreach (ZunDate none in new[] { new ZunDate(1, 495, 1, 17), ZunDate.FromJdn(Header.ZUN_MIN_JDN) })
            {
                expect.Refused<ZunRangeException>("ERR_CE_RANGE", () => none.ToDateTime(), none + ".ToDateTime()");
                ZunRangeException e = expect.Throws<ZunRangeException>(() => none.ToDateTime(), none + ".ToDateTime()");
                if (e != null) expect.True(e.Message.EndsWith(": " + none, StringComparison.Ordinal), "the message names the date: " + e.Message);
            }
            // The time of day and the kind are not read.
            var evening = new DateTime(2001, 1, 24, 23, 59, 59, DateTimeKind.Utc);
            expect.Equal(ZunDate.Parse("5-540-1-1"), ZunDate.FromDateTime(evening), "FromDateTime at 23:59:59 UTC");
            expect.Equal(new DateTime(2001, 1, 24), ZunDate.Parse("5-540-1-1").ToDateTime(), "ToDateTime of 5-540-1-1");
            expect.Equal(DateTimeKind.Unspecified, min.ToDateTime().Kind, "ToDateTime's Kind");
            // A DateTimeOffset's date is the day it writes at its own offset, which
            // may be another than its UTC day.
            foreach (var moment in new[]
            {
                new DateTimeOffset(2026, 12, 25, 23, 30, 0, TimeSpan.FromHours(-5)),
                new DateTimeOffset(2001, 1, 24, 0, 30, 0, TimeSpan.FromHours(14)),
                new DateTimeOffset(2001, 1, 24, 23, 59, 59, TimeSpan.Zero),
            })
            {
                string written = moment.ToString("yyyy-MM-dd", CultureInfo.InvariantCulture);
                expect.Equal(written, ZunDate.FromDateTimeOffset(moment).ToString("%i"),
                    "FromDateTimeOffset(" + moment.ToString("o", CultureInfo.InvariantCulture) + ")");
            }
            // Today, read between two of DateTime's todays (a midnight may pass).
            DateTime before = DateTime.Today;
            ZunDate today = ZunDate.Today;
            DateTime after = DateTime.Today;
            expect.True(today == ZunDate.FromDateTime(before) || today == ZunDate.FromDateTime(after),
                "Today is DateTime.Today's day: " + today + " " + before.ToString("o", CultureInfo.InvariantCulture));
        }
    }
}
