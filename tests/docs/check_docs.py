"""Checks that the README and the pages of docs/ show only examples a test runs.

Usage: check_docs.py ROOT MODE [options] PAGE...   (a folder: its .md files)

Every fenced block of a page carries, on the line right before its opening
fence, a comment that says how it is checked:

  <!-- file: PATH -->           the block is the whole file PATH
  <!-- excerpt: PATH [NAME] --> the block is the lines of PATH between the line
                                holding "example begin [NAME]" and the one
                                holding "example end [NAME]"
  <!-- lines of: PATH -->   each line of the block, without its last ";",
                                is part of a line of PATH
  <!-- diagram -->             a drawing, no code
  <!-- run -->                 a console block: each "$ " line runs in bash,
                                its output (stdout and stderr) is the lines
                                below it; a line "..." stands for one or more
  <!-- commands -->            sh commands run verbatim, in order, in a
                                scratch copy of the source tree
  <!-- scripts -->             sh lines that each run a script of the project
  <!-- doctest -->             run by the Python package's suite
  <!-- node -->                run by the JavaScript package's suite
  <!-- not run: REASON -->     a command no test can run, and why

MODE is one of:
  static    every block is tagged; file and excerpt blocks equal their files;
            scripts exist and are executable
  run       runs the run blocks, with each --tool-dir first on PATH
  commands  runs the commands blocks in a copy of ROOT made in --scratch
"""

from __future__ import annotations

import argparse
import os
import re
import shutil
import subprocess
import sys
from dataclasses import dataclass

TAG = re.compile(r"^<!-- (file|excerpt|lines of|diagram|run|commands|scripts|doctest|node|not run)(?::\s*(.*?))?\s*-->$")
FENCE = re.compile(r"^(```+)(\S*)\s*$")


@dataclass
class Block:
    page: str
    line: int  # of the opening fence, from 1
    language: str
    tag: str | None
    argument: str
    text: str  # the lines between the fences, each ending in a line feed


