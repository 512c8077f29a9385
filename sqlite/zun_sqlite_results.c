/*
 * Composing the results of the SQL functions: date texts written by
 * zun_text.h in a local buffer, and what zun_error says: the names of the
 * status codes, with what more there is to say of a refusal (zun_describe's
 * words for a refused date).
 */
#include <stddef.h>
#include <stdint.h>

#include "zun_format.h"
#include "zun_parse.h"
#include "zun_sqlite.h"
#include "zun_text.h"

/* The result for an argument that gives no value: NULL, or the error of a
 * lack of memory. */
void result_unread(sqlite3_context *ctx, enum read_outcome outcome) {
    if (outcome == READ_NO_MEMORY) {
        sqlite3_result_error_nomem(ctx);
    } else {
        sqlite3_result_null(ctx);
    }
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
    char buffer[ZUN_DATE_TEXT_SIZE];
    const size_t length = zun_write_date_text(buffer, rec);
    result_composed(ctx, buffer, buffer + length);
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

/* The name of a status: the library's and the formatter's, as zun.h and
 * zun_format.h list them, or the extension's own; NULL for another code. */
static const char *status_name(int32_t status) {
    return status < 0 ? own_status_name(status) : zun_format_error_name(status);
}

/* The result of zun_error: NULL for ERR_NONE (or what the outcome gives), else
 * the name of the status, then ": " and the detail when there is one. */
void result_status(sqlite3_context *ctx, int32_t status, enum read_outcome outcome,
                   const char *detail) {
    if (status == ERR_NONE) {
        result_unread(ctx, outcome);
        return;
    }
    const char *name = status_name(status);
    if (name == NULL) {
        sqlite3_result_error(ctx, "zun: unknown status code", -1);
        return;
    }
    if (detail == NULL || detail[0] == '\0') {
        sqlite3_result_text(ctx, name, -1, SQLITE_STATIC);
        return;
    }
    char *text = sqlite3_mprintf("%s: %s", name, detail);
    if (text == NULL) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    sqlite3_result_text(ctx, text, -1, sqlite3_free);
}

/* The advice of the Gregorian hint: SQL's way to read a Gregorian date. */
#define GREGORIAN_ADVICE "use zun_from_gregorian(text)"

/*
 * Why the library refused a date, in the words of every host: zun_describe's
 * of the record it refused, or the status's own message where no record
 * names the date (one reached beyond the cycles); for ERR_TEXT_FORM the form
 * a date text must have; nothing for the extension's own statuses, whose
 * names say it all. Into words, which holds ZUN_MESSAGE_SIZE bytes.
 */
static void refusal_words(char *words, int32_t status, const zdate *refused_date) {
    const char *said = status == ERR_TEXT_FORM ? zun_format_error_message(ERR_TEXT_FORM)
                                               : zun_status_message(status);
    words[0] = '\0';
    if (zun_status_name(status) != NULL && refused_date != NULL) {
        zdate rec = *refused_date;
        rec.error = status;
        zun_describe(words, ZUN_MESSAGE_SIZE, &rec);
    } else if (said != NULL) {
        sqlite3_snprintf(ZUN_MESSAGE_SIZE, words, "%s", said);
    }
}

/*
 * zun_error of a refused date: the status name, then why (refusal_words of
 * refused_date, the record refused, or NULL for none); and, when the text
 * refused reads as a Gregorian date or date-time ("2026-12-25", SQLite's
 * datetime()), the hint to read it as one, after a "; ":
 *
 *   ERR_DAY_RANGE: day 31 is outside 1 to 30, the days of month 1 of year 540
 *   ERR_YEAR_RANGE: year 2026 is outside 1 to 1689; 2026-12-25 reads as a
 *     Gregorian date: use zun_from_gregorian(text)
 */
void result_date_status(sqlite3_context *ctx, int32_t status, enum read_outcome outcome,
                        sqlite3_value *refused, const zdate *refused_date) {
    char words[ZUN_MESSAGE_SIZE];
    refusal_words(words, status, refused_date);
    char hint[160] = "";
    if (status != ERR_NONE && status != ZUN_SQLITE_EMBEDDED_NUL && refused != NULL) {
        const char *text = NULL;
        char *copy = NULL;
        const enum read_outcome read = read_text(refused, &text, &copy);
        if (read == READ_NO_MEMORY) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        if (read == READ_OK) zun_gregorian_hint(hint, sizeof hint, text, GREGORIAN_ADVICE);
        sqlite3_free(copy);
    }
    char detail[sizeof words + sizeof hint + 2];
    sqlite3_snprintf((int)sizeof detail, detail, "%s%s%s", words,
                     words[0] != '\0' && hint[0] != '\0' ? "; " : "", hint);
    result_status(ctx, status, outcome, detail);
}
