// The shared fixture of tests/fixture/: tab-separated rows under a line of
// column names, '#' comments and empty lines skipped; texts and patterns as
// JSON strings.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;

namespace Zun.Tests
{
    internal sealed class Row
    {
        private readonly Dictionary<string, string> values;

        internal Row(string file, int line, Dictionary<string, string> values)
        {
            this.values = values;
            Where = file + ":" + line;
        }

        /// <summary>file:line, for messages.</summary>
        internal string Where { get; }

        internal string this[string column]
        {
            get { return values[column]; }
        }

        internal int Int(string column)
        {
            return int.Parse(values[column], NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
        }

        /// <summary>Whether the column holds a value, not '-'.</summary>
        internal bool Has(string column)
        {
            return values[column] != "-";
        }

        /// <summary>The column's JSON string.</summary>
        internal string Json(string column)
        {
            return Fixture.JsonString(values[column], Where);
        }
    }

    internal static class Fixture
    {
        /// <summary>The root of the source tree, from ZUN_SOURCE_DIR.</summary>
        internal static string SourceDir
        {
            get
            {
                string root = Environment.GetEnvironmentVariable("ZUN_SOURCE_DIR");
                if (string.IsNullOrEmpty(root)) throw new InvalidOperationException("ZUN_SOURCE_DIR names no folder");
                return root;
            }
        }

        internal static List<Row> Rows(string name)
        {
            string path = Path.Combine(SourceDir, "tests", "fixture", name);
            var rows = new List<Row>();
            string[] columns = null;
            string[] lines = File.ReadAllLines(path, Encoding.UTF8);
            for (int n = 0; n < lines.Length; ++n)
            {
                string line = lines[n];
                if (line.Length == 0 || line[0] == '#') continue;
                string[] cells = line.Split('\t');
                if (columns == null)
                {
                    columns = cells;
                    continue;
                }
                if (cells.Length != columns.Length)
                {
                    throw new InvalidDataException(string.Format("{0}:{1}: {2} cells under {3} columns", name, n + 1,
                        cells.Length, columns.Length));
                }
                var values = new Dictionary<string, string>();
                for (int i = 0; i < cells.Length; ++i) values.Add(columns[i], cells[i]);
                rows.Add(new Row(name, n + 1, values));
            }
            if (rows.Count == 0) throw new InvalidDataException(name + " holds no rows");
            return rows;
        }

        /// <summary>A JSON string: quotes around it, escapes inside.</summary>
        internal static string JsonString(string json, string where)
        {
            if (json.Length < 2 || json[0] != '"' || json[json.Length - 1] != '"')
            {
                throw new InvalidDataException(where + ": not a JSON string: " + json);
            }
            var text = new StringBuilder();
            for (int i = 1; i < json.Length - 1; ++i)
            {
                char c = json[i];
                if (c != '\\')
                {
                    text.Append(c);
                    continue;
                }
                char e = json[++i];
                switch (e)
                {
                    case '"': case '\\': case '/': text.Append(e); break;
                    case 'b': text.Append('\b'); break;
                    case 'f': text.Append('\f'); break;
                    case 'n': text.Append('\n'); break;
                    case 'r': text.Append('\r'); break;
                    case 't': text.Append('\t'); break;
                    case 'u':
                        text.Append((char)int.Parse(json.Substring(i + 1, 4), NumberStyles.HexNumber, CultureInfo.InvariantCulture));
                        i += 4;
                        break;
                    default: throw new InvalidDataException(where + ": unknown escape \\" + e);
                }
            }
            return text.ToString();
        }
    }
}
