using System;
using System.Globalization;

namespace Zun
{
    /// <summary>An entry of zun.h's status list or of zun_format.h's failures: value, name, message.</summary>
    internal struct HeaderStatus
    {
        internal readonly int Value;
        internal readonly string Name;
        internal readonly string Message;

        internal HeaderStatus(int value, string name, string message)
        {
            Value = value;
            Name = name;
            Message = message;
        }
    }

    /// <summary>A field of zun.h's record and its offset, as zun.h checks it.</summary>
    internal struct HeaderField
    {
        internal readonly string Name;
        internal readonly int Offset;

        internal HeaderField(string name, int offset)
        {
            Name = name;
            Offset = offset;
        }
    }

    /// <summary>The names and messages of the status codes, from the headers' lists.</summary>
    internal static class Statuses
    {
        /// <summary>The name of a code that neither list holds (5, 7 and 11 are unused), as the other hosts call it.</summary>
        internal const string Unknown = "ERR_UNKNOWN";

        private static bool Find(int status, out HeaderStatus found)
        {
            foreach (HeaderStatus entry in Header.Statuses)
            {
                if (entry.Value == status)
                {
                    found = entry;
                    return true;
                }
            }
            foreach (HeaderStatus entry in Header.FormatErrors)
            {
                if (entry.Value == status)
                {
                    found = entry;
                    return true;
                }
            }
            found = default(HeaderStatus);
            return false;
        }

        // The room of zdate_describe's words: at most 159 bytes and a 0.
        private const int DescribeSize = 160;

        internal static string Name(int status)
        {
            HeaderStatus entry;
            return Find(status, out entry) ? entry.Name : Unknown;
        }

        /// <summary>"message: detail", the message of the code and what was refused.</summary>
        internal static string Describe(int status, string detail)
        {
            HeaderStatus entry;
            string message = Find(status, out entry)
                ? entry.Message
                : string.Format(CultureInfo.InvariantCulture, "unknown status {0}", status);
            return Join(message, detail);
        }

        /// <summary>
        /// "words: detail", the words of every host for the record that the library
        /// refused (zdate_describe of its Error and fields: "day 31 is outside 1 to 30,
        /// the days of month 1 of year 540"), and what was refused. A status of
        /// zun_format.h's list, which no record's words name, has its message.
        /// </summary>
        internal static string Describe(ZdateRecord rec, string detail)
        {
            if (!InStatusList(rec.Error)) return Describe(rec.Error, detail);
            byte[] words = new byte[DescribeSize];
            int length = Native.zdate_describe(words, words.Length, ref rec);
            return Join(Utf8Text.Decode(words, Math.Min(length, words.Length - 1)), detail);
        }

        private static bool InStatusList(int status)
        {
            foreach (HeaderStatus entry in Header.Statuses)
            {
                if (entry.Value == status) return true;
            }
            return false;
        }

        /// <summary>"message: detail", or the message alone for no detail.</summary>
        internal static string Join(string message, string detail)
        {
            return string.IsNullOrEmpty(detail) ? message : message + ": " + detail;
        }
    }
}
