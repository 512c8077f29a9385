/*
 * The native library's answers for the JavaScript package's differential test
 * (js/test/differential.test.js): one request a line on standard input, one
 * answer a line on standard output, in the order given.
 *
 *   J c y m d      toJdn          N jdn | E status
 *   F jdn          fromJdn        D c y m d
 *   G c y m d      toGregorian    D y m d | E status
 *   R y m d        fromGregorian  D c y m d | E status | R (no such Gregorian day)
 *   L c y m d      monthLength    N days | E status
 *   Y year         isLongYear     N 0 | N 1
 *   T hex          parse, strictly (zun_check_text_form after the library's reading)
 *                                 D c y m d | E status
 *   U hex          parse with { strict: false }, as the library reads
 *                                 D c y m d | E status
 *   M hex hex      parse by a pattern (the text, then the pattern)
 *                                 D c y m d | E status
 *   P c y m d hex  format         S hex | E status
 *   A k c y m d n  addDays, addMonths, addYears (k 0, 1, 2)
 *                                 D c y m d result | E status
 *   B k c y m d c y m d  monthsBetween, yearsBetween (k 0, 1)
 *                                 N count | E status of the record refused
 *   W c y m d      weekday        N weekday | E status
 *   Q c y m d      dayOfYear      N day | E status
 *
 * A text goes as the hex digits of its UTF-8 bytes, so that any byte passes.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zun.h"
#include "zun_format.h"
#include "zun_gregorian.h"
#include "zun_parse.h"

/* A request: a letter, numbers, and a text of at most 3 * 4096 bytes in hex. */
enum { LINE_BYTES = 1 << 15, TEXT_BYTES = LINE_BYTES / 2 };

static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/* Decodes a hex text, up to a space or the end of the line, into out, with a
 * NUL after it; returns where it ended, or NULL for a bad one. */
static const char *read_hex(const char *hex, char *out) {
    size_t n = 0;
    while (hex[0] != '\0' && hex[0] != '\n' && hex[0] != ' ') {
        const int high = hex_digit(hex[0]), low = hex[1] == '\0' ? -1 : hex_digit(hex[1]);
        if (high < 0 || low < 0 || n + 1 >= TEXT_BYTES) return NULL;
        out[n++] = (char)(high * 16 + low);
        hex += 2;
    }
    out[n] = '\0';
    return hex;
}

static void print_hex(const char *text, int length) {
    fputs("S ", stdout);
    for (int i = 0; i < length; ++i) printf("%02x", (unsigned char)text[i]);
    putchar('\n');
}

static void print_date(const zdate *rec) {
    printf("D %d %d %d %d\n", rec->cycle, rec->year, rec->month, rec->day);
}

/* The date read, or the status it is refused with. */
static void print_read(int read, const zdate *rec) {
    if (read == 1)
        print_date(rec);
    else
        printf("E %d\n", rec->error);
}

typedef int32_t (*add_function)(zdate *, int32_t);
typedef int32_t (*between_function)(zdate *, zdate *, int32_t *);

/* A date of the request's four numbers from the first. */
static zdate date_of(const long long *v) {
    zdate rec;
    memset(&rec, 0, sizeof rec);
    rec.cycle = (int32_t)v[0];
    rec.year = (int32_t)v[1];
    rec.month = (int32_t)v[2];
    rec.day = (int32_t)v[3];
    return rec;
}

