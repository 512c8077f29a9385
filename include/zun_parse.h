/*
 * zun_parse.h: reading zun dates as people write them, the same in every host.
 *
 *   zun_check_text_form   the strict form of a date text, judged after the
 *                         library's own reading ("565-12-1x7" is refused)
 *   zun_parse             a date read by a pattern of zun_format.h, its inverse:
 *                         zun_parse("1 Astarte 540", "%-d %B %Y", &rec)
 *   zun_parse_describe    why zun_parse refuses a text, as every host says it
 *   zun_gregorian_hint    a hint for a refused text that is a Gregorian date
 *
 * Header-only: static inline functions, so nothing is added to the library's
 * exported symbols. Valid C99 and C++; allocates nothing and follows no
 * locale. It calls the library only through zdate_to_jdn and jdn_to_zdate, on
 * records of its own.
 *
 * Reading by a pattern. The pattern is that of zun_format, judged as
 * zun_format judges it, and the whole text must match it: each byte of the
 * pattern that is no directive matches the same byte, each directive a field
 * of the width zun_format writes:
 *
 *   %Y   1 to 4 digits            %K   1 to 4 digits, '-' before a negative cycle
 *   %m   2 digits                 %J   1 to 10 digits, '-' before a negative JDN
 *   %-m  1 or 2 digits            %Q   1 to 6 digits
 *   %d   2 digits                 %j   3 digits
 *   %-d  1 or 2 digits            %u   1 digit
 *   %e   2 digits, or a space and one digit
 *   %L   2 digits
 *   %B   a month's name, %b its first three letters, either in any case of
 *        ASCII letters ("astarte", "AST")
 *   %A   a weekday's English name, %a its first three letters, in any case
 *   %i   a proleptic Gregorian date as zun_read_iso_date of zun_text.h reads it
 *   %%   a '%'
 *
 * Leading zeros count towards a field's width. A field that may take fewer
 * digits than its most takes as many as it can, but leaves to the digit
 * fields that follow it without a byte between the digits they need: so
 * "%Y%m%d" reads "5400101" as year 540, month 1, day 1. (Two such fields of
 * one or two digits side by side, as "%-m%-d", are ambiguous; the first then
 * takes two digits where it can.)
 *
 * The date. The pattern must name a whole date: %Y with a month (%m, %-m, %B
 * or %b) and a day (%d, %-d or %e); %Y with %j; %J; %Q; or %i. The cycle is
 * that of %K, or 5 (ZUN_DEFAULT_CYCLE) as in a date text, for a date of year,
 * month and day, of year and day of the year, or of %Q. Every field read must
 * agree with the date: a field named twice, two directives that each name a
 * whole date, and %A, %a, %u and %L are checked against it.
 *
 * The statuses, judged in this order:
 *   ERR_PATTERN_LENGTH, ERR_PATTERN_DIRECTIVE, ERR_PATTERN_LONE_PERCENT
 *                            the pattern's own failures, as zun_format gives them
 *   ERR_PATTERN_INCOMPLETE   the pattern names no whole date
 *   ERR_TEXT_MISMATCH        the text does not match the pattern, or goes on
 *                            after it; zun_parse_describe names the byte: one
 *                            that a byte of the pattern does not match, or the
 *                            first of a directive's field that does not match
 *   ERR_FIELD_CONFLICT       a field that the text gives twice, with two values
 *                            ("%m ... %B" naming two months)
 *   the date's own status    ERR_YEAR_RANGE, ERR_MONTH_RANGE, ERR_NO_MONTH_13,
 *                            ERR_DAY_RANGE (also a day of the year beyond the
 *                            year), ERR_CYCLE_RANGE (also a JDN beyond the
 *                            cycles), ERR_DAY_OF_CYCLE_RANGE; ERR_CE_RANGE for
 *                            %i before 1 March -4800, where zun_format has no
 *                            value for it
 *   ERR_FIELD_CONFLICT       two directives that each name a whole date name
 *                            two dates, or a field (a weekday, a month length,
 *                            ...) is not the date's
 *
 * What zun_format writes of a date by a pattern that names a whole date reads
 * back as that date, but where its digits are ambiguous: where a field that
 * may take fewer digits than its most (%Y %K %J %Q %-m %-d) is followed, with
 * only fields of one width of digits between, by another such field, by %e or
 * %i, or by a digit of the pattern ("%-m%-d", "%Y%m%e", "%J0").
 */
