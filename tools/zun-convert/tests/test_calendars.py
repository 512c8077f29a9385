#!/usr/bin/env python3
"""zun-convert's calendars: the grids of --month and --year, their JSON, and
the calendar file of --ics.

Usage: test_calendars.py TOOL HEADER CASE

The grids are compared with expected files laid out by hand as a wall
calendar shows a month (month_grid.expected, year_grid.expected). Every other
value comes from the tool's plain conversions (--format, which writes through
the library's formatter, and --gregorian, which reads a Gregorian date back),
from HEADER's month names, or is counted here: the weekday from the JDN (JDN 0
is a Monday) and Gregorian dates by Python's datetime. The ics case parses the
calendar with the icalendar package.
"""
import datetime
import json
import os
import pty
import re
import select
import subprocess
import sys
import time
import tty

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL, HEADER, CASE = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []

# A Gregorian date's proleptic ordinal (datetime's day 1 is 0001-01-01) and its JDN.
ORDINAL_TO_JDN = 1721425
# Reverse video on and off, as a terminal's calendar marks today.
MARK = re.compile(rb"\x1b\[7m(..)\x1b\[27m")


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what)


def run(args, stdin=b"", env=None):
    proc = subprocess.run([TOOL] + args, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=60, env=env)
    return proc.returncode, proc.stdout, proc.stderr


def expected(name):
    with open(os.path.join(HERE, name), "rb") as f:
        return f.read()


def formatted(pattern, texts, gregorian=False):
    """Each date text (or Gregorian date) written by the pattern through the
    tool's --format; None where it is refused."""
    args = (["--gregorian"] if gregorian else []) + ["--format", pattern]
    _, out, _ = run(args, "".join(t + "\n" for t in texts).encode())
    lines = out.decode("utf-8").split("\n")[:-1]
    assert len(lines) == len(texts), lines
    return [None if "\t" in line else line for line in lines]


def month_names():
    with open(HEADER) as f:
        header = f.read()
    return dict((int(n), name) for n, name in re.findall(r'X\((\d+), "(\w+)"\)', header))


def usage_error(args, env=None):
    status, out, err = run(args, env=env)
    check(status == 2 and out == b"" and err.startswith(b"zun-convert: ") and err.endswith(b"\n"),
          "%s: a usage error (2) on standard error only, got %d, %r, %r" % (args, status, out[:100], err))
    return err


def case_grid():
    # A 30-day month from a Wednesday, a refused input, a 29-day month 13, 31
    # days from a Saturday (six weeks), 28 from a Monday (four), and a month
    # of another cycle, whose year names it.
    status, out, _ = run(["--month", "540-1-20", "1-13-1", "540-13-29", "24-1-1", "20-1-1", "1-495-1-20"])
    check(status == 1 and out == expected("month_grid.expected"), "--month: the grids\n%s" % out.decode())
    first = expected("month_grid.expected").split(b"\n\n")[0] + b"\n"
    for args in (["--jdn", "2451963"], ["--gregorian", "2001-01-24"], ["--add", "-1m", "540-2-1"]):
        status, out, _ = run(["--month"] + args)
        check(status == 0 and out == first, "--month %s: the month of 5-540-1-1: %r" % (args, out))
    # A long year: its thirteenth month a row of its own.
    status, out, _ = run(["--year", "5-540-13-29"])
    check(status == 0 and out == expected("year_grid.expected"), "--year 540: the grids\n%s" % out.decode())
    # A short year: twelve months in four rows of three.
    status, out, _ = run(["--year", "541-1-1"])
    headings = [line for line in out.split(b"\n") if line.startswith(b"Mo Tu")]
    names = month_names()
    check(status == 0 and len(headings) == 4 and all(h.count(b"Mo Tu We Th Fr Sa Su") == 3 for h in headings)
          and names[12].encode() in out and names[13].encode() not in out, "--year 541: 12 months: %r" % out)
    # Refused inputs get their rows, as with any output; the year of a far
    # cycle has no day numbers.
    status, out, _ = run(["--year", "1-13-1", "3301-1-1-1"])
    check(status == 1 and out == b"1-13-1\t\t\t\t\tERR_NO_MONTH_13\tyear 1 is short: it has no month 13\n\n"
          b"3301-1-1-1\t\t\t\t\tERR_CYCLE_RANGE\tcycle 3301 is outside -3300 to 3300\n", "--year, refused: %r" % out)
    for args in (["--list", "540-1-1"], ["--month", "--year", "540-1-1"], ["--year", "--list", "540-1-1"],
                 ["--month", "--list", "--json", "540-1-1"], ["--year", "--format", "%Y", "540-1-1"],
                 ["--year=", "540-1-1"], ["--list=1", "--month", "540-1-1"]):
        usage_error(args)


