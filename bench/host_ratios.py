#!/usr/bin/env python3
"""Measures the hosts of the library against the tools that people use beside
them, as ratios, with real processes over generated inputs:

  zun-convert, TSV      lines/s over 1 M zun date texts from a file, against
                        `TZ=UTC date -u -f FILE +%F` over 1 M ISO dates (GNU
                        date; the fixed zone and format keep its cost the same
                        on every machine)                    goal >= 20
  zun-convert, --json   the same with --json                 goal >= 8
  zun-convert on one    the same with --threads 1, over the texts and over
  thread                1 M JDNs (--jdn)                     goals >= 20
  zun-convert, I/O      its time over that of bench/io_floor on the same
  floor                 texts (each line found by memchr, a line of the same
                        length written back), TSV and --json: --threads 1
                        goal <= 3, the default threads goal <= 1.3
  SQLite                zun_from_jdn over 1 M rows against the built-in
                        date() over the same rows, in the sqlite3 shell
                                                             goal <= 1.0
  JavaScript            fromJdn and toJdn against the built-in Date, and the
                        slowest kind of input against the typical one
                        (js/bench/ratios.mjs, in node)       goals <= 0.5, <= 2

For zun-convert, date and the floor, each program runs RUNS times in turn and a
row is the ratio of the median times from start to end of the whole process
(the notes give the fastest); in the shell,
the CPU time it reports for each query (.timer); in node, that of each run of
a loop. A ratio of lines/s is the other program's time over zun-convert's on
the same count of lines.

measure(build_dir) gives the rows as dicts (name, value, goal, better), and
adds lines of detail to the list `notes` if one is given; bench/ratios takes
them in. Alone:

  python3 bench/host_ratios.py --build-dir build   builds the hosts' targets
                                                   there and prints the table
"""

from __future__ import annotations

import argparse
import datetime
import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The build targets whose programs are measured here.
BUILD_TARGETS = ("zun-convert", "io_floor", "zun_sqlite", "zun_js")

LINES = 1_000_000
RUNS = 5

# The JDNs that SQLite's date() takes as days of years 0 to 9999.
SQLITE_FIRST_JDN = 1721060
SQLITE_LAST_JDN = 5373484


def row(name: str, value: float, goal: float, better: str) -> dict:
    return {"name": name, "value": value, "goal": goal, "better": better}


def require(path: str, what: str) -> str:
    if not os.path.exists(path):
        raise FileNotFoundError(f"{what} not found: {path} (build the targets {', '.join(BUILD_TARGETS)})")
    return path


def program(name: str) -> str:
    found = shutil.which(name)
    if not found:
        raise FileNotFoundError(f"{name} not found on PATH")
    return found


def seconds(args: list[str], env: dict | None = None) -> tuple[float, float]:
    """The time from start to end of one run, and its CPU time (user and
    system), its output thrown away; the run must succeed."""
    with open(os.devnull, "wb") as devnull:
        start = time.perf_counter()
        proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=devnull, stderr=subprocess.PIPE, env=env)
        _, status, usage = os.wait4(proc.pid, 0)
        elapsed = time.perf_counter() - start
        error = proc.stderr.read()
        proc.stderr.close()
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: exit status {proc.returncode}: {error!r}")
    return elapsed, usage.ru_utime + usage.ru_stime


def fastest(args: list[str], env: dict | None = None) -> tuple[float, float]:
    runs = [seconds(args, env) for _ in range(RUNS)]
    return min(r[0] for r in runs), min(r[1] for r in runs)


def write_inputs(folder: str, rng: random.Random) -> tuple[str, str, str]:
    """1 M zun date texts, 1 M ISO dates and 1 M JDNs, random across their ranges."""
    texts = os.path.join(folder, "zun_dates.txt")
    with open(texts, "w") as f:
        for _ in range(LINES):
            # Cycles 2 to 3300 have Gregorian dates throughout; days up to 28
            # lie in every month. One text in five names no cycle (cycle 5).
            year, month, day = rng.randint(1, 1689), rng.randint(1, 12), rng.randint(1, 28)
            if rng.random() < 0.2:
                f.write(f"{year}-{month}-{day}\n")
            else:
                f.write(f"{rng.randint(2, 3300)}-{year}-{month}-{day}\n")
    iso = os.path.join(folder, "iso_dates.txt")
    first, last = datetime.date.min.toordinal(), datetime.date.max.toordinal()
    with open(iso, "w") as f:
        for _ in range(LINES):
            f.write(datetime.date.fromordinal(rng.randint(first, last)).isoformat() + "\n")
    # JDNs of the same days, from cycle 2 to the last day of the last cycle:
    # every one has its Gregorian date. The bounds are zun.h's.
    with open(os.path.join(ROOT, "include", "zun.h")) as header:
        bounds = {name: int(value) for name, value in
                  re.findall(r"^#define (ZUN_\w+) \(?(-?\d+)\)?", header.read(), re.M)}
    first_jdn = bounds["ZUN_EPOCH_JDN"] + 2 * bounds["ZUN_CYCLE_DAYS"]
    jdns = os.path.join(folder, "jdns.txt")
    with open(jdns, "w") as f:
        for _ in range(LINES):
            f.write(f"{rng.randint(first_jdn, bounds['ZUN_MAX_JDN'])}\n")
    return texts, iso, jdns


