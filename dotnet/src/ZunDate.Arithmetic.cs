using System;
using System.Globalization;

namespace Zun
{
    // Days, months and years added along the calendar, and the whole months
    // and years between two dates, by the library's arithmetic. A long year has
    // 13 months; a day past the end of the month reached becomes its last day,
    // and month 13 of a year without one becomes month 12.
    public partial struct ZunDate
    {
        /// <summary>The date days later (earlier for a negative count).</summary>
        /// <exception cref="ZunRangeException">The date reached lies beyond cycles -3300 to 3300.</exception>
        public ZunDate AddDays(int days)
        {
            return Added(Native.zdate_add_days, days, "days", "day");
        }

        /// <summary>The date months later along the calendar, its day moved to the month's last where it is past it.</summary>
        /// <exception cref="ZunRangeException">The date reached lies beyond cycles -3300 to 3300.</exception>
        public ZunDate AddMonths(int months)
        {
            return Added(Native.zdate_add_months, months, "months", "month");
        }

        /// <summary>The date years later, month 13 of a year without one becoming month 12, and the day moved as by AddMonths.</summary>
        /// <exception cref="ZunRangeException">The date reached lies beyond cycles -3300 to 3300.</exception>
        public ZunDate AddYears(int years)
        {
            return Added(Native.zdate_add_years, years, "years", "year");
        }

        /// <summary>The whole months from this date to other: negative when other comes first.</summary>
        public int MonthsUntil(ZunDate other)
        {
            return Between(Native.zdate_months_between, other);
        }

        /// <summary>The whole years from this date to other: negative when other comes first.</summary>
        public int YearsUntil(ZunDate other)
        {
            return Between(Native.zdate_years_between, other);
        }

        /// <summary>The date days later.</summary>
        /// <exception cref="ZunRangeException">The date reached lies beyond cycles -3300 to 3300.</exception>
        public static ZunDate operator +(ZunDate date, int days)
        {
            return date.AddDays(days);
        }

        /// <summary>The date days earlier.</summary>
        /// <exception cref="ZunRangeException">The date reached lies beyond cycles -3300 to 3300.</exception>
        public static ZunDate operator -(ZunDate date, int days)
        {
            string detail = string.Format(CultureInfo.InvariantCulture, "{0} minus {1} {2}", date, days,
                days == 1 || days == -1 ? "day" : "days");
            if (days != int.MinValue) return date.Added(Native.zdate_add_days, -days, detail);
            // 2^31 days later has no int count: in two steps, both within it.
            return date.Added(Native.zdate_add_days, int.MaxValue, detail).Added(Native.zdate_add_days, 1, detail);
        }

        /// <summary>The days from right to left: left.Jdn - right.Jdn.</summary>
        /// <exception cref="OverflowException">The dates lie more than 2^31 - 1 days apart.</exception>
        public static int operator -(ZunDate left, ZunDate right)
        {
            return checked(left.Jdn - right.Jdn);
        }

        private delegate int Addition(ref ZdateRecord rec, int count);

        private delegate int Span(ref ZdateRecord from, ref ZdateRecord to, out int count);

        private ZunDate Added(Addition add, int count, string units, string unit)
        {
            return Added(add, count, string.Format(CultureInfo.InvariantCulture, "{0} plus {1} {2}", this, count,
                count == 1 || count == -1 ? unit : units));
        }

        private ZunDate Added(Addition add, int count, string detail)
        {
            ZdateRecord rec = Record();
            if (add(ref rec, count) == 0) throw new ZunRangeException(rec.Error, null, detail);
            return new ZunDate(ref rec);
        }

        private int Between(Span span, ZunDate other)
        {
            ZdateRecord from = Record();
            ZdateRecord to = other.Record();
            int count;
            // Two dates of the cycles always have a count: every month and year
            // number of cycles -3300 to 3300 fits in 32 bits.
            if (span(ref from, ref to, out count) != 1)
            {
                throw new ZunRangeException(from.Valid != 1 ? from.Error : to.Error, "other", this + " to " + other);
            }
            return count;
        }
    }
}
