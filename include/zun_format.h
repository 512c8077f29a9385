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
 *   %e   the day, a space before one digit, " 1" to "31"  " 1"
 *   %B   the month's name (ZUN_MONTH_LIST of zun.h)    Astarte
 *   %b   the first three letters of the month's name  Ast
 *   %A   the weekday's English name                    Wednesday
 *   %a   the first three letters of its name           Wed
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
#include <string.h>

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
 * The failures of the formatter and of the pattern reader (zun_parse.h), as
 * one list beside the status list of zun.h: value, name, message. Their
 * values are none of the status codes, so a failed zun_format or zun_parse
 * names either one of these or a status code. Apply it with
 * a macro X(value, name, message).
 */
#define ZUN_FORMAT_ERROR_LIST(X)                                                        \
    X(101, ERR_PATTERN_DIRECTIVE, "unknown directive in the pattern")                   \
    X(102, ERR_PATTERN_LONE_PERCENT, "the pattern ends with a lone '%'")                \
    X(103, ERR_PATTERN_LENGTH, "pattern longer than 256 bytes")                         \
    X(104, ERR_TEXT_FORM, "not a date text of the form [cycle-]year-month-day")         \
    X(105, ERR_TEXT_MISMATCH, "the text does not match the pattern")                    \
    X(106, ERR_PATTERN_INCOMPLETE, "the pattern names no whole date")                   \
    X(107, ERR_FIELD_CONFLICT, "two fields of the text name different dates")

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

/* The names of the months (1 to 13) and of the ISO weekdays (1 to 7), "" for
 * 0, each in a row of fixed width with NULs after it, so that a name is
 * copied by one move of its whole row, and their lengths. A longer name does
 * not fit its row and fails to compile. */
#define ZUN_FORMAT_MONTH_ROW_ 8
#define ZUN_FORMAT_WEEKDAY_ROW_ 16
#define ZUN_FORMAT_NAME_(number, name) name,
#define ZUN_FORMAT_NAME_LENGTH_(number, name) sizeof name - 1,
static inline const char *zun_format_month_row_(int32_t month) {
    static const char names[][ZUN_FORMAT_MONTH_ROW_] = {"", ZUN_MONTH_LIST(ZUN_FORMAT_NAME_)};
    return names[month];
}
static inline size_t zun_format_month_length_(int32_t month) {
    static const unsigned char lengths[] = {0, ZUN_MONTH_LIST(ZUN_FORMAT_NAME_LENGTH_)};
    return lengths[month];
}
static inline const char *zun_format_weekday_row_(int32_t weekday) {
    static const char names[][ZUN_FORMAT_WEEKDAY_ROW_] = {"", ZUN_WEEKDAY_LIST(ZUN_FORMAT_NAME_)};
    return names[weekday];
}
static inline size_t zun_format_weekday_length_(int32_t weekday) {
    static const unsigned char lengths[] = {0, ZUN_WEEKDAY_LIST(ZUN_FORMAT_NAME_LENGTH_)};
    return lengths[weekday];
}
#undef ZUN_FORMAT_NAME_LENGTH_
#undef ZUN_FORMAT_NAME_

/* The text is written into a buffer of the formatter's own, which holds the
 * longest text and this much more, so that no write is checked: a name is
 * copied as its whole row, and zun_write_iso_date ends with a NUL. */
#define ZUN_FORMAT_SLACK_ ZUN_FORMAT_WEEKDAY_ROW_

/* The values beyond the JDN that a directive takes, each found when a
 * directive first takes it. */
enum { ZUN_FORMAT_HAS_LENGTH_ = 1, ZUN_FORMAT_HAS_YEAR_DAY_ = 2, ZUN_FORMAT_HAS_CE_ = 4 };

/* The date whose values the directives write: of no date (zeros, every value
 * there) while a pattern is only judged. */
typedef struct zun_format_values_ {
    zdate rec;                         /* accepted by zdate_to_jdn: day_of_cycle and jdn filled */
    int has;                           /* ZUN_FORMAT_HAS_ bits */
    int32_t length;                    /* of the month, once has & HAS_LENGTH */
    int32_t day_of_year;               /* [1, 385], once has & HAS_YEAR_DAY */
    int32_t ce_year, ce_month, ce_day; /* once has & HAS_CE */
    int ce_status;                     /* ERR_NONE, or ERR_CE_RANGE of a day before -4800-03-01 */
    size_t at;                         /* the byte of the pattern's bad directive, when one is */
} zun_format_values_;

