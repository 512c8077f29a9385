// Reads zun date texts and prints each one's JDN, its day in DateTime, the date
// as people read it, and the date a month later; then reads a date by a pattern.
using System;
using System.Globalization;
using Zun;

static class Example
{
    static void Main(string[] args)
    {
        foreach (string text in args.Length > 0 ? args : new[] { "5-540-1-1", "540-12-30", "540-13-30" })
        {
            try
            {
                ZunDate date = ZunDate.Parse(text);
                DateTime day = date.ToDateTime();
                Console.WriteLine($"{date} is JDN {date.Jdn}, {day.ToString("D", CultureInfo.InvariantCulture)}");
                // A month on along the calendar: 540 is a long year, with a month 13
                // of 29 days, so day 30 of month 12 moves to the 29th.
                Console.WriteLine($"  {date:%A %-d %B %Y}; a month later {date.AddMonths(1)}");
            }
            catch (ZunException e)
            {
                Console.WriteLine($"{text} refused, {e.Code}: {e.Message}");
            }
        }
        // A date as people write it, read by the pattern that writes it.
        Console.WriteLine($"17 Maat 540 is {ZunDate.ParseExact("17 Maat 540", "%-d %B %Y")}");
    }
}