def blocks(page: str) -> list[Block]:
    with open(page, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = []
    i = 0
    while i < len(lines):
        opening = FENCE.match(lines[i])
        if not opening:
            i += 1
            continue
        fence = opening.group(1)
        end = i + 1
        while end < len(lines) and lines[end].strip() != fence:
            end += 1
        if end == len(lines):
            raise SystemExit(f"{page}:{i + 1}: the block never closes")
        tag = TAG.match(lines[i - 1].strip()) if i > 0 else None
        text = "".join(line + "\n" for line in lines[i + 1:end])
        found.append(Block(page, i + 1, opening.group(2), tag.group(1) if tag else None,
                           (tag.group(2) or "") if tag else "", text))
        i = end + 1
    return found


def excerpt(source: str, name: str) -> str | None:
    begin = "example begin" + (" " + name if name else "")
    end = "example end" + (" " + name if name else "")
    lines = source.split("\n")

    def marks(words: str) -> list[int]:
        return [n for n, line in enumerate(lines) if re.search(re.escape(words) + r"(\s|$)", line)]

    starts, ends = marks(begin), marks(end)
    if len(starts) != 1 or len(ends) != 1 or ends[0] < starts[0]:
        return None
    return "".join(line + "\n" for line in lines[starts[0] + 1:ends[0]])


def where(block: Block) -> str:
    return f"{block.page}:{block.line}"


def check_against_file(root: str, block: Block) -> list[str]:
    """The faults of a file, excerpt or lines-of block against its file."""
    path, _, name = block.argument.partition(" ")
    if not os.path.isfile(os.path.join(root, path)):
        return [f"{where(block)}: no file {path}"]
    with open(os.path.join(root, path), encoding="utf-8") as f:
        source = f.read()
    if block.tag == "file":
        return [] if source == block.text else [f"{where(block)}: the block differs from {path}"]
    if block.tag == "excerpt":
        shown = excerpt(source, name.strip())
        if shown is None:
            return [f"{where(block)}: {path} has no one pair of 'example begin/end {name}' lines"]
        # Blank lines at the ends aside.
        if shown.rstrip("\n") != block.text.rstrip("\n"):
            return [f"{where(block)}: the block differs from the lines marked in {path}"]
        return []
    return [f"{where(block)}: {path} has no line with {line!r}"
            for line in block.text.splitlines() if line.strip() and line.rstrip().rstrip(";") not in source]


def check_static(root: str, pages: list[str]) -> list[str]:
    faults = []
    for page in pages:
        for block in blocks(page):
            if block.tag is None:
                faults.append(f"{where(block)}: a block without a comment that says which test runs it")
            elif block.tag in ("file", "excerpt", "lines of"):
                faults += check_against_file(root, block)
            elif block.tag == "scripts":
                for line in block.text.splitlines():
                    script = line.split("#")[0].split()
                    if script and not os.access(os.path.join(root, script[0]), os.X_OK):
                        faults.append(f"{where(block)}: {script[0]} is no executable script of the project")
            elif block.tag == "not run" and not block.argument:
                faults.append(f"{where(block)}: 'not run' says not why")
            elif block.tag == "run" and block.language != "console":
                faults.append(f"{where(block)}: 'run' is for console blocks")
    return faults


def console_steps(text: str) -> list[tuple[str, list[str]]]:
    steps: list[tuple[str, list[str]]] = []
    for line in text.splitlines():
        if line.startswith("$ "):
            steps.append((line[2:], []))
        elif steps:
            steps[-1][1].append(line)
        else:
            raise SystemExit(f"output before any command: {line!r}")
    return steps


def matches(expected: list[str], got: list[str]) -> bool:
    if not expected:
        return not got
    if expected[0] == "...":
        return any(matches(expected[1:], got[n:]) for n in range(1, len(got) + 1))
    return bool(got) and got[0] == expected[0] and matches(expected[1:], got[1:])


def environment(extra_path: str | None, home: str | None) -> dict[str, str]:
    env = dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8")
    if extra_path:
        env["PATH"] = extra_path + os.pathsep + env["PATH"]
    if home:
        env["HOME"] = home
    return env


def run_consoles(pages: list[str], tool_dir: str, scratch: str) -> list[str]:
    faults = []
    env = environment(tool_dir, None)
    count = 0
    for page in pages:
        for block in blocks(page):
            if block.tag != "run":
                continue
            for command, expected in console_steps(block.text):
                count += 1
                os.makedirs(scratch, exist_ok=True)
                done = subprocess.run(["bash", "-c", command], cwd=scratch, env=env, timeout=120,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                got = done.stdout.decode("utf-8", "replace").splitlines()
                if not matches(expected, got):
                    faults.append(f"{where(block)}: $ {command}\n  shown:\n    " + "\n    ".join(expected)
                                  + "\n  printed:\n    " + "\n    ".join(got))
    if count == 0:
        faults.append("no console block to run")
    print(f"{count} commands run")
    return faults


def copy_tree(root: str, destination: str) -> None:
    def ignore(folder: str, names: list[str]) -> list[str]:
        skipped = {".git", "node_modules", ".venv", "__pycache__"}
        at_top = os.path.abspath(folder) == os.path.abspath(root)
        return [n for n in names if n in skipped or (at_top and n.startswith("build"))]

    shutil.rmtree(destination, ignore_errors=True)
    shutil.copytree(root, destination, symlinks=True, ignore=ignore)


def run_commands(root: str, pages: list[str], scratch: str) -> list[str]:
    tree = os.path.join(scratch, "tree")
    home = os.path.join(scratch, "home")
    copy_tree(root, tree)
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env = environment(None, home)
    # A package tarball installs from the build, never from a registry.
    env.update(npm_config_offline="true", npm_config_audit="false", npm_config_fund="false",
               npm_config_update_notifier="false")
    faults = []
    count = 0
    for page in pages:
        for block in blocks(page):
            if block.tag != "commands":
                continue
            count += 1
            print(f"== {where(block)}\n{block.text}", flush=True)
            done = subprocess.run(["bash", "-euo", "pipefail", "-c", block.text], cwd=tree, env=env)
            if done.returncode != 0:
                faults.append(f"{where(block)}: the commands failed with exit status {done.returncode}")
                break  # later blocks build on this one
    if count == 0:
        faults.append("no commands block to run")
    return faults


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("mode", choices=["static", "run", "commands"])
    parser.add_argument("--tool-dir", action="append", default=[])
    parser.add_argument("--scratch")
    parser.add_argument("pages", nargs="+")
    args = parser.parse_args()
    pages = []
    for name in args.pages:  # a folder stands for its .md files
        path = os.path.join(args.root, name)
        if os.path.isdir(path):
            pages += sorted(os.path.join(path, n) for n in os.listdir(path) if n.endswith(".md"))
        else:
            pages.append(path)
    if args.mode == "static":
        faults = check_static(args.root, pages)
    elif args.mode == "run":
        faults = run_consoles(pages, os.pathsep.join(os.path.abspath(d) for d in args.tool_dir), args.scratch)
    else:
        faults = run_commands(args.root, pages, args.scratch)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
