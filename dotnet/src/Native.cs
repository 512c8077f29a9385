using System.Runtime.InteropServices;

namespace Zun
{
    /// <summary>
    /// The exported functions of the library, as zun.h declares them, by their C
    /// names. "zun" is zun.dll on Windows; on Linux Mono maps it to libzun.so.1
    /// (Zun.dll.config). Every function takes its record by reference and judges
    /// the call by the record's <c>Valid</c> and <c>Error</c> as zun.h says.
    /// A text (<c>const char *</c>) is a byte array holding UTF-8 and ending in a
    /// 0 byte; an output buffer is a byte array whose length is passed beside it.
    /// </summary>
    public static class Native
    {
        /// <summary>Reads a date text into rec and validates it; 1 when it names a valid date.</summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zdate_str_to_zdate(byte[] text, ref ZdateRecord rec);

        /// <summary>The proleptic Gregorian date of rec (astronomical years), written on success only; 1 or 0.</summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zdate_to_ce_date(ref ZdateRecord rec, out int ceYear, out int ceMonth, out int ceDay);

        /// <summary>The JDN of rec's date (cycles -3300 to 3300), also stored with its day of cycle; judge by rec.Valid.</summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zdate_to_jdn(ref ZdateRecord rec);

        /// <summary>The days of rec's month, 0 on failure.</summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zmonth_length(ref ZdateRecord rec);

        /// <summary>1 when the year (1 to 1689) is long, else 0.</summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int is_long_zun_year(int year);

        /// <summary>The date of rec.Jdn, written into rec; returns the length of its month.</summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int jdn_to_zdate(ref ZdateRecord rec);

        /// <summary>Moves rec's date by days: 1, or 0 when refused.</summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zdate_add_days(ref ZdateRecord rec, int days);

        /// <summary>Moves rec's date by months along the calendar: 1, 2 when moved to fit, 0 when refused.</summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zdate_add_months(ref ZdateRecord rec, int months);

        /// <summary>Moves rec's date by years: 1, 2 when moved to fit, 0 when refused.</summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zdate_add_years(ref ZdateRecord rec, int years);

        /// <summary>The whole months from `from` to `to`: 1 and the count, or 0.</summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zdate_months_between(ref ZdateRecord from, ref ZdateRecord to, out int months);

        /// <summary>The whole years from `from` to `to`: 1 and the count, or 0.</summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zdate_years_between(ref ZdateRecord from, ref ZdateRecord to, out int years);

        /// <summary>
        /// Writes rec's date by a pattern into text (at most size - 1 bytes and a 0);
        /// returns the length of the whole text, or the status of the failure negated.
        /// </summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zdate_format([Out] byte[] text, int size, byte[] pattern, ref ZdateRecord rec);

        /// <summary>
        /// Reads text by a pattern (the formatter's inverse) into rec: 1 with the date
        /// (Valid 1, DayOfCycle and Jdn filled), or 0 with rec.Error the status.
        /// </summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zdate_parse(byte[] text, byte[] pattern, ref ZdateRecord rec);

        /// <summary>
        /// Writes why zdate_parse refuses text by pattern into message (at most size - 1
        /// bytes and a 0; 160 bytes always suffice); returns the length of the whole
        /// message, 0 when the text reads as a date.
        /// </summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zdate_parse_message([Out] byte[] message, int size, byte[] text, byte[] pattern);

        /// <summary>
        /// Writes why the library refused rec (its Error and fields), in the words of
        /// every host ("day 31 is outside 1 to 30, the days of month 1 of year 540"),
        /// into message (at most size - 1 bytes and a 0; 160 bytes always suffice);
        /// returns the length of the whole message. rec is only read.
        /// </summary>
        [DllImport("zun", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern int zdate_describe([Out] byte[] message, int size, ref ZdateRecord rec);
    }
}
