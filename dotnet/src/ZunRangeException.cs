using System;

namespace Zun
{
    /// <summary>
    /// A value that names no date of cycles -3300 to 3300: fields of no date, a JDN
    /// beyond the cycles, or a date moved past them. <see cref="Code"/> and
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
    }
}
