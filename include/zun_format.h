/*
 * zun_format.h: a zun date as people read it, written by a pattern.
 *
 *     zun_format(out, sizeof out, "%-d %B %Y, cycle %K", &rec)
 *
 * gives "1 Astarte 540, cycle 5" for 5-540-1-1. Every host formats through
 * this one function, so a pattern gives the same text everywhere.
 *
 * Header-only: static inline functions, so nothing is added to the library's
 * exported symbols. Valid C99 and C++; allocates nothing. It calls the library
 * only through zdate_to_jdn, zdate_to_ce_date and zmonth_length, on a record
 * of its own.
 *
 * The directives. A letter that C's strftime has means the same kind of field
 * here; the calendar's own fields take letters that strftime leaves free.
 *
 *   %Y   the year of the cycle, 1 to 1689              540
 *   %m   the month, two digits, 01 to 13               01
 *   %-m  the month, unpadded, 1 to 13                  1
 *   %d   the day, two digits, 01 to 31                 01
 *   %-d  the day, unpadded, 1 to 31                    1
 *   %B   the month's name (ZUN_MONTH_LIST of zun.h)    Astarte
 *   %A   the weekday's English name                    Wednesday
 *   %u   the ISO weekday, 1 (Monday) to 7 (Sunday)     3
 *   %j   the day of the year, three digits, 001 to 385 001
 *   %K   the cycle, -3300 to 3300                      5
 *   %J   the Julian Day Number                         2451934
 *   %Q   the day of the cycle, 1 to 616894             196494
 *   %L   the length of the month in days, 28 to 31     30
 *   %i   the proleptic Gregorian date in ISO 8601      2001-01-24
 *   %%   a '%'
 *
 * Numbers are decimal, with '-' before a negative one. The seven-day week runs
 * unbroken through every calendar: JDN 0 (24 November -4713) is a Monday. %i
 * writes astronomical years (year 0 is 1 BC) with four digits from 0000 to
 * 9999, else with a sign and at least four digits (-4800-03-01,
 * +10000-01-01), as zun_write_iso_date of zun_text.h does; it has no value
 * before 1 March -4800 (JDN -32044), where zdate_to_ce_date refuses the day.
 * Every other byte of the pattern is copied as it is, so the text is the
 * pattern's bytes and ASCII.
 */
#ifndef ZUN_FORMAT_H
#define ZUN_FORMAT_H

#include <stddef.h>
#include <stdint.h>

#include "zun.h"
#include "zun_text.h"

/* The longest pattern, in bytes (its NUL not counted). */
#define ZUN_FORMAT_MAX_PATTERN 256

/* The longest text a pattern can give, in bytes (its NUL not counted): 128
 * times %i of the last days of cycle 3300, "+5568401-10-29", 14 bytes, the
 * most that a directive of two bytes writes. A buffer of
 * ZUN_FORMAT_MAX_TEXT + 1 bytes holds every result. */
#define ZUN_FORMAT_MAX_TEXT 1792

/*
 * The formatter's own failures, as one list beside the status list of zun.h:
 * value, name, message. Their values are none of the status codes, so a
 * failed zun_format names either one of these or a status code. Apply it with
 * a macro X(value, name, message).
 */
#define ZUN_FORMAT_ERROR_LIST(X)                                         \
    X(101, ERR_PATTERN_DIRECTIVE, "unknown directive in the pattern")    \
    X(102, ERR_PATTERN_LONE_PERCENT, "the pattern ends with a lone '%'") \
    X(103, ERR_PATTERN_LENGTH, "pattern longer than 256 bytes")

/* ERR_PATTERN_DIRECTIVE == ZUN_ERR_PATTERN_DIRECTIVE == 101, and so on. */
#define ZUN_FORMAT_ERROR_ENUM_(value, name, message) name = (value), ZUN_##name = (value),
enum { ZUN_FORMAT_ERROR_LIST(ZUN_FORMAT_ERROR_ENUM_) };
#undef ZUN_FORMAT_ERROR_ENUM_

