// A lean test runner for the package under Mono: each method of the assembly
// marked [Test] (on the line above "private static void Name(Expect expect)",
// where the CMake build finds it to register one ctest test of each) is a
// test named Class.Method, run by name or all of them when none is given;
// --list prints the names.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;

namespace Zun.Tests
{
    [AttributeUsage(AttributeTargets.Method)]
    internal sealed class TestAttribute : Attribute
    {
    }

    /// <summary>The faults a test finds: a test goes on past one and fails at its end.</summary>
    internal sealed class Expect
    {
        private const int Shown = 20;
        private readonly List<string> faults = new List<string>();

        internal int Count { get { return faults.Count; } }

        internal void Fault(string what)
        {
            lock (faults) faults.Add(what);
        }

        internal void True(bool condition, string what)
        {
            if (!condition) Fault(what);
        }

        internal void Equal<T>(T expected, T actual, string what)
        {
            if (!EqualityComparer<T>.Default.Equals(expected, actual))
            {
                Fault(string.Format("{0}: expected {1}, got {2}", what, Show(expected), Show(actual)));
            }
        }

        /// <summary>The exception of type E that call throws, or a fault and null.</summary>
        internal E Throws<E>(Action call, string what) where E : Exception
        {
            try
            {
                call();
            }
            catch (Exception e)
            {
                if (e.GetType() == typeof(E)) return (E)e;
                Fault(string.Format("{0}: expected {1}, got {2}: {3}", what, typeof(E).Name, e.GetType().Name, e.Message));
                return null;
            }
            Fault(string.Format("{0}: expected {1}, nothing thrown", what, typeof(E).Name));
            return null;
        }

        /// <summary>A ZunException or ZunRangeException of the status code, as the call's kind of input gives it.</summary>
        internal void Refused<E>(string code, Action call, string what) where E : Exception
        {
            E e = Throws<E>(call, what);
            if (e == null) return;
            ZunException text = e as ZunException;
            ZunRangeException value = e as ZunRangeException;
            string got = text != null ? text.Code : value != null ? value.Code : null;
            int status = text != null ? text.Status : value != null ? value.Status : -1;
            Equal(code, got, what + ": Code");
            Equal(HeaderValue(code), status, what + ": Status");
        }

        /// <summary>The value of a code in the headers' lists that the package was made from.</summary>
        internal static int HeaderValue(string code)
        {
            foreach (HeaderStatus entry in Header.Statuses.Concat(Header.FormatErrors))
            {
                if (entry.Name == code) return entry.Value;
            }
            return -1;
        }

        private static string Show(object value)
        {
            string text = value as string;
            return text != null ? "\"" + text + "\"" : value == null ? "null" : value.ToString();
        }

        internal string Report()
        {
            IEnumerable<string> shown = faults.Take(Shown);
            string more = faults.Count > Shown ? string.Format("\n  ... and {0} more", faults.Count - Shown) : "";
            return "  " + string.Join("\n  ", shown) + more;
        }
    }

    internal static class Runner
    {
        private static Dictionary<string, MethodInfo> Tests()
        {
            var tests = new Dictionary<string, MethodInfo>();
            foreach (Type type in typeof(Runner).Assembly.GetTypes())
            {
                foreach (MethodInfo method in type.GetMethods(BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic))
                {
                    if (method.IsDefined(typeof(TestAttribute), false)) tests.Add(type.Name + "." + method.Name, method);
                }
            }
            return tests;
        }

        private static int Main(string[] args)
        {
            Dictionary<string, MethodInfo> tests = Tests();
            if (args.Length == 1 && args[0] == "--list")
            {
                foreach (string name in tests.Keys.OrderBy(n => n, StringComparer.Ordinal)) Console.WriteLine(name);
                return 0;
            }
            IEnumerable<string> names = args.Length > 0 ? (IEnumerable<string>)args : tests.Keys.OrderBy(n => n, StringComparer.Ordinal);
            int failed = 0;
            foreach (string name in names)
            {
                MethodInfo method;
                if (!tests.TryGetValue(name, out method))
                {
                    Console.WriteLine("no test " + name);
                    ++failed;
                    continue;
                }
                var expect = new Expect();
                try
                {
                    method.Invoke(null, new object[] { expect });
                }
                catch (TargetInvocationException e)
                {
                    expect.Fault("threw " + e.InnerException);
                }
                if (expect.Count == 0)
                {
                    Console.WriteLine("ok   " + name);
                }
                else
                {
                    Console.WriteLine("FAIL " + name + "\n" + expect.Report());
                    ++failed;
                }
            }
            return failed == 0 ? 0 : 1;
        }
    }
}
