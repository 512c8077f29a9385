/*
 * The parts of the SQLite extension that its files share: how an argument is
 * read, how a result is composed, and the SQL functions that the entry file
 * (zun_sqlite.c) registers. Internal: nothing here is exported, as the module
 * is built with hidden visibility and exports its entry point alone.
 */
#ifndef ZUN_SQLITE_H
#define ZUN_SQLITE_H

#include <sqlite3ext.h>
#include <stdint.h>

#include "zun.h"

/* The entry file defines the pointer to SQLite's routines; the others use it. */
SQLITE_EXTENSION_INIT3

/*
 * The extension's own status codes, negative beside the library's and the
 * formatter's (all positive): X(value, constant, name). zun_error gives the
 * name.
 *   ERR_EMBEDDED_NUL  a value with a byte 0 before its end
 *   ERR_COUNT         a count of days, months or years that is no 32-bit integer
 *   ERR_UNIT          a unit of zun_start_of or zun_end_of other than 'month' or 'year'
 */
#define ZUN_SQLITE_STATUS_LIST(X)                      \
    X(-1, ZUN_SQLITE_EMBEDDED_NUL, "ERR_EMBEDDED_NUL") \
    X(-2, ZUN_SQLITE_COUNT, "ERR_COUNT")               \
    X(-3, ZUN_SQLITE_UNIT, "ERR_UNIT")

#define ZUN_SQLITE_STATUS_ENUM_(value, name, text) name = (value),
enum { ZUN_SQLITE_STATUS_LIST(ZUN_SQLITE_STATUS_ENUM_) };
#undef ZUN_SQLITE_STATUS_ENUM_

/* ---- Reading arguments (zun_sqlite_arguments.c) ------------------------- */

/* How an argument was read. */
enum read_outcome { READ_OK, READ_SQL_NULL, READ_REFUSED, READ_NO_MEMORY };

/* The argument as a NUL-terminated text of exactly its own bytes; the caller
 * frees *copy with sqlite3_free once the text is read. */
enum read_outcome read_text(sqlite3_value *value, const char **text, char **copy);

/* The argument as a 32-bit integer, never cut to 32 bits. */
enum read_outcome read_int32(sqlite3_value *value, int32_t *out);

/* The argument as a date text, read strictly into rec with its JDN; yields its
 * status. read_date_lenient reads it as the library does. */
int32_t read_date(sqlite3_value *value, zdate *rec, enum read_outcome *outcome);
int32_t read_date_lenient(sqlite3_value *value, zdate *rec, enum read_outcome *outcome);

/* The argument of a function of one date: 1 with the date and its JDN in rec,
 * else 0 with the function's result set (NULL, or the lack of memory). */
int date_argument(sqlite3_context *ctx, sqlite3_value *value, zdate *rec);

/* ---- Composing results (zun_sqlite_results.c) --------------------------- */

/* The result for an argument that gives no value: NULL, or the error of a
 * lack of memory. */
void result_unread(sqlite3_context *ctx, enum read_outcome outcome);

/* The result as the text from buffer to end; SQLite takes a copy. */
void result_composed(sqlite3_context *ctx, const char *buffer, const char *end);

/* The date text of rec, "cycle-year-month-day", which read_date reads back. */
void result_date_text(sqlite3_context *ctx, const zdate *rec);

/* The JDN as a date text, or NULL when its cycle lies beyond -3300 to 3300. */
void result_jdn_as_date(sqlite3_context *ctx, int32_t jdn);

/* The result of zun_error: NULL for ERR_NONE (or what the outcome gives),
 * else the name of the status, and ": " and detail after it when detail is
 * neither NULL nor empty. */
void result_status(sqlite3_context *ctx, int32_t status, enum read_outcome outcome,
                   const char *detail);

/* The result of zun_error for a date refused with status: the name, then why
 * in the words of every host (zun_describe of refused_date, the record the
 * library refused, or the status's own message when NULL; what the strict
 * form is for ERR_TEXT_FORM), and the Gregorian hint when the value refused
 * (NULL for none) reads as a Gregorian date or date-time. */
void result_date_status(sqlite3_context *ctx, int32_t status, enum read_outcome outcome,
                        sqlite3_value *refused, const zdate *refused_date);

/* ---- The SQL functions -------------------------------------------------- */

typedef void zun_sqlite_function(sqlite3_context *ctx, int argc, sqlite3_value **argv);

/* zun_sqlite_convert.c: dates, JDNs and Gregorian dates. */
zun_sqlite_function fn_jdn, fn_from_jdn, fn_gregorian, fn_from_gregorian, fn_month_length,
    fn_is_long_year, fn_error;

/* zun_sqlite_format.c: a date written by a pattern. */
zun_sqlite_function fn_format, fn_format_error;

/* zun_sqlite_parse.c: a date read by a pattern, and a date text read as the
 * library reads it. */
zun_sqlite_function fn_parse, fn_parse_error, fn_parse_lenient;

/*
 * zun_sqlite_arithmetic.c: days, months and years added, whole months and
 * years between dates, a date's weekday and day of its year, the first and
 * last day of its month and year.
 */
zun_sqlite_function fn_weekday, fn_day_of_year;

/*
 * What a function of two arguments gives: a date or a number. Each of those
 * functions is one judge, which the SQL function and zun_error(name, a, b)
 * both call, so both tell the same story.
 */
struct answer {
    int is_date; /* 1: the date of rec; 0: number */
    zdate rec;
    int64_t number;
    sqlite3_value *refused; /* on a fault: the date text refused, else NULL */
    zdate refused_date;     /* with refused: the record the library refused */
};

/*
 * A judge reads argv[0] and argv[1] (neither a SQL NULL) and yields ERR_NONE
 * with *answer, else the status of the first fault found, with
 * answer->refused the argument whose date text it was and
 * answer->refused_date its record (refused NULL for a date reached beyond the
 * cycles, which no record names); *outcome tells a lack of memory apart.
 */
typedef int32_t judge_function(sqlite3_value **argv, struct answer *answer,
                               enum read_outcome *outcome);

judge_function judge_add_days, judge_add_months, judge_add_years, judge_months_between,
    judge_years_between, judge_start_of, judge_end_of;

#endif /* ZUN_SQLITE_H */
