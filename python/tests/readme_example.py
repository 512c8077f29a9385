"""Runs the Python examples of markdown pages against the installed package.

Usage: readme_example.py PAGE.md...

Every fenced block marked by a line "<!-- doctest -->" right before its
opening fence runs: a ```pycon block as a doctest (the blocks of one page
share one namespace, in their order), a ```console block command by command,
each "$ ... -m zun ..." (any interpreter path) with this interpreter, its
output compared with the lines below it. Each page must hold at least one
such block. Nothing else of a page is run here: the package's tests install
it as the pages show.
"""

from __future__ import annotations

import doctest
import re
import shlex
import subprocess
import sys

MARKED = re.compile(r"^<!-- doctest -->\n```(\w*)\n(.*?)^```$", re.M | re.S)


def run_pycon(page: str, examples: list[tuple[int, str]]) -> int:
    parser = doctest.DocTestParser()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    namespace: dict[str, object] = {}
    for line, source in examples:
        test = parser.get_doctest(source, namespace, f"the pycon block of line {line}", page, line)
        runner.run(test, clear_globs=False)
        namespace = test.globs
    return runner.summarize(verbose=False).failed


def run_console(page: str, block: str) -> int:
    failed = 0
    for command, expected in re.findall(r"^\$ (.*)\n((?:(?!\$ ).*\n)*)", block, re.M):
        words = shlex.split(command)
        if words[1:3] != ["-m", "zun"]:
            print(f"{page}: $ {command}\n  is no python -m zun command, which this test runs")
            failed += 1
            continue
        got = subprocess.run([sys.executable, *words[1:]], stdout=subprocess.PIPE,
                             timeout=60).stdout.decode()
        if got != expected:
            print(f"{page}: $ {command}\nexpected:\n{expected}got:\n{got}")
            failed += 1
    return failed


def run_page(page: str) -> int:
    with open(page, encoding="utf-8") as f:
        text = f.read()
    # (language, line of the block's first line, counted from 0, the block)
    marked = [(m[1], text.count("\n", 0, m.start(2)), m[2]) for m in MARKED.finditer(text)]
    pycon = [(line, block) for language, line, block in marked if language == "pycon"]
    consoles = [block for language, _, block in marked if language == "console"]
    others = sorted({language for language, _, _ in marked} - {"pycon", "console"})
    if not marked:
        print(f"{page}: no block marked <!-- doctest -->")
        return 1
    if others:
        print(f"{page}: a doctest block is a pycon or console block, not {', '.join(others)}")
        return 1
    failed = run_pycon(page, pycon) + sum(run_console(page, block) for block in consoles)
    print(f"{page}: {len(pycon)} pycon and {len(consoles)} console blocks, {failed} failed")
    return failed


def main() -> int:
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    failed = sum(run_page(page) for page in sys.argv[1:])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
