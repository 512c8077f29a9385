using System;

namespace Zun
{
    /// <summary>
    /// A value that names no date of cycles -3300 to 3300 (fields of no date, a JDN
    /// beyond the cycles, or a date moved past them), or a date that has no value
    /// of the kind asked for (ERR_CE_RANGE: no Gregorian date). <see cref="Code"/> and
    /// <see cref="Status"/> are those of <see cref="ZunException"/>.
    /// </summary>
    public class ZunRangeException : ArgumentOutOfRangeException
    {
        /// <summary>The status code of zun.h's list.</summary>
        public int Status { get; }

        /// <summary>The name of the status code, as zun.h's list and every host name it.</summary>
        public string Code { get; }

        /// <summary>The exception of a status code for the argument paramName (or none), with what was refused.</summary>
        public ZunRangeException(int status, string paramName, string detail)
            : base(paramName, Statuses.Describe(status, detail))
        {
            Status = status;
            Code = Statuses.Name(status);
        }

        /// <summary>
        /// The exception of a record that the library refused, for the argument paramName
        /// (or none): the words of every host for it ("cycle 3301 is outside -3300 to
        /// 3300") in place of the code's message, with what was refused.
        /// </summary>
        internal ZunRangeException(ZdateRecord rec, string paramName, string detail)
            : base(paramName, Statuses.Describe(rec, detail))
        {
            Status = rec.Error;
            Code = Statuses.Name(rec.Error);
        }
    }
}
