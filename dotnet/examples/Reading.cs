// Reading dates: a date text strictly, as by default, or as the library reads
// it where asked; a date by a pattern; and the hint for a Gregorian date.
using System;
using System.Globalization;
using Zun;

static class Reading
{
    static void Main()
    {
        // A date text has the form that every host writes: [-]cycle-year-month-day
        // or year-month-day, digits only. A text of another form is refused, or
        // read as the library reads it by ParseLenient.
        ZunDate date;
        Console.WriteLine($"{ZunDate.TryParse("565-12-17", out date)} {date}");
        Console.WriteLine($"{ZunDate.TryParse("565-12-1x7", out date)} {ZunDate.ParseLenient("565-12-1x7")}");
        Show(() => ZunDate.Parse("565-12-1x7"));

        // By a pattern of the formatter, its inverse: the whole text must match;
        // names are read in any case. The message says where a text goes wrong.
        Console.WriteLine(ZunDate.ParseExact("Wednesday 1 Astarte 540", "%A %-d %B %Y"));
        Console.WriteLine(ZunDate.ParseExact("wed  1 AST 540", "%a %e %b %Y"));
        Show(() => ZunDate.ParseExact("17 Mat 540", "%-d %B %Y"));
        Show(() => ZunDate.ParseExact("Thursday 1 Astarte 540", "%A %-d %B %Y"));
        Show(() => ZunDate.ParseExact("540-1-1", "%Y-%H"));

        // A Gregorian date given as a zun date: the message says how to read one.
        Show(() => ZunDate.Parse("2026-12-25"));
        Console.WriteLine(ZunDate.FromDateTime(DateTime.Parse("2026-12-25", CultureInfo.InvariantCulture)));
        // A DateTimeOffset's date is the day it writes, at its own offset.
        var evening = DateTimeOffset.Parse("2026-12-25T23:30:00-05:00", CultureInfo.InvariantCulture);
        Console.WriteLine($"{ZunDate.FromDateTimeOffset(evening)} {ZunDate.FromDateTime(evening.UtcDateTime)} (UTC)");
    }

    static void Show(Func<ZunDate> read)
    {
        try
        {
            read();
        }
        catch (ZunException e)
        {
            Console.WriteLine($"{e.Code}: {e.Message}");
        }
    }
}
