/*
 * zun: the zun calendar as a small C library.
 *
 * A zun date is a cycle, a year (1 to 1689 within its cycle), a month (1 to 13)
 * and a day. The library turns such dates into Julian Day Numbers (JDN) and
 * back, into proleptic Gregorian dates, and reads them from text.
 *
 * Every operation on a date works on a zdate record that the caller owns and
 * passes by pointer. The outcome of the last operation is recorded in the
 * record's `valid` and `error`; a host judges a call by them, since 0 is both
 * the failure result and the JDN of one valid date.
 *
 * This header is valid C99 and C++.
 */
#ifndef ZUN_H
#define ZUN_H

#include <stddef.h>
#include <stdint.h>

/* The version of the project, written here only: the build reads it. */
#define ZUN_VERSION_MAJOR 1
#define ZUN_VERSION_MINOR 2
#define ZUN_VERSION_PATCH 0

/*
 * The bounds of the interface, for hosts that check or describe input before
 * they call. The library's rules are checked against these at compile time.
 */
#define ZUN_CYCLE_YEARS 1689      /* years of a cycle, numbered 1 to 1689 */
#define ZUN_MAX_MONTH 13          /* months 1 to 12, and 13 in a long year */
#define ZUN_CYCLE_DAYS 616894     /* days of a cycle: day_of_cycle runs 1 to 616894 */
#define ZUN_MAX_CYCLE 3300        /* zdate_to_jdn accepts cycles -3300 to 3300 */
#define ZUN_EPOCH_JDN (-829029)   /* JDN of year 1, month 1, day 1 of cycle 0 */
#define ZUN_DEFAULT_CYCLE 5       /* the cycle of a date text that names none */
#define ZUN_MIN_JDN (-2036579229) /* JDN of cycle -3300, year 1, month 1, day 1 */
#define ZUN_MAX_JDN 2035538064    /* JDN of cycle 3300, year 1689, month 13, day 29 */
#define ZUN_FIRST_CE_JDN (-32044) /* JDN of 1 March -4800, the first Gregorian date */
#define ZUN_MIN_SEPARATORS 2      /* '-' in a date text: year-month-day ... */
#define ZUN_MAX_SEPARATORS 4      /* ... to -cycle-year-month-day */

/*
 * ZUN_API marks the exported functions. It can be defined by the user before
 * including this header. Define ZUN_STATIC when linking the static library.
 */
#ifndef ZUN_API
#if defined(ZUN_STATIC)
#define ZUN_API
#elif defined(_WIN32) || defined(__CYGWIN__)
#if defined(ZUN_BUILDING)
#define ZUN_API __declspec(dllexport)
#else
#define ZUN_API __declspec(dllimport)
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define ZUN_API __attribute__((visibility("default")))
#else
#define ZUN_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The date record: eight signed 32-bit integers, in this order, nothing else. */
typedef struct zdate {
    int32_t cycle;        /* cycle of 1689 years; cycle 0 begins on JDN -829029 */
    int32_t year;         /* year within the cycle, 1 to 1689 */
    int32_t month;        /* 1 to 12, or 13 in a long year */
    int32_t day;          /* 1 to the length of the month */
    int32_t valid;        /* 1 when the last operation accepted the date, else 0 */
    int32_t error;        /* status code of the last operation (one of the ERR_ codes below) */
    int32_t day_of_cycle; /* 1 to 616894: day 1 of month 1 of year 1 is 1 */
    int32_t jdn;          /* Julian Day Number of the date */
} zdate;

/*
 * The status codes stored in zdate.error, as one list: value, name, short
 * message. The ERR_ constants below, their ZUN_ERR_ aliases and every host's
 * names and messages are made from it, so a code is written down once. Apply
 * it with a macro X(value, name, message). The values 5, 7 and 11 are unused.
 */