#ifndef ZUN_PARSE_H
#define ZUN_PARSE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "zun.h"
#include "zun_format.h"
#include "zun_gregorian.h"
#include "zun_text.h"

/* ---- The strict form of a date text --------------------------------------------- */

/* Reads one or more ASCII digits at *p and moves *p past them; 0 when none. */
static inline int zun_parse_skip_digits_(const char **p) {
    const char *start = *p;
    while (**p >= '0' && **p <= '9') ++*p;
    return *p != start;
}

/* 1 when the text has the form of a date text that every host writes:
 * [-]cycle-year-month-day or year-month-day, each field one or more ASCII
 * digits (leading zeros allowed), and nothing else. */
static inline int zun_text_has_date_form(const char *text) {
    const char *p = text;
    int fields = 1;
    const int signed_cycle = *p == '-';
    if (signed_cycle) ++p;
    if (!zun_parse_skip_digits_(&p)) return 0;
    while (*p == '-') {
        ++p;
        if (!zun_parse_skip_digits_(&p)) return 0;
        ++fields;
    }
    return *p == '\0' && (fields == 4 || (fields == 3 && !signed_cycle));
}

/*
 * Judges the form of a date text that zdate_str_to_zdate has just read into
 * rec, for a host that reads strictly: a text that the library accepts but
 * that has another form ("565-12-1x7", " 565-12-17", "565-12-17T10:00") is
 * refused with ERR_TEXT_FORM (valid 0; the fields stay as read). A text the
 * library refused keeps the library's status. Returns rec->valid.
 */
static inline int32_t zun_check_text_form(const char *text, zdate *rec) {
    if (rec->valid == 1 && !zun_text_has_date_form(text)) {
        rec->valid = 0;
        rec->error = ERR_TEXT_FORM;
    }
    return rec->valid;
}

/* ---- Inside the pattern reader --------------------------------------------------- */

/* What the pattern names, by directive: a bit each. */
enum {
    ZUN_PARSE_YEAR_ = 1,
    ZUN_PARSE_MONTH_ = 2,
    ZUN_PARSE_DAY_ = 4,
    ZUN_PARSE_YEAR_DAY_ = 8,
    ZUN_PARSE_JDN_ = 16,
    ZUN_PARSE_DAY_OF_CYCLE_ = 32,
    ZUN_PARSE_ISO_ = 64
};

/* Where the reading of a text stopped, for zun_parse_describe. */
typedef struct zun_parse_where_ {
    size_t text_at;    /* the byte of the text where it and the pattern part */
    size_t pattern_at; /* the directive or byte of the pattern there, or that
                          disagrees with the date */
    int judged;        /* 1 when zdate_to_jdn refused the date of the fields read: */
    zdate refused;     /* that record, which zun_describe words */
} zun_parse_where_;

/* A field read: its value, whether the text gave it, and the byte of the
 * pattern's directive that gave it last. */
typedef struct zun_parse_field_ {
    int64_t value;
    int given;
    size_t at;
} zun_parse_field_;

/* The fields a text gives, by what they are. */
enum {
    ZUN_PARSE_F_CYCLE_,
    ZUN_PARSE_F_YEAR_,
    ZUN_PARSE_F_MONTH_,
    ZUN_PARSE_F_DAY_,
    ZUN_PARSE_F_YEAR_DAY_,
    ZUN_PARSE_F_JDN_,
    ZUN_PARSE_F_DAY_OF_CYCLE_,
    ZUN_PARSE_F_ISO_JDN_,
    ZUN_PARSE_F_WEEKDAY_,
    ZUN_PARSE_F_LENGTH_,
    ZUN_PARSE_FIELDS_
};

typedef struct zun_parse_fields_ {
    zun_parse_field_ f[ZUN_PARSE_FIELDS_];
    int conflict;       /* a field given twice with two values */
    size_t conflict_at; /* the directive of the second */
} zun_parse_fields_;

