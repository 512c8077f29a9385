"""The installed extension finds the installed library wherever the tree lands.

Usage: installed_test.py CMAKE BUILD_DIR WORK_DIR LIBDIR

Installs the project into WORK_DIR/a, moves the tree to WORK_DIR/b, and loads
b/LIBDIR/zun/zun_sqlite.so there with no library search path set. Exits 77
(skipped) while the project installs no shared zun library.
"""
import os
import shutil
import sqlite3
import subprocess
import sys


def main(cmake, build_dir, work_dir, libdir):
    first, moved = os.path.join(work_dir, "a"), os.path.join(work_dir, "b")
    for d in (first, moved):
        shutil.rmtree(d, ignore_errors=True)
    subprocess.run([cmake, "--install", build_dir, "--prefix", first], check=True,
                   stdout=subprocess.DEVNULL)
    if not os.path.exists(os.path.join(first, libdir, "libzun.so.1")):
        print("no shared zun library is installed: skipped")
        sys.exit(77)
    os.rename(first, moved)
    module = os.path.join(moved, libdir, "zun", "zun_sqlite")
    if os.environ.get("LD_LIBRARY_PATH"):
        # The loader reads its search path at start: run again without it.
        env = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
        sys.exit(subprocess.run([sys.executable, __file__, "--load", module], env=env).returncode)
    load(module)


def load(module):
    db = sqlite3.connect(":memory:")
    db.enable_load_extension(True)
    db.load_extension(module)
    got = db.execute("SELECT zun_gregorian('5-540-1-1')").fetchone()[0]
    if got != "2001-01-24":
        sys.exit(f"zun_gregorian('5-540-1-1') gave {got!r}")
    print(f"loaded {module}: 5-540-1-1 is {got}")


if __name__ == "__main__":
    if sys.argv[1] == "--load":
        load(sys.argv[2])
    else:
        main(*sys.argv[1:])
