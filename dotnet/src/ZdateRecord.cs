using System.Runtime.InteropServices;

namespace Zun
{
    /// <summary>
    /// The record of zun.h that every exported function reads and writes: eight
    /// 32-bit integers in zun.h's order, nothing else (32 bytes, as zun.h checks).
    /// The outcome of the last call is in <see cref="Valid"/> and <see cref="Error"/>.
    /// </summary>
    [StructLayout(LayoutKind.Sequential)]
    public struct ZdateRecord
    {
        /// <summary>The cycle of 1689 years; cycle 0 begins on JDN -829029.</summary>
        public int Cycle;

        /// <summary>The year within the cycle, 1 to 1689.</summary>
        public int Year;

        /// <summary>The month, 1 to 12, or 13 in a long year.</summary>
        public int Month;

        /// <summary>The day, 1 to the length of the month.</summary>
        public int Day;

        /// <summary>1 when the last call accepted the date, else 0.</summary>
        public int Valid;

        /// <summary>The status code of the last call (0 for none).</summary>
        public int Error;

        /// <summary>The day of the cycle, 1 to 616894.</summary>
        public int DayOfCycle;

        /// <summary>The Julian Day Number of the date.</summary>
        public int Jdn;

        /// <summary>A record holding a date's cycle, year, month and day, the other fields 0.</summary>
        public ZdateRecord(int cycle, int year, int month, int day)
        {
            Cycle = cycle;
            Year = year;
            Month = month;
            Day = day;
            Valid = 0;
            Error = 0;
            DayOfCycle = 0;
            Jdn = 0;
        }
    }
}