static inline void zun_parse_give_(zun_parse_fields_ *fields, int which, int64_t value,
                                   size_t at) {
    zun_parse_field_ *field = &fields->f[which];
    if (field->given && field->value != value) {
        if (!fields->conflict) fields->conflict_at = at;
        fields->conflict = 1;
        return;
    }
    field->value = value;
    field->given = 1;
    field->at = at;
}

/* The byte of a directive's letter: after "%" or after "%-". */
static inline char zun_parse_letter_(const char *directive, int *unpadded) {
    *unpadded = directive[1] == '-';
    return *unpadded ? directive[2] : directive[1];
}

/* The digits a directive's field has at least and at most; 0 and 0 for a
 * field that is not digits alone. */
static inline void zun_parse_digit_widths_(char letter, int unpadded, int *least, int *most) {
    *least = *most = 0;
    if (unpadded) {
        *least = 1;
        *most = 2;
        return;
    }
    switch (letter) {
        case 'Y':
        case 'K':
            *least = 1;
            *most = 4;
            break;
        case 'J':
            *least = 1;
            *most = 10;
            break;
        case 'Q':
            *least = 1;
            *most = 6;
            break;
        case 'm':
        case 'd':
        case 'L':
            *least = *most = 2;
            break;
        case 'j':
            *least = *most = 3;
            break;
        case 'u':
            *least = *most = 1;
            break;
        default:
            break;
    }
}

/* The digits of a run that the digit fields right after the directive at
 * `next` need at least, up to the first byte of the pattern that is not one
 * of them. A cycle or a JDN may begin with a sign, which ends the run: it
 * takes none of the run's digits when the run ends at a '-'
 * (`minus_follows`), else at least one, and the fields after it none. */
static inline size_t zun_parse_digits_after_(const char *pattern, size_t next,
                                             int minus_follows) {
    size_t needed = 0;
    while (pattern[next] == '%') {
        int unpadded, least, most;
        const char letter = zun_parse_letter_(pattern + next, &unpadded);
        zun_parse_digit_widths_(letter, unpadded, &least, &most);
        if (least == 0) break;
        if (letter == 'K' || letter == 'J') return minus_follows ? needed : needed + (size_t)least;
        needed += (size_t)least;
        next += unpadded ? 3 : 2;
    }
    return needed;
}

/* Which name of a list (ASCII letters, rows of a fixed width) begins the text,
 * in any case, compared in full or by its first `length` bytes when length is
 * above 0: its number (1 to count), and the bytes it took in *taken; or 0. */
static inline int32_t zun_parse_name_(const char *text, const char *(*row)(int32_t),
                                      size_t (*full)(int32_t), int32_t count, size_t length,
                                      size_t *taken) {
    int32_t n;
    for (n = 1; n <= count; ++n) {
        const char *name = row(n);
        const size_t bytes = length > 0 ? length : full(n);
        size_t i;
        for (i = 0; i < bytes; ++i) {
            /* ASCII letters only: setting bit 5 turns A-Z into a-z. */
            const char c = text[i];
            if (c == '\0' || (char)(c | 0x20) != (char)(name[i] | 0x20)) break;
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) break;
        }
        if (i == bytes) {
            *taken = bytes;
            return n;
        }
    }
    return 0;
}

/*
 * Walks the text along a good pattern and notes the fields it gives. Returns
 * ERR_NONE, or ERR_TEXT_MISMATCH with where it stopped: the byte of the text
 * that a byte of the pattern does not match, or where the field of a
 * directive that does not match begins.
 */
