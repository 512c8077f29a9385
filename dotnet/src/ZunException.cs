using System;

namespace Zun
{
    /// <summary>
    /// A date text that names no date of cycles -3300 to 3300 or is not of the form
    /// of one, a text that does not read by a pattern, or a pattern that writes or
    /// reads none: <see cref="Code"/> is the status name of zun.h's list or of
    /// zun_format.h's (<c>"ERR_DAY_RANGE"</c>), <see cref="Status"/> its number.
    /// </summary>
    public class ZunException : FormatException
    {
        /// <summary>The status code: zun.h's list, or zun_format.h's failures of a pattern or a text read by one.</summary>
        public int Status { get; }

        /// <summary>The name of the status code, as zun.h's list and every host name it.</summary>
        public string Code { get; }

        /// <summary>The exception of a status code, its message followed by what was refused.</summary>
        public ZunException(int status, string detail) : this(status, null, detail)
        {
        }

        /// <summary>
        /// The exception of a record that the library refused: the words of every host
        /// for it ("day 31 is outside 1 to 30, the days of month 1 of year 540") in
        /// place of the code's message.
        /// </summary>
        internal ZunException(ZdateRecord rec, string detail) : base(Statuses.Describe(rec, detail))
        {
            Status = rec.Error;
            Code = Statuses.Name(rec.Error);
        }

        /// <summary>
        /// The exception of a status code that the library said more of ("the text
        /// does not match %m at byte 5"): those words in place of the code's message,
        /// or the code's message for none.
        /// </summary>
        internal ZunException(int status, string said, string detail)
            : base(string.IsNullOrEmpty(said) ? Statuses.Describe(status, detail) : Statuses.Join(said, detail))
        {
            Status = status;
            Code = Statuses.Name(status);
        }
    }
}
