/*
 * zun_text.h: the two texts of a date that every host writes, and the one it
 * reads beside the library's own reading:
 *
 *   zun_write_date_text  "cycle-year-month-day" ("5-540-1-1", "-5-540-1-1"),
 *                        which zdate_str_to_zdate reads back
 *   zun_write_iso_date   a proleptic Gregorian date in ISO 8601 with
 *                        astronomical years ("2001-01-24", "-0226-02-01",
 *                        "+26798-01-23")
 *   zun_read_iso_date    the strict reading of such a Gregorian date
 *   zun_read_iso_date_time  the same, or a date with a time of day after it
 *
 * The formatter's %i (zun_format.h), zun.hpp's to_string and every host write
 * and read these texts here, so a date has the same text everywhere.
 *
 * Header-only: static inline functions, so nothing is added to the library's
 * exported symbols. Valid C99 and C++; allocates nothing and follows no locale.
 */
#ifndef ZUN_TEXT_H
#define ZUN_TEXT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "zun.h"
#include "zun_gregorian.h"

/* Room for any date text that zun_write_date_text writes, its NUL counted:
 * four 32-bit numbers of at most 11 characters each ("-2147483648") and three
 * '-'. A date of the library's cycles takes at most 17 ("-3300-1689-13-29"). */
#define ZUN_DATE_TEXT_SIZE (4 * 11 + 3 + 1)

/* ISO 8601 years: 0 to 9999 as four digits; outside, a sign and at least four. */
#define ZUN_ISO_YEAR_DIGITS 4
#define ZUN_ISO_PLAIN_YEAR_MAX 9999

/* Room for any ISO date that zun_write_iso_date writes, its NUL counted: a
 * sign, the 10 digits of a 32-bit year, "-MM-DD". The last day of cycle 3300
 * takes 14 ("+5568401-10-29"). */
#define ZUN_ISO_DATE_SIZE (1 + 10 + 6 + 1)

/* ---- Writing ------------------------------------------------------------------ */

/* "00" to "99": the digits of a number are written two at a time. */
static inline const char *zun_text_digit_pairs_(void) {
    static const char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    return pairs;
}

/* Writes n in decimal at p with at least `min_digits` digits (1 to 10), zeros
 * in front; returns the end. At most 10 characters. */
static inline char *zun_text_put_digits_(char *p, uint32_t n, int min_digits) {
    const char *pairs = zun_text_digit_pairs_();
    /* The count of n's digits, [1, 10]: at most four for the fields of a date. */
    int digits = n < 100u ? (n < 10u ? 1 : 2) : n < 10000u ? (n < 1000u ? 3 : 4) : 5;
    uint32_t rest;
    char *end;
    for (rest = n / 100000u; rest != 0; rest /= 10u) ++digits;
    if (digits < min_digits) digits = min_digits;
    end = p + digits;
    /* From the last digit back, two at a time, then a lone first digit. */
    p = end;
    for (; digits >= 2; digits -= 2) {
        const uint32_t pair = n % 100u; /* [0, 99] */
        n /= 100u;
        p -= 2;
        memcpy(p, pairs + 2 * pair, 2);
    }
    if (digits == 1) p[-1] = (char)('0' + (int)n);
    return end;
}

/* Writes value in decimal at p, a '-' before a negative one; returns the end.
 * At most 11 characters. The fields of a date have at most four digits but
 * for a far cycle: those are written two at a time without counting them
 * first, the longer ones by zun_text_put_digits_. */
static inline char *zun_text_put_int_(char *p, int32_t value) {
    const char *pairs = zun_text_digit_pairs_();
    /* The magnitude in unsigned arithmetic, where -INT32_MIN fits. */
    uint32_t n = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    if (value < 0) *p++ = '-';
    if (n >= 10000u) return zun_text_put_digits_(p, n, 1);
    if (n >= 100u) {
        const uint32_t high = n / 100u; /* [1, 99] */
        if (high >= 10u) {
            memcpy(p, pairs + 2 * high, 2);
            p += 2;
        } else {
            *p++ = (char)('0' + (int)high);
        }
        n %= 100u;
        memcpy(p, pairs + 2 * n, 2);
        return p + 2;
    }
    if (n >= 10u) {
        memcpy(p, pairs + 2 * n, 2);
        return p + 2;
    }
    *p = (char)('0' + (int)n);
    return p + 1;
}

