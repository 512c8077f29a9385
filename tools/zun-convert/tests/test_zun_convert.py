#!/usr/bin/env python3
"""Runs zun-convert on small fixtures and compares its whole output.

Usage: test_zun_convert.py TOOL HEADER CASE

The expected files hold the calendar's stated values (JDNs, days of the
cycle and Gregorian dates); the JSON cases parse every line and check it
against the same expected rows. The --add cases compare the tool with the
shared table of calendar arithmetic (ZUN_ARITHMETIC). The --format case compares the tool with the
shared table of dates written by a pattern (ZUN_FORMATS, read by
zun_fixture of tests/fixture, which PYTHONPATH holds); the lines case runs the
shared table of line ends (ZUN_LINES), which python3 -m zun's suite runs too. The io case preloads
ZUN_IO_SHIM, which makes reads and allocations fail on cue; the man case
renders ZUN_MAN_PAGE, and the options case compares its options with those of
ZUN_DOCS_PAGE and --help. The many_jdns case converts JDNs of every length in
many blocks and checks each row against what the JDN alone gives (its cycle
and day of the cycle from HEADER's bounds, its Gregorian date counted here).
"""
import datetime
import json
import os
import pty
import random
import re
import select
import signal
import subprocess
import sys
import tempfile
import tty

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL, HEADER, CASE = sys.argv[1], sys.argv[2], sys.argv[3]
TSV_HEADER = b"input\tdate\tday_of_cycle\tjdn\tgregorian\tstatus\tmessage\n"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what)


def run(args, stdin=b""):
    proc = subprocess.run([TOOL] + args, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=60)
    return proc.returncode, proc.stdout, proc.stderr


def fixture(name):
    with open(os.path.join(HERE, name), "rb") as f:
        return f.read()


def input_lines(data):
    """The texts that the tool reads from data: one per line, a line ending with
    LF, CR or CR LF; a UTF-8 byte-order mark at the start skipped."""
    data = data.removeprefix(b"\xef\xbb\xbf")
    lines = re.split(rb"\r\n|\r|\n", data)
    if lines and lines[-1] == b"":
        lines.pop()
    return lines


def converted_row(text, date, day_of_cycle, jdn, gregorian):
    return b"%s\t%s\t%d\t%d\t%s\tERR_NONE\t\n" % (text, date, day_of_cycle, jdn, gregorian)


def refused_row(text, status, message):
    """A refused input's row: the date columns empty."""
    return refusal_line(text, status) + message + b"\n"


def expected_rows(name):
    """The rows of an expected file after its header, split at tabs."""
    lines = fixture(name).decode("ascii").split("\n")
    assert lines[0].startswith("input\t") and lines[-1] == ""
    return [line.split("\t") for line in lines[1:-1]]


def compare_whole(args, stdin, expected_name, expected_status):
    status, out, err = run(args, stdin)
    expected = fixture(expected_name)
    check(status == expected_status, "%s: exit status %d, expected %d" % (args, status, expected_status))
    if out != expected:
        got, want = out.decode("latin-1").split("\n"), expected.decode("latin-1").split("\n")
        for i, (g, w) in enumerate(zip(got, want)):
            if g != w:
                print("line %d differs:\n  got:  %r\n  want: %r" % (i + 1, g, w))
                break
        check(False, "%s: output differs from %s (%d lines, expected %d)" % (args, expected_name, len(got),
                                                                            len(want)))
    check(err == b"", "%s: nothing on standard error, got %r" % (args, err))


def parse_json_lines(out):
    """Parses every output line as one JSON object; all output is ASCII."""
    objects = []
    for i, line in enumerate(out.split(b"\n")[:-1]):
        check(all(b < 0x80 for b in line), "JSON line %d is ASCII" % (i + 1))
        try:
            obj = json.loads(line.decode("ascii", "replace"))
        except ValueError as e:
            check(False, "JSON line %d does not parse: %s: %r" % (i + 1, e, line))
            continue
        check(isinstance(obj, dict), "JSON line %d is an object" % (i + 1))
        objects.append(obj)
    check(out.endswith(b"\n") or out == b"", "JSON output ends with a line feed")
    return objects


def compare_json(texts, objects, rows):
    """Checks each JSON object against the input text and the expected row."""
    check(len(objects) == len(texts) == len(rows), "one JSON object for each input: %d, %d inputs, %d rows"
          % (len(objects), len(texts), len(rows)))
    for text, obj, row in zip(texts, objects, rows):
        where = "JSON for %r" % text
        check(obj.get("input") == text.decode("utf-8", "replace"), where + ": input " + repr(obj.get("input")))
        _, date, day_of_cycle, jdn, gregorian, status, message = row
        if status == "ERR_NONE":
            check(obj.get("status") == "ERR_NONE" and obj.get("code") == 0, where + ": ERR_NONE, code 0")
            check(obj.get("date") == date and obj.get("day_of_cycle") == int(day_of_cycle)
                  and obj.get("jdn") == int(jdn) and obj.get("gregorian") == gregorian,
                  where + ": date %s, day of cycle %s, JDN %s, %s; got %r" % (date, day_of_cycle, jdn,
                                                                            gregorian, obj))
            c, y, m, d = (obj.get(k) for k in ("cycle", "year", "month", "day"))
            check("%s-%s-%s-%s" % (c, y, m, d) == date, where + ": fields match the date")
            check("message" not in obj, where + ": no message")
        else:
            check(date == day_of_cycle == jdn == gregorian == "", where + ": refused, no date columns")
            check(obj.get("status") == status and obj.get("message") == message,
                  where + ": %s, %r; got %r" % (status, message, obj))
            check("gregorian" not in obj, where + ": no Gregorian date")
            if status == "ERR_CE_RANGE":
                # The day has a JDN, only no Gregorian date.
                check("JDN %s " % obj.get("jdn") in message, where + ": the JDN of the refused day")


def case_dates():
    data = fixture("dates.txt")
    compare_whole([], data, "dates.expected", 1)
    # The same texts as arguments, where the shell can pass them: no NUL, no CR.
    texts = input_lines(data)
    rows = expected_rows("dates.expected")
    keep = [i for i, t in enumerate(texts) if b"\0" not in t and b"\r" not in data.split(b"\n")[i]]
    status, out, _ = run(["--"] + [os.fsdecode(texts[i]) for i in keep])
    want = TSV_HEADER.decode() + "".join("\t".join(rows[i]) + "\n" for i in keep)
    check(status == 1, "arguments: exit status 1")
    check(out == want.encode("latin-1"), "arguments: output as from standard input")


def case_dates_json():
    data = fixture("dates.txt")
    status, out, _ = run(["--json"], data)
    check(status == 1, "--json: exit status 1")
    compare_json(input_lines(data), parse_json_lines(out), expected_rows("dates.expected"))


def case_json_bytes():
    # Every byte but the line feed in front of a date, all high bytes in one
    # line, quotes, backslashes and control bytes after the day.
    lines = [bytes([b]) + b"540-1-1" for b in range(1, 256) if b not in (0x0A, 0x0D)]  # not the line ends
    lines += [bytes(range(0x80, 0x100)) + b"-1-1", b'540-1-1"\\"\\\\\x7f\x1b[31m\x08', b"\x00", b"\xff-\xfe-\xfd"]
    status, out, _ = run(["--json"], b"\n".join(lines) + b"\n")
    check(status == 1, "odd bytes: exit status 1")
    objects = parse_json_lines(out)
    check(len(objects) == len(lines), "odd bytes: one object per line (%d, %d lines)" % (len(objects), len(lines)))
    by_text = dict(zip(lines, objects))
    # Read leniently, as the library reads, white space and a '+' before a
    # field are skipped, and bytes after the day are ignored; strictly, the
    # text is not of the form.
    status, out, _ = run(["--json", "--lenient"], b"\n".join(lines) + b"\n")
    lenient = dict(zip(lines, parse_json_lines(out)))
    for b in (0x09, 0x0B, 0x0C, 0x20, ord("+")):
        check(lenient[bytes([b]) + b"540-1-1"].get("jdn") == 2451934, "byte %d before 540-1-1 reads 540" % b)
        check(by_text[bytes([b]) + b"540-1-1"].get("status") == "ERR_TEXT_FORM",
              "byte %d before 540-1-1: ERR_TEXT_FORM" % b)
    for b in range(0x80, 0x100):
        # A byte from 128 to 255 ends the year's field at once: year 0.
        obj = by_text[bytes([b]) + b"540-1-1"]
        check(obj.get("status") == "ERR_YEAR_RANGE" and "\ufffd" in obj.get("input", ""),
              "byte %d before 540-1-1: ERR_YEAR_RANGE, shown as U+FFFD" % b)
    check(lenient[lines[-3]].get("date") == "5-540-1-1" and by_text[lines[-3]]["input"].startswith('540-1-1"\\"')
          and by_text[lines[-3]].get("status") == "ERR_TEXT_FORM", "quotes and control bytes after the day")
    # The same bytes as arguments (no NUL there).
    args = [l for l in lines if b"\0" not in l]
    status, out, _ = run(["--json", "--"] + [os.fsdecode(a) for a in args])
    check(len(parse_json_lines(out)) == len(args) and status == 1, "odd bytes as arguments")
    # The plain-text form keeps one line per input, each with the header's seven columns.
    status, out, _ = run([], b"\n".join(lines) + b"\n")
    text_lines = out.split(b"\n")[1:-1]
    check(len(text_lines) == len(lines), "plain text: one line per input")
    check(all(l.count(b"\t") == 6 and all(0x20 <= c < 0x7F or c == 9 for c in l) for l in text_lines),
          "plain text: printable ASCII with 7 columns")