/* The English names of the weekdays, by ISO number: 1 is Monday. */
#define ZUN_WEEKDAY_LIST(X) \
    X(1, "Monday")          \
    X(2, "Tuesday")         \
    X(3, "Wednesday")       \
    X(4, "Thursday")        \
    X(5, "Friday")          \
    X(6, "Saturday")        \
    X(7, "Sunday")

/* The name of a failure of zun_format: code is minus its result, a status
 * code of zun.h or one of ZUN_FORMAT_ERROR_LIST. NULL for any other value. */
static inline const char *zun_format_error_name(int code) {
    switch (code) {
#define ZUN_FORMAT_NAME_CASE_(value, name, message) \
    case value:                                     \
        return #name;
        ZUN_STATUS_LIST(ZUN_FORMAT_NAME_CASE_)
        ZUN_FORMAT_ERROR_LIST(ZUN_FORMAT_NAME_CASE_)
#undef ZUN_FORMAT_NAME_CASE_
        default:
            return NULL;
    }
}

/* The short message of the same codes; NULL for any other value. */
static inline const char *zun_format_error_message(int code) {
    switch (code) {
#define ZUN_FORMAT_MESSAGE_CASE_(value, name, message) \
    case value:                                        \
        return message;
        ZUN_STATUS_LIST(ZUN_FORMAT_MESSAGE_CASE_)
        ZUN_FORMAT_ERROR_LIST(ZUN_FORMAT_MESSAGE_CASE_)
#undef ZUN_FORMAT_MESSAGE_CASE_
        default:
            return NULL;
    }
}

/* ---- Inside the formatter --------------------------------------------------- */

/* Where the text goes: at most size - 1 bytes into out, then the NUL; length
 * counts the whole text, written or not. */
typedef struct zun_format_sink_ {
    char *out;
    size_t size;
    size_t length; /* [0, ZUN_FORMAT_MAX_TEXT] */
} zun_format_sink_;

static inline void zun_format_put_(zun_format_sink_ *sink, const char *text, size_t count) {
    /* Room for bytes before the NUL's place: size - 1 - length, or none. */
    const size_t room = sink->length + 1 < sink->size ? sink->size - 1 - sink->length : 0;
    const size_t copied = count < room ? count : room;
    size_t i;
    for (i = 0; i < copied; ++i) sink->out[sink->length + i] = text[i];
    sink->length += count;
}

static inline void zun_format_text_(zun_format_sink_ *sink, const char *text) {
    size_t count = 0;
    while (text[count] != '\0') ++count;
    zun_format_put_(sink, text, count);
}

/* A number in decimal with at least `digits` digits, zeros in front; '-'
 * before a negative one. */
static inline void zun_format_number_(zun_format_sink_ *sink, int32_t value, int digits) {
    char text[12]; /* a sign and the 10 digits of 2^31 */
    size_t at = sizeof text;
    /* The magnitude in unsigned arithmetic, also of -2^31. */
    uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    do {
        text[--at] = (char)('0' + (int)(magnitude % 10u));
        magnitude /= 10u;
        --digits;
    } while (magnitude != 0 || digits > 0);
    if (value < 0) text[--at] = '-';
    zun_format_put_(sink, text + at, sizeof text - at);
}

/* What the directives of a pattern take beyond the JDN of the date. */
enum { ZUN_FORMAT_NEEDS_LENGTH_ = 1, ZUN_FORMAT_NEEDS_YEAR_DAY_ = 2, ZUN_FORMAT_NEEDS_CE_ = 4 };

/* The values of one date that the directives write; zeros, of no date, while
 * the pattern is judged. */
typedef struct zun_format_values_ {
    zdate rec;           /* accepted by zdate_to_jdn: day_of_cycle and jdn are filled */
    int32_t length;      /* of the month, if needed */
    int32_t day_of_year; /* [1, 385], if needed */
    int32_t ce_year, ce_month, ce_day; /* if needed */
} zun_format_values_;