/* Writes n (below 10000) in decimal at p without zeros in front and returns
 * the end. Four bytes are written whatever the count of digits, which takes no
 * branch on it: the four digits with their zeros in front, as one word, moved
 * back over those zeros. */
static inline char *zun_text_put_small_(char *p, uint32_t n) {
    const char *pairs = zun_text_digit_pairs_();
    const uint16_t probe = 1;
    const unsigned digits = 1u + (n >= 10u) + (n >= 100u) + (n >= 1000u);
    uint16_t high, low;
    uint32_t word;
    memcpy(&high, pairs + 2 * (n / 100u), 2);
    memcpy(&low, pairs + 2 * (n % 100u), 2);
    if (*(const unsigned char *)&probe == 1) { /* little-endian: the first digit lowest */
        word = ((uint32_t)low << 16 | high) >> (8u * (4u - digits));
    } else {
        word = ((uint32_t)high << 16 | low) << (8u * (4u - digits));
    }
    memcpy(p, &word, 4);
    return p + digits;
}

/* A field of a date text: as zun_text_put_int_, without a branch on the
 * count of digits below 10000; writes up to three bytes past its end. */
static inline char *zun_text_put_field_(char *p, int32_t value) {
    const uint32_t n = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    *p = '-';
    p += value < 0;
    if (n >= 10000u) return zun_text_put_digits_(p, n, 1);
    return zun_text_put_small_(p, n);
}

/*
 * Writes the date text of rec's cycle, year, month and day (no other field is
 * read), "cycle-year-month-day" in decimal, and a NUL into out, which holds
 * ZUN_DATE_TEXT_SIZE bytes. Returns the length, the NUL not counted. A
 * negative cycle keeps its '-', which zdate_str_to_zdate reads as its sign, so
 * the text of every valid date reads back as that date. Any field values are
 * written, also those of no date.
 */
static inline size_t zun_write_date_text(char *out, const zdate *rec) {
    char *p = zun_text_put_field_(out, rec->cycle);
    *p++ = '-';
    p = zun_text_put_field_(p, rec->year);
    *p++ = '-';
    p = zun_text_put_field_(p, rec->month);
    *p++ = '-';
    /* The last field exactly: no byte after the NUL is written. (The bytes
     * that a field before it writes past its end, the '-', a digit and the
     * NUL at least cover.) */
    p = zun_text_put_int_(p, rec->day);
    *p = '\0';
    return (size_t)(p - out);
}

/*
 * Writes a proleptic Gregorian date in ISO 8601 with astronomical years (year
 * 0 is 1 BC) and a NUL into out, which holds ZUN_ISO_DATE_SIZE bytes: the
 * years 0 to 9999 with four digits, the others with a sign ('-' before, '+'
 * after) and at least four digits; the month and the day with two. Returns the
 * length, the NUL not counted. The year may be any 32-bit value; the month and
 * the day are those of a date (1 to 12, 1 to 31), as zdate_to_ce_date gives
 * them, or at least within 0 to 99.
 */
static inline size_t zun_write_iso_date(char *out, int32_t year, int32_t month, int32_t day) {
    const uint32_t magnitude = year < 0 ? 0u - (uint32_t)year : (uint32_t)year;
    const char *pairs = zun_text_digit_pairs_();
    char *p = out;
    if (year < 0) {
        *p++ = '-';
    } else if (year > ZUN_ISO_PLAIN_YEAR_MAX) {
        *p++ = '+';
    }
    if (magnitude < 10000u) {
        memcpy(p, pairs + 2 * (magnitude / 100u), 2);
        memcpy(p + 2, pairs + 2 * (magnitude % 100u), 2);
        p += 4;
    } else if (magnitude < 100000000u) {
        const uint32_t low = magnitude % 10000u;
        p = zun_text_put_small_(p, magnitude / 10000u);
        memcpy(p, pairs + 2 * (low / 100u), 2);
        memcpy(p + 2, pairs + 2 * (low % 100u), 2);
        p += 4;
    } else {
        p = zun_text_put_digits_(p, magnitude, ZUN_ISO_YEAR_DIGITS);
    }
    *p++ = '-';
    memcpy(p, pairs + 2 * ((uint32_t)month % 100u), 2);
    p[2] = '-';
    memcpy(p + 3, pairs + 2 * ((uint32_t)day % 100u), 2);
    p += 5;
    *p = '\0';
    return (size_t)(p - out);
}

