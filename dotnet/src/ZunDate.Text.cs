using System;

namespace Zun
{
    // Writing a date: its date text, and the date by a pattern through the
    // library's one formatter (zdate_format). ZunDate.Reading.cs reads them back.
    public partial struct ZunDate
    {
        // The date text "cycle-year-month-day" that the library reads back.
        private static readonly byte[] DateTextPattern = Utf8Text.Terminated("%K-%Y-%-m-%-d");
        private static readonly byte[] IsoWeekdayPattern = Utf8Text.Terminated("%u");
        private static readonly byte[] DayOfYearPattern = Utf8Text.Terminated("%j");

        // Room for the texts of most patterns; a longer one is written again
        // into a buffer of its length.
        private const int FirstBufferSize = 64;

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
                // A bad pattern is said where it goes wrong, as every host says it.
                int status = -length;
                bool badPattern = status == Header.ERR_PATTERN_DIRECTIVE || status == Header.ERR_PATTERN_LONE_PERCENT
                    || status == Header.ERR_PATTERN_LENGTH;
                string detail = "pattern " + Utf8Text.Shown(shownPattern ?? "") + " for " + this;
                if (badPattern) throw new ZunException(status, PatternFault(pattern), detail);
                // A date that the pattern cannot write (%i before 1 March -4800): the
                // words of every host for its record refused with the status.
                ZdateRecord refused = Record();
                refused.Valid = 0;
                refused.Error = status;
                throw new ZunException(refused, detail);
            }
            return Utf8Text.Decode(text, length);
        }

        /// <summary>
        /// What is wrong with a bad pattern ("unknown directive %H at byte 9"): the
        /// pattern reader judges a pattern as the formatter does, before any text,
        /// and says so in the words of every host.
        /// </summary>
        private static string PatternFault(byte[] pattern)
        {
            return ParseMessage(EmptyText, pattern);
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
