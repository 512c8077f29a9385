/*
 * Reading the arguments of the SQL functions: texts, 32-bit integers and date
 * texts (strictly, or as the library reads them), each SQLite type handled
 * explicitly.
 */
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include "zun_parse.h"
#include "zun_sqlite.h"

/*
 * The argument as a NUL-terminated text of exactly its own bytes. A text is
 * taken as it is; an integer or a real as SQLite converts it to text; a blob
 * as its bytes unchanged, in every encoding of the database (SQLite would
 * decode a blob as UTF-16 text in a UTF-16 database), copied into *copy with
 * a NUL after it. The caller frees *copy with sqlite3_free once the text is
 * read. A value with a byte 0 inside is refused: reading it up to that byte
 * would take a shorter text for the whole value.
 */
enum read_outcome read_text(sqlite3_value *value, const char **text, char **copy) {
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

enum read_outcome read_int32(sqlite3_value *value, int32_t *out) {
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

/*
 * Reads the argument as a date text into rec and computes its JDN. Yields the
 * status: ERR_NONE for a good date (rec then holds the date and its JDN), a
 * status code of the library, or ZUN_SQLITE_EMBEDDED_NUL. *outcome tells a
 * SQL NULL and a lack of memory apart from a value that was read.
 *
 * Strictly, the text must also have the form that every host writes,
 * [-]cycle-year-month-day or year-month-day in digits and nothing else:
 * a text the library reads but that has another form ("565-12-1x7") is
 * ERR_TEXT_FORM (zun_parse.h), judged before the date is converted; a text
 * the library refuses keeps the library's status.
 */
static int32_t read_date_as(sqlite3_value *value, zdate *rec, enum read_outcome *outcome,
                            int strict) {
    const char *text = NULL;
    char *copy = NULL;
    *outcome = read_text(value, &text, &copy);
    if (*outcome == READ_REFUSED) return ZUN_SQLITE_EMBEDDED_NUL;
    if (*outcome != READ_OK) return ERR_NONE;
    int read = zdate_str_to_zdate(text, rec);
    if (read && strict) read = zun_check_text_form(text, rec);
    sqlite3_free(copy);
    if (read == 0) return rec->error;
    zdate_to_jdn(rec);
    return rec->valid ? ERR_NONE : rec->error;
}

int32_t read_date(sqlite3_value *value, zdate *rec, enum read_outcome *outcome) {
    return read_date_as(value, rec, outcome, 1);
}

int32_t read_date_lenient(sqlite3_value *value, zdate *rec, enum read_outcome *outcome) {
    return read_date_as(value, rec, outcome, 0);
}

int date_argument(sqlite3_context *ctx, sqlite3_value *value, zdate *rec) {
    enum read_outcome outcome;
    if (read_date(value, rec, &outcome) != ERR_NONE || outcome != READ_OK) {
        result_unread(ctx, outcome);
        return 0;
    }
    return 1;
}
