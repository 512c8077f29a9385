namespace Zun
{
    /// <summary>
    /// The form of a date text that every host writes and reads by default:
    /// [-]cycle-year-month-day or year-month-day, each field one or more ASCII
    /// digits (leading zeros allowed), and nothing else. The same rule as
    /// zun_text_has_date_form of include/zun_parse.h, which the package cannot
    /// call (it is header-only, not exported), walked the same way over the same
    /// bytes; it holds no fact of the calendar, only the shape of the text. As
    /// zun_check_text_form does, a host judges it after the library has accepted
    /// the text, so a text the library refuses keeps the library's status.
    /// </summary>
    internal static class DateTextForm
    {
        /// <summary>Whether text (UTF-8 ending in a 0 byte) has the form of a date text.</summary>
        internal static bool Holds(byte[] text)
        {
            int p = 0;
            int fields = 1;
            bool signedCycle = text[p] == '-';
            if (signedCycle) ++p;
            if (!SkipDigits(text, ref p)) return false;
            while (text[p] == '-')
            {
                ++p;
                if (!SkipDigits(text, ref p)) return false;
                ++fields;
            }
            return text[p] == 0 && (fields == 4 || (fields == 3 && !signedCycle));
        }

        /// <summary>Moves p past one or more ASCII digits; false when there are none.</summary>
        private static bool SkipDigits(byte[] text, ref int p)
        {
            int start = p;
            while (text[p] >= '0' && text[p] <= '9') ++p;
            return p != start;
        }
    }
}
