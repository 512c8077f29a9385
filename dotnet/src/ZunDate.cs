using System;
using System.Globalization;

namespace Zun
{
    /// <summary>
    /// A date of the zun calendar within cycles -3300 to 3300: a cycle, a year of
    /// the cycle (1 to 1689), a month (1 to 13) and a day. It is validated by the
    /// library when it is made, so every ZunDate has its JDN and converts back.
    /// Immutable; <c>default(ZunDate)</c> is 0-1-1-1, the first day of cycle 0.
    /// Dates are equal and ordered as their JDNs are.
    /// </summary>
    public partial struct ZunDate : IEquatable<ZunDate>, IComparable<ZunDate>, IFormattable
    {
        // Each field is kept as its distance from the first day of cycle 0, so
        // that the all-zero struct is that day: default(ZunDate) is a date.
        private readonly int cycle;
        private readonly int yearsBefore; // year - 1, [0, 1688]
        private readonly int monthsBefore; // month - 1, [0, 12]
        private readonly int daysBefore; // day - 1, [0, 30]
        private readonly int daysBeforeInCycle; // day_of_cycle - 1, [0, 616893]
        private readonly int daysFromEpoch; // jdn - ZUN_EPOCH_JDN, [-2035750200, 2036367093]: cycle 0 lies mid-range

        /// <summary>A date of a record that the library accepted and converted (Valid 1, its jdn and day_of_cycle filled).</summary>
        private ZunDate(ref ZdateRecord rec)
        {
            cycle = rec.Cycle;
            yearsBefore = rec.Year - 1;
            monthsBefore = rec.Month - 1;
            daysBefore = rec.Day - 1;
            daysBeforeInCycle = rec.DayOfCycle - 1;
            daysFromEpoch = rec.Jdn - Header.ZUN_EPOCH_JDN;
        }

        /// <summary>The date cycle-year-month-day, validated by the library.</summary>
        /// <exception cref="ZunRangeException">The fields name no date of cycles -3300 to 3300 (the status says why).</exception>
        public ZunDate(int cycle, int year, int month, int day)
        {
            ZdateRecord rec = new ZdateRecord(cycle, year, month, day);
            Native.zdate_to_jdn(ref rec);
            if (rec.Valid != 1)
            {
                throw new ZunRangeException(rec, null, string.Format(CultureInfo.InvariantCulture,
                    "{0}-{1}-{2}-{3}", cycle, year, month, day));
            }
            this = new ZunDate(ref rec);
        }

        /// <summary>The date of a Julian Day Number.</summary>
        /// <exception cref="ZunRangeException">The JDN lies beyond cycles -3300 to 3300 (ERR_CYCLE_RANGE).</exception>
        public static ZunDate FromJdn(int jdn)
        {
            ZdateRecord rec = new ZdateRecord { Jdn = jdn };
            Native.jdn_to_zdate(ref rec);
            // jdn_to_zdate names every JDN's date, also in cycles beyond the
            // range; zdate_to_jdn judges the cycle.
            Native.zdate_to_jdn(ref rec);
            if (rec.Valid != 1)
            {
                throw new ZunRangeException(rec, "jdn",
                    string.Format(CultureInfo.InvariantCulture, "JDN {0}", jdn));
            }
            return new ZunDate(ref rec);
        }

        /// <summary>The cycle, -3300 to 3300.</summary>
        public int Cycle { get { return cycle; } }

        /// <summary>The year of the cycle, 1 to 1689.</summary>
        public int Year { get { return yearsBefore + 1; } }

        /// <summary>The month, 1 to 12, or 13 in a long year.</summary>
        public int Month { get { return monthsBefore + 1; } }

        /// <summary>The day of the month, from 1.</summary>
        public int Day { get { return daysBefore + 1; } }

        /// <summary>The Julian Day Number.</summary>
        public int Jdn { get { return daysFromEpoch + Header.ZUN_EPOCH_JDN; } }

        /// <summary>The day of the cycle, 1 to 616894.</summary>
        public int DayOfCycle { get { return daysBeforeInCycle + 1; } }

        /// <summary>The days of the date's month, 28 to 31.</summary>
        public int MonthLength
        {
            get
            {
                ZdateRecord rec = Record();
                return Native.zmonth_length(ref rec);
            }
        }

        /// <summary>Whether the date's year is long (has month 13).</summary>
        public bool IsLongYear { get { return Native.is_long_zun_year(Year) == 1; } }

        /// <summary>The day of the week; the seven-day week runs through every calendar.</summary>
        public DayOfWeek DayOfWeek
        {
            // The formatter's ISO weekday, 1 (Monday) to 7 (Sunday); DayOfWeek counts from Sunday, 0.
            get { return (DayOfWeek)(FormatNumber(IsoWeekdayPattern) % 7); }
        }

        /// <summary>The day of the date's year, 1 to 385.</summary>
        public int DayOfYear { get { return FormatNumber(DayOfYearPattern); } }

        /// <summary>The record of the date, as the library accepted it.</summary>
        internal ZdateRecord Record()
        {
            ZdateRecord rec = new ZdateRecord(Cycle, Year, Month, Day);
            rec.Valid = 1;
            rec.DayOfCycle = DayOfCycle;
            rec.Jdn = Jdn;
            return rec;
        }

        /// <summary>Whether both are the same date.</summary>
        public bool Equals(ZunDate other)
        {
            return daysFromEpoch == other.daysFromEpoch;
        }

        /// <summary>Whether obj is a ZunDate of the same date.</summary>
        public override bool Equals(object obj)
        {
            return obj is ZunDate && Equals((ZunDate)obj);
        }

        /// <summary>A hash of the date's JDN.</summary>
        public override int GetHashCode()
        {
            return daysFromEpoch;
        }

        /// <summary>Negative, 0 or positive as this date comes before, on or after other.</summary>
        public int CompareTo(ZunDate other)
        {
            return daysFromEpoch.CompareTo(other.daysFromEpoch);
        }

        /// <summary>Whether both are the same date.</summary>
        public static bool operator ==(ZunDate left, ZunDate right) { return left.Equals(right); }

        /// <summary>Whether the dates differ.</summary>
        public static bool operator !=(ZunDate left, ZunDate right) { return !left.Equals(right); }

        /// <summary>Whether left comes before right.</summary>
        public static bool operator <(ZunDate left, ZunDate right) { return left.CompareTo(right) < 0; }

        /// <summary>Whether left comes before right or is it.</summary>
        public static bool operator <=(ZunDate left, ZunDate right) { return left.CompareTo(right) <= 0; }

        /// <summary>Whether left comes after right.</summary>
        public static bool operator >(ZunDate left, ZunDate right) { return left.CompareTo(right) > 0; }

        /// <summary>Whether left comes after right or is it.</summary>
        public static bool operator >=(ZunDate left, ZunDate right) { return left.CompareTo(right) >= 0; }
    }
}
