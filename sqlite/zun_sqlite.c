/*
 * zun dates in SQL: a loadable SQLite extension over the six functions of zun.h.
 *
 *   zun_jdn(text)             the JDN of a date text
 *   zun_from_jdn(integer)     the date text "cycle-year-month-day" of a JDN
 *   zun_gregorian(text)       the proleptic Gregorian date as ISO 8601 text
 *   zun_from_gregorian(text)  the date text of an ISO 8601 Gregorian date
 *   zun_month_length(text)    the days of the month of a date text
 *   zun_is_long_year(integer) 1 when the year of the cycle has 13 months, else 0
 *   zun_error(text)           NULL for a good date text, else the status name
 *
 * A date text is good when it reads as a valid date and has a JDN (its cycle
 * lies within the range that zdate_to_jdn converts); every function that takes
 * a date text accepts exactly the good ones and gives NULL for the others, as
 * SQLite's own date functions do for a text they cannot read.
 *
 * The entry point follows from the file name zun_sqlite.so, so a plain
 * `.load ./zun_sqlite` or sqlite3_load_extension() without an entry point finds it.
 */
#include <limits.h>
#include <sqlite3ext.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "zun.h"
#include "zun_gregorian.h"

SQLITE_EXTENSION_INIT1

/* The one symbol this module exports. */
#if defined(_WIN32) || defined(__CYGWIN__)
#define ZUN_SQLITE_EXPORT __declspec(dllexport)
#elif defined(__GNUC__) || defined(__clang__)
#define ZUN_SQLITE_EXPORT __attribute__((visibility("default")))
#else
#define ZUN_SQLITE_EXPORT
#endif

/* The value held a byte 0 before its end. The library's status codes are all
 * small and positive, so this code of the extension's own collides with none. */
#define ZUN_SQLITE_EMBEDDED_NUL (-1)

/* Room for any text this module composes: a date text of four 32-bit numbers
 * and three '-' is at most 4 * 11 + 3 characters; an ISO date less. */
#define TEXT_SIZE 64

/* ---- Reading arguments -------------------------------------------------- */

/* How an argument was read. */
enum read_outcome { READ_OK, READ_SQL_NULL, READ_REFUSED, READ_NO_MEMORY };

/*
 * The argument as a NUL-terminated text of exactly its own bytes. A text is
 * taken as it is; an integer, a real or a blob as SQLite converts it to text
 * (a blob's bytes unchanged). A value with a byte 0 inside is refused: reading
 * it up to that byte would take a shorter text for the whole value.
 */
static enum read_outcome read_text(sqlite3_value *value, const char **text) {
    if (sqlite3_value_type(value) == SQLITE_NULL) return READ_SQL_NULL;
    /* Text first, then its length: the length is that of the converted value. */
    const unsigned char *p = sqlite3_value_text(value);
    const int bytes = sqlite3_value_bytes(value);
    /* Every value but NULL converts to a text, an empty one included; no text
     * means SQLite ran out of memory converting it. */
    if (p == NULL) return READ_NO_MEMORY;
    if (bytes > 0 && memchr(p, '\0', (size_t)bytes) != NULL) return READ_REFUSED;
    *text = (const char *)p;
    return READ_OK;
}

/*
 * The argument as a 32-bit integer. An integer is taken when it fits, never
 * cut to 32 bits. A text is read with SQLite's numeric affinity: one that
 * reads as a number is that number, any other text is refused. A real is cut
 * to its integer part as CAST(x AS INTEGER) does, if that part fits. A blob
 * is read as the text of its bytes, as CAST reads it, when that text is a
 * whole number (blank space around it allowed); any other blob is refused.
 */
