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

#define ZUN_VERSION_MAJOR 1
#define ZUN_VERSION_MINOR 0
#define ZUN_VERSION_PATCH 0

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

/* Status codes stored in zdate.error. The values 5, 7 and 11 are unused. */
enum {
    ERR_NONE = 0,               /* no failure */
    ERR_YEAR_RANGE = 1,         /* year below 1 or above 1689 */
    ERR_MONTH_RANGE = 2,        /* month below 1 or above 13 */
    ERR_NO_MONTH_13 = 3,        /* month 13 in a short year */
    ERR_DAY_RANGE = 4,          /* day below 1 or above the month's length */
    ERR_CYCLE_RANGE = 6,        /* cycle below -3300 or above 3300 */
    ERR_DAY_OF_CYCLE_RANGE = 8, /* day of cycle outside 1 to 616894 */
    ERR_EMPTY_TEXT = 9,         /* the date text is empty */
    ERR_SEPARATOR_COUNT = 10,   /* the date text holds fewer than 2 or more than 4 '-' */
    ERR_CE_RANGE = 12           /* the day lies before 1 March of year -4800 */
};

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

#ifdef __cplusplus
}
#endif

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