/* ---- Reading ------------------------------------------------------------------ */

/* Year magnitudes above this are out of the library's range by far; reading
 * stops growing there, so the year stays within those whose JDN
 * zun_gregorian_to_jdn computes exactly. A longer year is read as the cap
 * plus its remainder by 400, the Gregorian cycle of leap years, so that it
 * keeps its own leap years: +100000001-02-29 is no day, +100000400-02-29 is a
 * day beyond the library's range. */
#define ZUN_ISO_YEAR_MAGNITUDE_CAP 100000000
#define ZUN_ISO_LEAP_CYCLE_YEARS 400
typedef char
    zun_iso_year_magnitude_cap_fits_[ZUN_ISO_YEAR_MAGNITUDE_CAP % ZUN_ISO_LEAP_CYCLE_YEARS == 0 &&
                                             ZUN_ISO_YEAR_MAGNITUDE_CAP + ZUN_ISO_LEAP_CYCLE_YEARS <
                                                 ZUN_GREGORIAN_MAX_YEAR
                                         ? 1
                                         : -1];

/* Reads exactly `count` digits at *p into *value and moves *p past them;
 * yields 0 when a byte there is not a digit. */
static inline int zun_text_read_digits_(const char **p, int count, int32_t *value) {
    int32_t v = 0;
    int i;
    for (i = 0; i < count; ++i) {
        const char c = (*p)[i];
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    *value = v;
    *p += count;
    return 1;
}

/*
 * Reads an ISO 8601 calendar date at *p as zun_read_iso_date does, without
 * looking at what follows it, and moves *p past it. Yields 1 and the date, or
 * 0 with *p where it was.
 */
static inline int zun_text_read_iso_prefix_(const char **text, int64_t *year, int32_t *month,
                                            int32_t *day) {
    const char *p = *text;
    int negative = 0;
    int is_signed = 0;
    int64_t magnitude = 0;        /* [0, ZUN_ISO_YEAR_MAGNITUDE_CAP + 399] */
    int32_t leap_cycle_place = 0; /* the magnitude's remainder by 400, [0, 399] */
    int capped = 0;
    int digits = 0;
    int64_t y;
    int32_t m, d;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        is_signed = 1;
        ++p;
    }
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
    if (*p++ != '-' || !zun_text_read_digits_(&p, 2, &m)) return 0;
    if (*p++ != '-' || !zun_text_read_digits_(&p, 2, &d)) return 0;
    y = negative ? -magnitude : magnitude;
    if (m < 1 || m > 12) return 0;
    if (d < 1 || d > zun_gregorian_month_length(y, m)) return 0;
    *year = y;
    *month = m;
    *day = d;
    *text = p;
    return 1;
}

/*
 * Reads an ISO 8601 calendar date, strictly: YYYY-MM-DD with four year digits,
 * or a '+' or '-' and at least four year digits; the month 01 to 12 and the day
 * within the month, two digits each, and nothing before or after (the text
 * ends at its NUL). Yields 1 and the date, or 0. A year of more than
 * ZUN_ISO_YEAR_MAGNITUDE_CAP is read as the cap plus its remainder by 400,
 * with its sign. What zun_write_iso_date writes of a date reads back as that
 * date, for years within that cap.
 */
static inline int zun_read_iso_date(const char *text, int64_t *year, int32_t *month, int32_t *day) {
    const char *p = text;
    int64_t y;
    int32_t m, d;
    if (!zun_text_read_iso_prefix_(&p, &y, &m, &d) || *p != '\0') return 0;
    *year = y;
    *month = m;
    *day = d;
    return 1;
}

/* Reads two digits at *p that make a number from 0 to `max`; moves *p past
 * them. */
static inline int zun_text_read_clock_field_(const char **p, int32_t max) {
    int32_t value;
    return zun_text_read_digits_(p, 2, &value) && value <= max;
}

