// ZunDate as a .NET value: the record it crosses with, its default, equality
// and order, days as numbers, the formatting interfaces, and the library it
// loads.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Runtime.InteropServices;
using System.Text;

namespace Zun.Tests
{
    internal static class DateTests
    {
        [Test]
        private static void TheRecordIsZunHs(Expect expect)
        {
            expect.Equal(Header.ZdateSize, Marshal.SizeOf(typeof(ZdateRecord)), "sizeof(zdate)");
            var fields = typeof(ZdateRecord).GetFields().Where(f => !f.IsStatic).ToArray();
            expect.Equal(Header.ZdateFields.Length, fields.Length, "the record's fields");
            foreach (HeaderField field in Header.ZdateFields)
            {
                // day_of_cycle is DayOfCycle.
                string name = string.Concat(field.Name.Split('_').Select(w => char.ToUpperInvariant(w[0]) + w.Substring(1)));
                expect.Equal(field.Offset, (int)Marshal.OffsetOf(typeof(ZdateRecord), name), "offsetof(zdate, " + field.Name + ")");
            }
        }

        [Test]
        private static void TheDefaultIsTheFirstDayOfCycleZero(Expect expect)
        {
            ZunDate zero = default(ZunDate);
            expect.Equal(new ZunDate(0, 1, 1, 1), zero, "default(ZunDate)");
            expect.Equal(Header.ZUN_EPOCH_JDN, zero.Jdn, "its JDN");
            expect.Equal("0-1-1-1", zero.ToString(), "its text");
            expect.Equal(1, zero.DayOfCycle, "its day of the cycle");
            expect.Equal(new ZunDate[1][0], zero, "an array's element");
        }

        [Test]
        private static void EqualityOrderAndDays(Expect expect)
        {
            ZunDate a = ZunDate.Parse("-1-1689-13-29"), b = ZunDate.Parse("0-1-1-1"), c = ZunDate.Parse("5-540-1-1");
            expect.True(a < b && b < c && a <= ZunDate.FromJdn(a.Jdn) && c >= b && c > a && a != b && a == ZunDate.FromJdn(a.Jdn), "the operators");
            expect.True(a.Equals((object)ZunDate.FromJdn(a.Jdn)) && !a.Equals((object)a.Jdn) && !a.Equals(null), "Equals(object)");
            expect.Equal(b.GetHashCode(), ZunDate.Parse("0-1-1-1").GetHashCode(), "the hash of equal dates");
            expect.Equal("-1-1689-13-29 0-1-1-1 5-540-1-1", string.Join(" ", new List<ZunDate> { c, a, b }.OrderBy(d => d)), "sorted");
            expect.Equal(1, b - a, "the days between the cycles");
            expect.Equal(2451934 - Header.ZUN_EPOCH_JDN, c - b, "the days from 0-1-1-1 to 5-540-1-1");
            expect.Equal(a, b - 1, "0-1-1-1 - 1");
            expect.Equal(c, b + (c - b), "b + (c - b)");

            // 2^31 days from the first day, which no int holds: d - int.MinValue.
            ZunDate first = ZunDate.FromJdn(Header.ZUN_MIN_JDN), last = ZunDate.FromJdn(Header.ZUN_MAX_JDN);
            expect.Equal(Header.ZUN_MIN_JDN + 2147483648L, (long)(first - int.MinValue).Jdn, "the first day - int.MinValue");
            expect.Refused<ZunRangeException>("ERR_CYCLE_RANGE", () => GC.KeepAlive(last - int.MinValue), "the last day - int.MinValue");
            expect.Throws<OverflowException>(() => GC.KeepAlive(last - first), "the days between the ends");
            expect.Equal(int.MaxValue, (first - int.MinValue - 1) - first, "2^31 - 1 days apart");
        }

        [Test]
        private static void StatedDays(Expect expect)
        {
            ZunDate d = ZunDate.Parse("5-540-1-1");
            expect.Equal("2451934 196494 30 True Wednesday 1", string.Join(" ", d.Jdn, d.DayOfCycle, d.MonthLength,
                d.IsLongYear, d.DayOfWeek, d.DayOfYear), "5-540-1-1");
            ZunDate end = ZunDate.Parse("540-13-29");
            expect.Equal("29 384 Monday", string.Join(" ", end.MonthLength, end.DayOfYear, end.DayOfWeek), "5-540-13-29, the last of a long year");
            ZunDate shortEnd = ZunDate.Parse("541-12-30");
            expect.Equal("False 354", string.Join(" ", shortEnd.IsLongYear, shortEnd.DayOfYear), "5-541-12-30, the last of a short year");
            expect.Equal("5-540-13-1 5-541-1-1 5-541-1-29 13 1",
                string.Join(" ", d.AddMonths(-1).AddMonths(13), d.AddMonths(13), ZunDate.Parse("540-1-30").AddYears(1),
                    d.MonthsUntil(ZunDate.Parse("541-1-1")), d.YearsUntil(ZunDate.Parse("541-1-1"))),
                "a month back and thirteen on, a year on from day 30, the months and years to 541-1-1");
        }

        [Test]
        private static void FormattingInterfaces(Expect expect)
        {
            ZunDate d = ZunDate.Parse("5-540-1-1");
            expect.Equal("1 Astarte 540", $"{d:%-d %B %Y}", "an interpolated string's format");
            expect.Equal("5-540-1-1 | 540", string.Format("{0} | {0:%Y}", d), "string.Format");
            expect.Equal("5-540-1-1", ((IFormattable)d).ToString(null, null), "IFormattable without a format");
            expect.Equal("", d.ToString(""), "the empty pattern");
            // Bytes that are no directive are the pattern's own, also outside ASCII.
            expect.Equal("\u2192 540 \u00e9\u00e8 \U0001D11E", d.ToString("\u2192 %Y \u00e9\u00e8 \U0001D11E"), "UTF-8 around a directive");
            expect.Equal(new string('\u00e9', 128), d.ToString(new string('\u00e9', 128)), "256 bytes of pattern, the most");
            // The longest text, past the first buffer: 128 times %i of the last day.
            ZunDate last = ZunDate.FromJdn(Header.ZUN_MAX_JDN);
            string longest = last.ToString(string.Concat(Enumerable.Repeat("%i", 128)));
            expect.Equal(Header.ZUN_FORMAT_MAX_TEXT, Encoding.UTF8.GetByteCount(longest), "the longest text's bytes");
            expect.Equal(string.Concat(Enumerable.Repeat("+5568401-10-29", 128)), longest, "the longest text");
        }

        [Test]
        private static void TheLibraryIsTheBuilds(Expect expect)
        {
            // Mono maps "zun" to the library of the build (Zun.dll.config and
            // LD_LIBRARY_PATH), none installed into the system.
            expect.Equal(1, Native.is_long_zun_year(540), "a call, which loads the library");
            string built = Environment.GetEnvironmentVariable("ZUN_LIBRARY");
            string builtFolder = Path.GetDirectoryName(Path.GetFullPath(built));
            var loaded = File.ReadAllLines("/proc/self/maps").Select(l => l.Split(new[] { ' ' }, 6, StringSplitOptions.RemoveEmptyEntries))
                .Where(f => f.Length == 6 && Path.GetFileName(f[5]).StartsWith("libzun.so", StringComparison.Ordinal))
                .Select(f => f[5].Trim()).Distinct().ToArray();
            expect.Equal(1, loaded.Length, "one libzun loaded: " + string.Join(", ", loaded));
            foreach (string path in loaded) expect.Equal(builtFolder, Path.GetDirectoryName(path), "the folder of " + path);
        }
    }
}