static inline int zun_parse_read_(const char *text, const char *pattern,
                                  zun_parse_fields_ *fields, zun_parse_where_ *where) {
    size_t i = 0; /* in the pattern */
    size_t t = 0; /* in the text */
    for (;;) {
        const char c = pattern[i];
        int unpadded, least, most;
        char letter;
        size_t at = i;
        where->text_at = t;
        where->pattern_at = i;
        if (c == '\0') {
            if (text[t] != '\0') return ERR_TEXT_MISMATCH;
            return ERR_NONE;
        }
        if (c != '%') {
            if (text[t] != c) return ERR_TEXT_MISMATCH;
            ++i;
            ++t;
            continue;
        }
        letter = zun_parse_letter_(pattern + i, &unpadded);
        i += unpadded ? 3 : 2;
        zun_parse_digit_widths_(letter, unpadded, &least, &most);
        if (least > 0) {
            /* A number: a sign where the field may have one, then its digits. */
            const int negative = (letter == 'K' || letter == 'J') && text[t] == '-';
            const size_t first = t + (negative ? 1u : 0u);
            size_t run = 0, take, k;
            size_t needed_after;
            int64_t value = 0;
            while (run < 32 && text[first + run] >= '0' && text[first + run] <= '9') ++run;
            take = run < (size_t)most ? run : (size_t)most;
            needed_after = zun_parse_digits_after_(pattern, i, text[first + run] == '-');
            if (least != most && run >= needed_after && run - needed_after < take) {
                take = run - needed_after;
            }
            if (take < (size_t)least) return ERR_TEXT_MISMATCH;
            for (k = 0; k < take; ++k) value = value * 10 + (text[first + k] - '0');
            if (negative) value = -value;
            t = first + take;
            switch (unpadded ? (letter == 'm' ? 'n' : 'e') : letter) {
                case 'Y':
                    zun_parse_give_(fields, ZUN_PARSE_F_YEAR_, value, at);
                    break;
                case 'm':
                case 'n':
                    zun_parse_give_(fields, ZUN_PARSE_F_MONTH_, value, at);
                    break;
                case 'd':
                case 'e':
                    zun_parse_give_(fields, ZUN_PARSE_F_DAY_, value, at);
                    break;
                case 'K':
                    zun_parse_give_(fields, ZUN_PARSE_F_CYCLE_, value, at);
                    break;
                case 'J':
                    zun_parse_give_(fields, ZUN_PARSE_F_JDN_, value, at);
                    break;
                case 'Q':
                    zun_parse_give_(fields, ZUN_PARSE_F_DAY_OF_CYCLE_, value, at);
                    break;
                case 'j':
                    zun_parse_give_(fields, ZUN_PARSE_F_YEAR_DAY_, value, at);
                    break;
                case 'u':
                    zun_parse_give_(fields, ZUN_PARSE_F_WEEKDAY_, value, at);
                    break;
                default: /* 'L' */
                    zun_parse_give_(fields, ZUN_PARSE_F_LENGTH_, value, at);
                    break;
            }
            continue;
        }
        switch (letter) {
            case 'e': {
                /* Two digits, or a space and one. */
                const char tens = text[t];
                const char ones = tens == '\0' ? '\0' : text[t + 1];
                if (!(tens == ' ' || (tens >= '0' && tens <= '9'))) return ERR_TEXT_MISMATCH;
                if (!(ones >= '0' && ones <= '9')) return ERR_TEXT_MISMATCH;
                zun_parse_give_(fields, ZUN_PARSE_F_DAY_,
                                (tens == ' ' ? 0 : (tens - '0') * 10) + (ones - '0'), at);
                t += 2;
                break;
            }
            case 'B':
            case 'b': {
                size_t taken = 0;
                const int32_t month =
                    zun_parse_name_(text + t, zun_format_month_row_, zun_format_month_length_,
                                    ZUN_MAX_MONTH, letter == 'b' ? 3u : 0u, &taken);
                if (month == 0) return ERR_TEXT_MISMATCH;
                zun_parse_give_(fields, ZUN_PARSE_F_MONTH_, month, at);
                t += taken;
                break;
            }
            case 'A':
            case 'a': {
                size_t taken = 0;
                const int32_t weekday =
                    zun_parse_name_(text + t, zun_format_weekday_row_, zun_format_weekday_length_, 7,
                                    letter == 'a' ? 3u : 0u, &taken);
                if (weekday == 0) return ERR_TEXT_MISMATCH;
                zun_parse_give_(fields, ZUN_PARSE_F_WEEKDAY_, weekday, at);
                t += taken;
                break;
            }
            case 'i': {
                const char *p = text + t;
                int64_t year;
                int32_t month, day;
                if (!zun_text_read_iso_prefix_(&p, &year, &month, &day)) return ERR_TEXT_MISMATCH;
                zun_parse_give_(fields, ZUN_PARSE_F_ISO_JDN_, zun_gregorian_to_jdn(year, month, day),
                                at);
                t = (size_t)(p - text);
                break;
            }
            default: /* '%' */
                if (text[t] != '%') return ERR_TEXT_MISMATCH;
                ++t;
                break;
        }
    }
}

