using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

[assembly: CLSCompliant(true)]
[assembly: ComVisible(false)]
// The tests see the header's lists that the package was made from.
[assembly: InternalsVisibleTo("ZunTests")]
// zun.dll is looked for beside Zun.dll, beside the program and in System32
// only, never in the current folder or along PATH, where another file of that
// name could be planted. (Mono on Linux follows Zun.dll.config instead.)
[assembly: DefaultDllImportSearchPaths(DllImportSearchPath.AssemblyDirectory | DllImportSearchPath.SafeDirectories)]
