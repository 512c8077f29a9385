/*
 * zun dates in SQL: a loadable SQLite extension over the functions of zun.h.
 *
 *   zun_jdn(text)             the JDN of a date text
 *   zun_from_jdn(integer)     the date text "cycle-year-month-day" of a JDN
 *   zun_gregorian(text)       the proleptic Gregorian date as ISO 8601 text
 *   zun_from_gregorian(text)  the date text of an ISO 8601 Gregorian date or
 *                             date-time (datetime('now'))
 *   zun_month_length(text)    the days of the month of a date text
 *   zun_is_long_year(integer) 1 when the year of the cycle has 13 months, else 0
 *   zun_format(date, text)    the date written by a pattern (zun_format.h); the
 *                             date is a date text, or a JDN when it is a number
 *   zun_parse(text, pattern)  the date text of a date read by a pattern
 *                             (zun_parse.h), the inverse of zun_format
 *   zun_parse_lenient(text)   the date text of a text read as the library reads
 *                             it, which may hold another form ("5 - 540 - 1 - 1")
 *   zun_add_days(text, n)     the date text n days later (earlier for n < 0)
 *   zun_add_months(text, n)   n months later, a day past the end of the month
 *                             reached moved to its last day
 *   zun_add_years(text, n)    n years later, moved to fit as zun_add_months,
 *                             month 13 of a year without one moved to month 12
 *   zun_months_between(a, b)  the whole months from date text a to b
 *   zun_years_between(a, b)   the whole years from a to b
 *   zun_weekday(text)         the ISO weekday, 1 (Monday) to 7 (Sunday)
 *   zun_day_of_year(text)     the day of its year, 1 to 385
 *   zun_start_of(text, unit)  the first day of the date's 'month' or 'year'
 *   zun_end_of(text, unit)    the last day of the date's 'month' or 'year'
 *   zun_error(text)           NULL for a good date text, else the status name
 *                             and why, in the words of every host
 *   zun_error(date, text)     NULL when zun_format gives a text, else why not
 *   zun_error(name, a, b)     NULL when the function of two arguments called
 *                             name gives a value for (a, b), else why not
 *
 * A date text is good when it has the form that every host writes,
 * [-]cycle-year-month-day or year-month-day in digits alone, reads as a valid
 * date and has a JDN (its cycle lies within the range that zdate_to_jdn
 * converts); every function that takes a date text (but zun_parse_lenient)
 * accepts exactly the good ones and gives NULL for the others, as SQLite's own
 * date functions do for a text they cannot read. A SQL NULL argument gives
 * NULL, whatever the others hold.
 *
 * The files of the extension, one concern each: zun_sqlite_arguments.c reads
 * the arguments, zun_sqlite_results.c composes the results, and the functions
 * live in zun_sqlite_convert.c, zun_sqlite_format.c, zun_sqlite_parse.c and
 * zun_sqlite_arithmetic.c.
 * This file registers them all from one table.
 *
 * The entry point follows from the file name zun_sqlite.so, so a plain
 * `.load ./zun_sqlite` or sqlite3_load_extension() without an entry point finds it.
 */
#include "zun_sqlite.h"

#include <sqlite3ext.h>
#include <stddef.h>
#include <stdint.h>

SQLITE_EXTENSION_INIT1

/* The one symbol this module exports. */
#if defined(_WIN32) || defined(__CYGWIN__)
#define ZUN_SQLITE_EXPORT __declspec(dllexport)
#elif defined(__GNUC__) || defined(__clang__)
#define ZUN_SQLITE_EXPORT __attribute__((visibility("default")))
#else
#define ZUN_SQLITE_EXPORT
#endif

/* ---- The function table ------------------------------------------------- */

/*
 * A SQL function: its name and number of arguments, and either the C function
 * that SQLite calls or the judge of a function of two arguments, which
 * fn_judged calls. why is the zun_error of a function of two arguments that
 * has no judge.
 */
struct function_entry {
    const char *name;
    int arguments;
    zun_sqlite_function *function;
    judge_function *judge;
    zun_sqlite_function *why;
};

static void fn_judged(sqlite3_context *ctx, int argc, sqlite3_value **argv);
static void fn_judged_error(sqlite3_context *ctx, int argc, sqlite3_value **argv);