/* What the pattern names, as ZUN_PARSE_ bits; the pattern is a good one. */
static inline int zun_parse_names_(const char *pattern) {
    int names = 0;
    size_t i = 0;
    while (pattern[i] != '\0') {
        int unpadded;
        char letter;
        if (pattern[i] != '%') {
            ++i;
            continue;
        }
        letter = zun_parse_letter_(pattern + i, &unpadded);
        i += unpadded ? 3 : 2;
        switch (letter) {
            case 'Y':
                names |= ZUN_PARSE_YEAR_;
                break;
            case 'm':
            case 'B':
            case 'b':
                names |= ZUN_PARSE_MONTH_;
                break;
            case 'd':
            case 'e':
                names |= ZUN_PARSE_DAY_;
                break;
            case 'j':
                names |= ZUN_PARSE_YEAR_DAY_;
                break;
            case 'J':
                names |= ZUN_PARSE_JDN_;
                break;
            case 'Q':
                names |= ZUN_PARSE_DAY_OF_CYCLE_;
                break;
            case 'i':
                names |= ZUN_PARSE_ISO_;
                break;
            default:
                break;
        }
    }
    return names;
}

/* 1 when the bits name a whole date. */
static inline int zun_parse_is_whole_(int names) {
    const int ymd = ZUN_PARSE_YEAR_ | ZUN_PARSE_MONTH_ | ZUN_PARSE_DAY_;
    const int yj = ZUN_PARSE_YEAR_ | ZUN_PARSE_YEAR_DAY_;
    return (names & ymd) == ymd || (names & yj) == yj ||
           (names & (ZUN_PARSE_JDN_ | ZUN_PARSE_DAY_OF_CYCLE_ | ZUN_PARSE_ISO_)) != 0;
}

/* A 64-bit value of a field that fits in 32 bits, else `outside`. */
static inline int32_t zun_parse_narrow_(int64_t value, int32_t outside) {
    return value >= INT32_MIN && value <= INT32_MAX ? (int32_t)value : outside;
}

/* The JDN of a day of the calendar, or its status: the date of a JDN when one
 * lies within the cycles. */
static inline int zun_parse_from_jdn_(int64_t jdn, zdate *day) {
    if (jdn < ZUN_MIN_JDN || jdn > ZUN_MAX_JDN) return ERR_CYCLE_RANGE;
    day->jdn = (int32_t)jdn;
    jdn_to_zdate(day);
    day->valid = 1;
    day->error = ERR_NONE;
    return ERR_NONE;
}

/* A date judged by zdate_to_jdn: ERR_NONE and its record, or its status. */
static inline int zun_parse_date_(int32_t cycle, int32_t year, int32_t month, int32_t day,
                                  zdate *rec) {
    rec->cycle = cycle;
    rec->year = year;
    rec->month = month;
    rec->day = day;
    rec->valid = 0;
    rec->error = ERR_NONE;
    rec->day_of_cycle = rec->jdn = 0;
    zdate_to_jdn(rec);
    return rec->valid == 1 ? ERR_NONE : (int)rec->error;
}

/* The status of a date of the fields read that zdate_to_jdn refused, noted
 * for zun_parse_describe. */
static inline int zun_parse_refused_(const zdate *day, zun_parse_where_ *where) {
    where->judged = 1;
    where->refused = *day;
    return (int)day->error;
}

/*
 * The date that the fields name, each whole date of them judged in turn (year,
 * month and day; year and day of the year; day of the cycle; JDN; Gregorian
 * date), then checked against each other and against every field read.
 * ERR_NONE and the date in *rec, or its status with where->pattern_at at a
 * field that disagrees.
 */
