using System;
using System.Text;

namespace Zun
{
    /// <summary>
    /// Texts cross to the library as UTF-8 bytes ending in a 0 byte, on every
    /// platform (never the ANSI code page of Windows), so a text means the same
    /// everywhere. The library reads up to the first 0 byte: a text holding one
    /// is refused instead of being read short.
    /// </summary>
    internal static class Utf8Text
    {
        /// <summary>The UTF-8 of text and a 0 byte, or null when text holds a NUL character.</summary>
        internal static byte[] Terminated(string text)
        {
            if (text.IndexOf('\0') >= 0) return null;
            byte[] bytes = new byte[Encoding.UTF8.GetByteCount(text) + 1];
            Encoding.UTF8.GetBytes(text, 0, text.Length, bytes, 0);
            return bytes;
        }

        /// <summary>The UTF-8 of text and a 0 byte; a text holding a NUL character is no date text or pattern.</summary>
        internal static byte[] TerminatedOrThrow(string text, string what)
        {
            byte[] bytes = Terminated(text);
            if (bytes == null) throw new FormatException(what + " holds no NUL character");
            return bytes;
        }

        internal static string Decode(byte[] bytes, int count)
        {
            return Encoding.UTF8.GetString(bytes, 0, count);
        }

        /// <summary>A text in a message: quoted, and cut after 64 characters.</summary>
        internal static string Shown(string text)
        {
            int shown = 64;
            if (text.Length <= shown) return "\"" + text + "\"";
            if (char.IsHighSurrogate(text[shown - 1])) --shown; // not half a character
            return "\"" + text.Substring(0, shown) + "\"...";
        }
    }
}
