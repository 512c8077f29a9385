"""The README's SQL example runs as shown and prints what the README shows.

Usage: readme_example_test.py README.md EXAMPLE.sql SQLITE3_SHELL MODULE_DIR

The section "From SQL" shows the example file in a ```sql block and the
shell's output in the next ```text block. The block must be the file itself,
and the file, fed to the sqlite3 shell from the module's directory as the
README says, must print exactly the text block.
"""
import os
import re
import subprocess
import sys


def blocks(section, language):
    return re.findall(rf"^```{language}\n(.*?)^```$", section, re.S | re.M)


def main(readme, example, shell, module_dir):
    text = open(readme, encoding="utf-8").read()
    start = text.index("\n## From SQL\n")
    end = text.find("\n## ", start + 1)
    section = text[start:] if end < 0 else text[start:end]
    sql, output = blocks(section, "sql"), blocks(section, "text")
    if not sql or not output:
        sys.exit("README: no ```sql or ```text block in the section From SQL")
    if sql[0] != open(example, encoding="utf-8").read():
        sys.exit(f"README: the ```sql block differs from {example}")
    with open(example, encoding="utf-8") as stdin:
        # No ~/.sqliterc of the user's may change what the shell prints.
        run = subprocess.run([shell, "-init", os.devnull], stdin=stdin, capture_output=True, text=True, cwd=module_dir,
                             check=False)
    if run.returncode != 0 or run.stderr:
        sys.exit(f"sqlite3 failed ({run.returncode}):\n{run.stderr}")
    if run.stdout != output[0]:
        sys.exit("README: the output shown differs from the output got:\n" + run.stdout)
    print("README example: output as shown")


if __name__ == "__main__":
    main(*sys.argv[1:])