#define ZUN_STATUS_LIST(X)                                                  \
    X(0, ERR_NONE, "no error")                                              \
    X(1, ERR_YEAR_RANGE, "year out of range (1 to 1689)")                   \
    X(2, ERR_MONTH_RANGE, "month out of range (1 to 13)")                   \
    X(3, ERR_NO_MONTH_13, "no month 13 in a short year")                    \
    X(4, ERR_DAY_RANGE, "day out of range for the month")                   \
    X(6, ERR_CYCLE_RANGE, "cycle out of range (-3300 to 3300)")             \
    X(8, ERR_DAY_OF_CYCLE_RANGE, "day of cycle out of range (1 to 616894)") \
    X(9, ERR_EMPTY_TEXT, "empty date text")                                 \
    X(10, ERR_SEPARATOR_COUNT, "date text needs two to four '-'")           \
    X(12, ERR_CE_RANGE, "no Gregorian date for this day")

/* How many codes the list holds: each adds one to the parenthesised sum. */
#define ZUN_STATUS_COUNT_ONE_(value, name, message) +1 /* NOLINT(bugprone-macro-parentheses) */
#define ZUN_STATUS_COUNT (0 ZUN_STATUS_LIST(ZUN_STATUS_COUNT_ONE_))

/* ERR_YEAR_RANGE == ZUN_ERR_YEAR_RANGE == 1, and so on for each code. */
#define ZUN_STATUS_ENUM_(value, name, message) name = (value), ZUN_##name = (value),
enum { ZUN_STATUS_LIST(ZUN_STATUS_ENUM_) };
#undef ZUN_STATUS_ENUM_

/*
 * The names of the months, as one list: number, name. The library's own
 * table of month names is made from it, and hosts that show a month's name
 * take it from here. Apply it with a macro X(number, name). Every name fits
 * in 15 characters.
 */
#define ZUN_MONTH_LIST(X) \
    X(1, "Astarte")       \
    X(2, "Bast")          \
    X(3, "Cybele")        \
    X(4, "Diana")         \
    X(5, "Eris")          \
    X(6, "Freya")         \
    X(7, "Gaia")          \
    X(8, "Hathor")        \
    X(9, "Isis")          \
    X(10, "Juno")         \
    X(11, "Kali")         \
    X(12, "Lakshmi")      \
    X(13, "Maat")

/*
 * Reads a date text ("5-540-1-1", "540-1-1" in cycle 5, "-5-540-1-1") into
 * rec and validates it. Returns 1 when the text names a valid date, else 0.
 * A null rec returns 0 and writes nothing; a null text reads as empty.
 */
ZUN_API int32_t zdate_str_to_zdate(const char *text, zdate *rec);

/*
 * Converts the date of rec to a proleptic Gregorian date (astronomical years),
 * written through the three pointers on success only. Also fills day_of_cycle
 * and jdn as zdate_to_jdn does. Returns 1 on success, 0 on failure.
 */
ZUN_API int32_t zdate_to_ce_date(zdate *rec, int32_t *ce_year, int32_t *ce_month, int32_t *ce_day);

/*
 * Computes the JDN of the date of rec (cycles -3300 to 3300), storing it in
 * jdn and the day count in day_of_cycle. Returns the JDN, 0 on failure; since
 * 0 is also a valid JDN, judge the call by rec->valid.
 */
ZUN_API int32_t zdate_to_jdn(zdate *rec);

/*
 * Returns the number of days of rec's month of rec's year, 0 on failure.
 * Stores 0 in error on success and leaves valid alone.
 */
ZUN_API int32_t zmonth_length(zdate *rec);

/* Returns 1 when the year (1 to 1689) is long, 0 when short or out of range. */
ZUN_API int32_t is_long_zun_year(int32_t year);

/*
 * Computes the date of the JDN held in rec->jdn: cycle, year, month, day and
 * day_of_cycle. Never fails; returns the length of the month reached.
 */
ZUN_API int32_t jdn_to_zdate(zdate *rec);