/*
 * Reads an ISO 8601 date, or a date and a time of day, strictly, and yields
 * the calendar date that the text writes (a time or an offset does not move
 * it): 1 and the date, or 0. What is read:
 *
 *   2026-12-25                    a date as zun_read_iso_date reads it
 *   2026-12-25T10:00              then 'T', 't' or one space and hh:mm
 *   2026-12-25 10:00:00           then :ss (00 to 60, a leap second)
 *   2026-12-25T10:00:00.123456    then '.' or ',' and at least one digit
 *   2026-12-25T10:00:00Z          then 'Z' or 'z', or an offset from UTC:
 *   2026-12-25T10:00:00+01:00     '+' or '-' and hh, hh:mm or hhmm
 *
 * hh is 00 to 23 (24 only as 24:00 or 24:00:00, the end of the day), mm 00 to
 * 59; nothing may follow. This is how hosts hold a Gregorian date-time as text
 * (SQLite's datetime(), JSON, logs).
 */
static inline int zun_read_iso_date_time(const char *text, int64_t *year, int32_t *month,
                                         int32_t *day) {
    const char *p = text;
    int64_t y;
    int32_t m, d;
    if (!zun_text_read_iso_prefix_(&p, &y, &m, &d)) return 0;
    if (*p == 'T' || *p == 't' || *p == ' ') {
        const char *hour = ++p;
        int midnight_at_end;
        if (!zun_text_read_clock_field_(&p, 24) || *p++ != ':' ||
            !zun_text_read_clock_field_(&p, 59)) {
            return 0;
        }
        midnight_at_end = hour[0] == '2' && hour[1] == '4';
        if (midnight_at_end && (hour[3] != '0' || hour[4] != '0')) return 0;
        if (*p == ':') {
            ++p;
            if (!zun_text_read_clock_field_(&p, 60)) return 0;
            if (midnight_at_end && (p[-2] != '0' || p[-1] != '0')) return 0;
            if (*p == '.' || *p == ',') {
                ++p;
                if (*p < '0' || *p > '9') return 0;
                while (*p >= '0' && *p <= '9') {
                    if (midnight_at_end && *p != '0') return 0;
                    ++p;
                }
            }
        }
        if (*p == 'Z' || *p == 'z') {
            ++p;
        } else if (*p == '+' || *p == '-') {
            ++p;
            if (!zun_text_read_clock_field_(&p, 23)) return 0;
            /* hh alone, hh:mm or hhmm */
            if (*p == ':' || *p != '\0') {
                if (*p == ':') ++p;
                if (!zun_text_read_clock_field_(&p, 59)) return 0;
            }
        }
    }
    if (*p != '\0') return 0;
    *year = y;
    *month = m;
    *day = d;
    return 1;
}

/* ---- Messages ----------------------------------------------------------------- */

/* A message being written: at most ZUN_MESSAGE_SIZE - 1 bytes and a NUL; what
 * does not fit is cut off. Every message of zun's headers is built so. */
#define ZUN_MESSAGE_SIZE 160
typedef struct zun_text_message {
    char text[ZUN_MESSAGE_SIZE];
    size_t length;
} zun_text_message;

static inline void zun_text_message_add(zun_text_message *m, const char *bytes, size_t count) {
    const size_t room = sizeof m->text - 1 - m->length;
    if (count > room) count = room;
    memcpy(m->text + m->length, bytes, count);
    m->length += count;
}

static inline void zun_text_message_add_text(zun_text_message *m, const char *text) {
    zun_text_message_add(m, text, strlen(text));
}

static inline void zun_text_message_add_int(zun_text_message *m, int32_t value) {
    char digits[12];
    const char *end = zun_text_put_int_(digits, value);
    zun_text_message_add(m, digits, (size_t)(end - digits));
}

static inline void zun_text_message_add_count(zun_text_message *m, size_t count) {
    char digits[24];
    size_t at = sizeof digits;
    do {
        digits[--at] = (char)('0' + (int)(count % 10u));
        count /= 10u;
    } while (count != 0);
    zun_text_message_add(m, digits + at, sizeof digits - at);
}

/* Copies `length` bytes at from into out with snprintf's contract (at most
 * `size` bytes, ended with a NUL when size is above 0); returns length. */
static inline size_t zun_text_copy_out(char *out, size_t size, const char *from, size_t length) {
    if (size > 0) {
        const size_t kept = length < size ? length : size - 1;
        memcpy(out, from, kept);
        out[kept] = '\0';
    }
    return length;
}

