// The declarations of Native against the library's lists of its functions:
// zun.h's declarations (names and parameter types), the Windows export table
// src/interface/zun.def, and the dynamic symbols of the built libzun.so, in
// both directions; so the same Zun.dll finds each function in zun.dll too.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;
using System.Text.RegularExpressions;

namespace Zun.Tests
{
    internal static class ExportTests
    {
        // The C# type of each C parameter type of zun.h.
        private static readonly Dictionary<string, Type> ParameterTypes = new Dictionary<string, Type>
        {
            { "int32_t", typeof(int) },
            { "int32_t *", typeof(int).MakeByRefType() },
            { "zdate *", typeof(ZdateRecord).MakeByRefType() },
            { "const zdate *", typeof(ZdateRecord).MakeByRefType() },
            { "const char *", typeof(byte[]) },
            { "char *", typeof(byte[]) },
        };

        private static string SourcePath(params string[] parts)
        {
            return System.IO.Path.Combine(new[] { Fixture.SourceDir }.Concat(parts).ToArray());
        }

        // name -> its parameter types, from the ZUN_API declarations of zun.h.
        private static Dictionary<string, string[]> HeaderDeclarations()
        {
            string header = File.ReadAllText(SourcePath("include", "zun.h"));
            var declarations = new Dictionary<string, string[]>();
            foreach (Match m in Regex.Matches(header, @"ZUN_API int32_t ([a-z_0-9]+)\(([^)]*)\);"))
            {
                string[] parameters = m.Groups[2].Value.Split(',')
                    .Select(p => Regex.Replace(p.Trim(), @"\s*\b[a-z_0-9]+$", "").Replace("*", " *").Replace("  ", " "))
                    .ToArray();
                declarations.Add(m.Groups[1].Value, parameters);
            }
            return declarations;
        }

        private static List<string> DefNames()
        {
            var names = new List<string>();
            bool exports = false;
            foreach (string raw in File.ReadAllLines(SourcePath("src", "interface", "zun.def")))
            {
                string line = raw.Split(';')[0].Trim();
                if (line == "EXPORTS") exports = true;
                else if (exports && line.Length > 0) names.Add(line.Split(' ')[0]);
            }
            return names;
        }

        private static List<string> LibraryNames(Expect expect)
        {
            string nm = Environment.GetEnvironmentVariable("ZUN_NM");
            string library = Environment.GetEnvironmentVariable("ZUN_LIBRARY");
            var start = new ProcessStartInfo(nm, "-D --defined-only \"" + library + "\"")
            {
                UseShellExecute = false,
                RedirectStandardOutput = true,
            };
            var names = new List<string>();
            using (Process process = Process.Start(start))
            {
                string output = process.StandardOutput.ReadToEnd();
                process.WaitForExit();
                expect.Equal(0, process.ExitCode, "nm -D " + library);
                // "0000000000001234 T zdate_to_jdn@@ZUN_1.0"; the version nodes themselves are absolute (A).
                foreach (Match m in Regex.Matches(output, @"^[0-9a-fA-F ]* ([B-Za-z]) ([A-Za-z_0-9.]+)", RegexOptions.Multiline))
                {
                    if (m.Groups[1].Value != "A") names.Add(m.Groups[2].Value);
                }
            }
            return names;
        }

        private static void SameNames(Expect expect, IEnumerable<string> declared, IEnumerable<string> listed, string list)
        {
            foreach (string name in declared.Except(listed)) expect.Fault("Native declares " + name + ", which " + list + " does not list");
            foreach (string name in listed.Except(declared)) expect.Fault(list + " lists " + name + ", which Native does not declare");
        }

        [Test]
        private static void NativeDeclaresEachExportedFunction(Expect expect)
        {
            var search = (DefaultDllImportSearchPathsAttribute)Attribute.GetCustomAttribute(typeof(Native).Assembly,
                typeof(DefaultDllImportSearchPathsAttribute));
            expect.True(search != null && search.Paths == (DllImportSearchPath.AssemblyDirectory | DllImportSearchPath.SafeDirectories),
                "zun.dll is looked for beside Zun.dll and the program and in System32 only");
            MethodInfo[] methods = typeof(Native).GetMethods(BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static | BindingFlags.DeclaredOnly);
            var declared = new List<string>();
            foreach (MethodInfo method in methods)
            {
                var import = (DllImportAttribute)Attribute.GetCustomAttribute(method, typeof(DllImportAttribute));
                if (import == null)
                {
                    expect.Fault("Native." + method.Name + " is no DllImport");
                    continue;
                }
                expect.Equal("zun", import.Value, method.Name + "'s library");
                expect.Equal(method.Name, import.EntryPoint, method.Name + "'s entry point");
                expect.Equal(CallingConvention.Cdecl, import.CallingConvention, method.Name + "'s calling convention");
                expect.True(import.ExactSpelling, method.Name + " is found by its exact name");
                declared.Add(import.EntryPoint);
            }
            Dictionary<string, string[]> header = HeaderDeclarations();
            SameNames(expect, declared, header.Keys, "zun.h");
            SameNames(expect, declared, DefNames(), "zun.def");
            SameNames(expect, declared, LibraryNames(expect), "nm -D of libzun.so");
            foreach (MethodInfo method in methods.Where(m => header.ContainsKey(m.Name)))
            {
                expect.Equal(typeof(int), method.ReturnType, method.Name + " returns int32_t");
                string[] c = header[method.Name];
                Type[] cs = method.GetParameters().Select(p => p.ParameterType).ToArray();
                expect.Equal(c.Length, cs.Length, method.Name + "'s parameters");
                for (int i = 0; i < Math.Min(c.Length, cs.Length); ++i)
                {
                    Type expected;
                    if (!ParameterTypes.TryGetValue(c[i], out expected)) expect.Fault(method.Name + ": no C# type for " + c[i]);
                    else expect.Equal(expected, cs[i], method.Name + "'s parameter " + (i + 1) + " (" + c[i] + ")");
                }
            }
        }
    }
}