def case_jdn():
    args = ["--jdn", "2451934", "0", "-829029", "-829030", "-32045", "-32044", "2035538064", "2035538065",
            "-2147483648", "2146654618", "2147483647", "2299160", "2299161", "2451545", "1721060", "+10",
            "010", " 10 ", "abc", "2147483648", "-2147483649", "1.5", "0x10", "+-1", ""]
    compare_whole(args, b"", "jdn.expected", 1)
    rows = expected_rows("jdn.expected")
    texts = [a.encode() for a in args[1:]]
    status, out, _ = run(["--jdn", "--json"], b"\n".join(texts) + b"\n")
    check(status == 1, "--jdn --json: exit status 1")
    objects = parse_json_lines(out)
    compare_json(texts, objects, rows)
    for obj, row in zip(objects, rows):
        if row[5].startswith("ERR_") and row[5] != "ERR_NONE":
            # Refused for its Gregorian date, the JDN still has its zun date.
            check(row[6].startswith(obj.get("date", "?") + ": ") and obj.get("jdn") == int(row[0]),
                  "--jdn --json %s: zun date and JDN of the refused day" % row[0])
        if row[5] == "NOT_A_JDN":
            check("code" not in obj and "date" not in obj, "--jdn --json %r: no code, no date" % row[0])


def header_bounds():
    """zun.h's bounds, by name."""
    with open(HEADER) as f:
        return {name: int(value) for name, value in
                re.findall(r"^#define (ZUN_\w+) \(?(-?\d+)\)?", f.read(), re.M)}


