/*
 * Composing the results of the SQL functions: date texts written digit by
 * digit in a local buffer, and the names of the status codes for zun_error.
 */
#include <stdint.h>
#include <string.h>

#include "zun_format.h"
#include "zun_sqlite.h"

/* The result for an argument that gives no value: NULL, or the error of a
 * lack of memory. */
void result_unread(sqlite3_context *ctx, enum read_outcome outcome) {
    if (outcome == READ_NO_MEMORY) {
        sqlite3_result_error_nomem(ctx);
    } else {
        sqlite3_result_null(ctx);
    }
}

/* The digits of 00 to 99, two by two. */
static const char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/* Writes the decimal digits of value at p, a '-' before a negative one;
 * yields the end. At most 11 characters. The fields of a date have at most
 * four digits but for a far cycle: those come first. */
char *put_int(char *p, int32_t value) {
    /* The magnitude in unsigned arithmetic, where -INT32_MIN fits. */
    uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    if (value < 0) *p++ = '-';
    if (magnitude < 10) {
        *p = (char)('0' + magnitude);
        return p + 1;
    }
    if (magnitude < 100) {
        memcpy(p, DIGIT_PAIRS + 2 * magnitude, 2);
        return p + 2;
    }
    int digits = 3;
    for (uint32_t power = 1000; digits < 10 && magnitude >= power; power *= 10) ++digits;
    char *const end = p + digits;
    /* From the last digit back, two at a time. */
    char *q = end;
    while (magnitude >= 100) {
        const uint32_t pair = magnitude % 100u;
        magnitude /= 100u;
        q -= 2;
        memcpy(q, DIGIT_PAIRS + 2 * pair, 2);
    }
    if (magnitude >= 10) {
        memcpy(q - 2, DIGIT_PAIRS + 2 * magnitude, 2);
    } else {
        q[-1] = (char)('0' + magnitude);
    }
    return end;
}

/* Writes value (0 to 99) as two digits; yields the end. */
char *put_two_digits(char *p, int32_t value) {
    p[0] = (char)('0' + value / 10);
    p[1] = (char)('0' + value % 10);
    return p + 2;
}

/* The result as the text from buffer to end, composed in a local buffer;
 * SQLite takes a copy. */
void result_composed(sqlite3_context *ctx, const char *buffer, const char *end) {
    sqlite3_result_text(ctx, buffer, (int)(end - buffer), SQLITE_TRANSIENT);
}

/* The date text of rec, "cycle-year-month-day", which zdate_str_to_zdate reads
 * back: a negative cycle is written with its '-', which the reader takes as a
 * sign. */
void result_date_text(sqlite3_context *ctx, const zdate *rec) {
    char buffer[TEXT_SIZE];
    char *p = put_int(buffer, rec->cycle);
    *p++ = '-';
    p = put_int(p, rec->year);
    *p++ = '-';
    p = put_int(p, rec->month);
    *p++ = '-';
    p = put_int(p, rec->day);
    result_composed(ctx, buffer, p);
}

/* The JDN as a date text, or NULL when the text would not read back: the cycle
 * of the JDN must lie within the range that zdate_to_jdn converts, which are
 * the JDNs ZUN_MIN_JDN to ZUN_MAX_JDN. */
void result_jdn_as_date(sqlite3_context *ctx, int32_t jdn) {
    if (jdn < ZUN_MIN_JDN || jdn > ZUN_MAX_JDN) {
        sqlite3_result_null(ctx);
        return;
    }
    zdate rec = {0, 0, 0, 0, 0, 0, 0, jdn};
    jdn_to_zdate(&rec);
    result_date_text(ctx, &rec);
}

/* The name of a status of the extension's own, NULL for another code. */
static const char *own_status_name(int32_t status) {
#define ZUN_SQLITE_STATUS_CASE_(value, name, text) \
    case name:                                     \
        return text;
    switch (status) { ZUN_SQLITE_STATUS_LIST(ZUN_SQLITE_STATUS_CASE_) }
#undef ZUN_SQLITE_STATUS_CASE_
    return NULL;
}

/* The result of zun_error: NULL for ERR_NONE (or what the outcome gives), else
 * the name of the status: the library's and the formatter's, as zun.h and
 * zun_format.h list them, or the extension's own. */
void result_status_name(sqlite3_context *ctx, int32_t status, enum read_outcome outcome) {
    if (status == ERR_NONE) {
        result_unread(ctx, outcome);
        return;
    }
    const char *name = status < 0 ? own_status_name(status) : zun_format_error_name(status);
    if (name == NULL) {
        sqlite3_result_error(ctx, "zun: unknown status code", -1);
        return;
    }
    sqlite3_result_text(ctx, name, -1, SQLITE_STATIC);
}
