/*
 * zun dates in SQL: a loadable SQLite extension over the six functions of zun.h.
 *
 *   zun_jdn(text)             the JDN of a date text
 *   zun_from_jdn(integer)     the date text "cycle-year-month-day" of a JDN
 *   zun_gregorian(text)       the proleptic Gregorian date as ISO 8601 text
 *   zun_from_gregorian(text)  the date text of an ISO 8601 Gregorian date
 *   zun_month_length(text)    the days of the month of a date text
 *   zun_is_long_year(integer) 1 when the year of the cycle has 13 months, else 0
 *   zun_format(date, text)    the date written by a pattern (zun_format.h); the
 *                             date is a date text, or a JDN when it is a number
 *   zun_error(text)           NULL for a good date text, else the status name
 *   zun_error(date, text)     NULL when zun_format gives a text, else why not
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
#include <string.h>

#include "../tools/shared/zun_iso_date.h"
#include "zun.h"
#include "zun_format.h"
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

/* The value held a byte 0 before its end. The library's status codes and the
 * formatter's failures are all positive, so this code of the extension's own
 * collides with none. */
#define ZUN_SQLITE_EMBEDDED_NUL (-1)

/* Room for any text this module composes: a date text of four 32-bit numbers
 * and three '-' is at most 4 * 11 + 3 characters; an ISO date less. */
#define TEXT_SIZE 64

/* ---- Reading arguments -------------------------------------------------- */

/* How an argument was read. */
enum read_outcome { READ_OK, READ_SQL_NULL, READ_REFUSED, READ_NO_MEMORY };

/*
 * The argument as a NUL-terminated text of exactly its own bytes. A text is
 * taken as it is; an integer or a real as SQLite converts it to text; a blob
 * as its bytes unchanged, in every encoding of the database (SQLite would
 * decode a blob as UTF-16 text in a UTF-16 database), copied into *copy with
 * a NUL after it. The caller frees *copy with sqlite3_free once the text is
 * read. A value with a byte 0 inside is refused: reading it up to that byte
 * would take a shorter text for the whole value.
 */
static enum read_outcome read_text(sqlite3_value *value, const char **text, char **copy) {
    *copy = NULL;
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) return READ_SQL_NULL;
    /* The bytes first, then their count: the count is that of the converted value. */
    const unsigned char *p =
        type == SQLITE_BLOB ? sqlite3_value_blob(value) : sqlite3_value_text(value);
    const int bytes = sqlite3_value_bytes(value);
    /* Every value but NULL converts to a text, an empty one included, and a
     * blob with bytes has them; no bytes means SQLite ran out of memory. */
    if (p == NULL && (type != SQLITE_BLOB || bytes > 0)) return READ_NO_MEMORY;
    if (bytes > 0 && memchr(p, '\0', (size_t)bytes) != NULL) return READ_REFUSED;
    if (type == SQLITE_BLOB) {
        *copy = sqlite3_malloc64((sqlite3_uint64)bytes + 1);
        if (*copy == NULL) return READ_NO_MEMORY;
        if (bytes > 0) memcpy(*copy, p, (size_t)bytes);
        (*copy)[bytes] = '\0';
        p = (const unsigned char *)*copy;
    }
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
    char *copy = NULL;
    *outcome = read_text(value, &text, &copy);
    if (*outcome == READ_REFUSED) return ZUN_SQLITE_EMBEDDED_NUL;
    if (*outcome != READ_OK) return ERR_NONE;
    const int read = zdate_str_to_zdate(text, rec);
    sqlite3_free(copy);
    if (read == 0) return rec->error;
    zdate_to_jdn(rec);
    return rec->valid ? ERR_NONE : rec->error;
}

/*
 * Reads the first argument of zun_format: a number is a JDN, read as
 * zun_from_jdn reads one, and rec gets its date; a text or a blob is a date
 * text, read by read_date. Yields the status as read_date does; a number
 * beyond 32 bits lies beyond the cycles that convert, ERR_CYCLE_RANGE. A
 * 32-bit JDN beyond them gets its date here, which zun_format then refuses.
 */
static int32_t read_day(sqlite3_value *value, zdate *rec, enum read_outcome *outcome) {
    const int type = sqlite3_value_type(value);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return read_date(value, rec, outcome);
    int32_t jdn = 0;
    *outcome = read_int32(value, &jdn);
    if (*outcome == READ_REFUSED) return ERR_CYCLE_RANGE;
    memset(rec, 0, sizeof *rec);
    rec->jdn = jdn;
    jdn_to_zdate(rec);
    return ERR_NONE;
}

/*
 * zun_format(date, pattern) into text (ZUN_FORMAT_MAX_TEXT + 1 bytes), judged
 * in zun_format's order: the pattern, then the date, then what the pattern
 * takes of it. Yields ERR_NONE with the text and its *length, else the status:
 * ZUN_SQLITE_EMBEDDED_NUL, a failure of the formatter (ERR_PATTERN_...) or a
 * status of the date. A SQL NULL of either argument reads as nothing at all
 * (*outcome READ_SQL_NULL), whatever the other holds.
 */
