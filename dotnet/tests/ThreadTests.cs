// Eight threads convert at once, each the same days as one thread did alone:
// the package keeps no state that calls share.
using System;
using System.Threading;

namespace Zun.Tests
{
    internal static class ThreadTests
    {
        private const int Threads = 8;
        private const int Days = 20000;

        // Days spread over the whole range of cycles, the ends among them.
        private static int JdnOf(int i)
        {
            long span = (long)Header.ZUN_MAX_JDN - Header.ZUN_MIN_JDN;
            return (int)(Header.ZUN_MIN_JDN + span * i / (Days - 1));
        }

        // Every kind of call of one day, as one line.
        private static string Line(int jdn)
        {
            ZunDate date = ZunDate.FromJdn(jdn);
            ZunDate parsed = ZunDate.Parse(date.ToString());
            string gregorian = jdn >= Header.ZUN_FIRST_CE_JDN ? date.ToString("%i") : "none";
            ZunDate later = date.Cycle < Header.ZUN_MAX_CYCLE ? date.AddMonths(7).AddYears(3) : date.AddDays(-9);
            return string.Join("|", date.ToString("%A %-d %B %Y %K %Q %L %j"), parsed.Jdn, gregorian, later,
                date.MonthsUntil(later), date.YearsUntil(later), date.MonthLength, date.IsLongYear, date.DayOfWeek);
        }

        [Test]
        private static void EightThreadsConvertAtOnce(Expect expect)
        {
            var alone = new string[Days];
            for (int i = 0; i < Days; ++i) alone[i] = Line(JdnOf(i));

            var start = new ManualResetEvent(false);
            var threads = new Thread[Threads];
            for (int t = 0; t < Threads; ++t)
            {
                int offset = t * Days / Threads; // each begins elsewhere and goes round
                threads[t] = new Thread(() =>
                {
                    start.WaitOne();
                    try
                    {
                        for (int n = 0; n < Days; ++n)
                        {
                            int i = (offset + n) % Days;
                            string line = Line(JdnOf(i));
                            if (line != alone[i]) expect.Fault("thread at " + offset + ", JDN " + JdnOf(i) + ": " + line + " != " + alone[i]);
                        }
                    }
                    catch (Exception e)
                    {
                        expect.Fault("thread at " + offset + " threw " + e);
                    }
                });
                threads[t].Start();
            }
            start.Set();
            foreach (Thread thread in threads) thread.Join();
        }
    }
}
