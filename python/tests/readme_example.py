"""Runs the Python examples of the README against the installed package.

Usage: readme_example.py [README]   (default: the project's README.md)

In the section "## From Python", each ```pycon block runs as a doctest (one
namespace for the section), and each command of a ```console block that runs
"python -m zun" (any interpreter path) runs with this interpreter, its output
compared line by line with the lines below it. Nothing else of the section is
run here: the package's tests install it as the section shows.
"""

from __future__ import annotations

import doctest
import os
import re
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
README = os.path.join(os.path.dirname(os.path.dirname(HERE)), "README.md")


def section(text: str, title: str) -> str:
    found = re.search(r"^" + re.escape(title) + r"\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if not found:
        raise SystemExit(f"no section {title!r}")
    return found.group(1)


def blocks(text: str, kind: str) -> list[str]:
    return re.findall(r"^```" + kind + r"\n(.*?)^```$", text, re.M | re.S)


def run_pycon(examples: list[str]) -> int:
    parser = doctest.DocTestParser()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    namespace: dict[str, object] = {}
    for number, source in enumerate(examples, 1):
        test = parser.get_doctest(source, namespace, f"pycon block {number}", README, 0)
        runner.run(test)
        namespace = test.globs
    return runner.summarize(verbose=False).failed


def run_console(block: str) -> int:
    failed = 0
    for command, expected in re.findall(r"^\$ (.*)\n((?:(?!\$ ).*\n)*)", block, re.M):
        words = shlex.split(command)
        if words[1:3] != ["-m", "zun"]:
            continue
        got = subprocess.run([sys.executable, *words[1:]], stdout=subprocess.PIPE,
                             timeout=60).stdout.decode()
        if got != expected:
            print(f"$ {command}\nexpected:\n{expected}got:\n{got}")
            failed += 1
    return failed


def main() -> int:
    path = sys.argv[1] if len(sys.argv) > 1 else README
    with open(path, encoding="utf-8") as f:
        text = section(f.read(), "## From Python")
    pycon = blocks(text, "pycon")
    consoles = [b for b in blocks(text, "console") if re.search(r"^\$ \S+ -m zun", b, re.M)]
    if not pycon or not consoles:
        print(f"{path}: the section shows no pycon block, or no python -m zun command")
        return 1
    failed = run_pycon(pycon) + sum(run_console(block) for block in consoles)
    print(f"{len(pycon)} pycon and {len(consoles)} console blocks, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