/* The message into out, as zun_text_copy_out copies it. */
static inline size_t zun_text_message_end(const zun_text_message *m, char *out, size_t size) {
    return zun_text_copy_out(out, size, m->text, m->length);
}

/*
 * Says why the library refused rec, in words every host gives, from its error
 * and the fields it holds, with snprintf's contract; returns the length (at
 * most ZUN_MESSAGE_SIZE - 1):
 *
 *   year 0 is outside 1 to 1689
 *   month 14 is outside 1 to 13
 *   year 541 is short: it has no month 13
 *   day 31 is outside 1 to 30, the days of month 1 of year 540
 *   cycle 3301 is outside -3300 to 3300
 *   day 0 of the cycle is outside 1 to 616894
 *   the text is empty
 *   a date text has two to four '-'
 *   JDN -32045 is before the first Gregorian date, 1 March -4800 (JDN -32044)
 *
 * Any other code gets its short message from the list (zun_status_message), or
 * "status N" for a value that names none.
 */
static inline size_t zun_describe(char *out, size_t size, const zdate *rec) {
    zun_text_message m;
    m.length = 0;
    switch (rec->error) {
        case ERR_YEAR_RANGE:
            zun_text_message_add_text(&m, "year ");
            zun_text_message_add_int(&m, rec->year);
            zun_text_message_add_text(&m, " is outside 1 to ");
            zun_text_message_add_int(&m, ZUN_CYCLE_YEARS);
            break;
        case ERR_MONTH_RANGE:
            zun_text_message_add_text(&m, "month ");
            zun_text_message_add_int(&m, rec->month);
            zun_text_message_add_text(&m, " is outside 1 to ");
            zun_text_message_add_int(&m, ZUN_MAX_MONTH);
            break;
        case ERR_NO_MONTH_13:
            zun_text_message_add_text(&m, "year ");
            zun_text_message_add_int(&m, rec->year);
            zun_text_message_add_text(&m, " is short: it has no month 13");
            break;
        case ERR_DAY_RANGE: {
            zdate month = *rec;
            const int32_t length = zmonth_length(&month);
            zun_text_message_add_text(&m, "day ");
            zun_text_message_add_int(&m, rec->day);
            zun_text_message_add_text(&m, " is outside 1 to ");
            zun_text_message_add_int(&m, length);
            zun_text_message_add_text(&m, ", the days of month ");
            zun_text_message_add_int(&m, rec->month);
            zun_text_message_add_text(&m, " of year ");
            zun_text_message_add_int(&m, rec->year);
            break;
        }
        case ERR_CYCLE_RANGE:
            zun_text_message_add_text(&m, "cycle ");
            zun_text_message_add_int(&m, rec->cycle);
            zun_text_message_add_text(&m, " is outside ");
            zun_text_message_add_int(&m, -ZUN_MAX_CYCLE);
            zun_text_message_add_text(&m, " to ");
            zun_text_message_add_int(&m, ZUN_MAX_CYCLE);
            break;
        case ERR_DAY_OF_CYCLE_RANGE:
            zun_text_message_add_text(&m, "day ");
            zun_text_message_add_int(&m, rec->day_of_cycle);
            zun_text_message_add_text(&m, " of the cycle is outside 1 to ");
            zun_text_message_add_int(&m, ZUN_CYCLE_DAYS);
            break;
        case ERR_EMPTY_TEXT:
            zun_text_message_add_text(&m, "the text is empty");
            break;
        case ERR_SEPARATOR_COUNT:
            zun_text_message_add_text(&m, "a date text has two to four '-'");
            break;
        case ERR_CE_RANGE:
            zun_text_message_add_text(&m, "JDN ");
            zun_text_message_add_int(&m, rec->jdn);
            zun_text_message_add_text(
                &m, " is before the first Gregorian date, 1 March -4800 (JDN ");
            zun_text_message_add_int(&m, ZUN_FIRST_CE_JDN);
            zun_text_message_add_text(&m, ")");
            break;
        default: {
            const char *message = zun_status_message(rec->error);
            if (message != NULL) {
                zun_text_message_add_text(&m, message);
            } else {
                zun_text_message_add_text(&m, "status ");
                zun_text_message_add_int(&m, rec->error);
            }
            break;
        }
    }
    return zun_text_message_end(&m, out, size);
}

#endif /* ZUN_TEXT_H */
