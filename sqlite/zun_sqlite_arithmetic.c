/*
 * Calendar arithmetic in SQL, each step one call of the library: days, months
 * and years added to a date text (zdate_add_days, zdate_add_months,
 * zdate_add_years, clamped as they clamp), the whole months and years between
 * two (zdate_months_between, zdate_years_between), the weekday and the day of
 * the year (zun_weekday, zun_day_of_year of zun.h), and the first and last day
 * of a date's month or year (zmonth_length, zun_months_in_year).
 *
 * The functions of two arguments are judges (zun_sqlite.h), so that the SQL
 * function and zun_error(name, a, b) take the same path. What is asked (the
 * count, the unit) is judged before the date it is asked of, as zun_format
 * judges its pattern first; then the date; then the date reached.
 */
#include <stdint.h>

#include "zun_sqlite.h"

/* The date text of value refused as rec holds it, for zun_error. */
static void refuse(struct answer *answer, sqlite3_value *value, const zdate *rec) {
    answer->refused = value;
    answer->refused_date = *rec;
}

/* ---- Adding days, months and years -------------------------------------- */

/* The date of argv[0] moved by the count of argv[1] through add. A count is
 * read as every integer argument is (read_int32); one that is no 32-bit
 * integer is ZUN_SQLITE_COUNT. A date reached beyond the cycles -3300 to 3300
 * is the library's ERR_CYCLE_RANGE. */
static int32_t judge_add(sqlite3_value **argv, int32_t (*add)(zdate *, int32_t),
                         struct answer *answer, enum read_outcome *outcome) {
    int32_t count = 0;
    *outcome = read_int32(argv[1], &count);
    if (*outcome == READ_REFUSED) return ZUN_SQLITE_COUNT;
    if (*outcome != READ_OK) return ERR_NONE;
    const int32_t status = read_date(argv[0], &answer->rec, outcome);
    if (status != ERR_NONE) refuse(answer, argv[0], &answer->rec);
    if (status != ERR_NONE || *outcome != READ_OK) return status;
    answer->is_date = 1;
    /* 1 kept, 2 moved to fit: both a date; 0 refused, with the status. */
    return add(&answer->rec, count) == 0 ? answer->rec.error : ERR_NONE;
}

int32_t judge_add_days(sqlite3_value **argv, struct answer *answer, enum read_outcome *outcome) {
    return judge_add(argv, zdate_add_days, answer, outcome);
}

int32_t judge_add_months(sqlite3_value **argv, struct answer *answer, enum read_outcome *outcome) {
    return judge_add(argv, zdate_add_months, answer, outcome);
}

int32_t judge_add_years(sqlite3_value **argv, struct answer *answer, enum read_outcome *outcome) {
    return judge_add(argv, zdate_add_years, answer, outcome);
}

/* ---- Whole months and years between two dates --------------------------- */

/* The count of between from the date of argv[0] to that of argv[1], each read
 * as a date text, the first one first. */
static int32_t judge_between(sqlite3_value **argv, int32_t (*between)(zdate *, zdate *, int32_t *),
                             struct answer *answer, enum read_outcome *outcome) {
    zdate from, to;
    int32_t status = read_date(argv[0], &from, outcome);
    if (status != ERR_NONE) refuse(answer, argv[0], &from);
    if (status != ERR_NONE || *outcome != READ_OK) return status;
    status = read_date(argv[1], &to, outcome);
    if (status != ERR_NONE) refuse(answer, argv[1], &to);
    if (status != ERR_NONE || *outcome != READ_OK) return status;
    int32_t count = 0;
    /* Both dates are good, so the library counts; a refusal would name the
     * record it refused. */
    if (between(&from, &to, &count) == 0) return from.valid ? to.error : from.error;
    answer->is_date = 0;
    answer->number = count;
    return ERR_NONE;
}

int32_t judge_months_between(sqlite3_value **argv, struct answer *answer,
                             enum read_outcome *outcome) {
    return judge_between(argv, zdate_months_between, answer, outcome);
}

int32_t judge_years_between(sqlite3_value **argv, struct answer *answer,
                            enum read_outcome *outcome) {
    return judge_between(argv, zdate_years_between, answer, outcome);
}

/* ---- The first and last day of a month or a year ------------------------ */

enum unit { UNIT_MONTH, UNIT_YEAR };

/* The unit of zun_start_of and zun_end_of: 'month' or 'year', in any case of
 * its letters, as SQLite reads the modifiers of its own date functions
 * ('start of month'). Any other value is ZUN_SQLITE_UNIT. */
static int32_t read_unit(sqlite3_value *value, enum unit *unit, enum read_outcome *outcome) {
    const char *text = NULL;
    char *copy = NULL;
    *outcome = read_text(value, &text, &copy);
    if (*outcome == READ_REFUSED) return ZUN_SQLITE_EMBEDDED_NUL;
    if (*outcome != READ_OK) return ERR_NONE;
    int32_t status = ERR_NONE;
    if (sqlite3_stricmp(text, "month") == 0) {
        *unit = UNIT_MONTH;
    } else if (sqlite3_stricmp(text, "year") == 0) {
        *unit = UNIT_YEAR;
    } else {
        status = ZUN_SQLITE_UNIT;
    }
    sqlite3_free(copy);
    return status;
}

/* The first (last) day of the month or year of argv[0] that argv[1] names:
 * day 1 (the month's length) of its month; month 1 (the year's last month, 12
 * or 13) of its year. */
static int32_t judge_bound(sqlite3_value **argv, int last, struct answer *answer,
                           enum read_outcome *outcome) {
    enum unit unit = UNIT_MONTH;
    int32_t status = read_unit(argv[1], &unit, outcome);
    if (status != ERR_NONE || *outcome != READ_OK) return status;
    zdate *rec = &answer->rec;
    status = read_date(argv[0], rec, outcome);
    if (status != ERR_NONE) refuse(answer, argv[0], rec);
    if (status != ERR_NONE || *outcome != READ_OK) return status;
    if (unit == UNIT_YEAR) rec->month = last ? zun_months_in_year(rec->year) : 1;
    /* The month is one of the good date's year, so it has a length. */
    rec->day = last ? zmonth_length(rec) : 1;
    answer->is_date = 1;
    return ERR_NONE;
}

int32_t judge_start_of(sqlite3_value **argv, struct answer *answer, enum read_outcome *outcome) {
    return judge_bound(argv, 0, answer, outcome);
}

int32_t judge_end_of(sqlite3_value **argv, struct answer *answer, enum read_outcome *outcome) {
    return judge_bound(argv, 1, answer, outcome);
}

/* ---- The weekday and the day of the year -------------------------------- */

/* zun_weekday(text): the ISO weekday of a date text, 1 (Monday) to 7 (Sunday). */
void fn_weekday(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    if (!date_argument(ctx, argv[0], &rec)) return;
    sqlite3_result_int(ctx, zun_weekday(rec.jdn));
}

/* zun_day_of_year(text): the day of its year of a date text, 1 to 385. */
void fn_day_of_year(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    (void)argc;
    zdate rec;
    if (!date_argument(ctx, argv[0], &rec)) return;
    sqlite3_result_int(ctx, zun_day_of_year(&rec));
}
