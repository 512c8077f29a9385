using System;

namespace Zun
{
    /// <summary>
    /// A date text that names no date of cycles -3300 to 3300, or a pattern that
    /// writes none: <see cref="Code"/> is the status name of zun.h's list or of
    /// the formatter's failures (<c>"ERR_DAY_RANGE"</c>), <see cref="Status"/> its number.
    /// </summary>
    public class ZunException : FormatException
    {
        /// <summary>The status code: zun.h's list, or zun_format.h's failures of a pattern.</summary>
        public int Status { get; }

        /// <summary>The name of the status code, as zun.h's list and every host name it.</summary>
        public string Code { get; }

        /// <summary>The exception of a status code, its message followed by what was refused.</summary>
        public ZunException(int status, string detail) : base(Statuses.Describe(status, detail))
        {
            Status = status;
            Code = Statuses.Name(status);
        }
    }
}