/* The name of a month (1 to 13) and of an ISO weekday (1 to 7); "" for 0. */
static inline const char *zun_format_month_name_(int32_t month) {
#define ZUN_FORMAT_NAME_(number, name) name,
    static const char *const names[] = {"", ZUN_MONTH_LIST(ZUN_FORMAT_NAME_)};
    return names[month];
}
static inline const char *zun_format_weekday_name_(int32_t weekday) {
    static const char *const names[] = {"", ZUN_WEEKDAY_LIST(ZUN_FORMAT_NAME_)};
#undef ZUN_FORMAT_NAME_
    return names[weekday];
}

/* %i: the Gregorian date in ISO 8601, by zun_write_iso_date of zun_text.h. */
static inline void zun_format_iso_(zun_format_sink_ *sink, const zun_format_values_ *v) {
    char text[ZUN_ISO_DATE_SIZE];
    zun_format_put_(sink, text, zun_write_iso_date(text, v->ce_year, v->ce_month, v->ce_day));
}

/*
 * Walks the pattern's `length` bytes (pattern[length] is its NUL), writing
 * the text of the date of v into sink and noting in *needs the values beyond
 * the JDN that its directives take. ERR_NONE, or the failure of the first bad
 * directive, left to right. zun_format walks twice: first to judge the
 * pattern, into an empty sink with values of no date, then to write.
 */
static inline int zun_format_walk_(const char *pattern, size_t length, const zun_format_values_ *v,
                                   zun_format_sink_ *sink, int *needs) {
    size_t i;
    for (i = 0; i < length; ++i) {
        /* What a directive writes: a text, a number of at least `digits`
         * digits, or the Gregorian date. */
        const char *text = NULL;
        int32_t number = 0;
        int digits = 1;
        int iso = 0;
        int unpadded = 0;
        if (pattern[i] != '%') {
            zun_format_put_(sink, pattern + i, 1);
            continue;
        }
        ++i;
        if (pattern[i] == '-' && (pattern[i + 1] == 'm' || pattern[i + 1] == 'd')) {
            unpadded = 1;
            ++i;
        }
        switch (pattern[i]) {
            case 'Y':
                number = v->rec.year;
                break;
            case 'm':
                number = v->rec.month;
                digits = unpadded ? 1 : 2;
                break;
            case 'd':
                number = v->rec.day;
                digits = unpadded ? 1 : 2;
                break;
            case 'B':
                text = zun_format_month_name_(v->rec.month);
                break;
            case 'A':
                text = zun_format_weekday_name_(zun_weekday(v->rec.jdn));
                break;
            case 'u':
                number = zun_weekday(v->rec.jdn);
                break;
            case 'j':
                *needs |= ZUN_FORMAT_NEEDS_YEAR_DAY_;
                number = v->day_of_year;
                digits = 3;
                break;
            case 'K':
                number = v->rec.cycle;
                break;
            case 'J':
                number = v->rec.jdn;
                break;
            case 'Q':
                number = v->rec.day_of_cycle;
                break;
            case 'L':
                *needs |= ZUN_FORMAT_NEEDS_LENGTH_;
                number = v->length;
                break;
            case 'i':
                *needs |= ZUN_FORMAT_NEEDS_CE_;
                iso = 1;
                break;
            case '%':
                text = "%";
                break;
            case '\0': /* the '%' was the pattern's last byte */
                return ERR_PATTERN_LONE_PERCENT;
            default: /* also a '-' before anything but m and d */
                return ERR_PATTERN_DIRECTIVE;
        }
        if (iso) {
            zun_format_iso_(sink, v);
        } else if (text != NULL) {
            zun_format_text_(sink, text);
        } else {
            zun_format_number_(sink, number, digits);
        }
    }
    return ERR_NONE;
}

/*
 * Judges a pattern as zun_format does before it looks at a date: reads it up
 * to its NUL (at most its first 257 bytes), noting its length and what its
 * directives take, and walks it into an empty sink with v set to the values
 * of no date (zeros). ERR_NONE, or the pattern's failure.
 */
