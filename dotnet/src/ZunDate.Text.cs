using System;

namespace Zun
{
    // Date texts: reading one as the library does, and writing a date by a
    // pattern through the library's one formatter (zdate_format).
    public partial struct ZunDate
    {
        // The date text "cycle-year-month-day" that the library reads back.
        private static readonly byte[] DateTextPattern = Utf8Text.Terminated("%K-%Y-%-m-%-d");
        private static readonly byte[] IsoWeekdayPattern = Utf8Text.Terminated("%u");
        private static readonly byte[] DayOfYearPattern = Utf8Text.Terminated("%j");

        // Room for the texts of most patterns; a longer one is written again
        // into a buffer of its length.
        private const int FirstBufferSize = 64;

        /// <summary>
        /// Reads a date text as the library does: "5-540-1-1", "540-1-1" in cycle 5,
        /// "-5-540-1-1" in cycle -5. The cycle must lie within -3300 to 3300.
        /// </summary>
        /// <exception cref="ArgumentNullException">text is null.</exception>
        /// <exception cref="ZunException">The text names no date (the status says why).</exception>
        /// <exception cref="FormatException">The text holds a NUL character.</exception>
        public static ZunDate Parse(string text)
        {
            if (text == null) throw new ArgumentNullException("text");
            ZunDate date;
            int status = Read(Utf8Text.TerminatedOrThrow(text, "a date text"), out date);
            if (status != 0) throw new ZunException(status, "date text " + Utf8Text.Shown(text));
            return date;
        }

        /// <summary>Reads a date text as <see cref="Parse"/> does; false where Parse throws.</summary>
        public static bool TryParse(string text, out ZunDate date)
        {
            byte[] bytes = text == null ? null : Utf8Text.Terminated(text);
            if (bytes == null)
            {
                date = default(ZunDate);
                return false;
            }
            return Read(bytes, out date) == 0;
        }

        /// <summary>The status of reading text (UTF-8 and a 0 byte) and converting its date, 0 with the date.</summary>
        private static int Read(byte[] text, out ZunDate date)
        {
            ZdateRecord rec = new ZdateRecord();
            date = default(ZunDate);
            if (Native.zdate_str_to_zdate(text, ref rec) != 1) return rec.Error;
            // A text may name a cycle that does not convert; a ZunDate always does.
            Native.zdate_to_jdn(ref rec);
            if (rec.Valid != 1) return rec.Error;
            date = new ZunDate(ref rec);
            return 0;
        }

        /// <summary>The date text "cycle-year-month-day" ("5-540-1-1"), which <see cref="Parse"/> reads back.</summary>
        public override string ToString()
        {
            return Format(DateTextPattern, null);
        }

        /// <summary>
        /// The date written by a pattern, as in every host (docs/format.md):
        /// <c>"%A %-d %B %Y"</c> gives "Wednesday 1 Astarte 540". Bytes that are no
        /// directive are the pattern's own; the directives follow no culture.
        /// </summary>
        /// <exception cref="ArgumentNullException">pattern is null.</exception>
        /// <exception cref="ZunException">The pattern writes nothing of this date: an unknown directive,
        /// a lone '%', more than 256 bytes of UTF-8, or %i before 1 March -4800 (the status says which).</exception>
        /// <exception cref="FormatException">The pattern holds a NUL character.</exception>
        public string ToString(string pattern)
        {
            if (pattern == null) throw new ArgumentNullException("pattern");
            return Format(Utf8Text.TerminatedOrThrow(pattern, "a pattern"), pattern);
        }

        /// <summary>
        /// <c>$"{date:%-d %B %Y}"</c> and <c>string.Format("{0:%Y}", date)</c>: the
        /// date by the pattern, or its date text for none. The format provider is
        /// not read: the formatter's names are its own, in English.
        /// </summary>
        string IFormattable.ToString(string format, IFormatProvider formatProvider)
        {
            return string.IsNullOrEmpty(format) ? ToString() : ToString(format);
        }

        /// <summary>The text of a pattern (UTF-8 and a 0 byte), from the library's formatter.</summary>
        private string Format(byte[] pattern, string shownPattern)
        {
            ZdateRecord rec = Record();
            byte[] text = new byte[FirstBufferSize];
            int length = Native.zdate_format(text, text.Length, pattern, ref rec);
            if (length >= text.Length)
            {
                text = new byte[length + 1];
                length = Native.zdate_format(text, text.Length, pattern, ref rec);
            }
            if (length < 0)
            {
                throw new ZunException(-length, "pattern " + Utf8Text.Shown(shownPattern ?? "") + " for " + this);
            }
            return Utf8Text.Decode(text, length);
        }

        /// <summary>A number that a pattern of one directive writes in ASCII digits.</summary>
        private int FormatNumber(byte[] pattern)
        {
            ZdateRecord rec = Record();
            byte[] text = new byte[FirstBufferSize];
            int length = Native.zdate_format(text, text.Length, pattern, ref rec);
            int value = 0;
            for (int i = 0; i < length; ++i) value = value * 10 + (text[i] - '0');
            return value;
        }
    }
}
