/*
 * Reading dates as people write them: zun_parse(text, pattern), a date read
 * by a pattern through the one pattern reader of every host (zun_parse.h),
 * the inverse of zun_format; zun_error('zun_parse', text, pattern), why it
 * gives NULL, in the words of every host; and zun_parse_lenient(text), a date
 * text read as the library reads it, where every other function reads one
 * strictly.
 */
#include <stddef.h>
#include <stdint.h>

#include "zun_parse.h"
#include "zun_sqlite.h"

/* The longest message of zun_parse_describe, and its NUL. */
#define PARSE_MESSAGE_SIZE 160

/* 1 for a status of the pattern alone, which zun_parse judges before the text. */
static int is_pattern_status(int32_t status) {
    return status == ERR_PATTERN_LENGTH || status == ERR_PATTERN_DIRECTIVE ||
           status == ERR_PATTERN_LONE_PERCENT || status == ERR_PATTERN_INCOMPLETE;
}

/*
 * zun_parse(text, pattern) of argv[0] and argv[1], judged in zun_parse's
 * order: the pattern, then the text by it, then the date it names. Yields
 * ERR_NONE with the date in rec, else the status with zun_parse_describe's
 * message in message (PARSE_MESSAGE_SIZE bytes): ZUN_SQLITE_EMBEDDED_NUL for
 * a value with a byte 0 inside (the pattern's own fault first, as zun_format
 * judges it), a failure of the pattern or of the reading (ERR_PATTERN_...,
 * ERR_TEXT_MISMATCH, ERR_FIELD_CONFLICT) or a status of the date. A SQL NULL
 * of either argument reads as nothing at all (*outcome READ_SQL_NULL),
 * whatever the other holds.
 */
static int32_t parse_day(sqlite3_value **argv, zdate *rec, enum read_outcome *outcome,
                         char *message) {
    message[0] = '\0';
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        *outcome = READ_SQL_NULL;
        return ERR_NONE;
    }
    const char *pattern = NULL;
    char *pattern_copy = NULL;
    *outcome = read_text(argv[1], &pattern, &pattern_copy);
    if (*outcome == READ_REFUSED) return ZUN_SQLITE_EMBEDDED_NUL;
    if (*outcome != READ_OK) return ERR_NONE;
    const char *text = NULL;
    char *text_copy = NULL;
    *outcome = read_text(argv[0], &text, &text_copy);
    int32_t status = ERR_NONE;
    if (*outcome == READ_REFUSED) {
        /* A text cut at its byte 0 would be another text: only the pattern
         * is judged, as it is by any text. */
        *outcome = READ_OK;
        status = zun_parse("", pattern, rec) ? ERR_NONE : rec->error;
        if (is_pattern_status(status)) {
            zun_parse_describe(message, PARSE_MESSAGE_SIZE, "", pattern);
        } else {
            status = ZUN_SQLITE_EMBEDDED_NUL;
        }
    } else if (*outcome == READ_OK && zun_parse(text, pattern, rec) == 0) {
        status = rec->error;
        zun_parse_describe(message, PARSE_MESSAGE_SIZE, text, pattern);
    }
    sqlite3_free(text_copy);
    sqlite3_free(pattern_copy);
    return status;
}

/* zun_parse(text, pattern): the date text of the date that the text writes by
 * the pattern, which every function reads back; NULL when it writes none. */
void fn_parse(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    enum read_outcome outcome;
    char message[PARSE_MESSAGE_SIZE];
    if (parse_day(argv, &rec, &outcome, message) != ERR_NONE || outcome != READ_OK) {
        result_unread(ctx, outcome);
        return;
    }
    /* zun_parse validates the date and finds its JDN, so its cycle is one of
     * those that convert and the text reads back. */
    result_date_text(ctx, &rec);
}

/* zun_error('zun_parse', text, pattern): the status name and, after a colon,
 * why the text does not read by the pattern ("ERR_TEXT_MISMATCH: the text
 * does not match %m at byte 5"). */
void fn_parse_error(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    enum read_outcome outcome;
    char message[PARSE_MESSAGE_SIZE];
    const int32_t status = parse_day(argv, &rec, &outcome, message);
    result_status(ctx, status, outcome, message);
}

/* zun_parse_lenient(text): the date text of a text read as the library reads
 * it ("565-12-1x7" is 5-565-12-1), NULL where the library refuses it. */
void fn_parse_lenient(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    enum read_outcome outcome;
    if (read_date_lenient(argv[0], &rec, &outcome) != ERR_NONE || outcome != READ_OK) {
        result_unread(ctx, outcome);
        return;
    }
    result_date_text(ctx, &rec);
}
