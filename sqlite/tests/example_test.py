"""SQL examples run in the sqlite3 shell and print what their .expected files hold.

Usage: example_test.py SQLITE3_SHELL MODULE_DIR EXAMPLE.sql...

Each EXAMPLE.sql is fed to the shell from the module's directory, as the
docs show it (`sqlite3 < EXAMPLE.sql` in build/sqlite, where `.load
./zun_sqlite` finds the extension); the shell must succeed, write nothing on
standard error, and print exactly the file EXAMPLE.expected beside it.
"""
import os
import subprocess
import sys


def run(shell, module_dir, example):
    with open(example, encoding="utf-8") as stdin:
        # No ~/.sqliterc of the user's may change what the shell prints.
        done = subprocess.run([shell, "-init", os.devnull], stdin=stdin, capture_output=True, text=True,
                              cwd=module_dir, check=False)
    if done.returncode != 0 or done.stderr:
        return f"{example}: sqlite3 failed ({done.returncode}):\n{done.stderr}"
    expected_file = os.path.splitext(example)[0] + ".expected"
    with open(expected_file, encoding="utf-8") as f:
        if done.stdout != f.read():
            return f"{example}: the output differs from {expected_file}:\n{done.stdout}"
    return None


def main(shell, module_dir, *examples):
    if not examples:
        sys.exit(__doc__)
    faults = [fault for fault in (run(shell, module_dir, example) for example in examples) if fault]
    for fault in faults:
        print(fault)
    print(f"{len(examples)} examples, {len(faults)} with another output")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main(*sys.argv[1:])