static inline void zun_format_no_date_(zun_format_values_ *v) {
    v->rec.cycle = v->rec.year = v->rec.month = v->rec.day = 0;
    v->rec.valid = 0;
    v->rec.error = ERR_NONE;
    v->rec.day_of_cycle = v->rec.jdn = 0;
    v->has = ZUN_FORMAT_HAS_LENGTH_ | ZUN_FORMAT_HAS_YEAR_DAY_ | ZUN_FORMAT_HAS_CE_;
    v->length = v->day_of_year = 0;
    v->ce_year = v->ce_month = v->ce_day = 0;
    v->ce_status = ERR_NONE;
    v->at = 0;
}

/* The failure of a pattern whose directive at `from` is bad: the length's
 * when no NUL ends it by its 257th byte (the length is judged first), else
 * `failure`. */
static inline int zun_format_bad_(const char *pattern, size_t from, int failure) {
    while (from != ZUN_FORMAT_MAX_PATTERN && pattern[from] != '\0') ++from;
    return pattern[from] != '\0' ? ERR_PATTERN_LENGTH : failure;
}

/*
 * Walks the pattern once, up to its NUL and at most its 257th byte: judges
 * each directive as it meets it and writes the text of the date of v at
 * text, which holds ZUN_FORMAT_MAX_TEXT + ZUN_FORMAT_SLACK_ bytes, noting its
 * length (its NUL not written) in *length. ERR_NONE; or the pattern's
 * failure (ERR_PATTERN_LENGTH before that of the first bad directive, left to
 * right); or, of a good pattern, v->ce_status. A pattern of at most 256
 * bytes gives at most ZUN_FORMAT_MAX_TEXT bytes; no longer one is written
 * past its 256th byte.
 */