/* A, B, W and Q: the arithmetic, its numbers read after the letter. */
static int arithmetic(char op, const char *numbers) {
    static const add_function adds[] = {zdate_add_days, zdate_add_months, zdate_add_years};
    static const between_function counts[] = {zdate_months_between, zdate_years_between};
    long long v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    const int count = sscanf(numbers, "%lld %lld %lld %lld %lld %lld %lld %lld %lld", &v[0], &v[1],
                             &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
    switch (op) {
        case 'A': {
            if (count != 6 || v[0] < 0 || v[0] > 2) return 0;
            zdate rec = date_of(v + 1);
            const int32_t result = adds[v[0]](&rec, (int32_t)v[5]);
            if (result != 0)
                printf("D %d %d %d %d %d\n", rec.cycle, rec.year, rec.month, rec.day, result);
            else
                printf("E %d\n", rec.error);
            return 1;
        }
        case 'B': {
            if (count != 9 || v[0] < 0 || v[0] > 1) return 0;
            zdate from = date_of(v + 1), to = date_of(v + 5);
            int32_t between = 0;
            if (counts[v[0]](&from, &to, &between) == 1)
                printf("N %d\n", between);
            else
                printf("E %d\n", from.valid ? to.error : from.error);
            return 1;
        }
        default: { /* W and Q */
            if (count != 4) return 0;
            zdate rec = date_of(v);
            zdate_to_jdn(&rec); /* 0 is a JDN too: judged by valid */
            if (!rec.valid)
                printf("E %d\n", rec.error);
            else
                printf("N %d\n", op == 'W' ? zun_weekday(rec.jdn) : zun_day_of_year(&rec));
            return 1;
        }
    }
}

int main(void) {
    static char line[LINE_BYTES], text[TEXT_BYTES], pattern[TEXT_BYTES],
        written[ZUN_FORMAT_MAX_TEXT + 1];
    while (fgets(line, sizeof line, stdin) != NULL) {
        long long v[4] = {0, 0, 0, 0};
        int used = 0;
        const char op = line[0];
        const int count =
            sscanf(line + 1, "%lld %lld %lld %lld%n", &v[0], &v[1], &v[2], &v[3], &used);
        zdate rec;
        memset(&rec, 0, sizeof rec);
        rec.cycle = (int32_t)v[0];
        rec.year = (int32_t)v[1];
        rec.month = (int32_t)v[2];
        rec.day = (int32_t)v[3];
        switch (op) {
            case 'J':
                zdate_to_jdn(&rec); /* 0 is a JDN too: judged by valid */
                if (rec.valid)
                    printf("N %d\n", rec.jdn);
                else
                    printf("E %d\n", rec.error);
                break;
            case 'F':
                rec.jdn = (int32_t)v[0];
                jdn_to_zdate(&rec);
                print_date(&rec);
                break;
            case 'G': {
                int32_t year, month, day;
                if (zdate_to_ce_date(&rec, &year, &month, &day) == 1)
                    printf("D %d %d %d\n", year, month, day);
                else
                    printf("E %d\n", rec.error);
                break;
            }
            case 'R': {
                const int32_t month = (int32_t)v[1], day = (int32_t)v[2];
                if (month < 1 || month > 12 || day < 1 ||
                    day > zun_gregorian_month_length(v[0], month)) {
                    puts("R");
                    break;
                }
                const int64_t jdn = zun_gregorian_to_jdn(v[0], month, day);
                if (jdn < ZUN_FIRST_CE_JDN) {
                    printf("E %d\n", ERR_CE_RANGE);
                } else if (jdn > ZUN_MAX_JDN) {
                    printf("E %d\n", ERR_CYCLE_RANGE);
                } else {
                    rec.jdn = (int32_t)jdn;
                    jdn_to_zdate(&rec);
                    print_date(&rec);
                }
                break;
            }
            case 'L': {
                const int32_t days = zmonth_length(&rec);
                if (days > 0)
                    printf("N %d\n", days);
                else
                    printf("E %d\n", rec.error);
                break;
            }
            case 'Y':
                printf("N %d\n", is_long_zun_year((int32_t)v[0]));
                break;
            case 'T':
                if (read_hex(line + 2, text) == NULL) return 2;
                zdate_str_to_zdate(text, &rec);
                print_read(zun_check_text_form(text, &rec), &rec);
                break;
            case 'U':
                if (read_hex(line + 2, text) == NULL) return 2;
                print_read(zdate_str_to_zdate(text, &rec), &rec);
                break;
            case 'M': {
                const char *end = read_hex(line + 2, text);
                if (end == NULL || *end != ' ' || read_hex(end + 1, pattern) == NULL) return 2;
                print_read(zun_parse(text, pattern, &rec), &rec);
                break;
            }
            case 'P': {
                if (count != 4 || read_hex(line + 1 + used + 1, text) == NULL) return 2;
                const int length = zun_format(written, sizeof written, text, &rec);
                if (length >= 0)
                    print_hex(written, length);
                else
                    printf("E %d\n", -length);
                break;
            }
            case 'A':
            case 'B':
            case 'W':
            case 'Q':
                if (!arithmetic(op, line + 1)) return 2;
                break;
            default:
                fprintf(stderr, "zun_js_reference: unknown request %c\n", op);
                return 2;
        }
    }
    return ferror(stdin) || fflush(stdout) != 0 ? 2 : 0;
}