static inline int zun_parse_date_of_(const zun_parse_fields_ *fields, zdate *rec,
                                     zun_parse_where_ *where) {
    const zun_parse_field_ *f = fields->f;
    const int32_t cycle = f[ZUN_PARSE_F_CYCLE_].given
                              ? zun_parse_narrow_(f[ZUN_PARSE_F_CYCLE_].value, INT32_MAX)
                              : ZUN_DEFAULT_CYCLE;
    /* The JDNs named, in the order above; the first names the date. */
    int64_t jdn[5];
    size_t at[5];
    int named = 0, k, status;
    zdate day;
    if (f[ZUN_PARSE_F_YEAR_].given && f[ZUN_PARSE_F_MONTH_].given && f[ZUN_PARSE_F_DAY_].given) {
        status = zun_parse_date_(cycle, (int32_t)f[ZUN_PARSE_F_YEAR_].value,
                                 (int32_t)f[ZUN_PARSE_F_MONTH_].value,
                                 (int32_t)f[ZUN_PARSE_F_DAY_].value, &day);
        if (status != ERR_NONE) return zun_parse_refused_(&day, where);
        jdn[named] = day.jdn;
        at[named++] = f[ZUN_PARSE_F_DAY_].at;
    }
    if (f[ZUN_PARSE_F_YEAR_].given && f[ZUN_PARSE_F_YEAR_DAY_].given) {
        const int32_t year = (int32_t)f[ZUN_PARSE_F_YEAR_].value;
        const int64_t year_day = f[ZUN_PARSE_F_YEAR_DAY_].value;
        status = zun_parse_date_(cycle, year, 1, 1, &day);
        if (status != ERR_NONE) return zun_parse_refused_(&day, where);
        if (year_day < 1 || year_day > zun_days_in_year(year)) return ERR_DAY_RANGE;
        jdn[named] = day.jdn + year_day - 1;
        at[named++] = f[ZUN_PARSE_F_YEAR_DAY_].at;
    }
    if (f[ZUN_PARSE_F_DAY_OF_CYCLE_].given) {
        const int64_t count = f[ZUN_PARSE_F_DAY_OF_CYCLE_].value;
        status = zun_parse_date_(cycle, 1, 1, 1, &day);
        if (status != ERR_NONE) return zun_parse_refused_(&day, where);
        if (count < 1 || count > ZUN_CYCLE_DAYS) return ERR_DAY_OF_CYCLE_RANGE;
        jdn[named] = day.jdn + count - 1;
        at[named++] = f[ZUN_PARSE_F_DAY_OF_CYCLE_].at;
    }
    if (f[ZUN_PARSE_F_JDN_].given) {
        if (zun_parse_from_jdn_(f[ZUN_PARSE_F_JDN_].value, &day) != ERR_NONE) {
            return ERR_CYCLE_RANGE;
        }
        jdn[named] = f[ZUN_PARSE_F_JDN_].value;
        at[named++] = f[ZUN_PARSE_F_JDN_].at;
    }
    if (f[ZUN_PARSE_F_ISO_JDN_].given) {
        const int64_t gregorian = f[ZUN_PARSE_F_ISO_JDN_].value;
        if (gregorian < ZUN_FIRST_CE_JDN) return ERR_CE_RANGE;
        if (zun_parse_from_jdn_(gregorian, &day) != ERR_NONE) return ERR_CYCLE_RANGE;
        jdn[named] = gregorian;
        at[named++] = f[ZUN_PARSE_F_ISO_JDN_].at;
    }
    for (k = 1; k < named; ++k) {
        if (jdn[k] != jdn[0]) {
            where->pattern_at = at[k];
            return ERR_FIELD_CONFLICT;
        }
    }
    zun_parse_from_jdn_(jdn[0], rec);
    {
        /* Every field read against the date. */
        zdate month = *rec;
        zdate first = *rec;
        const int64_t date_of[ZUN_PARSE_FIELDS_] = {
            rec->cycle,
            rec->year,
            rec->month,
            rec->day,
            0, /* the day of the year, below */
            rec->jdn,
            rec->day_of_cycle,
            rec->jdn,
            zun_weekday(rec->jdn),
            zmonth_length(&month),
        };
        int which;
        first.month = first.day = 1;
        zdate_to_jdn(&first);
        for (which = 0; which < ZUN_PARSE_FIELDS_; ++which) {
            const int64_t expected = which == ZUN_PARSE_F_YEAR_DAY_
                                         ? (int64_t)rec->jdn - first.jdn + 1
                                         : date_of[which];
            if (f[which].given && f[which].value != expected) {
                where->pattern_at = f[which].at;
                return ERR_FIELD_CONFLICT;
            }
        }
    }
    return ERR_NONE;
}