static inline int zun_format_walk_(const char *pattern, zun_format_values_ *v, char *text,
                                   size_t *length) {
    const char *const pairs = zun_text_digit_pairs_();
    /* The place of the byte read, at most ZUN_FORMAT_MAX_PATTERN: the 257th
     * byte, the NUL of the longest pattern, is the last byte read. */
    size_t i = 0;
    char *t = text;
    for (;;) {
        char c;
        /* A run of plain bytes, copied as they are. */
        for (;;) {
            c = pattern[i];
            if (c == '%' || c == '\0') break;
            if (i == ZUN_FORMAT_MAX_PATTERN) return ERR_PATTERN_LENGTH;
            *t++ = c;
            ++i;
        }
        if (c == '\0') break;
        if (i == ZUN_FORMAT_MAX_PATTERN) return ERR_PATTERN_LENGTH; /* a '%' as the 257th byte */
        c = pattern[i + 1];
        /* A byte past the 257th is never read: a directive there is too long. */
        if (c != '\0' && i + 1 == ZUN_FORMAT_MAX_PATTERN) return ERR_PATTERN_LENGTH;
        if (c == '-') {
            const char unpadded = pattern[i + 2];
            uint32_t n;
            if (unpadded != '\0' && i + 2 == ZUN_FORMAT_MAX_PATTERN) return ERR_PATTERN_LENGTH;
            if (unpadded == 'd') {
                n = (uint32_t)v->rec.day;
            } else if (unpadded == 'm') {
                n = (uint32_t)v->rec.month;
            } else {
                v->at = i;
                return zun_format_bad_(pattern, i + 2, ERR_PATTERN_DIRECTIVE);
            }
            /* [0, 31]: one digit or two. */
            if (n >= 10u) {
                memcpy(t, pairs + 2 * n, 2);
                t += 2;
            } else {
                *t++ = (char)('0' + (int)n);
            }
            i += 3;
            continue;
        }
        switch (c) {
            case 'Y':
                t = zun_text_put_int_(t, v->rec.year);
                break;
            case 'm': /* [0, 13] */
                memcpy(t, pairs + 2 * v->rec.month, 2);
                t += 2;
                break;
            case 'd': /* [0, 31] */
                memcpy(t, pairs + 2 * v->rec.day, 2);
                t += 2;
                break;
            case 'e': /* [0, 31] */
                memcpy(t, pairs + 2 * v->rec.day, 2);
                if (v->rec.day < 10) t[0] = ' ';
                t += 2;
                break;
            case 'B':
                memcpy(t, zun_format_month_row_(v->rec.month), ZUN_FORMAT_MONTH_ROW_);
                t += zun_format_month_length_(v->rec.month);
                break;
            case 'b': /* every name has at least three letters; no date, none */
                memcpy(t, zun_format_month_row_(v->rec.month), ZUN_FORMAT_MONTH_ROW_);
                t += v->rec.month != 0 ? 3 : 0;
                break;
            case 'A': {
                const int32_t weekday = zun_weekday(v->rec.jdn);
                memcpy(t, zun_format_weekday_row_(weekday), ZUN_FORMAT_WEEKDAY_ROW_);
                t += zun_format_weekday_length_(weekday);
                break;
            }
            case 'a': {
                const int32_t weekday = zun_weekday(v->rec.jdn);
                memcpy(t, zun_format_weekday_row_(weekday), ZUN_FORMAT_WEEKDAY_ROW_);
                t += 3;
                break;
            }
            case 'u':
                *t++ = (char)('0' + (int)zun_weekday(v->rec.jdn));
                break;
            case 'j':
                if (!(v->has & ZUN_FORMAT_HAS_YEAR_DAY_)) {
                    zdate first = v->rec;
                    first.month = 1;
                    first.day = 1;
                    zdate_to_jdn(&first);
                    v->day_of_year = v->rec.day_of_cycle - first.day_of_cycle + 1;
                    v->has |= ZUN_FORMAT_HAS_YEAR_DAY_;
                }
                t = zun_text_put_digits_(t, (uint32_t)v->day_of_year, 3);
                break;
            case 'K':
                t = zun_text_put_int_(t, v->rec.cycle);
                break;
            case 'J':
                t = zun_text_put_int_(t, v->rec.jdn);
                break;
            case 'Q':
                t = zun_text_put_int_(t, v->rec.day_of_cycle);
                break;
            case 'L':
                if (!(v->has & ZUN_FORMAT_HAS_LENGTH_)) {
                    zdate month = v->rec;
                    v->length = zmonth_length(&month);
                    v->has |= ZUN_FORMAT_HAS_LENGTH_;
                }
                t = zun_text_put_int_(t, v->length);
                break;
            case 'i':
                if (!(v->has & ZUN_FORMAT_HAS_CE_)) {
                    zdate day = v->rec;
                    if (zdate_to_ce_date(&day, &v->ce_year, &v->ce_month, &v->ce_day) != 1) {
                        /* The rest of the pattern is still judged. */
                        v->ce_status = (int)day.error;
                        v->ce_year = v->ce_month = v->ce_day = 0;
                    }
                    v->has |= ZUN_FORMAT_HAS_CE_;
                }
                t += zun_write_iso_date(t, v->ce_year, v->ce_month, v->ce_day);
                break;
            case '%':
                *t++ = '%';
                break;
            case '\0': /* the '%' was the pattern's last byte */
                v->at = i;
                return ERR_PATTERN_LONE_PERCENT;
            default: /* also a '-' before anything but m and d */
                v->at = i;
                return zun_format_bad_(pattern, i + 1, ERR_PATTERN_DIRECTIVE);
        }
        i += 2;
    }
    *length = (size_t)(t - text);
    return v->ce_status;
}

/* ---- The formatter ------------------------------------------------------------ */

/*
 * 0 when the pattern is good, else minus its failure (-ERR_PATTERN_LENGTH,
 * -ERR_PATTERN_DIRECTIVE or -ERR_PATTERN_LONE_PERCENT), as zun_format judges
 * a pattern before it looks at the date: for a host that checks a pattern once
 * before the dates it writes by it.
 */