def on_terminal(args, tz):
    """The output of the tool run with its standard output on a terminal."""
    master, slave = pty.openpty()
    tty.setraw(master)
    proc = subprocess.Popen([TOOL] + args, stdin=subprocess.DEVNULL, stdout=slave,
                            env=dict(os.environ, TZ=tz))
    os.close(slave)
    out = b""
    while True:
        ready, _, _ = select.select([master], [], [], 30)
        if not ready:
            proc.kill()
            raise TimeoutError("no output within 30 s: %r" % out)
        try:
            chunk = os.read(master, 4096)
        except OSError:  # EIO: the tool has closed the terminal
            break
        if not chunk:
            break
        out += chunk
    os.close(master)
    proc.wait(timeout=60)
    return out


def case_today():
    # Today is the local date: two zones 26 hours apart never share it, so
    # each marks its own. The month shown is that of today in the first zone;
    # the second zone's today is marked where that month holds it.
    zones = {"ZZZ-14": 14, "ZZZ+12": -12}  # POSIX TZ: the offset west of UTC
    for _ in range(3):  # again if a day begins during the runs
        before = {tz: datetime.datetime.now(datetime.timezone(datetime.timedelta(hours=h))).date()
                  for tz, h in zones.items()}
        shown = before["ZZZ-14"].isoformat()
        outs = {tz: on_terminal(["--gregorian", "--month", shown], tz) for tz in zones}
        year_out = on_terminal(["--gregorian", "--year", shown], "ZZZ-14")
        after = {tz: datetime.datetime.now(datetime.timezone(datetime.timedelta(hours=h))).date()
                 for tz, h in zones.items()}
        if before == after:
            break
    month = formatted("%K-%Y-%-m", [shown], gregorian=True)[0]
    for tz in zones:
        today = formatted("%K-%Y-%-m %e", [after[tz].isoformat()], gregorian=True)[0]
        today_month, today_day = today.split(" ", 1)
        marks = MARK.findall(outs[tz])
        want = [today_day.encode()] if today_month == month else []
        check(marks == want, "TZ=%s: today (%s) marked in %s: %r" % (tz, today, month, outs[tz]))
        plain = MARK.sub(rb"\1", outs[tz]).replace(b"\r\n", b"\n")
        check(plain == run(["--gregorian", "--month", shown])[1], "TZ=%s: the same grid but the mark" % tz)
    today = formatted("%e", [after["ZZZ-14"].isoformat()], gregorian=True)[0]
    check(MARK.findall(year_out) == [today.encode()], "--year on a terminal marks today: %r" % year_out)
    # A month without today, and output into a pipe, have no mark.
    out = on_terminal(["--month", "540-1-1"], "ZZZ-14")
    check(b"\x1b" not in out and b"Astarte 540" in out, "a month without today: no mark: %r" % out)
    for args in (["--today", "--local", "--month"], ["--today", "--local", "--year"]):
        status, out, _ = run(args)
        check(status == 0 and b"\x1b" not in out and b"Mo Tu We" in out, "%s into a pipe: no mark" % args)


