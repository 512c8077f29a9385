/*
 * The SQL functions of dates, JDNs and Gregorian dates: each one of the six
 * functions of zun.h in SQL, and zun_error of a date text.
 */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "zun_gregorian.h"
#include "zun_sqlite.h"
#include "zun_text.h"

void fn_jdn(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    if (!date_argument(ctx, argv[0], &rec)) return;
    sqlite3_result_int64(ctx, rec.jdn);
}

void fn_from_jdn(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    int32_t jdn = 0;
    const enum read_outcome outcome = read_int32(argv[0], &jdn);
    if (outcome != READ_OK) {
        result_unread(ctx, outcome);
        return;
    }
    result_jdn_as_date(ctx, jdn);
}

void fn_gregorian(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    if (!date_argument(ctx, argv[0], &rec)) return;
    int32_t year = 0, month = 0, day = 0;
    if (zdate_to_ce_date(&rec, &year, &month, &day) == 0) {
        sqlite3_result_null(ctx); /* before 1 March of year -4800 */
        return;
    }
    char buffer[ZUN_ISO_DATE_SIZE];
    const size_t length = zun_write_iso_date(buffer, year, month, day);
    result_composed(ctx, buffer, buffer + length);
}

/*
 * zun_from_gregorian(text): the date of an ISO 8601 Gregorian date, or of a
 * date-time as SQLite's datetime() and strftime() write one ("2026-12-25
 * 10:00:00", "2026-12-25T10:00:00.123Z", an offset "+01:00"): the calendar
 * date the text writes, whatever the time or offset after it, as date() of
 * the same text without its offset gives it.
 */
void fn_from_gregorian(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    const char *text = NULL;
    char *copy = NULL;
    const enum read_outcome outcome = read_text(argv[0], &text, &copy);
    int64_t year = 0;
    int32_t month = 0, day = 0;
    const int read = outcome == READ_OK && zun_read_iso_date_time(text, &year, &month, &day);
    sqlite3_free(copy);
    if (!read) {
        result_unread(ctx, outcome);
        return;
    }
    const int64_t jdn = zun_gregorian_to_jdn(year, month, day);
    if (jdn < INT32_MIN || jdn > INT32_MAX) {
        sqlite3_result_null(ctx);
        return;
    }
    zdate rec;
    memset(&rec, 0, sizeof rec);
    rec.jdn = (int32_t)jdn;
    jdn_to_zdate(&rec);
    /* Only days that the library turns back into this Gregorian date: from
     * 1 March of year -4800, in the cycles that zdate_to_jdn converts. */
    int32_t y = 0, m = 0, d = 0;
    zdate check = rec;
    if (zdate_to_ce_date(&check, &y, &m, &d) == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    result_date_text(ctx, &rec);
}

void fn_month_length(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    if (!date_argument(ctx, argv[0], &rec)) return;
    sqlite3_result_int(ctx, zmonth_length(&rec));
}

void fn_is_long_year(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    int32_t year = 0;
    const enum read_outcome outcome = read_int32(argv[0], &year);
    if (outcome != READ_OK) {
        result_unread(ctx, outcome);
        return;
    }
    /* A year outside the cycle is neither long nor short. */
    if (year < 1 || year > ZUN_CYCLE_YEARS) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, is_long_zun_year(year));
}

/* zun_error(text): why a date text is no good date, NULL for a good one. */
void fn_error(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    enum read_outcome outcome;
    const int32_t status = read_date(argv[0], &rec, &outcome);
    result_date_status(ctx, status, outcome, argv[0], &rec);
}