/* zun_parse, noting where the reading stopped. */
static inline int zun_parse_at_(const char *text, const char *pattern, zdate *rec,
                                zun_parse_where_ *where) {
    zun_parse_fields_ fields;
    int status;
    memset(&fields, 0, sizeof fields);
    where->text_at = where->pattern_at = 0;
    where->judged = 0;
    rec->cycle = rec->year = rec->month = rec->day = 0;
    rec->valid = 0;
    rec->day_of_cycle = rec->jdn = 0;
    status = -zun_format_check(pattern);
    if (status == ERR_NONE && !zun_parse_is_whole_(zun_parse_names_(pattern))) {
        status = ERR_PATTERN_INCOMPLETE;
    }
    if (status == ERR_NONE) status = zun_parse_read_(text, pattern, &fields, where);
    if (status != ERR_NONE) {
        rec->error = status;
        return 0;
    }
    /* The fields read, the cycle 5 when none is given, as a date text leaves
     * them; each 0 when it is not given or does not fit. */
    rec->cycle = fields.f[ZUN_PARSE_F_CYCLE_].given
                     ? zun_parse_narrow_(fields.f[ZUN_PARSE_F_CYCLE_].value, 0)
                     : ZUN_DEFAULT_CYCLE;
    rec->year = zun_parse_narrow_(fields.f[ZUN_PARSE_F_YEAR_].value, 0);
    rec->month = zun_parse_narrow_(fields.f[ZUN_PARSE_F_MONTH_].value, 0);
    rec->day = zun_parse_narrow_(fields.f[ZUN_PARSE_F_DAY_].value, 0);
    if (fields.conflict) {
        where->pattern_at = fields.conflict_at;
        rec->error = ERR_FIELD_CONFLICT;
        return 0;
    }
    {
        zdate day;
        status = zun_parse_date_of_(&fields, &day, where);
        if (status != ERR_NONE) {
            rec->error = status;
            return 0;
        }
        *rec = day;
    }
    return 1;
}

/* ---- The pattern reader ------------------------------------------------------------ */

/*
 * Reads the text by the pattern (both NUL-ended; neither is read past its NUL).
 * Returns 1 with the date in rec (every field written, valid 1, error
 * ERR_NONE, day_of_cycle and jdn filled), or 0 with valid 0 and error the
 * status (see the top of this file); day_of_cycle and jdn are then 0, and
 * cycle, year, month and day hold the fields the text gave (the cycle 5 when
 * it gave none, 0 for a field not given), once the text has matched the
 * pattern, else 0.
 */
static inline int zun_parse(const char *text, const char *pattern, zdate *rec) {
    zun_parse_where_ where;
    return zun_parse_at_(text, pattern, rec, &where);
}

/* The directive or byte of the pattern at `at`, as the pattern writes it. */
static inline void zun_parse_add_pattern_item_(zun_text_message *m, const char *pattern,
                                               size_t at) {
    char shown[8];
    char *end;
    if (pattern[at] == '%') {
        zun_text_message_add(m, pattern + at, pattern[at + 1] == '-' ? 3u : 2u);
        return;
    }
    shown[0] = '\'';
    end = zun_format_put_shown_byte_(shown + 1, pattern[at]);
    *end++ = '\'';
    zun_text_message_add(m, shown, (size_t)(end - shown));
}

/*
 * Why zun_parse refuses the text by the pattern, as every host says it, with
 * snprintf's contract (at most `size` bytes to out, always ended with a NUL
 * when size is above 0). Byte offsets count from 0.
 *
 *   unknown directive %H at byte 9                 the pattern's own failure
 *   the pattern names no whole date: ...           ERR_PATTERN_INCOMPLETE
 *   the text does not match %m at byte 4           ERR_TEXT_MISMATCH
 *   the text ends at byte 6, where the pattern needs %d
 *   the text goes on at byte 9, past the end of the pattern
 *   %A at byte 0 of the pattern disagrees with the other fields
 *                                                  ERR_FIELD_CONFLICT
 *   day 31 is outside 1 to 30, the days of month 1 of year 540
 *                                                  the date's own status, as
 *                                                  zun_describe words it (the
 *                                                  short message of a JDN, a
 *                                                  day of the year or of the
 *                                                  cycle beyond its range)
 *
 * Returns the length of the message, at most 159, or 0 with out empty when
 * the text reads as a date.
 */
