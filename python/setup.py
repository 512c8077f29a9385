"""The build of zun._zun: the extension module with the engine compiled in.

This folder lies inside the project: the engine's sources, their one list
(src/sources.cmake) and the headers (zun_lines.h, the rule of input lines, among them)
are read from around it, and the version from zun.h. The engine is C++20 without exceptions or RTTI, the module C; both
keep their symbols hidden, and ZUN_STATIC keeps the engine's six functions out
of the module's exports, so the module shows only its entry point.

Build files go to a temporary folder (or $ZUN_PYTHON_BUILD_DIR), not into the
source tree. The compiler warnings are the project's, from the list in
cmake/ZunWarnings.cmake; ZUN_WERROR=ON turns them into errors.
"""

import atexit
import glob
import os
import re
import shutil
import tempfile

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SOURCE_DIR = os.path.join(ROOT, "src")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def cmake_list(path, name):
    """The items of set(NAME item...) in the CMake file at path, comments dropped."""
    text = re.sub(r"#[^\n]*", "", read(path))
    found = re.search(r"\bset\(\s*" + name + r"\s+([^)]*)\)", text)
    if not found:
        raise RuntimeError(os.path.relpath(path, ROOT) + " sets no " + name)
    return found.group(1).split()


def engine_sources():
    """The engine's sources as absolute paths: the list is relative to src/."""
    paths = cmake_list(os.path.join(SOURCE_DIR, "sources.cmake"), "ZUN_ENGINE_SOURCES")
    return [os.path.join(SOURCE_DIR, path) for path in paths]


def module_sources():
    """The module's own C files (ext/*.c), one for each of its concerns."""
    return sorted(glob.glob(os.path.join(HERE, "ext", "*.c")))


def headers(folders):
    """The headers in the folders: a change to one rebuilds the module."""
    return sorted(os.path.join(folder, name) for folder in folders for name in os.listdir(folder)
                  if name.endswith((".h", ".hpp")))


def version():
    header = read(os.path.join(ROOT, "include", "zun.h"))
    parts = []
    for part in ("MAJOR", "MINOR", "PATCH"):
        found = re.search(r"#define\s+ZUN_VERSION_" + part + r"\s+(\d+)", header)
        if not found:
            raise RuntimeError("zun.h defines no ZUN_VERSION_" + part)
        parts.append(found.group(1))
    return ".".join(parts)


# The warnings of every zun target, for the engine and the module alike.
WARNINGS = cmake_list(os.path.join(ROOT, "cmake", "ZunWarnings.cmake"), "ZUN_WARNING_FLAGS")
if os.environ.get("ZUN_WERROR", "").upper() in ("1", "ON", "TRUE", "YES"):
    WARNINGS.append("-Werror")
CXX_FLAGS = ["-std=c++20", "-fno-exceptions", "-fno-rtti", "-fvisibility=hidden",
             "-fvisibility-inlines-hidden"]
C_FLAGS = ["-std=c11", "-fvisibility=hidden", "-pthread"]


class BuildExt(build_ext):
    """Compiles the C++ engine and the C module each with its own flags."""

    def build_extensions(self):
        if self.compiler.compiler_type == "unix":
            compile_one = self.compiler._compile

            def compile_with_flags(obj, src, ext, cc_args, extra_postargs, pp_opts):
                flags = CXX_FLAGS if src.endswith(".cpp") else C_FLAGS
                compile_one(obj, src, ext, cc_args, extra_postargs + flags + WARNINGS, pp_opts)

            self.compiler._compile = compile_with_flags
            for extension in self.extensions:
                extension.extra_link_args.append("-pthread")
        super().build_extensions()


def build_base():
    """Where the build's files go: $ZUN_PYTHON_BUILD_DIR, else a temporary folder."""
    base = os.environ.get("ZUN_PYTHON_BUILD_DIR")
    if base:
        return os.path.abspath(base)
    base = tempfile.mkdtemp(prefix="zun-python-build-")
    atexit.register(shutil.rmtree, base, ignore_errors=True)
    return base


sources = engine_sources()
# The public headers (zun_lines.h, the rule of input lines that python3 -m zun
# follows, among them) and the engine's internal ones; the module's own header
# lies beside its sources.
include_dirs = [os.path.join(ROOT, "include"), os.path.join(SOURCE_DIR, "calendar")]
base = build_base()
egg_base = os.path.join(base, "egg-info")
os.makedirs(egg_base, exist_ok=True)

setup(
    version=version(),
    ext_modules=[
        Extension(
            "zun._zun",
            sources=module_sources() + sources,
            include_dirs=include_dirs,
            depends=headers(include_dirs[:2] + [os.path.join(HERE, "ext")]),
            define_macros=[("ZUN_STATIC", None)],
        )
    ],
    cmdclass={"build_ext": BuildExt},
    options={"build": {"build_base": base}, "egg_info": {"egg_base": egg_base}},
)