/*
 * Calendar arithmetic, added in 1.1 after the six functions above.
 *
 * Months are counted along the calendar: a long year has 13, a short one 12,
 * and cycles follow each other without a gap (the month after 4-1689-13 is
 * 5-1-1). Years are counted as cycle * 1689 + year.
 *
 * The three additions judge rec's cycle, year, month and day as zdate_to_jdn
 * does and move the date. On success they write cycle, year, month, day,
 * day_of_cycle and jdn, set valid 1 and error 0, and return 1 when the date
 * kept its month and day, 2 when it was moved to fit: a day past the end of
 * the month reached becomes its last day, and (adding years) month 13 of a
 * year that has none becomes month 12. On failure they return 0, set valid 0
 * and error (the input's own status, or ERR_CYCLE_RANGE for a date beyond
 * cycles -3300 to 3300) and leave the other six fields as they were. Adding
 * days never moves a date to fit.
 */
ZUN_API int32_t zdate_add_days(zdate *rec, int32_t days);
ZUN_API int32_t zdate_add_months(zdate *rec, int32_t months);
ZUN_API int32_t zdate_add_years(zdate *rec, int32_t years);

/*
 * The whole months (years) from `from` to `to`: judges from, then to, as
 * zdate_to_jdn does (filling their day_of_cycle and jdn), writes the count and
 * returns 1. A month is whole once to's day reaches from's day (a year once
 * to's month and day reach from's), so the count is one less than the
 * difference of the months when that is positive and to's day lies below
 * from's, one more when negative and above. On failure returns 0, the failing
 * record holds the status, and the count is not written.
 */
ZUN_API int32_t zdate_months_between(zdate *from, zdate *to, int32_t *months);
ZUN_API int32_t zdate_years_between(zdate *from, zdate *to, int32_t *years);

/*
 * Writes rec's date (cycle, year, month, day) by a pattern into out, as
 * zun_format of zun_format.h does, for callers that cannot use a header-only
 * C function (a DLL's callers through P/Invoke, ctypes, ...). out receives at
 * most size - 1 bytes and a NUL (nothing when size is 0 or below). Returns
 * the length of the whole text, which may exceed size - 1 (call again with a
 * larger buffer; ZUN_FORMAT_MAX_TEXT + 1 bytes always suffice), or the
 * failure negated: a status code of rec's date, or one of zun_format.h's
 * ZUN_FORMAT_ERROR_LIST for the pattern. rec is only read.
 */
ZUN_API int32_t zdate_format(char *out, int32_t size, const char *pattern, const zdate *rec);

/*
 * Reading by a pattern, added in 1.2: zun_parse and zun_parse_describe of
 * zun_parse.h behind exported names, for the same callers.
 *
 * zdate_parse reads the text by the pattern (both NUL-ended) into rec: returns
 * 1 with the date (every field written, valid 1, day_of_cycle and jdn filled),
 * or 0 with valid 0 and error the status: a status code, or one of
 * ZUN_FORMAT_ERROR_LIST (ERR_TEXT_MISMATCH, ERR_PATTERN_INCOMPLETE,
 * ERR_FIELD_CONFLICT, the pattern's own failures).
 *
 * zdate_parse_message writes why zdate_parse refuses the text ("the text does
 * not match %m at byte 5") into out as zdate_format writes its text: at most
 * size - 1 bytes and a NUL; returns the length of the whole message, 0 when
 * the text reads as a date. 160 bytes always suffice.
 */
ZUN_API int32_t zdate_parse(const char *text, const char *pattern, zdate *rec);
ZUN_API int32_t zdate_parse_message(char *out, int32_t size, const char *text,
                                    const char *pattern);

/*
 * zdate_describe writes why the library refused rec, in the words every host
 * gives ("day 31 is outside 1 to 30, the days of month 1 of year 540"), as
 * zun_describe of zun_text.h does, into out as zdate_format writes its text;
 * returns the length of the whole message. rec is only read (its error and
 * fields). 160 bytes always suffice. Added in 1.2 too.
 */
ZUN_API int32_t zdate_describe(char *out, int32_t size, const zdate *rec);

#ifdef __cplusplus
}
#endif

/*
 * Header-only helpers on the exported functions: static inline, no symbol of
 * the library's own.
 */

