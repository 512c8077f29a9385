using System;

namespace Zun
{
    // Reading a date: a date text strictly, in the form that every host writes
    // and reads by default, or leniently as the library reads it; a text by a
    // pattern through the library's pattern reader (zdate_parse); and for a
    // refused text that is a Gregorian date, a hint to read it as one.
    public partial struct ZunDate
    {
        private static readonly byte[] EmptyText = { 0 };

        // A Gregorian date of the ISO form (2026-12-25), as the pattern reader reads %i.
        private static readonly byte[] GregorianDatePattern = Utf8Text.Terminated("%i");

        // How .NET reads a Gregorian date that a text gives: the advice of the hint.
        private const string GregorianAdvice = "use ZunDate.FromDateTime(DateTime.Parse(text, CultureInfo.InvariantCulture))";

        // The room of the pattern reader's messages: at most 159 bytes and a 0.
        private const int ParseMessageSize = 160;

        /// <summary>
        /// Reads a date text in the form that every host writes: "5-540-1-1", "540-1-1"
        /// in cycle 5, "-5-540-1-1" in cycle -5; ASCII digits and '-' only, leading zeros
        /// allowed. A text that the library would read but that has another form
        /// ("565-12-1x7", " 540-1-1", "+540-1-1") is refused with ERR_TEXT_FORM;
        /// <see cref="ParseLenient"/> reads it as the library does. The cycle must lie
        /// within -3300 to 3300.
        /// </summary>
        /// <exception cref="ArgumentNullException">text is null.</exception>
        /// <exception cref="ZunException">The text names no date, or not in that form (the status says why).
        /// For a Gregorian date ("2026-12-25") the message says how to read one.</exception>
        /// <exception cref="FormatException">The text holds a NUL character.</exception>
        public static ZunDate Parse(string text)
        {
            return ReadOrThrow(text, true);
        }

        /// <summary>Reads a date text as <see cref="Parse"/> does; false where Parse throws.</summary>
        public static bool TryParse(string text, out ZunDate date)
        {
            return TryRead(text, true, out date);
        }

        /// <summary>
        /// Reads a date text as the library reads it (zdate_str_to_zdate), which also
        /// takes some texts of another form: "565-12-1x7" reads as 5-565-12-1,
        /// " 540-1-1" and "+540-1-1" as 5-540-1-1. For data written for that reading;
        /// <see cref="Parse"/> refuses those texts with ERR_TEXT_FORM.
        /// </summary>
        /// <exception cref="ArgumentNullException">text is null.</exception>
        /// <exception cref="ZunException">The text names no date (the status says why).</exception>
        /// <exception cref="FormatException">The text holds a NUL character.</exception>
        public static ZunDate ParseLenient(string text)
        {
            return ReadOrThrow(text, false);
        }

        /// <summary>Reads a date text as <see cref="ParseLenient"/> does; false where it throws.</summary>
        public static bool TryParseLenient(string text, out ZunDate date)
        {
            return TryRead(text, false, out date);
        }

        /// <summary>
        /// Reads a text by a pattern of the formatter (docs/format.md), its inverse:
        /// <c>ParseExact("1 Astarte 540", "%-d %B %Y")</c> is 5-540-1-1, and what
        /// <see cref="ToString(string)"/> writes by a pattern that names a whole date
        /// reads back as the date. The whole text must match; month and weekday names
        /// are read in any case of their ASCII letters; a date without %K is of cycle 5.
        /// </summary>
        /// <exception cref="ArgumentNullException">text or pattern is null.</exception>
        /// <exception cref="ZunException">The text does not match (ERR_TEXT_MISMATCH), the pattern
        /// names no whole date (ERR_PATTERN_INCOMPLETE) or is bad, two fields disagree
        /// (ERR_FIELD_CONFLICT), or the date is none (ERR_DAY_RANGE, ...); the message says
        /// where, as every host says it ("the text does not match %m at byte 5").</exception>
        /// <exception cref="FormatException">The text or the pattern holds a NUL character.</exception>
        public static ZunDate ParseExact(string text, string pattern)
        {
            if (text == null) throw new ArgumentNullException("text");
            if (pattern == null) throw new ArgumentNullException("pattern");
            byte[] textBytes = Utf8Text.TerminatedOrThrow(text, "a date text");
            byte[] patternBytes = Utf8Text.TerminatedOrThrow(pattern, "a pattern");
            ZunDate date;
            int status = ReadByPattern(textBytes, patternBytes, out date);
            if (status != Header.ERR_NONE)
            {
                string detail = "text " + Utf8Text.Shown(text) + " by pattern " + Utf8Text.Shown(pattern);
                throw new ZunException(status, ParseMessage(textBytes, patternBytes), Hinted(detail, text, textBytes));
            }
            return date;
        }