def case_year_json():
    names = month_names()
    status, out, _ = run(["--year", "--json", "540-1-1", "541-1-1", "1-495-1-20", "1-13-1"])
    lines = out.decode("ascii").split("\n")
    objects = [json.loads(line) for line in lines[:-1]]
    check(status == 1 and lines[-1] == "" and len(objects) == 4, "--year --json: four lines: %r" % out[:300])
    for obj, (cycle, year, months) in zip(objects, [(5, 540, 13), (5, 541, 12), (1, 495, 13)]):
        firsts = ["%d-%d-%d-1" % (cycle, year, m) for m in range(1, months + 1)]
        following = "%d-%d-1-1" % (cycle, year + 1)
        jdns = [int(j) for j in formatted("%J", firsts + [following])]
        gregorian = formatted("%i", firsts)
        want_months = [{"month": m, "name": names[m], "length": jdns[m] - jdns[m - 1], "date": firsts[m - 1],
                        "jdn": jdns[m - 1], "weekday": jdns[m - 1] % 7 + 1, "gregorian": gregorian[m - 1]}
                       for m in range(1, months + 1)]
        check(list(obj) == ["input", "status", "code", "cycle", "year", "month", "day", "length", "long_year",
                            "months"], "--year --json %s: the members in order: %s" % (firsts[0], list(obj)))
        check(all(list(m) == list(want_months[0]) for m in obj.get("months", [])),
              "--year --json %s: each month's members in order" % firsts[0])
        check([obj.get(k) for k in ("status", "code", "cycle", "year", "length", "long_year")]
              == ["ERR_NONE", 0, cycle, year, jdns[-1] - jdns[0], months == 13] and obj.get("months") == want_months,
              "--year --json %s: %r" % (firsts[0], obj))
    # Before 1 March -4800 a month's first day has no Gregorian date.
    check(objects[2]["months"][0]["gregorian"] is None and objects[2]["months"][1]["gregorian"] == "-4800-03-14",
          "1-495: month 1 begins before the first Gregorian date, month 2 after")
    check(objects[3] == {"input": "1-13-1", "status": "ERR_NO_MONTH_13", "code": 3,
                         "message": "year 1 is short: it has no month 13"}, "--year --json, refused: %r" % objects[3])
    # The year of the date reached: a year on from 5-540-13-29 is 5-541-12-29, clamped.
    status, out, _ = run(["--year", "--json", "--add", "1y", "5-540-13-29"])
    obj = json.loads(out)
    check(status == 0 and [obj.get(k) for k in ("year", "month", "day", "clamped")] == [541, 12, 29, True]
          and list(obj)[-2:] == ["clamped", "months"] and len(obj["months"]) == 12, "--year --json --add: %r" % obj)


def raw_lines(data):
    """The physical lines of a calendar file, each checked to end with CR LF."""
    check(data.endswith(b"\r\n") and data.count(b"\n") == data.count(b"\r\n") == data.count(b"\r"),
          "every line ends with CR LF, and no CR or LF stands alone")
    return data[:-2].split(b"\r\n")


def check_lines(data, what):
    lines = raw_lines(data)
    check(all(len(line) <= 75 for line in lines), "%s: no line is longer than 75 octets" % what)
    for line in lines:
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            check(False, "%s: a fold splits a UTF-8 sequence: %r" % (what, line))
            break
    return lines


def ics(args, epoch=None):
    env = dict(os.environ)
    env.pop("SOURCE_DATE_EPOCH", None)
    if epoch is not None:
        env["SOURCE_DATE_EPOCH"] = epoch
    return run(["--ics"] + args, env=env)


