// The package in one program: dates made and read, their fields, DateTime,
// days, months and years along the calendar, patterns, and the refusals.
using System;
using System.Globalization;
using Zun;

static class Tour
{
    static void Main()
    {
        ZunDate date = ZunDate.Parse("5-540-1-1");          // or new ZunDate(5, 540, 1, 1)
        Console.WriteLine($"{date}: JDN {date.Jdn}, day {date.DayOfCycle} of its cycle, {date.DayOfWeek}");
        Console.WriteLine($"month of {date.MonthLength} days, long year: {date.IsLongYear}, day {date.DayOfYear} of it");
        DateTime day = date.ToDateTime();
        Console.WriteLine($"{ZunDate.FromJdn(0)} {ZunDate.FromDateTime(new DateTime(2000, 1, 1))} {day.ToString("yyyy-MM-dd", CultureInfo.InvariantCulture)}");

        // Days as numbers; months and years along the calendar, where year 540
        // is long: thirteen months to 541, and its month 13 has 29 days.
        ZunDate later = date + 400;
        Console.WriteLine($"{later} is {later - date} days on; {date.AddMonths(13)} {date.AddYears(-1)}");
        Console.WriteLine($"{ZunDate.Parse("540-12-30").AddMonths(1)}, {date.MonthsUntil(later)} months, {date.YearsUntil(later)} year");

        // Patterns of the one formatter of every host.
        Console.WriteLine(date.ToString("%A %-d %B %Y, cycle %K (%i)"));

        // A bad text is a ZunException (a FormatException), a bad value a
        // ZunRangeException (an ArgumentOutOfRangeException); both carry the code.
        ZunDate parsed;
        Console.WriteLine($"TryParse(\"540-1-31\"): {ZunDate.TryParse("540-1-31", out parsed)}");
        try
        {
            ZunDate.Parse("541-13-1");
        }
        catch (ZunException e)
        {
            Console.WriteLine($"{e.Code} ({e.Status}): {e.Message}");
        }
        try
        {
            new ZunDate(3300, 1689, 13, 29).AddDays(1);
        }
        catch (ZunRangeException e)
        {
            Console.WriteLine($"{e.Code} ({e.Status})");
        }
    }
}