def gregorian_of(jdn):
    """The proleptic Gregorian date of a JDN as ISO 8601 text, counted here on
    its own: whole 400-year cycles from 1 March of year 0 (JDN 1721120)."""
    days = jdn - 1721120
    era, day_of_era = divmod(days, 146097)
    year_of_era = (day_of_era - day_of_era // 1460 + day_of_era // 36524 - day_of_era // 146096) // 365
    day_of_year = day_of_era - (365 * year_of_era + year_of_era // 4 - year_of_era // 100)
    shifted_month = (5 * day_of_year + 2) // 153  # March is 0
    day = day_of_year - (153 * shifted_month + 2) // 5 + 1
    month = shifted_month + 3 if shifted_month < 10 else shifted_month - 9
    year = era * 400 + year_of_era + (month <= 2)
    sign = "" if 0 <= year <= 9999 else ("-" if year < 0 else "+")
    return "%s%04d-%02d-%02d" % (sign, abs(year), month, day)


def case_many_jdns():
    # JDNs of every count of digits and both signs, written as people write
    # them, in blocks on one thread and on four: each row against what the
    # JDN alone tells (its cycle and day of the cycle from zun.h's bounds, its
    # Gregorian date counted here), every date text read back to its JDN, the
    # JSON against the rows.
    b = header_bounds()
    epoch, cycle_days = b["ZUN_EPOCH_JDN"], b["ZUN_CYCLE_DAYS"]
    jdns = {-(2 ** 31), 2 ** 31 - 1, b["ZUN_MIN_JDN"] - 1, b["ZUN_MAX_JDN"] + 1, b["ZUN_FIRST_CE_JDN"] - 1}
    for digits in range(10):
        for near in range(-2, 3):
            jdns |= {10 ** digits + near, -(10 ** digits) - near}
    rng = random.Random(32)
    jdns |= {rng.randint(-(2 ** 31), 2 ** 31 - 1) for _ in range(3000)}
    jdns |= {rng.randint(b["ZUN_FIRST_CE_JDN"], b["ZUN_MAX_JDN"]) for _ in range(20000)}
    jdns = sorted(j for j in jdns if -(2 ** 31) <= j < 2 ** 31) * 3  # several blocks
    forms = ["%d", "+%d", " %d\t", "00%d"]
    inputs = [(forms[i % 4] % j if j >= 0 else "%d" % j).encode() for i, j in enumerate(jdns)]
    data = b"\n".join(inputs) + b"\n"
    dated = {}  # the date text of each JDN that has one
    for threads in ("1", "4"):
        status, out, err = run(["--jdn", "--threads", threads], data)
        rows = [line.split(b"\t") for line in out.split(b"\n")[1:-1]]
        check(status == 1 and err == b"" and len(rows) == len(jdns),
              "--threads %s: one row for each of %d JDNs, got %d" % (threads, len(jdns), len(rows)))
        for text, jdn, row in zip(inputs, jdns, rows):
            where = "--jdn --threads %s %r: %r" % (threads, text, row)
            cycle, day_of_cycle = divmod(jdn - epoch, cycle_days)
            shown, date, row_day, row_jdn, gregorian, status, message = row
            if abs(cycle) > b["ZUN_MAX_CYCLE"]:
                date = message.split(b":")[0]
                check(status == b"ERR_CYCLE_RANGE" and message.endswith(b": cycle %d is outside -%d to %d" % (
                    cycle, b["ZUN_MAX_CYCLE"], b["ZUN_MAX_CYCLE"])), where)
            elif jdn < b["ZUN_FIRST_CE_JDN"]:
                date = message.split(b":")[0]
                check(status == b"ERR_CE_RANGE" and b": JDN %d is before " % jdn in message, where)
                dated[date] = jdn
            else:
                check(status == b"ERR_NONE" and row_day == b"%d" % (day_of_cycle + 1) and row_jdn == b"%d" % jdn
                      and gregorian == gregorian_of(jdn).encode(), where)
                dated[date] = jdn
            check(shown == text.replace(b"\t", b"\\t") and date.rsplit(b"-", 3)[0] == b"%d" % cycle,
                  where + ": the input as it is, the cycle %d" % cycle)
    # JSON: the values of the rows.
    status, out, _ = run(["--jdn", "--json", "--threads", "4"], data)
    objects = parse_json_lines(out)
    check(status == 1 and len(objects) == len(jdns), "--jdn --json: one object for each JDN")
    for text, jdn, obj in zip(inputs, jdns, objects):
        cycle, day_of_cycle = divmod(jdn - epoch, cycle_days)
        beyond = abs(cycle) > b["ZUN_MAX_CYCLE"]
        converted = not beyond and jdn >= b["ZUN_FIRST_CE_JDN"]
        fields = "%s-%s-%s-%s" % tuple(obj.get(k) for k in ("cycle", "year", "month", "day"))
        check(obj.get("input") == text.decode() and obj.get("jdn") == jdn and obj.get("cycle") == cycle
              and obj.get("day_of_cycle") == day_of_cycle + 1 and obj.get("date") == fields
              and (beyond or dated.get(fields.encode()) == jdn)
              and obj.get("gregorian") == (gregorian_of(jdn) if converted else None)
              and obj.get("status") == ("ERR_NONE" if converted else "ERR_CYCLE_RANGE" if beyond else "ERR_CE_RANGE"),
              "--jdn --json %r: %r" % (text, obj))
    # The date texts read back: the same JDNs.
    texts = list(dated)
    _, out, _ = run(["--threads", "4"], b"\n".join(texts) + b"\n")
    rows = [line.split(b"\t") for line in out.split(b"\n")[1:-1]]
    check(len(rows) == len(texts), "date texts read back: one row each")
    for text, row in zip(texts, rows):
        found = re.search(rb"JDN (-?\d+) is before", row[6]) if row[5] == b"ERR_CE_RANGE" else None
        jdn = row[3] if row[5] == b"ERR_NONE" else found.group(1) if found else b"none"
        check(row[1] in (text, b"") and jdn == b"%d" % dated[text], "%r read back: JDN %r" % (text, jdn))


def case_month():
    compare_whole(["--month", "--list", "1-495-1-20", "1-13-1", "5-1-1-29"], b"", "month.expected", 1)
    status, out, _ = run(["--month", "--json", "1-495-1-20"])
    check(status == 0, "--month --json: exit status 0")
    objects = parse_json_lines(out)
    check(len(objects) == 1, "--month --json: one object")
    month = objects[0] if objects else {}
    days = month.get("days", [])
    check(month.get("length") == 30 and month.get("long_year") is True and len(days) == 30,
          "month 1 of year 495 has 30 days in a long year")
    check(len(days) == 30 and days[16].get("jdn") == -32045 and days[16].get("gregorian") is None
          and days[17].get("jdn") == -32044 and days[17].get("gregorian") == "-4800-03-01"
          and days[17].get("date") == "1-495-1-18", "day 17 has no Gregorian date, day 18 is 1 March -4800")
    # The month of a JDN; a far JDN's cycle has no day numbers here.
    status, out, _ = run(["--month", "--list", "--jdn", "0", "2035538065"])
    check(status == 1, "--month --jdn: exit status 1 for the far JDN")
    check(out.startswith(b"Lakshmi 582, cycle 1: month 12, 30 days; year 582 is long (13 months)\n")
          and b"\n*   20        212136    0  -4713-11-24\n" in out
          and out.endswith(b"\n\n2035538065\t\t\t\t\tERR_CYCLE_RANGE\t3301-1-1-1: cycle 3301 is outside -3300 to 3300\n"),
          "--month --jdn 0 2035538065")


def format_rows():
    import zun_fixture  # found on PYTHONPATH
    return zun_fixture.rows(os.environ["ZUN_FORMATS"])


def text_status(row):
    import zun_fixture  # found on PYTHONPATH
    return zun_fixture.text_status(row)


def refusal_line(text, status):
    """The start of the line of a refused input: the input, empty date columns, its
    status, then a message."""
    return text + b"\t\t\t\t\t" + status.encode() + b"\t"


def case_format():
    rows = format_rows()
    # The table's dates as date texts, one run for each good pattern: one line
    # for each input, the text or the refusal, and no header line.
    by_pattern = {}
    for row in rows:
        by_pattern.setdefault(row["pattern"], []).append(row)
    bad_patterns = {row["pattern"]: row["status"] for row in rows if row["status"].startswith("ERR_PATTERN_")}
    for pattern, group in by_pattern.items():
        if pattern in bad_patterns:
            continue
        texts = [b"%d-%d-%d-%d" % (r["cycle"], r["year"], r["month"], r["day"]) for r in group]
        status, out, err = run(["--format", pattern, "--"] + [t.decode() for t in texts])
        lines = out.split(b"\n")
        check(lines[-1] == b"" and len(lines) == len(texts) + 1 and err == b"",
              "--format %r: one line for each of %d inputs, got %r" % (pattern, len(texts), out))
        refused = False
        for text, row, line in zip(texts, group, lines):
            if row["status"] == "ERR_NONE":
                want = row["text"].encode("utf-8")
                check(line == want, "line %d: --format %r %s gives %r, got %r" % (row["line"], pattern, text, want, line))
            else:
                refused = True
                start = refusal_line(text, text_status(row))
                check(line.startswith(start) and len(line) > len(start),
                      "line %d: --format %r %s is refused with %s, got %r" % (row["line"], pattern, text,
                                                                             text_status(row), line))
        check(status == (1 if refused else 0), "--format %r: exit status %d" % (pattern, status))

    # A bad pattern is a usage error, found before any input is read.
    for pattern, name in bad_patterns.items():
        status, out, err = run(["--format", pattern, "540-1-1"])
        check(status == 2 and out == b"" and name.encode() in err,
              "--format %r: usage error naming %s, got %d, %r" % (pattern, name, status, err))
    for args in (["--format", "%Y", "--json"], ["--json", "--format", "%Y"],
                 ["--format", "%Y", "--month"], ["--month", "--format=%Y"]):
        status, out, err = run(args + ["540-1-1"], b"540-1-1\n")
        check(status == 2 and out == b"" and err != b"", "%r is a usage error (2), got %d" % (args, status))
    # A line end, which the tool itself reads as one, would split an input's line.
    for pattern in ("%Y\n%m", "%Y\r%m", "\r", "%-d %B %Y\r\n"):
        for args in (["--format", pattern, "540-1-1"], ["--format=" + pattern]):
            status, out, err = run(args, b"540-1-1\n")
            check(status == 2 and out == b"" and b"a line end (line feed or carriage return)" in err,
                  "%r is a usage error (2), got %d, %r" % (args, status, err))

    # JDNs, and what is none: the refusal names the zun date of the JDN.
    status, out, _ = run(["--jdn", "--format", "%K-%Y-%-m-%-d %A %i", "2451934", "0", "-32045", "2035538065",
                          "abc"])
    check(status == 1 and out == b"5-540-1-1 Wednesday 2001-01-24\n1-582-12-20 Monday -4713-11-24\n"
          + refused_row(b"-32045", "ERR_CE_RANGE", b"1-495-1-17: JDN -32045 is before the first Gregorian date, "
                        b"1 March -4800 (JDN -32044)")
          + refused_row(b"2035538065", "ERR_CYCLE_RANGE", b"3301-1-1-1: cycle 3301 is outside -3300 to 3300")
          + refused_row(b"abc", "NOT_A_JDN", b"not an integer JDN from -2147483648 to 2147483647"),
          "--jdn --format: %r" % out)

    # Standard input in blocks, on one thread and on several: the lines stay
    # those of the inputs, in their order, refusals and odd bytes among them.
    pattern = "%A, %-d %B %Y"
    texts = [b"540-1-1", b"5-540-1-31", b"", b"3300-1689-13-29", b"\xff-1-1", b"1-495-1-17\r"]
    _, once, _ = run(["--format", pattern], b"\n".join(texts) + b"\n")
    check(once.split(b"\n")[:-1] == [b"Wednesday, 1 Astarte 540", refusal_line(b"5-540-1-31", "ERR_DAY_RANGE")
                                     + b"day 31 is outside 1 to 30, the days of month 1 of year 540",
                                     refusal_line(b"", "ERR_EMPTY_TEXT") + b"the text is empty",
                                     b"Monday, 29 Maat 1689", refusal_line(b"\\xff-1-1", "ERR_YEAR_RANGE")
                                     + b"year 0 is outside 1 to 1689", b"Tuesday, 17 Astarte 495"],
          "--format from standard input: %r" % once)
    copies = 1 + (4 << 20) // len(once)
    for threads in (["--threads", "1"], ["--threads", "3"]):
        status, out, err = run(["--format", pattern] + threads, (b"\n".join(texts) + b"\n") * copies)
        check(status == 1 and err == b"" and out == once * copies,
              "%s --format, many lines: the lines of one run, %d times" % (threads, copies))


# Gregorian dates in ISO 8601 form: the converted ones with their row, the
# others with their status. The ends are 1 March -4800 and the last day of
# cycle 3300.
GREGORIAN = [
    ("2001-01-24", "5-540-1-1", 196494, 2451934),
    ("-4713-11-24", "1-582-12-20", 212136, 0),
    ("1463-02-01", "5-1-1-1", 1, 2255441),
    ("2000-02-29", "5-539-1-25", 196164, 2451604),  # 2000 is a leap year, 1900 is not
    ("0000-02-29", None, None, 1721119),  # year 0 too
    ("+2001-01-24", "5-540-1-1", 196494, 2451934),  # a sign before four digits
    ("-4800-03-01", "1-495-1-18", 180092, -32044),
    ("+5568401-10-29", "3300-1689-13-29", 616894, 2035538064),
    ("-4800-02-29", "ERR_CE_RANGE"),
    ("-99999999999-01-01", "ERR_CE_RANGE"),
    ("+5568401-10-30", "ERR_CYCLE_RANGE"),
    ("+999999999999-12-31", "ERR_CYCLE_RANGE"),
    # Years too long to hold keep their own leap years: 29 February is a day
    # (beyond the range) in a leap year, and no day in another.
    ("+100000400-02-29", "ERR_CYCLE_RANGE"),
    ("+100000001-02-29", "NOT_A_GREGORIAN_DATE"),
    ("-100000001-02-29", "NOT_A_GREGORIAN_DATE"),
    ("-100000000000000000000000-02-29", "ERR_CE_RANGE"),
    ("+100000000000000000000100-02-29", "NOT_A_GREGORIAN_DATE"),
    ("1900-02-29", "NOT_A_GREGORIAN_DATE"),
    ("2001-02-30", "NOT_A_GREGORIAN_DATE"),
    ("2001-04-31", "NOT_A_GREGORIAN_DATE"),
    ("2001-13-01", "NOT_A_GREGORIAN_DATE"),
    ("2001-00-10", "NOT_A_GREGORIAN_DATE"),
    ("2001-01-00", "NOT_A_GREGORIAN_DATE"),
    ("2001-1-24", "NOT_A_GREGORIAN_DATE"),
    ("12001-01-24", "NOT_A_GREGORIAN_DATE"),  # five digits need a sign
    ("+123-01-24", "NOT_A_GREGORIAN_DATE"),
    ("20010124", "NOT_A_GREGORIAN_DATE"),
    (" 2001-01-24", "NOT_A_GREGORIAN_DATE"),
    ("2001-01-24 ", "NOT_A_GREGORIAN_DATE"),
    ("2001-01-24T00", "NOT_A_GREGORIAN_DATE"),  # a time of day is hours and minutes
    ("2001/01/24", "NOT_A_GREGORIAN_DATE"),
    ("540-1-1", "NOT_A_GREGORIAN_DATE"),
    ("", "NOT_A_GREGORIAN_DATE"),
]


def written_back(text):
    """The Gregorian column of a converted ISO date: the text, but no '+' before
    a year of four digits."""
    return text[1:] if text.startswith("+") and len(text) == 11 else text


def check_gregorian_json(objects):
    check(len(objects) == len(GREGORIAN), "--gregorian --json: one object per input")
    for case, obj in zip(GREGORIAN, objects):
        if len(case) == 4:
            text, date, _, jdn = case
            check(obj.get("status") == "ERR_NONE" and obj.get("jdn") == jdn
                  and obj.get("gregorian") == written_back(text) and date in (None, obj.get("date")),
                  "--gregorian --json %s: %r" % (text, obj))
        else:
            check(obj.get("status") == case[1] and "date" not in obj and obj.get("message"),
                  "--gregorian --json %s: %s, no date, got %r" % (case[0], case[1], obj))


def case_gregorian():
    texts = [case[0] for case in GREGORIAN]
    status, out, err = run(["--gregorian", "--"] + texts)
    check(status == 1 and err == b"", "--gregorian: exit status 1, nothing on standard error")
    rows = out.decode().split("\n")
    check(rows[0] + "\n" == TSV_HEADER.decode() and rows[-1] == "" and len(rows) == len(texts) + 2,
          "--gregorian: a row for each input")
    for case, row in zip(GREGORIAN, rows[1:]):
        columns = row.split("\t")
        text = case[0]
        if len(case) == 4:
            _, date, day_of_cycle, jdn = case
            want = [text, date, str(day_of_cycle), str(jdn), written_back(text), "ERR_NONE", ""]
            if date is None:
                check(columns[3] == str(jdn) and columns[4] == text and columns[5] == "ERR_NONE",
                      "--gregorian %s: JDN %d, got %r" % (text, jdn, row))
            else:
                check(columns == want, "--gregorian %s: %r, got %r" % (text, want, columns))
        else:
            check(columns[:6] == [text, "", "", "", "", case[1]] and columns[6] != "",
                  "--gregorian %r: %s with a message, got %r" % (text, case[1], row))
    # The same from standard input, on one thread and on several, and as JSON.
    data = "".join(t + "\n" for t in texts).encode()
    for threads in (["--threads", "1"], ["--threads", "3"]):
        status, stdin_out, _ = run(["--gregorian"] + threads, data * 20000)
        check(status == 1 and stdin_out == TSV_HEADER + out[len(TSV_HEADER):] * 20000,
              "--gregorian %s from standard input: the rows of the arguments" % threads)
    status, out, _ = run(["--gregorian", "--json"], data)
    check(status == 1, "--gregorian --json: exit status 1")
    check_gregorian_json(parse_json_lines(out))
    # --format and --month read the same dates.
    status, out, _ = run(["--gregorian", "--format", "%K-%Y-%-m-%-d %i", "--", "1463-02-01", "-4800-02-29", "x"])
    check(status == 1 and out.split(b"\n")[0] == b"5-1-1-1 1463-02-01"
          and out.split(b"\n")[1].startswith(refusal_line(b"-4800-02-29", "ERR_CE_RANGE"))
          and out.split(b"\n")[2].startswith(refusal_line(b"x", "NOT_A_GREGORIAN_DATE")), "--gregorian --format: %r" % out)
    status, out, _ = run(["--gregorian", "--month", "--list", "-4713-11-24"])
    check(status == 0 and out.startswith(b"Lakshmi 582, cycle 1: month 12, 30 days;")
          and b"\n*   20        212136    0  -4713-11-24\n" in out, "--gregorian --month: %r" % out)
    # One mode of input at a time.
    status, out, err = run(["--gregorian", "--jdn", "0"])
    check(status == 2 and out == b"" and err.startswith(b"zun-convert: "), "--gregorian --jdn: usage error")


def tsv_rows(out):
    """The rows of a TSV output after its header, each its seven columns."""
    lines = out.decode("latin-1").split("\n")
    check(lines[0] + "\n" == TSV_HEADER.decode() and lines[-1] == "", "a TSV header and whole lines")
    return [line.split("\t") for line in lines[1:-1]]


def hinted(message, text):
    """The message of a refused text, with the Gregorian hint when the text is one."""
    return message, "%s; %s reads as a Gregorian date: use --gregorian" % (message, text)


def read_as(got, want):
    """Whether a row's status is that of a text read as the table says: a
    date read may still have no Gregorian date (ERR_CE_RANGE), or lie beyond
    the cycles that the tool converts (ERR_CYCLE_RANGE)."""
    return got == want or (want == "ERR_NONE" and got in ("ERR_CE_RANGE", "ERR_CYCLE_RANGE"))


def case_reading():
    # Strictly by default and with --lenient as the library reads: the
    # shared table's texts, as arguments (a NUL cannot be one).
    import zun_fixture  # found on PYTHONPATH
    texts = [r for r in zun_fixture.rows(os.environ["ZUN_FIXTURE"]) if r["kind"] == "text" and "\0" not in r["text"]]
    args = ["--"] + [r["text"] for r in texts]
    for options, column in (([], "strict"), (["--lenient"], "status")):
        _, out, err = run(options + args)
        rows = tsv_rows(out)
        check(len(rows) == len(texts) and err == b"", "%s: a row for each text" % options)
        for r, row in zip(texts, rows):
            want = r[column]
            check(read_as(row[5], want), "%s %r: %s, got %r" % (options, r["text"], want, row))
            if want == "ERR_TEXT_FORM":
                check(row[6] in hinted("not a date text of the form [cycle-]year-month-day", r["text"]),
                      "%r: ERR_TEXT_FORM's words, got %r" % (r["text"], row[6]))
            elif row[5] == "ERR_NONE":
                check(row[1] == "%d-%d-%d-%d" % (r["cycle"], r["year"], r["month"], r["day"]),
                      "%s %r: the date, got %r" % (options, r["text"], row))
    # A NUL in a line ends the library's reading, not the line.
    data = b"540-1-1\0\n540-1-1\0x\n"
    _, out, _ = run(["--json"], data)
    check([(o.get("status"), o.get("code")) for o in parse_json_lines(out)] == [("ERR_TEXT_FORM", 104)] * 2,
          "a NUL in the line: ERR_TEXT_FORM, got %r" % out)
    _, out, _ = run(["--json", "--lenient"], data)
    check([o.get("date") for o in parse_json_lines(out)] == ["5-540-1-1"] * 2, "--lenient: to the NUL, got %r" % out)

    # By a pattern: the shared table, each pattern's texts at once, as rows and as JSON.
    by_pattern = {}
    for r in zun_fixture.rows(os.environ["ZUN_PARSES"]):
        if "\0" not in r["text"] + r["pattern"]:
            by_pattern.setdefault(r["pattern"], []).append(r)
    for pattern, cases in by_pattern.items():
        args = ["--pattern", pattern, "--"] + [r["text"] for r in cases]
        status, out, err = run(args)
        if cases[0]["status"].startswith("ERR_PATTERN_"):
            # The pattern's own fault, before any output.
            shown = pattern.encode().decode("latin-1")
            check(status == 2 and out == b"" and err.decode("latin-1") == 'zun-convert: invalid pattern "%s": %s\n'
                  "zun-convert: see zun-convert --help\n" % (shown, cases[0]["message"]) or len(pattern) > 64
                  or not shown.isprintable(), "--pattern %r: a usage error, got %d %r" % (pattern, status, err))
            continue
        rows = tsv_rows(out)
        _, json_out, _ = run(["--json"] + args)
        objects = parse_json_lines(json_out)
        check(len(rows) == len(objects) == len(cases), "--pattern %r: a row and an object for each text" % pattern)
        for r, row, obj in zip(cases, rows, objects):
            where = "--pattern %r %r" % (pattern, r["text"])
            check(row[5] == obj.get("status") and read_as(row[5], r["status"]),
                  "%s: %s, got %r %r" % (where, r["status"], row, obj))
            if r["status"] == "ERR_NONE":
                date = "%d-%d-%d-%d" % (r["cycle"], r["year"], r["month"], r["day"])
                check(obj.get("date") == date, "%s: %s, got %r" % (where, date, obj))
            if row[5] == "ERR_NONE":
                check(row[1] == obj.get("date"), "%s: the date, got %r" % (where, row))
            elif r["status"] != "ERR_NONE":
                check(row[6] == obj.get("message") and row[6] in hinted(r["message"], r["text"]),
                      "%s: %r, got %r %r" % (where, r["message"], row[6], obj.get("message")))
    # In the other modes too: --format, --add, --month.
    args = ["--pattern", "%-d %B %Y", "--", "1 Astarte 540", "1 Astarte 540x"]
    status, out, _ = run(["--format", "%J"] + args)
    check(status == 1 and out == b"2451934\n" + refused_row(b"1 Astarte 540x", "ERR_TEXT_MISMATCH",
                                                             b"the text goes on at byte 13, past the end of the pattern"),
          "--pattern --format: %r" % out)
    status, out, _ = run(["--add", "1d"] + args[:-1])
    check(status == 0 and tsv_rows(out)[0][1] == "5-540-1-2", "--pattern --add 1d: %r" % out)
    status, out, _ = run(["--month", "--list"] + args[:-1])
    check(status == 0 and b"\n*    1" in out, "--pattern --month: %r" % out)

    # Gregorian dates and date-times: the shared table through --gregorian.
    cases = [r for r in zun_fixture.datetime_rows(os.environ["ZUN_DATETIMES"]) if "\0" not in r["text"]]
    _, out, _ = run(["--gregorian", "--"] + [r["text"] for r in cases])
    rows = tsv_rows(out)
    check(len(rows) == len(cases), "--gregorian: a row for each date-time")
    for r, row in zip(cases, rows):
        if r["date"] is None:
            check(row[5] == "NOT_A_GREGORIAN_DATE", "--gregorian %r: refused, got %r" % (r["text"], row))
        else:
            check(row[4] == r["date"] or row[5] in ("ERR_CE_RANGE", "ERR_CYCLE_RANGE"),
                  "--gregorian %r: %s, got %r" % (r["text"], r["date"], row))
            year, month, day = zun_fixture.gregorian_date(r["date"])
            if 1 <= year <= 9999:
                check(row[3] == str(datetime.date(year, month, day).toordinal() + 1721425),
                      "--gregorian %r: the JDN of %s" % (r["text"], r["date"]))

    # The hint for a Gregorian date, where a zun date is read; none where a
    # Gregorian date or a JDN is.
    status, out, _ = run(["--", "2026-12-25", "1463-02-01 10:00", "1463-02-01"])
    check(status == 1 and [row[5:] for row in tsv_rows(out)] == [
        ["ERR_YEAR_RANGE", "year 2026 is outside 1 to 1689; 2026-12-25 reads as a Gregorian date: use --gregorian"],
        ["ERR_TEXT_FORM", "not a date text of the form [cycle-]year-month-day; 1463-02-01 10:00 reads as a "
                          "Gregorian date: use --gregorian"],
        ["ERR_NONE", ""]], "the Gregorian hint: %r" % out)
    _, out, _ = run(["--jdn", "2026-12-25"])
    check(b"reads as a Gregorian date" not in out, "no hint with --jdn: %r" % out)

    # Usage errors, before any output.
    for args, message in (
            (["--pattern", "%Y-%H", "540"], 'invalid pattern "%Y-%H": unknown directive %H at byte 3'),
            (["--pattern=%Y", "540"], 'invalid pattern "%Y": the pattern names no whole date: it needs %Y with '
                                      "a month and a day, %Y with %j, %J, %Q or %i"),
            (["--lenient", "--pattern", "%J", "2451934"], None),
            (["--pattern", "%J", "--jdn", "2451934"], None),
            (["--lenient", "--gregorian", "2001-01-24"], None)):
        status, out, err = run(args, b"540-1-1\n")
        check(status == 2 and out == b"" and err.startswith(b"zun-convert: ")
              and (message is None or err == b"zun-convert: %s\nzun-convert: see zun-convert --help\n"
                   % message.encode()), "%s: a usage error, got %d %r" % (args, status, err))


def today_of(args, env=None):
    """Runs the tool with --today --json and args; the date it gave, and the
    dates that the run could have seen (the day it started, or the next)."""
    proc = subprocess.run([TOOL, "--today", "--json"] + args, input=b"540-1-1\n", stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60, env=env)
    return proc.returncode, proc.stdout, proc.stderr


def case_today():
    def accepted(zone):
        start = datetime.datetime.now(zone).date()
        return {start.isoformat(), (start + datetime.timedelta(days=1)).isoformat()}

    # The date in TZ, as date(1) tells it (--local says so too); with -u or
    # --utc, UTC's whatever the time zone. 14 hours ahead of UTC and 12 behind,
    # one of them is another date than UTC's at any hour.
    for tz, hours in (("XYZ-14", 14), ("XYZ+12", -12)):
        env = dict(os.environ, TZ=tz)
        here = datetime.timezone(datetime.timedelta(hours=hours))
        for args, zone in (([], here), (["--local"], here), (["-u"], datetime.timezone.utc),
                           (["--utc"], datetime.timezone.utc)):
            want = accepted(zone)
            status, out, err = today_of(args, env)
            objects = parse_json_lines(out)
            # Standard input is not read: one object, today's.
            check(status == 0 and err == b"" and len(objects) == 1 and objects[0].get("gregorian") in want
                  and objects[0].get("input") == objects[0].get("gregorian"),
                  "TZ=%s --today %s: one of %s, got %r" % (tz, args, sorted(want), out))
            if objects:
                got = datetime.date.fromisoformat(objects[0]["gregorian"])
                check(objects[0].get("jdn") == got.toordinal() + 1721425, "TZ=%s --today %s: the JDN of the day" % (tz, args))
    status, out, _ = run(["--today", "--format", "%i"])
    check(status == 0 and out.decode().rstrip("\n") in accepted(None), "--today --format %%i: %r" % out)
    status, out, _ = run(["--today", "--month", "--list"])
    check(status == 0 and b"\n*" in out, "--today --month marks the day")
    for args in (["--today", "540-1-1"], ["--local"], ["--local", "540-1-1"], ["--today", "--jdn"],
                 ["--today", "--gregorian"], ["--today="], ["-u"], ["--today", "--utc", "--local"]):
        status, out, err = run(args)
        check(status == 2 and out == b"" and err.startswith(b"zun-convert: "), "%s: usage error, got %d, %r"
              % (args, status, err))


def case_cli():
    with open(HEADER) as f:
        header = f.read()
    version = ".".join(re.search(r"#define ZUN_VERSION_%s (\d+)" % p, header).group(1)
                       for p in ("MAJOR", "MINOR", "PATCH"))
    for flag in ("--version", "-V"):
        status, out, _ = run([flag])
        check(status == 0 and out == ("zun-convert (zun) %s\n" % version).encode(), "%s: %r" % (flag, out))
    # --help: the options, the forms of an input and where the rest is told.
    status, out, _ = run(["--help"])
    check(status == 0 and b"\nOptions:\n" in out and b"\nInputs:\n" in out and b"man zun-convert" in out,
          "--help: %r" % out)
    wide = [line for line in out.decode().split("\n") if len(line) > 80]
    check(not wide, "--help fits 80 columns: %s" % wide)
    # A flag's value, also an empty one, is a usage error; a date text that
    # looks like an option gets the hint to put "--" before it.
    hint = b"put -- before inputs that begin with '-'"
    # Every line on standard error begins with the tool's name.
    for bad, hinted in ((["--bogus"], False), (["-x-1-1"], True), (["--1-2-3"], True), (["-+5-1-1-1"], True),
                        (["540-1-1", "--json=1"], False), (["540-1-1", "--json="], False),
                        (["--month=5-540-1-1"], False), (["--line-buffered=", "540-1-1"], False),
                        (["--format", "%Q %"], False), (["--threads", "5000"], False), (["--format"], False)):
        status, out, err = run(bad)
        lines = err.split(b"\n")
        check(status == 2 and out == b"" and len(lines) > 1 and lines[-1] == b""
              and all(l.startswith(b"zun-convert: ") for l in lines[:-1]) and (hint in err) == hinted,
              "%s is a usage error (2)%s, got %d, %r" % (bad, " with the hint" if hinted else "", status, err))
    # Each usage error in the tool's words, whatever finds it; short options
    # and joined values read as their long forms.
    for args, message in ((["--json=1"], "--json takes no value"), (["540-1-1", "--json="], "--json takes no value"),
                          (["-j=5"], "-j takes no value"), (["--today", "-u=1"], "-u takes no value"),
                          (["--foo"], "unknown option --foo"), (["-gx", "1"], "unknown option -x"),
                          (["--jso\x1b[J"], "unknown option --jso\\x1b[J"),
                          (["--1-2-3"], "unknown option --1-2-3"),
                          (["--lenient", "--pattern", "%Y"], "--lenient and --pattern exclude each other"),
                          (["-g", "-j", "1"], "--gregorian and --jdn exclude each other"),
                          (["-gj", "1"], "--gregorian and --jdn exclude each other"),
                          (["-f", "%Y", "--json", "540-1-1"], "--json and --format exclude each other"),
                          (["-m", "-y", "540-1-1"], "--month and --year exclude each other"),
                          (["--list", "540-1-1"], "--list works only with --month"),
                          (["--utc"], "--utc works only with --today"),
                          (["-t", "540-1-1"], "--today takes no INPUT"), (["--ics", "540", "1"], "--ics takes no INPUT"),
                          (["--format"], "--format needs a PATTERN"), (["540-1-1", "-f"], "-f needs a PATTERN"),
                          (["--threads", "5000"], '--threads: "5000" is not a count from 0 to 1024'),
                          (["--threads", "x"], '--threads: "x" is not a count from 0 to 1024')):
        status, out, err = run(args)
        check(status == 2 and out == b"" and err.decode("utf-8", "replace").split("\n")[0] == "zun-convert: " + message,
              "%s: %r, got %d, %r" % (args, message, status, err))
    # The short options do what their long ones do.
    for short, long in ((["-g", "2001-01-24"], ["--gregorian", "2001-01-24"]), (["-j", "2451934"], ["--jdn", "2451934"]),
                        (["-f%Y", "540-1-1"], ["--format", "%Y", "540-1-1"]), (["-t", "-u"], ["--today", "--utc"]),
                        (["-m", "540-1-1"], ["--month", "540-1-1"]), (["-y", "540-1-1"], ["--year", "540-1-1"]),
                        (["-gf", "%Y", "2001-01-24"], ["--gregorian", "--format=%Y", "2001-01-24"])):
        got, want = run(short), run(long)
        check(got == want and got[0] == 0 and got[1], "%s as %s: %r, got %r" % (short, long, want, got))
    status, out, _ = run(["--", "--1-2-3", "-+5-1-1-1"])
    rows = out.split(b"\n")
    check(len(rows) == 4 and rows[1].startswith(b"--1-2-3\t") and rows[2].startswith(b"-+5-1-1-1\t")
          and all(r.count(b"\t") == 6 for r in rows[:3]), "after '--' they are inputs: %r" % out)
    status, out, _ = run([], b"")
    check(status == 0 and out == TSV_HEADER, "no input: the header only")
    status, out, _ = run(["540-1-1", "--", "-5-540-1-1"])
    check(status == 1 and out.endswith(refused_row(b"-5-540-1-1", "ERR_CE_RANGE", b"JDN -3717006 is before the "
                                                   b"first Gregorian date, 1 March -4800 (JDN -32044)")),
          "'--' before a negative cycle")
    status, _, _ = run(["540-1-1", "5-1-1-1"])
    check(status == 0, "all converted: exit status 0")
    if os.path.exists("/dev/full"):
        for args in (["540-1-1"], ["--help"]):
            with open("/dev/full", "wb") as full:
                proc = subprocess.run([TOOL] + args, stdin=subprocess.DEVNULL, stdout=full,
                                      stderr=subprocess.PIPE, timeout=60)
            check(proc.returncode == 2 and proc.stderr.startswith(b"zun-convert: cannot write"),
                  "%s into a full device: exit status 2, got %d" % (args, proc.returncode))


def case_man():
    # The page renders without a warning, fits 80 columns and has the usual
    # sections.
    page = os.environ["ZUN_MAN_PAGE"]
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    env.pop("MANPAGER", None)
    env.pop("PAGER", None)
    proc = subprocess.run(["man", "--warnings", "-l", page], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60)
    text = proc.stdout.decode("utf-8")
    check(proc.returncode == 0 and proc.stderr == b"" and text, "man -l: status %d, %r" % (proc.returncode, proc.stderr))
    check(all(len(line) <= 80 for line in text.split("\n")), "man -l: lines of at most 80 columns")
    proc = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", page], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60)
    check(proc.returncode == 0 and proc.stderr == b"", "groff -ww: no warning, got %r" % proc.stderr)
    sections = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "OUTPUT", "EXIT STATUS", "EXAMPLES", "SEE ALSO"]
    headings = [line for line in text.split("\n") if line in sections]
    check(headings == sections, "man: the sections %s, got %s" % (sections, headings))
    # A backslash written as \e sits right before the letter it escapes.
    check("\\ t" not in text and "\\t, \\n, \\r, \\\\ or \\xNN" in text,
          "man: the escapes of the input shown as the tool writes them")


def case_options():
    # What each option means is told twice, in the manual page and on the docs
    # page, and listed by --help: the three name the same long options. The
    # page's are the tags of its OPTIONS section; the docs page's those named
    # in its text, its examples left out.
    with open(os.environ["ZUN_MAN_PAGE"]) as f:
        roff = f.read()
    options_roff = roff[roff.index("\n.SH OPTIONS\n"):roff.index("\n.SH OUTPUT\n")]
    in_man = {o.replace("\\-", "-") for tag in re.findall(r"^\.TP\n(.*)$", options_roff, re.M)
              for o in re.findall(r"\\-\\-[a-z](?:[a-z]|\\-)*", tag)}
    with open(os.environ["ZUN_DOCS_PAGE"]) as f:
        prose = re.sub(r"^```.*?^```$", "", f.read(), flags=re.M | re.S)
    in_docs = {o for code in re.findall(r"`([^`]+)`", prose) for o in re.findall(r"--[a-z][a-z-]*", code)}
    _, out, _ = run(["--help"])
    help_options = out.decode().split("\nOptions:\n")[1].split("\n\n")[0]
    in_help = {o for line in help_options.split("\n") if line.startswith("  -")
               for o in line.split()[0].split(",") if o.startswith("--")}
    check(len(in_help) > 10, "--help lists its options: %s" % sorted(in_help))
    for where, names in (("the manual page", in_man), ("docs/zun-convert.md", in_docs)):
        check(names == in_help, "%s and --help name the same options: only in --help %s, only in %s %s"
              % (where, sorted(in_help - names), where, sorted(names - in_help)))
    # The short options: each tag of the page names an option's short and long
    # forms as --help pairs them ("-g, --gregorian" and "-g,--gregorian").
    pairs_help = {tuple(line.split()[0].split(",")) for line in help_options.split("\n")
                  if re.match(r"  -[a-zA-Z],--", line)}
    pairs_man = {tuple(o.replace("\\-", "-") for o in m) for tag in re.findall(r"^\.TP\n(.*)$", options_roff, re.M)
                 for m in re.findall(r"(\\-[a-zA-Z])(?:\\f[BIR]|\W)+(\\-\\-[a-z](?:[a-z]|\\-)*)", tag)}
    check(len(pairs_help) >= 8 and pairs_man == pairs_help, "the page's short options %s, --help's %s"
          % (sorted(pairs_man), sorted(pairs_help)))
    # The completion offers every name that --help lists.
    with open(os.environ["ZUN_COMPLETION"]) as f:
        script = f.read()
    words = set(re.search(r"compgen -W '([^']*)'", script).group(1).split())
    in_help_all = {o for line in help_options.split("\n") if line.startswith("  -") for o in line.split()[0].split(",")}
    check(words == in_help_all, "the completion's words are --help's: only in --help %s, only in the completion %s"
          % (sorted(in_help_all - words), sorted(words - in_help_all)))


def case_completion():
    # The completion, sourced in bash, completes as a user's Tab does: each
    # line the words of COMPREPLY for the command line given, the cursor at
    # its last word.
    def completed(*line):
        script = ('source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); '
                  '_zun_convert; printf "%s\\n" "${COMPREPLY[@]}"')
        proc = subprocess.run(["bash", "--norc", "--noprofile", "-c", script, "bash", os.environ["ZUN_COMPLETION"],
                               "zun-convert"] + list(line), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=60)
        check(proc.returncode == 0 and proc.stderr == b"", "%s: status %d, %r" % (line, proc.returncode, proc.stderr))
        return sorted(w for w in proc.stdout.decode().split("\n") if w)
    for line, want in ((("--gr",), ["--gregorian"]), (("--ics",), ["--ics", "--ics-months"]),
                       (("--json", "--li"), ["--line-buffered", "--list"]), (("-g",), ["-g"]),
                       (("--format", "--"), []), (("--add", "-"), []), (("--", "--gr"), []), (("540",), []),
                       (("--bogus",), [])):
        got = completed(*line)
        check(got == want, "zun-convert %s<Tab>: %s, got %s" % (" ".join(line), want, got))
    check(len(completed("-")) > 20, "zun-convert -<Tab>: every option")
    proc = subprocess.run(["bash", "--norc", "--noprofile", "-c", 'source "$1"; complete -p zun-convert', "bash",
                           os.environ["ZUN_COMPLETION"]], stdout=subprocess.PIPE, timeout=60)
    check(proc.stdout == b"complete -F _zun_convert zun-convert\n", "the completion is bound: %r" % proc.stdout)


def case_blocks():
    # Far more input than one read or one write of the tool takes: the
    # fixture many times over, so that blocks end at every place in a line,
    # converted on one thread and on several.
    data = fixture("dates.txt").rstrip(b"\n") + b"\n"
    expected = fixture("dates.expected")
    header, rows = expected[:expected.index(b"\n") + 1], expected[expected.index(b"\n") + 1:]
    copies = 1 + (4 << 20) // len(data)
    for threads in ([], ["--threads", "1"], ["--threads", "3"]):
        status, out, err = run(threads, data * copies)
        check(status == 1 and err == b"", "%s many lines: exit status 1, nothing on standard error" % threads)
        check(out == header + rows * copies, "%s many lines: the expected rows, %d times" % (threads, copies))
    # Every block converts: exit status 0.
    good = b"540-1-1\n5-540-1-2\r\n"
    status, out, _ = run(["--threads", "4"], good * 300000)
    rows = (converted_row(b"540-1-1", b"5-540-1-1", 196494, 2451934, b"2001-01-24")
            + converted_row(b"5-540-1-2", b"5-540-1-2", 196495, 2451935, b"2001-01-25"))
    check(status == 0 and out == header + rows * 300000, "--threads 4, all converted: exit status 0 (%d)" % status)
    # A line longer than any buffer, between two dates, and a last line without
    # a line feed: refused, and the next line converted.
    long_text = b"5" * 3_000_000
    status, out, _ = run([], b"540-1-1\n" + long_text + b"\n540-1-2")
    check(status == 1 and out == header + converted_row(b"540-1-1", b"5-540-1-1", 196494, 2451934, b"2001-01-24")
          + refused_row(b"5" * 64, "LINE_TOO_LONG", b"the input holds 3000000 bytes, more than 4096; only its "
                        b"start is shown")
          + converted_row(b"540-1-2", b"5-540-1-2", 196495, 2451935, b"2001-01-25"), "a line of 3000000 bytes")
    status, out, _ = run(["--json"], long_text + b"\xff\n")
    check(out == b'{"input":"' + b"5" * 64 + b'","status":"LINE_TOO_LONG","message":"the input holds 3000001 '
          b'bytes, more than 4096; only its start is shown"}\n', "--json: a line of 3000001 bytes")
    if os.path.exists("/dev/full"):
        with open("/dev/full", "wb") as full:
            proc = subprocess.run([TOOL, "--threads", "3"], input=data * copies, stdout=full,
                                  stderr=subprocess.PIPE, timeout=60)
        check(proc.returncode == 2 and b"cannot write" in proc.stderr,
              "many lines into a full device: exit status 2, got %d" % proc.returncode)


def read_line(fd, timeout=10):
    """The bytes up to and with the next line feed; raises after the timeout."""
    line = b""
    while not line.endswith(b"\n"):
        ready, _, _ = select.select([fd], [], [], timeout)
        if not ready:
            raise TimeoutError("no line within %d s, got %r" % (timeout, line))
        line += os.read(fd, 1)
    return line


def case_line_buffered():
    # Each line comes out before the next input is written: with
    # --line-buffered into a pipe, and by itself into a terminal.
    want = [converted_row(b"540-1-1", b"5-540-1-1", 196494, 2451934, b"2001-01-24"),
            refused_row(b"540-1-31", "ERR_DAY_RANGE", b"day 31 is outside 1 to 30, the days of month 1 of year 540")]
    header = TSV_HEADER
    proc = subprocess.Popen([TOOL, "--line-buffered"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    got = [read_line(proc.stdout.fileno())]
    for text, line in zip([b"540-1-1", b"540-1-31"], want):
        proc.stdin.write(text + b"\n")
        proc.stdin.flush()
        got.append(read_line(proc.stdout.fileno()).replace(b"\r\n", b"\n"))
    proc.stdin.close()
    check(proc.wait(timeout=60) == 1 and got == [header] + want, "--line-buffered into a pipe: %r" % got)

    master, slave = pty.openpty()
    tty.setraw(master)
    proc = subprocess.Popen([TOOL], stdin=subprocess.PIPE, stdout=slave)
    os.close(slave)
    got = [read_line(master)]
    for text in [b"540-1-1", b"540-1-31"]:
        proc.stdin.write(text + b"\n")
        proc.stdin.flush()
        got.append(read_line(master))
    proc.stdin.close()
    check(proc.wait(timeout=60) == 1 and got == [header] + want, "into a terminal: %r" % got)
    os.close(master)


def run_file(args, data, **kwargs):
    """Runs the tool with data in a file as its standard input: each read then
    brings in as much as the tool asks for, so the blocks end where it says."""
    with tempfile.TemporaryFile() as f:
        f.write(data)
        f.seek(0)
        proc = subprocess.run([TOOL] + args, stdin=f, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=60, **kwargs)
    return proc.returncode, proc.stdout, proc.stderr


READ_BYTES = 1 << 16  # what one read of the tool asks for (BlockReader::READ_BYTES)


def case_lines():
    c1 = converted_row(b"540-1-1", b"5-540-1-1", 196494, 2451934, b"2001-01-24")
    c2 = converted_row(b"540-1-2", b"5-540-1-2", 196495, 2451935, b"2001-01-25")
    c3 = converted_row(b"540-1-3", b"5-540-1-3", 196496, 2451936, b"2001-01-26")
    # The shared table of line ends, byte-order marks and lines too long, which
    # python3 -m zun's suite runs too: each case from a pipe, from a file and
    # on several threads.
    import zun_fixture  # found on PYTHONPATH
    for case in zun_fixture.line_cases(os.environ["ZUN_LINES"]):
        want_status = 0 if all(status == "ERR_NONE" for _, _, status in case["rows"]) else 1
        for runner, threads in ((run, []), (run_file, []), (run_file, ["--threads", "3"])):
            status, out, err = runner(threads, case["input"])
            lines = out.split(b"\n")
            columns = [line.split(b"\t") for line in lines[1:-1]]
            got = [(c[0], c[1].decode(), c[5].decode()) for c in columns if len(c) == 7]
            check(status == want_status and err == b"" and lines[0] + b"\n" == TSV_HEADER and lines[-1] == b""
                  and len(got) == len(columns) and got == case["rows"],
                  "lines.tsv line %d%s: status %d, got %r" % (case["line"], threads, status,
                                                              [(c[0][:80],) + c[1:] for c in got]))
    # A CR LF cut in two by the end of a read, and a CR alone there: one line
    # end each. The first read ends right after the CR.
    for after in (b"\n", b""):
        filler = b"540-1-1\r\n" * ((READ_BYTES - 16) // 9)
        line = b"0" * (READ_BYTES - 1 - len(filler) - 7) + b"540-1-2"
        data = filler + line + b"\r" + after + b"540-1-3\n"
        assert data.index(b"\r", len(filler)) == READ_BYTES - 1
        want = TSV_HEADER + c1 * (len(filler) // 9) + c2.replace(b"540-1-2\t", line + b"\t", 1) + c3
        for threads in ([], ["--threads", "3"]):
            status, out, _ = run_file(threads, data)
            check(status == 0 and out == want, "CR%r at the end of a read%s: status %d" % (after, threads, status))

    # An input of more than 4096 bytes is refused, its start shown, not
    # cutting a UTF-8 sequence, and the next input converted; as an argument
    # too, and in every output mode.
    too_long = b" " * (4097 - 7) + b"540-1-1"
    long_message = b"the input holds %d bytes, more than 4096; only its start is shown"
    status, out, _ = run([os.fsdecode(too_long), "540-1-2"])
    check(status == 1 and out == TSV_HEADER + refused_row(b" " * 64, "LINE_TOO_LONG", long_message % 4097) + c2,
          "an argument of 4097 bytes")
    for text, shown in ((b"\xc3\xa9" * 3000, "\u00e9" * 32), (b"a" + b"\xc3\xa9" * 3000, "a" + "\u00e9" * 31)):
        for runner in (run, run_file):
            status, out, _ = runner(["--json"], text + b"\n540-1-1\n")
            objects = parse_json_lines(out)
            check(status == 1 and len(objects) == 2 and objects[0] == {
                "input": shown, "status": "LINE_TOO_LONG", "message": (long_message % len(text)).decode()}
                and objects[1].get("jdn") == 2451934, "--json, a long line of UTF-8: %r" % out[:300])
    # With --format and --month, the same row.
    for args in (["--format", "%Y"], ["--month"]):
        status, out, _ = run(args, too_long + b"\n")
        check(status == 1 and out == refused_row(b" " * 64, "LINE_TOO_LONG", long_message % 4097),
              "%s: a line too long: %r" % (args, out))


UNITS = {"add_years": "y", "add_months": "m", "add_days": "d"}


def add_rows():
    """The add_* rows of the shared table of calendar arithmetic, once each."""
    import zun_fixture  # found on PYTHONPATH
    rows, seen = [], set()
    for row in zun_fixture.arithmetic_rows():
        key = tuple(row[k] for k in ("op", "cycle", "year", "month", "day", "n"))
        if row["op"] in UNITS and key not in seen:
            seen.add(key)
            rows.append(row)
    return rows


def from_text(row):
    return "%d-%d-%d-%d" % (row["cycle"], row["year"], row["month"], row["day"])


def to_text(row):
    return None if row["to_cycle"] is None else "%d-%d-%d-%d" % (row["to_cycle"], row["to_year"],
                                                                   row["to_month"], row["to_day"])


def check_moved(where, obj, to, clamped, status):
    """A --json object of an input moved by --add: to the date `to` (None:
    refused with `status`), clamped or not."""
    if to is None:
        check(obj.get("status") == status and obj.get("message") and "date" not in obj and "clamped" not in obj,
              "%s: refused with %s, no date, got %r" % (where, status, obj))
        return
    # A date before 1 March -4800 has no Gregorian date, only its JDN.
    before_ce = isinstance(obj.get("jdn"), int) and obj["jdn"] < -32044
    check(obj.get("date") == to and obj.get("clamped") is clamped
          and obj.get("status") == ("ERR_CE_RANGE" if before_ce else "ERR_NONE"),
          "%s: %s%s, got %r" % (where, to, " clamped" if clamped else "", obj))


def case_add():
    # Every add_* row of the shared table, one run for each function and count
    # with all the dates it is added to: a date text moved by --add is the
    # row's date reached, clamped when the function returned 2; refused with
    # the row's status (the reader's for a text, zun_fixture.text_status).
    groups = {}
    for row in add_rows():
        groups.setdefault((row["op"], row["n"]), []).append(row)
    for (op, n), group in groups.items():
        duration = "%d%s" % (n, UNITS[op])
        status, out, err = run(["--json", "--add", duration, "--"] + [from_text(r) for r in group])
        objects = parse_json_lines(out)
        check(len(objects) == len(group) and err == b"", "--add %s: one object for each of %d inputs"
              % (duration, len(group)))
        for row, obj in zip(group, objects):
            check_moved("line %d: --add %s %s" % (row["line"], duration, from_text(row)), obj, to_text(row),
                        row["result"] == 2, text_status(row))
        refused = any(o.get("status") != "ERR_NONE" for o in objects)
        check(status == (1 if refused else 0), "--add %s: exit status %d" % (duration, status))

    # Years, then months, then days: where one row's date reached is the next
    # row's date, the two counts in one duration reach the second row's date,
    # clamped when either step was.
    order = list(UNITS)
    chains = {}
    for first in add_rows():
        for second in add_rows():
            if (order.index(second["op"]) > order.index(first["op"]) and first["n"] and second["n"]
                    and first["result"] and to_text(first) == from_text(second)):
                duration = "%d%s%d%s" % (first["n"], UNITS[first["op"]], second["n"], UNITS[second["op"]])
                chains[(from_text(first), duration)] = (first, second)
    check(len(chains) > 10 and any(f["op"] == "add_years" and s["op"] == "add_months" for f, s in chains.values()),
          "chains of rows in the table: %d" % len(chains))
    for (text, duration), (first, second) in sorted(chains.items()):
        status, out, _ = run(["--json", "--add", duration, "--", text])
        objects = parse_json_lines(out)
        check(len(objects) == 1, "--add %s %s: one object" % (duration, text))
        for obj in objects:
            check_moved("lines %d and %d: --add %s %s" % (first["line"], second["line"], duration, text), obj,
                        to_text(second), 2 in (first["result"], second["result"]), text_status(second))


def case_add_modes():
    # Every output mode with --add: the row of the date reached, or of the
    # refusal (a date beyond the cycles says from where, by which step).
    # 5-541-1-29 less a month is 5-540-13-29 (JDN 2452317, 11 February 2002),
    # a day more 5-541-1-1.
    status, out, err = run(["--add", "-1m", "--", "5-541-1-29", "-3300-1-1-1", "540-1-31"])
    check(status == 1 and err == b"" and out == TSV_HEADER
          + converted_row(b"5-541-1-29", b"5-540-13-29", 196877, 2452317, b"2002-02-11")
          + refused_row(b"-3300-1-1-1", "ERR_CYCLE_RANGE", b"-3300-1-1-1 minus 1 month is before the first day of "
                        b"cycle -3300")
          + refused_row(b"540-1-31", "ERR_DAY_RANGE", b"day 31 is outside 1 to 30, the days of month 1 of year 540"),
          "--add -1m: %r" % out)
    status, out, _ = run(["--format", "%K-%Y-%-m-%-d %J %i", "--add", "1d", "5-540-13-29", "3300-1689-13-29"])
    check(status == 1 and out == b"5-541-1-1 2452318 2002-02-12\n" + refused_row(
        b"3300-1689-13-29", "ERR_CYCLE_RANGE", b"3300-1689-13-29 plus 1 day is after the last day of cycle 3300"),
          "--format --add 1d: %r" % out)
    # The month of the date reached, its day marked: a month on, day 10 of
    # month 13 of year 540 is day 10 of month 1 of the short year 541.
    status, out, _ = run(["--month", "--list", "--add", "1m", "5-540-13-10"])
    check(status == 0 and out.startswith(b"Astarte 541, cycle 5: month 1, 29 days; year 541 is short (12 months)\n")
          and b"\n*   10 " in out and out.count(b"*") == 1, "--month --add 1m: %r" % out)
    status, out, _ = run(["--month", "--json", "--add", "1y", "5-540-13-29"])
    objects = parse_json_lines(out)
    check(status == 0 and len(objects) == 1 and [objects[0].get(k) for k in ("cycle", "year", "month", "day",
                                                                           "clamped")] == [5, 541, 12, 29, True],
          "--month --json --add 1y: month 12 of year 541, clamped: %r" % out[:200])
    # Every kind of input: a JDN, a Gregorian date, today's date.
    status, out, _ = run(["--jdn", "--json", "--add", "1d", "2451934", "2035538065"])
    objects = parse_json_lines(out)
    check(status == 1 and len(objects) == 2 and objects[0].get("jdn") == 2451935 and objects[0].get("clamped") is False
          and objects[1].get("status") == "ERR_CYCLE_RANGE" and "clamped" not in objects[1]
          and objects[1].get("message", "").startswith("3301-1-1-1: "), "--jdn --add 1d: %r" % out)
    status, out, _ = run(["--gregorian", "--json", "--add", "-1y", "2001-01-24"])
    objects = parse_json_lines(out)
    check(status == 0 and len(objects) == 1 and objects[0].get("date") == "5-539-1-1", "--gregorian --add -1y: %r" % out)
    status, out, _ = run(["--today", "--json", "--add", "1d"])
    objects = parse_json_lines(out)
    start = datetime.datetime.now(datetime.timezone.utc).date().toordinal() + 1721425
    check(status == 0 and len(objects) == 1 and objects[0].get("jdn") in (start + 1, start + 2),
          "--today --add 1d: tomorrow, got %r" % out)
    # Standard input, on one thread and on several: the rows of the arguments.
    texts = ["5-540-13-29", "5-1-1-29", "3300-1689-13-29", "5-541-13-1", "4-1689-1-31"]
    _, once, _ = run(["--add", "1y2m-3d", "--"] + texts)
    for threads in (["--threads", "1"], ["--threads", "3"]):
        status, out, _ = run(["--add", "1y2m-3d"] + threads, "".join(t + "\n" for t in texts).encode() * 20000)
        check(status == 1 and out == TSV_HEADER + once[len(TSV_HEADER):] * 20000,
              "--add from standard input %s: the rows of the arguments" % threads)

    # A duration is counts with their units, years, months and days in that
    # order; anything else is a usage error that says why, before any input.
    for good, date in (("+0y", "5-540-1-1"), ("-0d", "5-540-1-1"), ("012m", "5-540-13-1"), ("+1d", "5-540-1-2"),
                       ("1m-1d", "5-540-1-30")):
        status, out, err = run(["--json", "--add", good, "540-1-1"])
        objects = parse_json_lines(out)
        check(status == 0 and len(objects) == 1 and objects[0].get("date") == date,
              "--add %r: %s, got %d, %r %r" % (good, date, status, out, err))
    for bad, why in (("", "it is empty"), ("1", "has no unit"), ("y", "'y' where a count was expected"),
                     ("1x", "'x' is not a unit"), ("1Y", "'Y' is not a unit"), (" 1d", "' ' where a count"),
                     ("1d ", "' ' where a count"), ("1d1y", "'y' after 'd'"), ("1m1m", "'m' after 'm'"),
                     ("1y-", "ends with a sign"), ("+-1d", "'-' where a count"), ("1.5d", "'.' is not a unit"),
                     ("2147483648d", "days does not fit in 32 bits"), ("-2147483649y", "years does not fit"),
                     ("99999999999999999999m", "months does not fit"), (os.fsdecode(b"1d\xff"), "'\\xff' where a count"), ("1y-1y", "'y' after 'y'"),
                     ("1 year", "' ' is not a unit")):
        # ("--add=" with nothing after it takes the next argument, as CLI11 does.)
        for args in (["--add", bad], ["--add=" + bad]) if bad else (["--add", bad],):
            status, out, err = run(args + ["540-1-1"], b"540-1-1\n")
            lines = err.decode("utf-8", "replace").split("\n")
            check(status == 2 and out == b"" and lines[0].startswith("zun-convert: --add: invalid duration ")
                  and why in lines[0] and all(l.startswith("zun-convert: ") for l in lines[:-1]),
                  "%r: usage error saying %r, got %d, %r" % (args, why, status, err))
    for args in (["--add", "1d", "--add", "1d"], ["--add"], ["--add", "-2x"]):
        status, out, err = run(args + ["540-1-1"])
        check(status == 2 and out == b"" and b"put -- before" not in err, "%s: usage error, no hint of --, got %d, %r"
              % (args, status, err))
    # The most that 32 bits hold either way: read, and the date beyond the cycles.
    for count in ("2147483647d", "-2147483648m", "+2147483647y"):
        status, out, _ = run(["--add", count, "540-1-1"])
        check(status == 1 and b"\tERR_CYCLE_RANGE\t5-540-1-1 " in out, "--add %s: read, refused: %r" % (count, out))


def endless_dates():
    return subprocess.Popen(["yes", "540-1-1"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)


def case_io():
    # A closed pipe, whether the caller ignores SIGPIPE or not: the tool stops
    # at once, says nothing, and exits with 2. Its input never ends.
    for ignore in (False, True):
        for threads in (["--threads", "1"], ["--threads", "3"]):
            source = endless_dates()
            preexec = (lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)) if ignore else None
            proc = subprocess.Popen([TOOL] + threads, stdin=source.stdout, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, preexec_fn=preexec)
            source.stdout.close()
            proc.stdout.read(100000)
            proc.stdout.close()
            try:
                status = proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                proc.kill()
                status = "no end"
            source.kill()
            source.wait()
            check(status == 2 and proc.stderr.read() == b"",
                  "closed pipe (SIGPIPE %s)%s: status %r, quietly" % ("ignored" if ignore else "default",
                                                                      threads, status))
            proc.stderr.close()
    # A full device: at the first failed write, a message and 2, also with
    # an endless input.
    if os.path.exists("/dev/full"):
        for threads in (["--threads", "1"], ["--threads", "3"]):
            source = endless_dates()
            with open("/dev/full", "wb") as full:
                proc = subprocess.Popen([TOOL] + threads, stdin=source.stdout, stdout=full,
                                        stderr=subprocess.PIPE)
            source.stdout.close()
            try:
                _, err = proc.communicate(timeout=20)
                status = proc.returncode
            except subprocess.TimeoutExpired:
                proc.kill()
                status, err = "no end", b""
            source.kill()
            source.wait()
            check(status == 2 and err == b"zun-convert: cannot write the output: No space left on device\n",
                  "endless input into a full device%s: status %r, %r" % (threads, status, err))
    # Input that cannot be read: a directory, a closed descriptor.
    directory = os.open(HERE, os.O_RDONLY)
    proc = subprocess.run([TOOL], stdin=directory, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    os.close(directory)
    check(proc.returncode == 2 and proc.stderr == b"zun-convert: cannot read the input: Is a directory\n",
          "a directory as input: %d, %r" % (proc.returncode, proc.stderr))
    proc = subprocess.run([TOOL], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          preexec_fn=lambda: os.close(0), timeout=60)
    check(proc.returncode == 2 and proc.stderr == b"zun-convert: cannot read the input: Bad file descriptor\n",
          "a closed input: %d, %r" % (proc.returncode, proc.stderr))

    if "ASAN_OPTIONS" in os.environ or not os.environ.get("ZUN_IO_SHIM"):
        print("skipped: the preloaded reads and allocations (not under a sanitizer's own allocator)")
        return

    def shimmed(args, data, **settings):
        env = dict(os.environ, LD_PRELOAD=os.environ["ZUN_IO_SHIM"], **settings)
        return run_file(args, data, env=env)

    # A read that fails part-way: the lines read before it convert, the line
    # it cuts does not, and the run ends with the error's name and 2.
    data = fixture("dates.txt")
    for cut in (1, 100, len(data) - 1):
        status, out, err = shimmed([], data, ZUN_SHIM_READ_BYTES=str(cut))
        whole = data[:data.rindex(b"\n", 0, cut) + 1] if b"\n" in data[:cut] else b""
        _, want, _ = run([], whole)
        check(status == 2 and err == b"zun-convert: cannot read the input: Input/output error\n" and out == want,
              "a read error after %d bytes: status %d, %r, %d bytes out (%d expected)" % (cut, status, err,
                                                                                         len(out), len(want)))
    many = data * (1 + (4 << 20) // len(data))
    _, full_out, _ = run(["--threads", "3"], many)
    status, out, err = shimmed(["--threads", "3"], many, ZUN_SHIM_READ_BYTES=str(3 << 20))
    check(status == 2 and b"Input/output error" in err and full_out.startswith(out) and out.endswith(b"\n")
          and len(out) > len(full_out) // 2, "--threads 3, a read error after 3 MiB: status %d" % status)
    # Memory: a line of 20 MB with no allocation above 2 MB is refused and the
    # next converted; an allocation that fails is a message and 2, no abort.
    status, out, err = shimmed([], b"540-1-1\n" + b"7" * 20_000_000 + b"\n540-1-2\n", ZUN_SHIM_MALLOC_MAX="2000000")
    check(status == 1 and out == TSV_HEADER + converted_row(b"540-1-1", b"5-540-1-1", 196494, 2451934, b"2001-01-24")
          + refused_row(b"7" * 64, "LINE_TOO_LONG", b"the input holds 20000000 bytes, more than 4096; only its "
                        b"start is shown") + converted_row(b"540-1-2", b"5-540-1-2", 196495, 2451935, b"2001-01-25"),
          "a line of 20 MB in 2 MB allocations: status %d, %r" % (status, err))
    status, out, err = shimmed(["540-1-1"], b"", ZUN_SHIM_MALLOC_MAX="100000")
    check(status == 2 and err == b"zun-convert: out of memory\n", "no memory: status %d, %r" % (status, err))


CASES = {"dates": case_dates, "dates_json": case_dates_json, "json_bytes": case_json_bytes,
         "jdn": case_jdn, "gregorian": case_gregorian, "today": case_today, "month": case_month,
         "format": case_format, "cli": case_cli, "man": case_man, "options": case_options, "completion": case_completion, "blocks": case_blocks,
         "line_buffered": case_line_buffered, "lines": case_lines, "io": case_io, "add": case_add,
         "add_modes": case_add_modes, "many_jdns": case_many_jdns, "reading": case_reading}
CASES[CASE]()
if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("zun-convert %s: all checks passed" % CASE)