def measure_zun_convert(build_dir: str, folder: str, rng: random.Random, notes: list) -> list[dict]:
    """zun-convert against date and against the I/O floor (bench/io_floor.c: the
    same file read with memchr per line, a line of the same length written for
    each). The programs run in turn, RUNS times over; a row's value is the
    ratio of the median times, the notes give that of the fastest."""
    tool = require(os.path.join(build_dir, "tools", "zun-convert", "zun-convert"), "zun-convert")
    floor = require(os.path.join(build_dir, "bench", "io_floor"), "the I/O floor")
    texts, iso, jdns = write_inputs(folder, rng)
    # date reads the file it is given; the others read theirs from standard
    # input, as `zun-convert < FILE`.
    runs = {
        "date": ([program("date"), "-u", "-f", iso, "+%F"], None),
        "floor": ([floor], texts),
        "tsv": ([tool], texts),
        "json": ([tool, "--json"], texts),
        "one": ([tool, "--threads", "1"], texts),
        "one_json": ([tool, "--threads", "1", "--json"], texts),
        "one_jdn": ([tool, "--threads", "1", "--jdn"], jdns),
    }
    times = {name: [] for name in runs}
    cpu = {name: [] for name in runs}
    for _ in range(RUNS):
        for name, (args, source) in runs.items():
            if source is None:
                elapsed, used = seconds(args, dict(os.environ, TZ="UTC", LC_ALL="C"))
            else:
                elapsed, used = seconds(["sh", "-c", 'exec "$0" "$@" < "$ZUN_INPUT"', *args],
                                        dict(os.environ, ZUN_INPUT=source))
            times[name].append(elapsed)
            cpu[name].append(used)
    median = {name: statistics.median(t) for name, t in times.items()}
    least = {name: min(t) for name, t in times.items()}
    million = LINES / 1e6

    def ms(name: str) -> str:
        return f"{least[name] * 1e3:.1f} / {median[name] * 1e3:.1f} ms"

    def cpu_ms(name: str) -> str:
        return f"CPU {statistics.median(cpu[name]) * 1e3:.0f} ms"

    notes.append(f"min / median of {RUNS} runs over {LINES} lines: date -u -f {ms('date')}, "
                 f"I/O floor {ms('floor')}; zun-convert {ms('tsv')} ({cpu_ms('tsv')}), "
                 f"--json {ms('json')} ({cpu_ms('json')}), --threads 1 {ms('one')}, "
                 f"--threads 1 --json {ms('one_json')}, --threads 1 --jdn {ms('one_jdn')}")
    notes.append(f"zun-convert --threads 1: {million / median['one']:.1f} M lines/s, --jdn "
                 f"{million / median['one_jdn']:.1f} M lines/s; default threads "
                 f"{million / median['tsv']:.1f} M lines/s")
    rows = [
        ("zun-convert TSV lines/s / date -u -f lines/s", "date", "tsv", 20, "higher"),
        ("zun-convert --json lines/s / date -u -f lines/s", "date", "json", 8, "higher"),
        ("zun-convert --threads 1 TSV lines/s / date -u -f lines/s", "date", "one", 20, "higher"),
        ("zun-convert --threads 1 --jdn lines/s / date -u -f lines/s", "date", "one_jdn", 20, "higher"),
        ("zun-convert --threads 1 TSV time / I/O floor time", "one", "floor", 3, "lower"),
        ("zun-convert --threads 1 --json time / I/O floor time", "one_json", "floor", 3, "lower"),
        ("zun-convert TSV time / I/O floor time", "tsv", "floor", 1.3, "lower"),
        ("zun-convert --json time / I/O floor time", "json", "floor", 1.3, "lower"),
    ]
    notes.append("min ratios: " + ", ".join(f"{name} {least[num] / least[den]:.2f}"
                                             for name, num, den, _, _ in rows))
    measured = []
    for name, num, den, goal, better in rows:
        r = row(name, median[num] / median[den], goal, better)
        # bench/ratios shows both; the value, which the goal judges, is the median's.
        r.update(min=least[num] / least[den], median=r["value"])
        measured.append(r)
    return measured