static enum read_outcome read_blob_int32(sqlite3_value *value, int32_t *out) {
    const int bytes = sqlite3_value_bytes(value);
    const unsigned char *p = sqlite3_value_blob(value);
    if (bytes > 0 && p == NULL) return READ_NO_MEMORY;
    int i = 0;
    while (i < bytes && (p[i] == ' ' || (p[i] >= '\t' && p[i] <= '\r'))) ++i;
    int negative = 0;
    if (i < bytes && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
    const int first_digit = i;
    long long magnitude = 0; /* capped just above the 32-bit range */
    for (; i < bytes && p[i] >= '0' && p[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (p[i] - '0');
        if (magnitude > (long long)INT32_MAX + 1) magnitude = (long long)INT32_MAX + 2;
    }
    if (i == first_digit) return READ_REFUSED;
    while (i < bytes && (p[i] == ' ' || (p[i] >= '\t' && p[i] <= '\r'))) ++i;
    if (i != bytes) return READ_REFUSED;
    const long long n = negative ? -magnitude : magnitude;
    if (n < INT32_MIN || n > INT32_MAX) return READ_REFUSED;
    *out = (int32_t)n;
    return READ_OK;
}

static enum read_outcome read_int32(sqlite3_value *value, int32_t *out) {
    switch (sqlite3_value_numeric_type(value)) {
        case SQLITE_NULL:
            return READ_SQL_NULL;
        case SQLITE_INTEGER: {
            const sqlite3_int64 n = sqlite3_value_int64(value);
            if (n < INT32_MIN || n > INT32_MAX) return READ_REFUSED;
            *out = (int32_t)n;
            return READ_OK;
        }
        case SQLITE_FLOAT: {
            const double r = sqlite3_value_double(value);
            /* The open interval whose integer parts fit in 32 bits; NaN fails both tests. */
            if (!(r > (double)INT32_MIN - 1.0 && r < (double)INT32_MAX + 1.0)) return READ_REFUSED;
            *out = (int32_t)r; /* truncates toward zero */
            return READ_OK;
        }
        case SQLITE_BLOB:
            return read_blob_int32(value, out);
        default:
            return READ_REFUSED;
    }
}

/* The result for an argument that gives no value: NULL, or the error of a
 * lack of memory. */
static void result_unread(sqlite3_context *ctx, enum read_outcome outcome) {
    if (outcome == READ_NO_MEMORY) {
        sqlite3_result_error_nomem(ctx);
    } else {
        sqlite3_result_null(ctx);
    }
}

/*
 * Reads the argument as a date text into rec and computes its JDN. Yields the
 * status: ERR_NONE for a good date (rec then holds the date and its JDN), a
 * status code of the library, or ZUN_SQLITE_EMBEDDED_NUL. *outcome tells a
 * SQL NULL and a lack of memory apart from a value that was read.
 */
static int32_t read_date(sqlite3_value *value, zdate *rec, enum read_outcome *outcome) {
    const char *text = NULL;
    *outcome = read_text(value, &text);
    if (*outcome == READ_REFUSED) return ZUN_SQLITE_EMBEDDED_NUL;
    if (*outcome != READ_OK) return ERR_NONE;
    if (zdate_str_to_zdate(text, rec) == 0) return rec->error;
    zdate_to_jdn(rec);
    return rec->valid ? ERR_NONE : rec->error;
}

/* ---- Composing results -------------------------------------------------- */

/* The result as a text composed in a local buffer; SQLite takes a copy. */
static void result_composed(sqlite3_context *ctx, const char *buffer, int length) {
    if (length < 0 || length >= TEXT_SIZE) {
        sqlite3_result_error(ctx, "zun: text does not fit its buffer", -1);
        return;
    }
    sqlite3_result_text(ctx, buffer, length, SQLITE_TRANSIENT);
}

/* The date text of rec, "cycle-year-month-day", which zdate_str_to_zdate reads
 * back: a negative cycle is written with its '-', which the reader takes as a
 * sign. */
static void result_date_text(sqlite3_context *ctx, const zdate *rec) {
    char buffer[TEXT_SIZE];
    const int n = snprintf(buffer, sizeof buffer, "%ld-%ld-%ld-%ld", (long)rec->cycle,
                           (long)rec->year, (long)rec->month, (long)rec->day);
    result_composed(ctx, buffer, n);
}

/* The JDN as a date text, or NULL when the text would not read back: the cycle
 * of the JDN must lie within the range that zdate_to_jdn converts. */
static void result_jdn_as_date(sqlite3_context *ctx, int32_t jdn) {
    zdate rec;
    memset(&rec, 0, sizeof rec);
    rec.jdn = jdn;
    jdn_to_zdate(&rec);
    zdate check = rec;
    if (zdate_to_jdn(&check) != jdn || check.valid == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    result_date_text(ctx, &rec);
}

/* ---- Gregorian dates ---------------------------------------------------- */

/* ISO 8601 years: 0 to 9999 as four digits; outside, a sign and at least four. */
#define ISO_YEAR_DIGITS 4
#define ISO_PLAIN_YEAR_MAX 9999

/* Year magnitudes above this are out of the library's range by far; reading
 * stops growing there, so the year stays within those whose JDN
 * zun_gregorian_to_jdn computes exactly. */
#define YEAR_MAGNITUDE_CAP 100000000
typedef char year_magnitude_cap_fits[YEAR_MAGNITUDE_CAP < ZUN_GREGORIAN_MAX_YEAR ? 1 : -1];

#define GREGORIAN_MONTHS 12

/* Reads exactly `count` digits at *p into *value and moves *p past them;
 * yields 0 when a byte there is not a digit. */
static int read_fixed_digits(const char **p, int count, int *value) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = (*p)[i];
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    *value = v;
    *p += count;
    return 1;
}

/*
 * Reads an ISO 8601 calendar date, strictly: YYYY-MM-DD with four year digits,
 * or a '+' or '-' and at least four year digits; the month 01 to 12 and the day
 * within the month, two digits each, and nothing before or after. Yields 1 and
 * the date, or 0.
 */
static int read_iso_date(const char *text, int64_t *year, int *month, int *day) {
    const char *p = text;
    int negative = 0;
    int is_signed = 0;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        is_signed = 1;
        ++p;
    }
    int64_t magnitude = 0; /* [0, YEAR_MAGNITUDE_CAP] */
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > YEAR_MAGNITUDE_CAP) magnitude = YEAR_MAGNITUDE_CAP;
    }
    if (is_signed ? digits < ISO_YEAR_DIGITS : digits != ISO_YEAR_DIGITS) return 0;
    if (*p++ != '-' || !read_fixed_digits(&p, 2, month)) return 0;
    if (*p++ != '-' || !read_fixed_digits(&p, 2, day)) return 0;
    if (*p != '\0') return 0;
    *year = negative ? -magnitude : magnitude;
    if (*month < 1 || *month > GREGORIAN_MONTHS) return 0;
    if (*day < 1 || *day > zun_gregorian_month_length(*year, *month)) return 0;
    return 1;
}

