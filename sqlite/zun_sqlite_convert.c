/*
 * The SQL functions of dates, JDNs and Gregorian dates: each one of the six
 * functions of zun.h in SQL, and zun_error of a date text.
 */
#include <stdint.h>
#include <string.h>

#include "../tools/shared/zun_iso_date.h"
#include "zun_gregorian.h"
#include "zun_sqlite.h"

/* ISO 8601 writes years 0 to 9999 as four digits, others with a sign. The
 * reader of ISO dates (zun_read_iso_date) is shared with zun-convert. */
#define ISO_PLAIN_YEAR_MAX 9999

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
    /* ISO 8601: years 0 to 9999 as four digits, others with a sign and at
     * least four digits. */
    char buffer[TEXT_SIZE];
    char *p = buffer;
    if (year < 0 || year > ISO_PLAIN_YEAR_MAX) *p++ = year < 0 ? '-' : '+';
    /* A Gregorian year of a 32-bit JDN is far from INT32_MIN. */
    const int32_t magnitude = year < 0 ? -year : year;
    if (magnitude < 1000) {
        p = put_two_digits(put_two_digits(p, magnitude / 100), magnitude % 100);
    } else {
        p = put_int(p, magnitude);
    }
    *p++ = '-';
    p = put_two_digits(p, month);
    *p++ = '-';
    p = put_two_digits(p, day);
    result_composed(ctx, buffer, p);
}

void fn_from_gregorian(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    const char *text = NULL;
    char *copy = NULL;
    const enum read_outcome outcome = read_text(argv[0], &text, &copy);
    int64_t year = 0;
    int32_t month = 0, day = 0;
    const int read = outcome == READ_OK && zun_read_iso_date(text, &year, &month, &day);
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
    result_status_name(ctx, status, outcome);
}