static int32_t format_day(sqlite3_value **argv, char *text, int *length,
                          enum read_outcome *outcome) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        *outcome = READ_SQL_NULL;
        return ERR_NONE;
    }
    const char *pattern = NULL;
    char *copy = NULL;
    *outcome = read_text(argv[1], &pattern, &copy);
    if (*outcome == READ_REFUSED) return ZUN_SQLITE_EMBEDDED_NUL;
    if (*outcome != READ_OK) return ERR_NONE;
    const int fault = zun_format_check(pattern);
    zdate rec;
    int32_t status = fault < 0 ? -fault : read_day(argv[0], &rec, outcome);
    if (status == ERR_NONE && *outcome == READ_OK) {
        *length = zun_format(text, ZUN_FORMAT_MAX_TEXT + 1, pattern, &rec);
        if (*length < 0) status = -*length;
    }
    sqlite3_free(copy);
    return status;
}

/* ---- Composing results -------------------------------------------------- */

/* The digits of 00 to 99, two by two. */
static const char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/* Writes the decimal digits of value at p, a '-' before a negative one;
 * yields the end. At most 11 characters. The fields of a date have at most
 * four digits but for a far cycle: those come first. */
static char *put_int(char *p, int32_t value) {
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
static char *put_two_digits(char *p, int32_t value) {
    p[0] = (char)('0' + value / 10);
    p[1] = (char)('0' + value % 10);
    return p + 2;
}

/* The result as the text from buffer to end, composed in a local buffer;
 * SQLite takes a copy. */
static void result_composed(sqlite3_context *ctx, const char *buffer, const char *end) {
    sqlite3_result_text(ctx, buffer, (int)(end - buffer), SQLITE_TRANSIENT);
}

/* The date text of rec, "cycle-year-month-day", which zdate_str_to_zdate reads
 * back: a negative cycle is written with its '-', which the reader takes as a
 * sign. */
static void result_date_text(sqlite3_context *ctx, const zdate *rec) {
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
static void result_jdn_as_date(sqlite3_context *ctx, int32_t jdn) {
    if (jdn < ZUN_MIN_JDN || jdn > ZUN_MAX_JDN) {
        sqlite3_result_null(ctx);
        return;
    }
    zdate rec = {0, 0, 0, 0, 0, 0, 0, jdn};
    jdn_to_zdate(&rec);
    result_date_text(ctx, &rec);
}

/* ---- Gregorian dates ---------------------------------------------------- */

/* ISO 8601 writes years 0 to 9999 as four digits, others with a sign. The
 * reader of ISO dates (zun_read_iso_date) is shared with zun-convert. */
#define ISO_PLAIN_YEAR_MAX 9999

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

static void fn_from_gregorian(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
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

static void fn_format(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    char text[ZUN_FORMAT_MAX_TEXT + 1];
    int length = 0;
    enum read_outcome outcome;
    if (format_day(argv, text, &length, &outcome) != ERR_NONE || outcome != READ_OK) {
        result_unread(ctx, outcome);
        return;
    }
    result_composed(ctx, text, text + length);
}

/* The result of zun_error: NULL for ERR_NONE (or what the outcome gives), else
 * the name of the status: the library's and the formatter's, as zun.h and
 * zun_format.h list them, or the extension's own. */
static void result_status_name(sqlite3_context *ctx, int32_t status, enum read_outcome outcome) {
    if (status == ERR_NONE) {
        result_unread(ctx, outcome);
        return;
    }
    const char *name =
        status == ZUN_SQLITE_EMBEDDED_NUL ? "ERR_EMBEDDED_NUL" : zun_format_error_name(status);
    if (name == NULL) {
        sqlite3_result_error(ctx, "zun: unknown status code", -1);
        return;
    }
    sqlite3_result_text(ctx, name, -1, SQLITE_STATIC);
}

static void fn_error(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    enum read_outcome outcome;
    const int32_t status = read_date(argv[0], &rec, &outcome);
    result_status_name(ctx, status, outcome);
}

/* zun_error(date, pattern): why zun_format(date, pattern) gives NULL. */
static void fn_format_error(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    char text[ZUN_FORMAT_MAX_TEXT + 1];
    int length = 0;
    enum read_outcome outcome;
    const int32_t status = format_day(argv, text, &length, &outcome);
    result_status_name(ctx, status, outcome);
}

/* ---- Registration ------------------------------------------------------- */

ZUN_SQLITE_EXPORT int sqlite3_zunsqlite_init(sqlite3 *db, char **error_message,
                                             const sqlite3_api_routines *api) {
    SQLITE_EXTENSION_INIT2(api);
    (void)error_message;
    static const struct {
        const char *name;
        int arguments;
        void (*function)(sqlite3_context *, int, sqlite3_value **);
    } FUNCTIONS[] = {
        {"zun_jdn", 1, fn_jdn},
        {"zun_from_jdn", 1, fn_from_jdn},
        {"zun_gregorian", 1, fn_gregorian},
        {"zun_from_gregorian", 1, fn_from_gregorian},
        {"zun_month_length", 1, fn_month_length},
        {"zun_is_long_year", 1, fn_is_long_year},
        {"zun_format", 2, fn_format},
        {"zun_error", 1, fn_error},
        {"zun_error", 2, fn_format_error},
    };
    /* Deterministic and innocuous: usable in indexes, generated columns, CHECK
     * constraints and views, also with trusted_schema off. */
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (size_t i = 0; i < sizeof FUNCTIONS / sizeof FUNCTIONS[0]; ++i) {
        const int rc = sqlite3_create_function(db, FUNCTIONS[i].name, FUNCTIONS[i].arguments, flags,
                                               NULL, FUNCTIONS[i].function, NULL, NULL);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}