static inline size_t zun_parse_describe(char *out, size_t size, const char *text,
                                        const char *pattern) {
    zun_parse_where_ where;
    zun_text_message m;
    zdate rec;
    m.length = 0;
    if (zun_parse_at_(text, pattern, &rec, &where)) return zun_text_copy_out(out, size, "", 0);
    switch (rec.error) {
        case ERR_PATTERN_LENGTH:
        case ERR_PATTERN_DIRECTIVE:
        case ERR_PATTERN_LONE_PERCENT:
            return zun_format_describe_pattern(out, size, pattern);
        case ERR_PATTERN_INCOMPLETE:
            zun_text_message_add_text(&m,
                                "the pattern names no whole date: it needs %Y with a month and "
                                "a day, %Y with %j, %J, %Q or %i");
            break;
        case ERR_TEXT_MISMATCH:
            if (pattern[where.pattern_at] == '\0') {
                zun_text_message_add_text(&m, "the text goes on at byte ");
                zun_text_message_add_count(&m, where.text_at);
                zun_text_message_add_text(&m, ", past the end of the pattern");
            } else if (text[where.text_at] == '\0') {
                zun_text_message_add_text(&m, "the text ends at byte ");
                zun_text_message_add_count(&m, where.text_at);
                zun_text_message_add_text(&m, ", where the pattern needs ");
                zun_parse_add_pattern_item_(&m, pattern, where.pattern_at);
            } else {
                zun_text_message_add_text(&m, "the text does not match ");
                zun_parse_add_pattern_item_(&m, pattern, where.pattern_at);
                zun_text_message_add_text(&m, " at byte ");
                zun_text_message_add_count(&m, where.text_at);
            }
            break;
        case ERR_FIELD_CONFLICT:
            zun_parse_add_pattern_item_(&m, pattern, where.pattern_at);
            zun_text_message_add_text(&m, " at byte ");
            zun_text_message_add_count(&m, where.pattern_at);
            zun_text_message_add_text(&m, " of the pattern disagrees with the other fields");
            break;
        default: {
            /* A date of the fields read, as zun_describe words its refusal;
             * else (a JDN, a day of the year or of the cycle beyond its
             * range) the status's short message. */
            const char *message = zun_format_error_message(rec.error);
            if (where.judged) return zun_describe(out, size, &where.refused);
            zun_text_message_add_text(&m, message != NULL ? message : "not a date");
            break;
        }
    }
    return zun_text_message_end(&m, out, size);
}

/* ---- A Gregorian date given as a zun date --------------------------------------- */

/*
 * For a text that a host refused as a zun date: when it reads as a Gregorian
 * date or date-time (zun_read_iso_date_time of zun_text.h), writes
 *
 *   2026-12-25 reads as a Gregorian date: <advice>
 *
 * with snprintf's contract, the advice the host's own way to read one ("use
 * --gregorian", "cast it with ::date::zdate"), and returns the length (at
 * most 159); else returns 0 with out empty. A text of more than 48 bytes is
 * shown by its first 45 and "...", so that the advice always fits (an advice
 * of up to 80 bytes).
 */
/* The most bytes of the text a hint shows. */
#define ZUN_PARSE_HINT_SHOWN_ 48

static inline size_t zun_gregorian_hint(char *out, size_t size, const char *text,
                                        const char *advice) {
    zun_text_message m;
    int64_t year;
    int32_t month, day;
    m.length = 0;
    if (!zun_read_iso_date_time(text, &year, &month, &day)) {
        return zun_text_copy_out(out, size, "", 0);
    }
    /* A text too long to leave room for the advice is shown by its start. */
    if (strlen(text) <= ZUN_PARSE_HINT_SHOWN_) {
        zun_text_message_add_text(&m, text);
    } else {
        zun_text_message_add(&m, text, ZUN_PARSE_HINT_SHOWN_ - 3);
        zun_text_message_add_text(&m, "...");
    }
    zun_text_message_add_text(&m, " reads as a Gregorian date: ");
    zun_text_message_add_text(&m, advice);
    return zun_text_message_end(&m, out, size);
}

#endif /* ZUN_PARSE_H */