/* ---- The SQL functions -------------------------------------------------- */

static void fn_jdn(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    enum read_outcome outcome;
    if (read_date(argv[0], &rec, &outcome) != ERR_NONE || outcome != READ_OK) {
        result_unread(ctx, outcome);
        return;
    }
    sqlite3_result_int64(ctx, rec.jdn);
}

static void fn_from_jdn(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    int32_t jdn = 0;
    const enum read_outcome outcome = read_int32(argv[0], &jdn);
    if (outcome != READ_OK) {
        result_unread(ctx, outcome);
        return;
    }
    result_jdn_as_date(ctx, jdn);
}

static void fn_gregorian(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    enum read_outcome outcome;
    if (read_date(argv[0], &rec, &outcome) != ERR_NONE || outcome != READ_OK) {
        result_unread(ctx, outcome);
        return;
    }
    int32_t year = 0, month = 0, day = 0;
    if (zdate_to_ce_date(&rec, &year, &month, &day) == 0) {
        sqlite3_result_null(ctx); /* before 1 March of year -4800 */
        return;
    }
    char buffer[TEXT_SIZE];
    int n;
    if (year >= 0 && year <= ISO_PLAIN_YEAR_MAX) {
        n = snprintf(buffer, sizeof buffer, "%04ld-%02ld-%02ld", (long)year, (long)month,
                     (long)day);
    } else {
        /* The width counts the sign: a sign and at least four digits. */
        n = snprintf(buffer, sizeof buffer, "%+05ld-%02ld-%02ld", (long)year, (long)month,
                     (long)day);
    }
    result_composed(ctx, buffer, n);
}

static void fn_from_gregorian(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    const char *text = NULL;
    const enum read_outcome outcome = read_text(argv[0], &text);
    int64_t year = 0;
    int month = 0, day = 0;
    if (outcome != READ_OK || !read_iso_date(text, &year, &month, &day)) {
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

static void fn_month_length(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    enum read_outcome outcome;
    if (read_date(argv[0], &rec, &outcome) != ERR_NONE || outcome != READ_OK) {
        result_unread(ctx, outcome);
        return;
    }
    sqlite3_result_int(ctx, zmonth_length(&rec));
}

static void fn_is_long_year(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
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

/* Status names, by code: the library's, as zun.h lists them, and the
 * extension's own. */
#define ZUN_SQLITE_STATUS(value, name, message) {name, #name},
static const struct {
    int32_t code;
    const char *name;
} STATUS_NAMES[] = {
    ZUN_STATUS_LIST(ZUN_SQLITE_STATUS) /* the library's codes */
    {ZUN_SQLITE_EMBEDDED_NUL, "ERR_EMBEDDED_NUL"},
};
#undef ZUN_SQLITE_STATUS

static void fn_error(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    enum read_outcome outcome;
    const int32_t status = read_date(argv[0], &rec, &outcome);
    if (status == ERR_NONE) {
        result_unread(ctx, outcome);
        return;
    }
    for (size_t i = 0; i < sizeof STATUS_NAMES / sizeof STATUS_NAMES[0]; ++i) {
        if (STATUS_NAMES[i].code == status) {
            sqlite3_result_text(ctx, STATUS_NAMES[i].name, -1, SQLITE_STATIC);
            return;
        }
    }
    sqlite3_result_error(ctx, "zun: unknown status code", -1);
}

/* ---- Registration ------------------------------------------------------- */

ZUN_SQLITE_EXPORT int sqlite3_zunsqlite_init(sqlite3 *db, char **error_message,
                                             const sqlite3_api_routines *api) {
    SQLITE_EXTENSION_INIT2(api);
    (void)error_message;
    static const struct {
        const char *name;
        void (*function)(sqlite3_context *, int, sqlite3_value **);
    } FUNCTIONS[] = {
        {"zun_jdn", fn_jdn},
        {"zun_from_jdn", fn_from_jdn},
        {"zun_gregorian", fn_gregorian},
        {"zun_from_gregorian", fn_from_gregorian},
        {"zun_month_length", fn_month_length},
        {"zun_is_long_year", fn_is_long_year},
        {"zun_error", fn_error},
    };
    /* Deterministic and innocuous: usable in indexes, generated columns, CHECK
     * constraints and views, also with trusted_schema off. */
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (size_t i = 0; i < sizeof FUNCTIONS / sizeof FUNCTIONS[0]; ++i) {
        const int rc = sqlite3_create_function(db, FUNCTIONS[i].name, 1, flags, NULL,
                                               FUNCTIONS[i].function, NULL, NULL);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}
