"""Prints how fast the package converts, as two ratios (lower is faster):

  from_jdn / fromordinal   one zun.Date.from_jdn against one
                           datetime.date.fromordinal of the same day (goal <= 1.5)
  array / loop             zun.from_jdn_array over 1 M JDNs against a Python
                           loop of zun.Date.from_jdn over the same (goal <= 1/20),
                           with the default threads and with one thread

Each time is the fastest of several runs over the same random days of
datetime's years 1 to 9999. Run it with the interpreter that has zun and
numpy installed:  .venv/bin/python bench/python_ratios.py [--days N]
"""

from __future__ import annotations

import argparse
import datetime
import os
import random
import timeit
from typing import Callable

import numpy

import zun

GOALS = {"from_jdn / fromordinal": 1.5, "array / loop": 1 / 20}


def fastest(run: Callable[[], object], repeat: int) -> float:
    return min(timeit.repeat(run, number=1, repeat=repeat))


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0] if __doc__ else None)
    parser.add_argument("--days", type=int, default=1_000_000, help="JDNs per run (1000000)")
    parser.add_argument("--repeat", type=int, default=7, help="runs of each (7)")
    args = parser.parse_args()

    first = zun.Date.from_date(datetime.date.min).jdn
    last = zun.Date.from_date(datetime.date.max).jdn
    rng = random.Random(2001)
    jdns = [rng.randint(first, last) for _ in range(args.days)]
    ordinals = [jdn - first + 1 for jdn in jdns]
    array = numpy.array(jdns)
    from_jdn, fromordinal = zun.Date.from_jdn, datetime.date.fromordinal

    loop = fastest(lambda: [from_jdn(j) for j in jdns], args.repeat)
    ordinal_loop = fastest(lambda: [fromordinal(o) for o in ordinals], args.repeat)
    threads = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    whole = fastest(lambda: zun.from_jdn_array(array), args.repeat)
    single = fastest(lambda: zun.from_jdn_array(array, threads=1), args.repeat)

    per = 1e9 / args.days
    print(f"Date.from_jdn {loop * per:.1f} ns, date.fromordinal {ordinal_loop * per:.1f} ns "
          "(each in a list comprehension)")
    print(f"from_jdn_array {whole * per:.2f} ns per JDN on {threads} threads, "
          f"{single * per:.2f} ns on one")
    for name, value in [("from_jdn / fromordinal", loop / ordinal_loop),
                        ("array / loop", whole / loop)]:
        print(f"{name}: {value:.3f} (goal <= {GOALS[name]:.3g})")
    print(f"array / loop, one thread: {single / loop:.3f}")


if __name__ == "__main__":
    main()