/* The name of a status code ("ERR_DAY_RANGE") and its short message ("day out
 * of range for the month"), from ZUN_STATUS_LIST; NULL for a value that is
 * none of them. */
static inline const char *zun_status_name(int32_t code) {
    switch (code) {
#define ZUN_STATUS_NAME_CASE_(value, name, message) \
    case value:                                     \
        return #name;
        ZUN_STATUS_LIST(ZUN_STATUS_NAME_CASE_)
#undef ZUN_STATUS_NAME_CASE_
        default:
            return NULL;
    }
}
static inline const char *zun_status_message(int32_t code) {
    switch (code) {
#define ZUN_STATUS_MESSAGE_CASE_(value, name, message) \
    case value:                                        \
        return message;
        ZUN_STATUS_LIST(ZUN_STATUS_MESSAGE_CASE_)
#undef ZUN_STATUS_MESSAGE_CASE_
        default:
            return NULL;
    }
}

/* The ISO weekday of a JDN, 1 (Monday) to 7 (Sunday). The seven-day week runs
 * through every calendar; JDN 0 is a Monday, and the floor remainder by 7
 * counts the days since one. */
static inline int32_t zun_weekday(int32_t jdn) { return (jdn % 7 + 7) % 7 + 1; }

/* The months of a year of the cycle: 12 or 13, or -1 outside 1 to 1689. */
static inline int32_t zun_months_in_year(int32_t year) {
    if (year < 1 || year > ZUN_CYCLE_YEARS) return -1;
    return is_long_zun_year(year) ? ZUN_MAX_MONTH : ZUN_MAX_MONTH - 1;
}

/* The days of a year of the cycle, 354 to 385, or -1 outside 1 to 1689: from
 * its first day to the first day of the year after it. */
static inline int32_t zun_days_in_year(int32_t year) {
    zdate first = {0, 0, 1, 1, 0, 0, 0, 0};
    zdate next = {0, 0, 1, 1, 0, 0, 0, 0};
    if (year < 1 || year > ZUN_CYCLE_YEARS) return -1;
    first.year = year;
    next.cycle = year == ZUN_CYCLE_YEARS ? 1 : 0;
    next.year = year == ZUN_CYCLE_YEARS ? 1 : year + 1;
    return zdate_to_jdn(&next) - zdate_to_jdn(&first);
}

/* The day of its year of rec's date, 1 to 385, or 0 when zdate_to_jdn refuses
 * the date. Reads cycle, year, month and day; writes nothing. */
static inline int32_t zun_day_of_year(const zdate *rec) {
    zdate date = *rec;
    zdate first = *rec;
    const int32_t jdn = zdate_to_jdn(&date);
    if (!date.valid) return 0;
    first.month = first.day = 1;
    return jdn - zdate_to_jdn(&first) + 1;
}

/* Pin the record's layout at compile time, in C99 as in C++: a failed check
 * declares an array of negative size. */
#define ZUN_LAYOUT_CHECK_(name, cond) typedef char zun_layout_check_##name[(cond) ? 1 : -1]
ZUN_LAYOUT_CHECK_(size, sizeof(zdate) == 32);
ZUN_LAYOUT_CHECK_(cycle, offsetof(zdate, cycle) == 0);
ZUN_LAYOUT_CHECK_(year, offsetof(zdate, year) == 4);
ZUN_LAYOUT_CHECK_(month, offsetof(zdate, month) == 8);
ZUN_LAYOUT_CHECK_(day, offsetof(zdate, day) == 12);
ZUN_LAYOUT_CHECK_(valid, offsetof(zdate, valid) == 16);
ZUN_LAYOUT_CHECK_(error, offsetof(zdate, error) == 20);
ZUN_LAYOUT_CHECK_(day_of_cycle, offsetof(zdate, day_of_cycle) == 24);
ZUN_LAYOUT_CHECK_(jdn, offsetof(zdate, jdn) == 28);
#undef ZUN_LAYOUT_CHECK_

#endif /* ZUN_H */