        /// <summary>Reads a text by a pattern as <see cref="ParseExact"/> does; false where it throws.</summary>
        public static bool TryParseExact(string text, string pattern, out ZunDate date)
        {
            byte[] textBytes = text == null ? null : Utf8Text.Terminated(text);
            byte[] patternBytes = pattern == null ? null : Utf8Text.Terminated(pattern);
            if (textBytes == null || patternBytes == null)
            {
                date = default(ZunDate);
                return false;
            }
            return ReadByPattern(textBytes, patternBytes, out date) == Header.ERR_NONE;
        }

        private static ZunDate ReadOrThrow(string text, bool strict)
        {
            if (text == null) throw new ArgumentNullException("text");
            byte[] bytes = Utf8Text.TerminatedOrThrow(text, "a date text");
            ZunDate date;
            ZdateRecord refused;
            if (Read(bytes, strict, out date, out refused) != Header.ERR_NONE)
            {
                throw new ZunException(refused, Hinted("date text " + Utf8Text.Shown(text), text, bytes));
            }
            return date;
        }

        private static bool TryRead(string text, bool strict, out ZunDate date)
        {
            byte[] bytes = text == null ? null : Utf8Text.Terminated(text);
            if (bytes == null)
            {
                date = default(ZunDate);
                return false;
            }
            ZdateRecord refused;
            return Read(bytes, strict, out date, out refused) == Header.ERR_NONE;
        }

        /// <summary>
        /// The status of reading text (UTF-8 and a 0 byte) and converting its date,
        /// ERR_NONE with the date: the library's reading, then, read strictly, the
        /// form of the text as zun_check_text_form judges it, then the cycle. rec is
        /// the record read, its Error the status (also ERR_TEXT_FORM).
        /// </summary>
        private static int Read(byte[] text, bool strict, out ZunDate date, out ZdateRecord rec)
        {
            rec = new ZdateRecord();
            date = default(ZunDate);
            if (Native.zdate_str_to_zdate(text, ref rec) != 1) return rec.Error;
            if (strict && !DateTextForm.Holds(text))
            {
                rec.Valid = 0;
                rec.Error = Header.ERR_TEXT_FORM;
                return rec.Error;
            }
            // A text may name a cycle that does not convert; a ZunDate always does.
            Native.zdate_to_jdn(ref rec);
            if (rec.Valid != 1) return rec.Error;
            date = new ZunDate(ref rec);
            return Header.ERR_NONE;
        }

        /// <summary>The status of reading text by pattern (both UTF-8 and a 0 byte), ERR_NONE with the date.</summary>
        private static int ReadByPattern(byte[] text, byte[] pattern, out ZunDate date)
        {
            ZdateRecord rec = new ZdateRecord();
            date = default(ZunDate);
            if (Native.zdate_parse(text, pattern, ref rec) != 1) return rec.Error;
            date = new ZunDate(ref rec);
            return Header.ERR_NONE;
        }

        /// <summary>Why the pattern reader refuses text by pattern, in its words; empty when it reads a date.</summary>
        private static string ParseMessage(byte[] text, byte[] pattern)
        {
            byte[] message = new byte[ParseMessageSize];
            int length = Native.zdate_parse_message(message, message.Length, text, pattern);
            return Utf8Text.Decode(message, Math.Min(length, message.Length - 1));
        }

        /// <summary>
        /// The detail of a refused text, followed for a Gregorian date by the hint of
        /// every host: "; 2026-12-25 reads as a Gregorian date: use ...". A Gregorian
        /// date is a text that the pattern reader reads by %i (also one it then
        /// refuses as beyond the cycles or before 1 March -4800).
        /// </summary>
        private static string Hinted(string detail, string text, byte[] bytes)
        {
            ZdateRecord rec = new ZdateRecord();
            if (Native.zdate_parse(bytes, GregorianDatePattern, ref rec) != 1 && rec.Error == Header.ERR_TEXT_MISMATCH)
            {
                return detail;
            }
            return detail + "; " + text + " reads as a Gregorian date: " + GregorianAdvice;
        }
    }
}