static inline int zun_format_judge_(const char *pattern, zun_format_values_ *v, size_t *length,
                                    int *needs) {
    zun_format_sink_ none;
    v->rec.cycle = v->rec.year = v->rec.month = v->rec.day = 0;
    v->rec.valid = 0;
    v->rec.error = ERR_NONE;
    v->rec.day_of_cycle = v->rec.jdn = 0;
    v->length = v->day_of_year = 0;
    v->ce_year = v->ce_month = v->ce_day = 0;
    none.out = NULL;
    none.size = 0;
    none.length = 0;
    *length = 0;
    *needs = 0;
    while (*length <= ZUN_FORMAT_MAX_PATTERN && pattern[*length] != '\0') ++*length;
    if (*length > ZUN_FORMAT_MAX_PATTERN) return ERR_PATTERN_LENGTH;
    return zun_format_walk_(pattern, *length, v, &none, needs);
}

/* ---- The formatter ------------------------------------------------------------ */

/*
 * 0 when the pattern is good, else minus its failure (-ERR_PATTERN_LENGTH,
 * -ERR_PATTERN_DIRECTIVE or -ERR_PATTERN_LONE_PERCENT), as zun_format judges
 * a pattern before it looks at the date: for a host that checks a pattern once
 * before the dates it writes by it.
 */
static inline int zun_format_check(const char *pattern) {
    zun_format_values_ v;
    size_t length;
    int needs;
    return -zun_format_judge_(pattern, &v, &length, &needs);
}

/*
 * Writes the date of rec (its cycle, year, month and day; no other field is
 * read) as the pattern says, with snprintf's contract: at most `size` bytes go
 * to out, the text cut short if need be and always ended with a NUL when size
 * is above 0 (out may be NULL when size is 0). Returns the length of the whole
 * text (its NUL not counted, at most ZUN_FORMAT_MAX_TEXT), whatever size is.
 *
 * On failure it returns minus a code and leaves out empty (a NUL at out[0]
 * when size is above 0). The pattern is judged first, then the date, then the
 * values the pattern takes:
 *   -ERR_PATTERN_LENGTH        the pattern holds more than 256 bytes (only the
 *                              first 257 are read)
 *   -ERR_PATTERN_DIRECTIVE     the first '%' that begins no directive of the
 *   -ERR_PATTERN_LONE_PERCENT  table is followed by an unknown byte, or ends
 *                              the pattern
 *   -status                    the status zdate_to_jdn gives a date that is
 *                              not one (ERR_DAY_RANGE, ERR_CYCLE_RANGE, ...)
 *   -ERR_CE_RANGE              the pattern holds %i, and the day lies before
 *                              1 March -4800
 * zun_format_error_name(-result) and zun_format_error_message(-result) name
 * each.
 */
static inline int zun_format(char *out, size_t size, const char *pattern, const zdate *rec) {
    zun_format_sink_ sink;
    zun_format_values_ v;
    size_t length;
    int needs;
    const int status = zun_format_judge_(pattern, &v, &length, &needs);

    if (size > 0) out[0] = '\0';
    if (status != ERR_NONE) return -status;

    /* The date, and the values beyond its JDN that the pattern takes. */
    v.rec.cycle = rec->cycle;
    v.rec.year = rec->year;
    v.rec.month = rec->month;
    v.rec.day = rec->day;
    zdate_to_jdn(&v.rec);
    if (v.rec.valid != 1) return -(int)v.rec.error;
    if (needs & ZUN_FORMAT_NEEDS_LENGTH_) {
        zdate month = v.rec;
        v.length = zmonth_length(&month);
    }
    if (needs & ZUN_FORMAT_NEEDS_YEAR_DAY_) {
        zdate first = v.rec;
        first.month = 1;
        first.day = 1;
        zdate_to_jdn(&first);
        v.day_of_year = v.rec.day_of_cycle - first.day_of_cycle + 1;
    }
    if (needs & ZUN_FORMAT_NEEDS_CE_) {
        zdate day = v.rec;
        if (zdate_to_ce_date(&day, &v.ce_year, &v.ce_month, &v.ce_day) != 1) {
            return -(int)day.error;
        }
    }

    /* The text. */
    sink.out = out;
    sink.size = size;
    sink.length = 0;
    zun_format_walk_(pattern, length, &v, &sink, &needs);
    if (size > 0) out[sink.length < size ? sink.length : size - 1] = '\0';
    return (int)sink.length;
}

#endif /* ZUN_FORMAT_H */