static const struct function_entry FUNCTIONS[] = {
    {"zun_jdn", 1, fn_jdn, NULL, NULL},
    {"zun_from_jdn", 1, fn_from_jdn, NULL, NULL},
    {"zun_gregorian", 1, fn_gregorian, NULL, NULL},
    {"zun_from_gregorian", 1, fn_from_gregorian, NULL, NULL},
    {"zun_month_length", 1, fn_month_length, NULL, NULL},
    {"zun_is_long_year", 1, fn_is_long_year, NULL, NULL},
    {"zun_format", 2, fn_format, NULL, fn_format_error},
    {"zun_parse", 2, fn_parse, NULL, fn_parse_error},
    {"zun_parse_lenient", 1, fn_parse_lenient, NULL, NULL},
    {"zun_add_days", 2, NULL, judge_add_days, NULL},
    {"zun_add_months", 2, NULL, judge_add_months, NULL},
    {"zun_add_years", 2, NULL, judge_add_years, NULL},
    {"zun_months_between", 2, NULL, judge_months_between, NULL},
    {"zun_years_between", 2, NULL, judge_years_between, NULL},
    {"zun_weekday", 1, fn_weekday, NULL, NULL},
    {"zun_day_of_year", 1, fn_day_of_year, NULL, NULL},
    {"zun_start_of", 2, NULL, judge_start_of, NULL},
    {"zun_end_of", 2, NULL, judge_end_of, NULL},
    {"zun_error", 1, fn_error, NULL, NULL},
    {"zun_error", 2, fn_format_error, NULL, NULL},
    {"zun_error", 3, fn_judged_error, NULL, NULL},
};
#define FUNCTION_COUNT (sizeof FUNCTIONS / sizeof FUNCTIONS[0])

/* ---- Functions of two arguments, by their judge ------------------------- */

/* Whether an argument of argv is a SQL NULL, which gives NULL. */
static int any_null(int argc, sqlite3_value **argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return 1;
    }
    return 0;
}

/* A function of two arguments: the answer of its judge, the entry of the
 * table registered as the function's user data, or NULL. */
static void fn_judged(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (any_null(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const struct function_entry *entry = sqlite3_user_data(ctx);
    struct answer answer;
    answer.refused = NULL;
    enum read_outcome outcome = READ_OK;
    if (entry->judge(argv, &answer, &outcome) != ERR_NONE || outcome != READ_OK) {
        result_unread(ctx, outcome);
    } else if (answer.is_date) {
        result_date_text(ctx, &answer.rec);
    } else {
        sqlite3_result_int64(ctx, answer.number);
    }
}

/* The entry of the function of two arguments called name (in any case, as SQL
 * names functions), NULL for none. */
static const struct function_entry *function_of_two(const char *name) {
    for (size_t i = 0; i < FUNCTION_COUNT; ++i) {
        const struct function_entry *entry = &FUNCTIONS[i];
        if ((entry->judge != NULL || entry->why != NULL) &&
            sqlite3_stricmp(entry->name, name) == 0) {
            return entry;
        }
    }
    return NULL;
}

/* zun_error(name, a, b): why the function of two arguments called name gives
 * NULL for (a, b), NULL when it gives a value or an argument is NULL. A name
 * of no such function is an error of the query. */
static void fn_judged_error(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (any_null(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const char *name = NULL;
    char *copy = NULL;
    const enum read_outcome read = read_text(argv[0], &name, &copy);
    if (read == READ_NO_MEMORY) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    /* A name with a byte 0 inside names no function. */
    const struct function_entry *entry = read == READ_OK ? function_of_two(name) : NULL;
    sqlite3_free(copy);
    if (entry == NULL) {
        sqlite3_result_error(ctx, "zun_error: no zun function of two arguments has this name", -1);
        return;
    }
    if (entry->judge == NULL) {
        entry->why(ctx, 2, argv + 1);
        return;
    }
    struct answer answer;
    answer.refused = NULL;
    enum read_outcome outcome = READ_OK;
    const int32_t status = entry->judge(argv + 1, &answer, &outcome);
    result_date_status(ctx, status, outcome, answer.refused,
                       answer.refused != NULL ? &answer.refused_date : NULL);
}

/* ---- Registration ------------------------------------------------------- */

ZUN_SQLITE_EXPORT int sqlite3_zunsqlite_init(sqlite3 *db, char **error_message,
                                             const sqlite3_api_routines *api) {
    SQLITE_EXTENSION_INIT2(api);
    (void)error_message;
    /* Deterministic and innocuous: usable in indexes, generated columns, CHECK
     * constraints and views, also with trusted_schema off. */
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (size_t i = 0; i < FUNCTION_COUNT; ++i) {
        const struct function_entry *entry = &FUNCTIONS[i];
        /* A judged function finds its judge in its entry, its user data. */
        zun_sqlite_function *function = entry->judge != NULL ? fn_judged : entry->function;
        const int rc = sqlite3_create_function(db, entry->name, entry->arguments, flags,
                                               (void *)entry, function, NULL, NULL);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}
