/*
 * zun_iso_date.h: reads an ISO 8601 calendar date with astronomical years,
 * the form in which the hosts that ship with the library take a Gregorian
 * date (the SQLite extension, zun-convert). Not installed: a reader for those
 * hosts only, beside zun_gregorian.h's computation.
 *
 * Header-only: static inline functions. Valid C99 and C++.
 */
#ifndef ZUN_ISO_DATE_H
#define ZUN_ISO_DATE_H

#include <stdint.h>

#include "zun_gregorian.h"

/* ISO 8601 years: 0 to 9999 as four digits; outside, a sign and at least four. */
#define ZUN_ISO_YEAR_DIGITS 4

/* Year magnitudes above this are out of the library's range by far; reading
 * stops growing there, so the year stays within those whose JDN
 * zun_gregorian_to_jdn computes exactly. A longer year is read as the cap
 * plus its remainder by 400, the Gregorian cycle of leap years, so that it
 * keeps its own leap years: +100000001-02-29 is no day, +100000400-02-29 is a
 * day beyond the library's range. */
#define ZUN_ISO_YEAR_MAGNITUDE_CAP 100000000
#define ZUN_ISO_LEAP_CYCLE_YEARS 400
typedef char
    zun_iso_year_magnitude_cap_fits[ZUN_ISO_YEAR_MAGNITUDE_CAP % ZUN_ISO_LEAP_CYCLE_YEARS == 0 &&
                                            ZUN_ISO_YEAR_MAGNITUDE_CAP + ZUN_ISO_LEAP_CYCLE_YEARS <
                                                ZUN_GREGORIAN_MAX_YEAR
                                        ? 1
                                        : -1];

/* Reads exactly `count` digits at *p into *value and moves *p past them;
 * yields 0 when a byte there is not a digit. */
static inline int zun_iso_read_digits(const char **p, int count, int32_t *value) {
    int32_t v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = (*p)[i];
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    *value = v;
    *p += count;
    return 1;
}

/*
 * Reads an ISO 8601 calendar date, strictly: YYYY-MM-DD with four year digits,
 * or a '+' or '-' and at least four year digits; the month 01 to 12 and the day
 * within the month, two digits each, and nothing before or after (the text
 * ends at its NUL). Yields 1 and the date, or 0. A year of more than
 * ZUN_ISO_YEAR_MAGNITUDE_CAP is read as the cap plus its remainder by 400,
 * with its sign.
 */
static inline int zun_read_iso_date(const char *text, int64_t *year, int32_t *month, int32_t *day) {
    const char *p = text;
    int negative = 0;
    int is_signed = 0;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        is_signed = 1;
        ++p;
    }
    int64_t magnitude = 0;        /* [0, ZUN_ISO_YEAR_MAGNITUDE_CAP] */
    int32_t leap_cycle_place = 0; /* the magnitude's remainder by 400, [0, 399] */
    int capped = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
        leap_cycle_place = (leap_cycle_place * 10 + (*p - '0')) % ZUN_ISO_LEAP_CYCLE_YEARS;
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > ZUN_ISO_YEAR_MAGNITUDE_CAP) {
            magnitude = ZUN_ISO_YEAR_MAGNITUDE_CAP;
            capped = 1;
        }
    }
    if (capped) magnitude = ZUN_ISO_YEAR_MAGNITUDE_CAP + leap_cycle_place;
    if (is_signed ? digits < ZUN_ISO_YEAR_DIGITS : digits != ZUN_ISO_YEAR_DIGITS) return 0;
    if (*p++ != '-' || !zun_iso_read_digits(&p, 2, month)) return 0;
    if (*p++ != '-' || !zun_iso_read_digits(&p, 2, day)) return 0;
    if (*p != '\0') return 0;
    *year = negative ? -magnitude : magnitude;
    if (*month < 1 || *month > 12) return 0;
    if (*day < 1 || *day > zun_gregorian_month_length(*year, *month)) return 0;
    return 1;
}

#endif /* ZUN_ISO_DATE_H */