def measure_sqlite(build_dir: str, notes: list) -> list[dict]:
    extension = require(os.path.join(build_dir, "sqlite", "zun_sqlite.so"), "the SQLite extension")
    # Random JDNs by a fixed linear congruential sequence, made in the shell.
    script = [
        f".load {extension[:-3]}",
        "CREATE TABLE t(jdn INTEGER);",
        f"WITH RECURSIVE r(i, x) AS (SELECT 1, 2001 UNION ALL "
        f"SELECT i + 1, (x * 1103515245 + 12345) % 2147483648 FROM r WHERE i < {LINES}) "
        f"INSERT INTO t SELECT {SQLITE_FIRST_JDN} + x % {SQLITE_LAST_JDN - SQLITE_FIRST_JDN + 1} FROM r;",
        "SELECT count(date(jdn)), count(zun_from_jdn(jdn)) FROM t;",
        ".timer on",
    ]
    for _ in range(RUNS):
        script += ["SELECT count(date(jdn)) FROM t;", "SELECT count(zun_from_jdn(jdn)) FROM t;"]
    out = subprocess.run([program("sqlite3"), ":memory:"], input="\n".join(script) + "\n", text=True,
                         capture_output=True, check=True).stdout
    lines = out.splitlines()
    if lines[0] != f"{LINES}|{LINES}":
        raise RuntimeError(f"sqlite3: every row should convert, got {lines[0]!r}")
    times = [float(m.group(1)) + float(m.group(2))
             for m in re.finditer(r"Run Time: real \S+ user (\S+) sys (\S+)", out)]
    if len(times) != 2 * RUNS:
        raise RuntimeError(f"sqlite3: {len(times)} timings, expected {2 * RUNS}:\n{out}")
    date, zun = min(times[0::2]), min(times[1::2])
    notes.append(f"sqlite3: count(date(jdn)) {date * 1e3:.0f} ms, count(zun_from_jdn(jdn)) {zun * 1e3:.0f} ms "
                 f"over {LINES} rows")
    return [row("SQLite zun_from_jdn / date(), 1 M rows", zun / date, 1.0, "lower")]


def measure_js(build_dir: str, notes: list) -> list[dict]:
    require(os.path.join(build_dir, "js", "package", "index.js"), "the JavaScript package")
    out = subprocess.run([program("node"), os.path.join(ROOT, "js", "bench", "ratios.mjs"), build_dir, "--json"],
                         capture_output=True, text=True, check=True).stdout
    result = json.loads(out)
    ns = result["ns"]
    notes.append(f"node {result['node']}: Date {ns['date']:.1f} ns, fromJdn {ns['fromJdn']:.1f} ns, "
                 f"toJdn {ns['toJdn']:.1f} ns a call")
    for what, builtin in (("parse", "Date.parse"), ("format", "Intl.DateTimeFormat")):
        v = ns[what]
        notes.append(f"node: {what} {v['ns']['median']:.1f} ns (fastest {v['ns']['min']:.1f}), "
                     f"{builtin} {v['builtinNs']['median']:.1f} ns (fastest {v['builtinNs']['min']:.1f}) "
                     f"a call; median of the repetitions' ratios {v['median']:.2f}, ratio of the fastest "
                     f"{v['min']:.2f}")
    return result["rows"]


def measure(build_dir: str, notes: list | None = None) -> list[dict]:
    """The hosts' rows, measured on the programs built in build_dir."""
    build_dir = os.path.abspath(build_dir)
    notes = [] if notes is None else notes
    rng = random.Random(16)
    with tempfile.TemporaryDirectory(prefix="zun-host-ratios-") as folder:
        rows = measure_zun_convert(build_dir, folder, rng, notes)
    return rows + measure_sqlite(build_dir, notes) + measure_js(build_dir, notes)


def met(r: dict) -> bool:
    return r["value"] >= r["goal"] if r["better"] == "higher" else r["value"] <= r["goal"]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build"))
    parser.add_argument("--no-build", action="store_true", help="measure what the build tree holds as it is")
    args = parser.parse_args()
    if not args.no_build:
        subprocess.run(["cmake", "--build", args.build_dir, "--target", *BUILD_TARGETS], check=True,
                       stdout=subprocess.DEVNULL)
    notes: list[str] = []
    rows = measure(args.build_dir, notes)
    width = max(len(r["name"]) for r in rows)
    for r in rows:
        sign = ">=" if r["better"] == "higher" else "<="
        print(f"{r['name']:{width}}  {r['value']:7.2f}  goal {sign} {r['goal']:<4g}  "
              f"{'met' if met(r) else 'MISSED'}")
    for note in notes:
        print(f"# {note}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
