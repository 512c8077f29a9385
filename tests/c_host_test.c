/* A host written in C99: includes the public headers and calls every function
 * through the shared library, checking a few known results. Built as C99 with
 * -Wdeclaration-after-statement, as PostgreSQL builds its extensions. */
#include <stdio.h>
#include <string.h>

#include "zun.h"
#include "zun_format.h"
#include "zun_gregorian.h"
#include "zun_parse.h"
#include "zun_text.h"

static int failures = 0;

/* Counts a failure and carries on, so one run reports each check that fails; main turns the count
   into the exit status. */
static void check(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    zdate rec;
    int32_t y = 0, m = 0, d = 0;

    /* Junk bytes go in first, so valid == 1 below has to be written by the parser and cannot be
       left over from a zeroed record. */
    memset(&rec, 0x55, sizeof rec);
    check(zdate_str_to_zdate("5-540-1-1", &rec) == 1 && rec.valid == 1, "text 5-540-1-1 is valid");
    check(zdate_to_jdn(&rec) == 2451934 && rec.day_of_cycle == 196494, "5-540-1-1 is JDN 2451934");
    check(zdate_to_ce_date(&rec, &y, &m, &d) == 1 && y == 2001 && m == 1 && d == 24,
          "5-540-1-1 is 24 January 2001");

    rec.year = 540;
    rec.month = 1;
    check(zmonth_length(&rec) == 30 && rec.error == ERR_NONE, "month 1 of year 540 has 30 days");
    check(is_long_zun_year(540) == 1 && is_long_zun_year(1) == 0, "540 is long, 1 is short");

    /* The JDN is the input here and the date fields are filled from it. Success gives 30 in this
       case, so the result cannot be compared with 1 as for the calls above. */
    memset(&rec, 0, sizeof rec);
    rec.jdn = 0;
    check(jdn_to_zdate(&rec) == 30 && rec.cycle == 1 && rec.year == 582 && rec.month == 12 &&
              rec.day == 20 && rec.valid == 1,
          "JDN 0 is cycle 1, year 582, month 12, day 20");

    check(zdate_str_to_zdate("540-1-31", &rec) == 0 && rec.error == ERR_DAY_RANGE,
          "540-1-31 is refused with ERR_DAY_RANGE");

    check(
        zun_gregorian_to_jdn(2001, 1, 24) == 2451934 && zun_gregorian_to_jdn(-4800, 3, 1) == -32044,
        "24 January 2001 is JDN 2451934, 1 March -4800 is JDN -32044");
    check(ZUN_STATUS_COUNT == 10 && ZUN_ERR_CE_RANGE == ERR_CE_RANGE, "the status list in C");

    {
        char text[32];
        zdate_str_to_zdate("5-540-1-1", &rec);
        /* The result counts the characters without the terminating null: 1 + 1 + 7 + 1 + 4 + 1 + 9
           = 24. */
        check(zun_format(text, sizeof text, "%-d %B %Y, %A", &rec) == 24 &&
                  strcmp(text, "1 Astarte 540, Wednesday") == 0,
              "5-540-1-1 is written 1 Astarte 540, Wednesday");
        /* A refusal comes back as the negated status, which keeps it apart from a length. */
        check(zun_format(text, sizeof text, "%q", &rec) == -ZUN_ERR_PATTERN_DIRECTIVE,
              "%q is no directive");
    }

    {
        /* The two write functions are passed no buffer size, so the arrays must be sized by the
           header's constants. */
        char text[ZUN_DATE_TEXT_SIZE];
        char iso[ZUN_ISO_DATE_SIZE];
        int64_t year = 0;
        int32_t month = 0, day = 0;
        zdate_str_to_zdate("-5-540-1-1", &rec);
        check(zun_write_date_text(text, &rec) == 10 && strcmp(text, "-5-540-1-1") == 0,
              "-5-540-1-1 is written back");
        check(zun_write_iso_date(iso, -226, 2, 1) == 11 && strcmp(iso, "-0226-02-01") == 0,
              "1 February -226 is written -0226-02-01");
        /* && runs left to right, so the three integers are compared before the second call is
           handed the same variables. */
        check(zun_read_iso_date("+10000-01-01", &year, &month, &day) == 1 && year == 10000 &&
                  month == 1 && day == 1 &&
                  zun_read_iso_date("2001-02-29", &year, &month, &day) == 0,
              "+10000-01-01 is read, 2001-02-29 refused");
    }

    {
        char message[160];
        int64_t year = 0;
        int32_t month = 0, day = 0;
        /* The pattern names no cycle and rec still holds -5-540-1-1, yet the JDN is that of cycle
           5: the old cycle in the record is not used. */
        check(zun_parse("1 Astarte 540", "%-d %B %Y", &rec) == 1 && rec.jdn == 2451934 &&
                  rec.day_of_cycle == 196494 && rec.valid == 1,
              "1 Astarte 540 is read by %-d %B %Y as JDN 2451934");
        /* Bytes count from 0: in 540-1-01 the month starts at byte 4, where %m finds a single
           digit before the dash. */
        check(zun_parse("540-1-01", "%Y-%m-%d", &rec) == 0 && rec.error == ZUN_ERR_TEXT_MISMATCH &&
                  zun_parse_describe(message, sizeof message, "540-1-01", "%Y-%m-%d") == 36 &&
                  strcmp(message, "the text does not match %m at byte 4") == 0,
              "540-1-01 does not match %m at byte 4");
        /* The first parser accepts this text, stopping at the x with day 1. zun_check_text_form
           therefore runs second, on the record just filled; it sets the error and leaves the day
           as it was. */
        zdate_str_to_zdate("565-12-1x7", &rec);
        check(rec.valid == 1 && zun_check_text_form("565-12-1x7", &rec) == 0 &&
                  rec.error == ZUN_ERR_TEXT_FORM && rec.day == 1,
              "565-12-1x7 is refused for its form");
        /* The result is the length of the message, or 0 when the text gets no hint. */
        check(zun_gregorian_hint(message, sizeof message, "2026-12-25", "use --gregorian") == 53 &&
                  strcmp(message, "2026-12-25 reads as a Gregorian date: use --gregorian") == 0 &&
                  zun_gregorian_hint(message, sizeof message, "565-12-17", "x") == 0,
              "2026-12-25 gets the hint, 565-12-17 none");
        check(zun_read_iso_date_time("2026-12-25T10:00:00+01:00", &year, &month, &day) == 1 &&
                  year == 2026 && month == 12 && day == 25,
              "2026-12-25T10:00:00+01:00 is 25 December 2026");
    }

    if (failures == 0) puts("c host: all checks passed");
    return failures == 0 ? 0 : 1;
}