static inline int zun_format_check(const char *pattern) {
    char text[ZUN_FORMAT_MAX_TEXT + ZUN_FORMAT_SLACK_];
    zun_format_values_ v;
    size_t length;
    zun_format_no_date_(&v);
    return -zun_format_walk_(pattern, &v, text, &length);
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
 *
 * The pattern is walked once: judged as it is written, into a buffer of the
 * formatter's own that holds every text, then as much as fits is copied to
 * out. A date that is not one has its pattern walked as zun_format_check does.
 */
static inline int zun_format(char *out, size_t size, const char *pattern, const zdate *rec) {
    char text[ZUN_FORMAT_MAX_TEXT + ZUN_FORMAT_SLACK_];
    zun_format_values_ v;
    size_t length = 0;
    size_t kept;
    int status;

    if (size > 0) out[0] = '\0';
    v.rec.cycle = rec->cycle;
    v.rec.year = rec->year;
    v.rec.month = rec->month;
    v.rec.day = rec->day;
    v.rec.valid = 0;
    v.rec.error = ERR_NONE;
    v.rec.day_of_cycle = v.rec.jdn = 0;
    zdate_to_jdn(&v.rec);
    if (v.rec.valid != 1) {
        const int date_status = (int)v.rec.error;
        status = -zun_format_check(pattern);
        return -(status != ERR_NONE ? status : date_status);
    }
    v.has = 0;
    v.ce_status = ERR_NONE;
    v.at = 0;
    status = zun_format_walk_(pattern, &v, text, &length);
    if (status != ERR_NONE) return -status;

    if (size > 0) {
        kept = length < size ? length : size - 1;
        memcpy(out, text, kept);
        out[kept] = '\0';
    }
    return (int)length;
}

/* ---- What is wrong with a pattern -------------------------------------------- */

/* Writes the byte c as a pattern shows it: itself when printable ASCII, else
 * \xNN; returns the end. At most four bytes. */
static inline char *zun_format_put_shown_byte_(char *p, char c) {
    const unsigned char b = (unsigned char)c;
    if (b >= 0x20 && b < 0x7f) {
        *p++ = c;
    } else {
        static const char hex[] = "0123456789abcdef";
        *p++ = '\\';
        *p++ = 'x';
        *p++ = hex[b >> 4];
        *p++ = hex[b & 15];
    }
    return p;
}

/* The longest message of zun_format_describe_pattern, its NUL not counted. */
#define ZUN_FORMAT_MAX_PATTERN_MESSAGE 80

/*
 * What is wrong with a pattern, as every host says it, with snprintf's
 * contract (at most `size` bytes to out, always ended with a NUL when size is
 * above 0): the pattern's failure and where it lies, the byte offsets counted
 * from 0, a byte that is not printable ASCII shown as \xNN:
 *
 *   unknown directive %H at byte 9
 *   the pattern ends with a lone '%' at byte 4
 *   pattern longer than 256 bytes
 *
 * Returns the length of the message (at most ZUN_FORMAT_MAX_PATTERN_MESSAGE),
 * or 0 with out empty when the pattern is good.
 */
static inline size_t zun_format_describe_pattern(char *out, size_t size, const char *pattern) {
    char text[ZUN_FORMAT_MAX_TEXT + ZUN_FORMAT_SLACK_];
    char message[ZUN_FORMAT_MAX_PATTERN_MESSAGE + 1];
    char *m = message;
    zun_format_values_ v;
    size_t length;
    const char *what;
    int status;
    zun_format_no_date_(&v);
    status = zun_format_walk_(pattern, &v, text, &length);
    if (status == ERR_NONE) return zun_text_copy_out(out, size, "", 0);
    if (status == ERR_PATTERN_LENGTH) {
        what = zun_format_error_message(status);
        return zun_text_copy_out(out, size, what, strlen(what));
    }
    if (status == ERR_PATTERN_DIRECTIVE) {
        /* The '%', then the byte after it, or "-" and the byte after that. */
        const char *directive = pattern + v.at;
        memcpy(m, "unknown directive %", 19);
        m += 19;
        m = zun_format_put_shown_byte_(m, directive[1]);
        if (directive[1] == '-' && directive[2] != '\0') {
            m = zun_format_put_shown_byte_(m, directive[2]);
        }
        memcpy(m, " at byte ", 9);
        m += 9;
    } else { /* ERR_PATTERN_LONE_PERCENT */
        memcpy(m, "the pattern ends with a lone '%' at byte ", 41);
        m += 41;
    }
    m = zun_text_put_digits_(m, (uint32_t)v.at, 1);
    return zun_text_copy_out(out, size, message, (size_t)(m - message));
}

#endif /* ZUN_FORMAT_H */
