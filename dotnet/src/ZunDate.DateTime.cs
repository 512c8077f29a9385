using System;
using System.Globalization;

namespace Zun
{
    // DateTime's dates, which are proleptic Gregorian dates of the years 1 to
    // 9999: from one by its day count (and from a DateTimeOffset's, at its
    // offset), to one by the library's Gregorian date.
    public partial struct ZunDate
    {
        // The JDN of 1 January of year 1, DateTime's first day (its day count 0).
        private const int JdnOfDateTimeDayZero = 1721426;

        /// <summary>The date of value's day (its time of day and Kind are not read).</summary>
        public static ZunDate FromDateTime(DateTime value)
        {
            // [0, 3652058]: the days of DateTime's years 1 to 9999.
            int days = (int)(value.Ticks / TimeSpan.TicksPerDay);
            return FromJdn(JdnOfDateTimeDayZero + days);
        }

        /// <summary>
        /// The date that value writes at its own offset, as an ISO date-time does:
        /// 2026-12-25T23:30:00-05:00 is of 25 December 2026, whatever the computer's
        /// time zone (its UtcDateTime's day is the 26th).
        /// </summary>
        public static ZunDate FromDateTimeOffset(DateTimeOffset value)
        {
            return FromDateTime(value.DateTime);
        }

        /// <summary>The proleptic Gregorian date of this day, at midnight (Kind Unspecified).</summary>
        /// <exception cref="ZunRangeException">The day has no Gregorian date: it comes before 1 March -4800 (ERR_CE_RANGE).</exception>
        /// <exception cref="ArgumentOutOfRangeException">The day's Gregorian date lies outside DateTime's years 1 to 9999.</exception>
        public DateTime ToDateTime()
        {
            ZdateRecord rec = Record();
            int year, month, day;
            if (Native.zdate_to_ce_date(ref rec, out year, out month, out day) != 1)
            {
                throw new ZunRangeException(rec, null, ToString());
            }
            if (year < DateTime.MinValue.Year || year > DateTime.MaxValue.Year)
            {
                throw OutsideDateTime(string.Format(CultureInfo.InvariantCulture, "lies in the Gregorian year {0}", year));
            }
            return new DateTime(year, month, day);
        }

        /// <summary>
        /// Today's date in the computer's time zone, the day of DateTime.Today;
        /// <c>FromDateTime(DateTime.UtcNow)</c> is today's date in UTC.
        /// </summary>
        public static ZunDate Today
        {
            get { return FromDateTime(DateTime.Today); }
        }

        private ArgumentOutOfRangeException OutsideDateTime(string why)
        {
            return new ArgumentOutOfRangeException(null, string.Format(CultureInfo.InvariantCulture,
                "{0} {1}; DateTime holds the years {2} to {3}", this, why, DateTime.MinValue.Year, DateTime.MaxValue.Year));
        }
    }
}
