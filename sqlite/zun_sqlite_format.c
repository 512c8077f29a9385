/*
 * zun_format(date, pattern) and zun_error(date, pattern): a date written by a
 * pattern, through the one formatter of every host (zun_format.h).
 */
#include <stdint.h>
#include <string.h>

#include "zun_format.h"
#include "zun_sqlite.h"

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

/* What zun_format refused, for zun_error: the pattern's fault as every host
 * says it ("unknown directive %H at byte 9"), or the date refused: the date
 * text (NULL for a JDN), and the record as the library refused it. */
struct refusal {
    char pattern[ZUN_FORMAT_MAX_PATTERN_MESSAGE + 1];
    sqlite3_value *date;
    int has_rec; /* 1: rec holds the date refused */
    zdate rec;
};

/*
 * zun_format(date, pattern) into text (ZUN_FORMAT_MAX_TEXT + 1 bytes), judged
 * in zun_format's order: the pattern, then the date, then what the pattern
 * takes of it. Yields ERR_NONE with the text and its *length, else the status
 * with *why: ZUN_SQLITE_EMBEDDED_NUL, a failure of the formatter
 * (ERR_PATTERN_...) or a status of the date. A SQL NULL of either argument
 * reads as nothing at all (*outcome READ_SQL_NULL), whatever the other holds.
 */
static int32_t format_day(sqlite3_value **argv, char *text, int *length, enum read_outcome *outcome,
                          struct refusal *why) {
    why->pattern[0] = '\0';
    why->date = NULL;
    why->has_rec = 0;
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
    int32_t status = ERR_NONE;
    if (fault < 0) {
        status = -fault;
        zun_format_describe_pattern(why->pattern, sizeof why->pattern, pattern);
    } else {
        status = read_day(argv[0], &rec, outcome);
        if (status != ERR_NONE) {
            why->date = argv[0];
            /* A number beyond 32 bits is read as no record. */
            why->has_rec = *outcome != READ_REFUSED;
        }
    }
    if (status == ERR_NONE && *outcome == READ_OK) {
        *length = zun_format(text, ZUN_FORMAT_MAX_TEXT + 1, pattern, &rec);
        /* The date's own refusal: a JDN beyond the cycles, %i before 1 March
         * -4800. */
        if (*length < 0) {
            status = -*length;
            why->has_rec = 1;
        }
    }
    if (why->has_rec) why->rec = rec;
    sqlite3_free(copy);
    return status;
}

void fn_format(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    char text[ZUN_FORMAT_MAX_TEXT + 1];
    int length = 0;
    enum read_outcome outcome;
    struct refusal why;
    if (format_day(argv, text, &length, &outcome, &why) != ERR_NONE || outcome != READ_OK) {
        result_unread(ctx, outcome);
        return;
    }
    result_composed(ctx, text, text + length);
}

/* zun_error(date, pattern): why zun_format(date, pattern) gives NULL. */
void fn_format_error(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    char text[ZUN_FORMAT_MAX_TEXT + 1];
    int length = 0;
    enum read_outcome outcome;
    struct refusal why;
    const int32_t status = format_day(argv, text, &length, &outcome, &why);
    if (why.date != NULL || why.has_rec) {
        result_date_status(ctx, status, outcome, why.date, why.has_rec ? &why.rec : NULL);
    } else {
        result_status(ctx, status, outcome, why.pattern);
    }
}
