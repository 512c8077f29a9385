"""Prints how fast the package converts, as ratios (lower is faster):

  from_jdn / fromordinal   one zun.Date.from_jdn against one
                           datetime.date.fromordinal of the same day (goal <= 1.5)
  array / loop             zun.from_jdn_array over 1 M JDNs against a Python
                           loop of zun.Date.from_jdn over the same (goal <= 1/20),
                           with the default threads and with one thread
  astype("zdate") / pandas a pandas column of 10 M JDNs made a zdate column,
                           against the fastest of pandas' own conversions of
                           the same day numbers to datetime64 (goal <= 1.5)
  .zun.format / strftime   .zun.format("%Y-%m-%d") of 1 M dates against
                           .dt.strftime("%Y-%m-%d") of the same days (goal <= 1.0)

Each time of the first two is the fastest of several runs over the same
random days of datetime's years 1 to 9999; the pandas rows take the median of
their runs (the fastest is noted), over random days of datetime64[ns]'s years
1678 to 2261, where both sides hold them. Run it with the interpreter that
has zun, numpy and pandas installed:
  .venv/bin/python bench/python_ratios.py [--days N] [--rows N] [--format-rows N]
"""

from __future__ import annotations

import argparse
import datetime
import os
import random
import statistics
import timeit
from typing import Callable

import numpy

import zun

GOALS = {"from_jdn / fromordinal": 1.5, "array / loop": 1 / 20,
         'astype("zdate") / pandas': 1.5, ".zun.format / strftime": 1.0}


def fastest(run: Callable[[], object], repeat: int) -> float:
    return min(timeit.repeat(run, number=1, repeat=repeat))


def runs(run: Callable[[], object], repeat: int) -> tuple[float, float]:
    """The median and the fastest of the runs."""
    times = timeit.repeat(run, number=1, repeat=repeat)
    return statistics.median(times), min(times)


def pandas_rows(rows: int, format_rows: int, repeat: int) -> None:
    """The pandas rows: zun.pandas against pandas' own conversions of days."""
    import pandas as pd

    import zun.pandas  # noqa: F401  registers "zdate"

    first = zun.Date.from_date(datetime.date(1678, 1, 1)).jdn
    last = zun.Date.from_date(datetime.date(2261, 12, 31)).jdn
    jdns = pd.Series(numpy.random.default_rng(28).integers(first, last + 1, rows))
    epoch = zun.Date.from_date(datetime.date(1970, 1, 1)).jdn
    days = jdns - epoch
    as_days = days.to_numpy().astype("datetime64[D]")
    # pandas' conversions of day numbers; the fastest of them is the baseline.
    conversions = {
        'to_datetime(unit="D", origin="julian")':
            lambda: pd.to_datetime(jdns, unit="D", origin="julian"),
        'to_datetime(unit="D")': lambda: pd.to_datetime(days, unit="D"),
        'Series(datetime64[D]).astype("datetime64[ns]")':
            lambda: pd.Series(as_days).astype("datetime64[ns]"),
    }
    zdate, zdate_min = runs(lambda: jdns.astype("zdate"), repeat)
    timed = {name: runs(run, repeat) for name, run in conversions.items()}
    baseline = min(timed, key=lambda name: timed[name][0])
    base, base_min = timed[baseline]
    print(f'astype("zdate") of {rows:,} JDNs: median {zdate * 1e3:.1f} ms (min '
          f"{zdate_min * 1e3:.1f}); pandas {baseline}: median {base * 1e3:.1f} ms "
          f"(min {base_min * 1e3:.1f})")
    for name, (median, least) in timed.items():
        print(f"  {name}: median {median * 1e3:.1f} ms, min {least * 1e3:.1f}")

    dates = jdns[:format_rows].astype("zdate")
    times = pd.to_datetime(days[:format_rows], unit="D")
    formatted, formatted_min = runs(lambda: dates.zun.format("%Y-%m-%d"), repeat)
    strftime, strftime_min = runs(lambda: times.dt.strftime("%Y-%m-%d"), repeat)
    assert dates.zun.to_gregorian().equals(times)  # the same days on both sides
    print(f'.zun.format("%Y-%m-%d") of {format_rows:,} dates: median {formatted * 1e3:.1f} ms '
          f"(min {formatted_min * 1e3:.1f}); .dt.strftime: median {strftime * 1e3:.1f} ms "
          f"(min {strftime_min * 1e3:.1f})")
    for name, value, least in [('astype("zdate") / pandas', zdate / base, zdate_min / base_min),
                               (".zun.format / strftime", formatted / strftime,
                                formatted_min / strftime_min)]:
        print(f"{name}: {value:.3f} (goal <= {GOALS[name]:.3g}; of the fastest runs "
              f"{least:.3f})")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0] if __doc__ else None)
    parser.add_argument("--days", type=int, default=1_000_000, help="JDNs per run (1000000)")
    parser.add_argument("--repeat", type=int, default=7, help="runs of each (7)")
    parser.add_argument("--rows", type=int, default=10_000_000,
                        help="rows of the pandas column made zdate (10000000)")
    parser.add_argument("--format-rows", type=int, default=1_000_000,
                        help="rows formatted by each side (1000000)")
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
    pandas_rows(args.rows, args.format_rows, args.repeat)


if __name__ == "__main__":
    main()