def case_ics():
    import icalendar

    def parse(data):
        return icalendar.Calendar.from_ical(data.decode("utf-8"))

    def events(calendar):
        return calendar.walk("VEVENT")

    # A day of each event, back to the zun date through --gregorian; each
    # event's Gregorian date counted here from the JDN of its UID.
    first_jdn, next_jdn = (int(j) for j in formatted("%J", ["5-540-1-1", "5-541-1-1"]))
    start = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    runs = [ics(["540"]), ics(["540"])]
    end = datetime.datetime.now(datetime.timezone.utc)
    uids = []
    for status, data, _ in runs:
        check(status == 0, "--ics 540: exit status 0")
        check_lines(data, "--ics 540")
        calendar = parse(data)
        check(str(calendar.get("VERSION")) == "2.0" and str(calendar.get("PRODID", "")).startswith("-//zun//"),
              "VERSION 2.0 and a PRODID")
        found = events(calendar)
        uids.append([str(e["UID"]) for e in found])
        check(len(found) == next_jdn - first_jdn, "an event for each of the %d days: %d" % (next_jdn - first_jdn, len(found)))
        dates = [e["DTSTART"].dt for e in found]
        check(all(isinstance(d, datetime.date) and not isinstance(d, datetime.datetime) for d in dates)
              and all(e["DTSTART"].params.get("VALUE") == "DATE" for e in found), "all-day events (VALUE=DATE)")
        want = [datetime.date.fromordinal(first_jdn + i - ORDINAL_TO_JDN) for i in range(len(found))]
        check(dates == want, "each event on the Gregorian date of its day")
        check(all(e["DTEND"].dt == d + datetime.timedelta(days=1) for e, d in zip(found, dates)),
              "each event ends on the next day")
        check([str(e["UID"]) for e in found] == ["day-%d@zun" % (first_jdn + i) for i in range(len(found))],
              "each UID is day-JDN@zun")
        back = formatted("%-d %B %Y", [d.isoformat() for d in dates], gregorian=True)
        check([str(e["SUMMARY"]) for e in found] == back, "each summary is its day's zun date, %-d %B %Y")
        stamps = {e["DTSTAMP"].dt for e in found}
        check(len(stamps) == 1 and start <= min(stamps) <= end, "DTSTAMP: the time of the run in UTC: %s" % stamps)
    check(uids[0] == uids[1] and len(set(uids[0])) == len(uids[0]), "the UIDs are unique and the same in both runs")

    # One event for each month's first day, UIDs apart from the days'.
    status, data, _ = ics(["5-540", "--ics-months"])
    found = events(parse(data))
    back = formatted("%K-%Y-%-m-%-d", [e["DTSTART"].dt.isoformat() for e in found], gregorian=True)
    month_jdns = [int(j) for j in formatted("%J", ["5-540-%d-1" % m for m in range(1, 14)])]
    check(status == 0 and back == ["5-540-%d-1" % m for m in range(1, 14)], "--ics-months: 13 months' first days: %s" % back)
    check([str(e["UID"]) for e in found] == ["month-%d@zun" % j for j in month_jdns], "--ics-months: UIDs month-JDN@zun")
    check([str(e["SUMMARY"]) for e in found] == ["1 %s 540" % month_names()[m] for m in range(1, 14)],
          "--ics-months: summaries")

    # A long pattern: folded lines, never inside a UTF-8 sequence (a run of
    # four-byte characters meets every fold), and the text's ',', ';' and '\'
    # escaped and read back.
    pattern = "%A %-d %B %Y, cycle %K; \\ \u00e9t\u00e9 \u65e5 " + "\U0001F4C5" * 40 + " %i \u00fc" * 4
    assert len(pattern.encode()) <= 256
    status, data, _ = ics(["540", "--ics-months", "--format", pattern])
    lines = check_lines(data, "a long pattern")
    found = events(parse(data))
    want = formatted(pattern, ["5-540-%d-1" % m for m in range(1, 14)])
    check(status == 0 and [str(e["SUMMARY"]) for e in found] == want, "a long pattern's summaries read back")
    check(sum(line.startswith(b" ") for line in lines) >= 13 * 3, "a long summary is folded")
    check(b"SUMMARY:Wednesday 1 Astarte 540\\, cycle 5\\; \\\\ " in data, "',', ';' and '\\' get a backslash")
    status, data, _ = ics(["540", "--format", "%Y\t%B"])
    check(status == 0 and str(events(parse(data))[0]["SUMMARY"]) == "540\tAstarte", "a tab stays in the summary")

    # SOURCE_DATE_EPOCH makes every run the same.
    for epoch in ("1700000000", "253402300799", "0"):
        a, b = ics(["540", "--ics-months"], epoch), ics(["540", "--ics-months"], epoch)
        stamp = datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc).strftime("%Y%m%dT%H%M%SZ")
        check(a[0] == 0 and a == b and a[1].count(b"\r\nDTSTAMP:%s\r\n" % stamp.encode()) == 13,
              "SOURCE_DATE_EPOCH=%s: DTSTAMP %s, every run the same" % (epoch, stamp))
    for epoch in ("", "x", "-1", "+5", " 5", "1e9", "253402300800", "99999999999999999999"):
        status, out, err = ics(["540"], epoch)
        check(status == 2 and out == b"" and err.startswith(b"zun-convert: SOURCE_DATE_EPOCH is "),
              "SOURCE_DATE_EPOCH=%r refused: %d, %r" % (epoch, status, err))

    # The first years whose days are all Gregorian dates of four digits, and
    # the last; the year text read strictly.
    for text, first_date in (("4-228", b"00001109"), ("10-92", None), ("0540", b"20010124"), ("5-0540", b"20010124")):
        status, data, _ = ics([text])
        starts = re.findall(rb"\r\nDTSTART;VALUE=DATE:(\d{8})\r\n", data)
        ends = re.findall(rb"\r\nDTEND;VALUE=DATE:(\d{8})\r\n", data)
        check(status == 0 and (first_date is None or starts[0] == first_date) and ends[-1] <= b"99991231",
              "--ics %s: accepted, its days within 0000 to 9999" % text)
    refused = {"abc": b"not a year of the form [cycle-]year", "5-": b"not a year",
               "-540": b"not a year", "1-2-3": b"not a year", "+540": b"not a year", " 540": b"not a year",
               "540 ": b"not a year", "540-1-1": b"not a year", "\u00e9": b'"\\xc3\\xa9"',
               "0": b"year 0 is outside 1 to 1689", "1690": b"year 1690 is outside 1 to 1689",
               "3301-1": b"cycle 3301 is outside -3300 to 3300", "-3301-1": b"cycle -3301 is outside",
               "1-495": b"year 1-495 begins on JDN -32061, before the first Gregorian date",
               "-5-540": b"year -5-540 begins on JDN", "4-227": b"year 4-227 has days outside the Gregorian "
               b"years 0000 to 9999", "10-93": b"year 10-93 has days outside"}
    for text, message in refused.items():
        err = usage_error(["--ics=" + text])
        check(err.startswith(b"zun-convert: --ics: ") and message in err, "--ics %r: %r" % (text, err))
    for pattern in ("%Y\x01", "%Y\x7f", os.fsdecode(b"%Y\xff"), os.fsdecode(b"\xed\xa0\x80"), os.fsdecode(b"\xc0\xaf"),
                    os.fsdecode(b"\xf4\x90\x80\x80"), os.fsdecode(b"%Y\xe6\x97")):
        err = usage_error(["--ics", "540", "--format", pattern])
        check(b"UTF-8 without control characters" in err, "--ics --format %r: %r" % (pattern, err))
    for args in (["--ics", "540", "540-1-1"], ["--ics", "540", "--json"], ["--ics", "540", "--month"],
                 ["--ics", "540", "--year"], ["--ics", "540", "--today"], ["--ics", "540", "--jdn"],
                 ["--ics", "540", "--gregorian"], ["--ics", "540", "--add", "1d"], ["--ics-months"],
                 ["--ics"], ["--ics="], ["--ics", "540", "--ics-months=1"]):
        usage_error(args)


CASES = {"grid": case_grid, "today": case_today, "year_json": case_year_json, "ics": case_ics}
CASES[CASE]()
if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("all checks passed")
