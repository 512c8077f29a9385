/*
 * Writes what the native library answers, for the JavaScript package's tests
 * to compare against: every day of cycle 5, days across the cycle boundaries
 * and at the ends of the 32-bit JDNs, a table of dates (valid and not), every
 * year number near the cycle, and a set of date texts.
 *
 * Usage: zun_js_expected FILE. One line a case, fields separated by spaces:
 *   day  JDN CYCLE YEAR MONTH DAY MONTH_LENGTH LONG JDN_STATUS JDN_BACK CE_STATUS CE_YEAR CE_MONTH
 * CE_DAY date CYCLE YEAR MONTH DAY JDN_STATUS JDN CE_STATUS CE_YEAR CE_MONTH CE_DAY LENGTH_STATUS
 * LENGTH year YEAR LONG text HEX STATUS CYCLE YEAR MONTH DAY A status is the record's error after
 * the call (0: accepted). For a day, the date is the one jdn_to_zdate gives, and JDN_BACK and the
 * Gregorian date are those of that date, converted with a fresh record. The text is its UTF-8 bytes
 * in hex ("-" for the empty text).
 */
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "zun.h"

#define CYCLE_DAYS 616894
#define EPOCH_JDN (-829029)
#define WINDOW 400 /* days on each side of a boundary */

static int64_t cycle_start(int64_t cycle) { return EPOCH_JDN + cycle * CYCLE_DAYS; }

static void write_day(FILE *out, int32_t jdn) {
    zdate rec;
    memset(&rec, 0, sizeof rec);
    rec.jdn = jdn;
    const int32_t length = jdn_to_zdate(&rec);

    zdate back;
    memset(&back, 0, sizeof back);
    back.cycle = rec.cycle;
    back.year = rec.year;
    back.month = rec.month;
    back.day = rec.day;
    const int32_t jdn_back = zdate_to_jdn(&back);
    const int32_t jdn_status = back.valid ? 0 : back.error;

    int32_t ce_year = 0, ce_month = 0, ce_day = 0;
    zdate ce = back;
    zdate_to_ce_date(&ce, &ce_year, &ce_month, &ce_day);
    fprintf(out,
            "day %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32
            " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 "\n",
            jdn, rec.cycle, rec.year, rec.month, rec.day, length, is_long_zun_year(rec.year),
            jdn_status, jdn_back, ce.valid ? 0 : ce.error, ce_year, ce_month, ce_day);
}

static void write_days(FILE *out, int64_t first, int64_t last) {
    if (first < INT32_MIN) first = INT32_MIN;
    if (last > INT32_MAX) last = INT32_MAX;
    for (int64_t jdn = first; jdn <= last; ++jdn) write_day(out, (int32_t)jdn);
}

static void write_date(FILE *out, int32_t cycle, int32_t year, int32_t month, int32_t day) {
    const zdate start = {cycle, year, month, day, 0, 0, 0, 0};
    zdate rec = start;
    const int32_t jdn = zdate_to_jdn(&rec);
    const int32_t jdn_status = rec.valid ? 0 : rec.error;

    int32_t ce_year = 0, ce_month = 0, ce_day = 0;
    rec = start;
    zdate_to_ce_date(&rec, &ce_year, &ce_month, &ce_day);
    const int32_t ce_status = rec.valid ? 0 : rec.error;

    rec = start;
    const int32_t length = zmonth_length(&rec);
    fprintf(out,
            "date %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32
            " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 "\n",
            cycle, year, month, day, jdn_status, jdn, ce_status, ce_year, ce_month, ce_day,
            rec.error, length);
}

static void write_text(FILE *out, const char *text) {
    zdate rec;
    memset(&rec, 0, sizeof rec);
    zdate_str_to_zdate(text, &rec);
    fputs("text ", out);
    if (*text == '\0') fputc('-', out);
    for (const unsigned char *c = (const unsigned char *)text; *c != '\0'; ++c)
        fprintf(out, "%02x", (unsigned)*c);
    fprintf(out, " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 "\n",
            rec.valid ? 0 : rec.error, rec.cycle, rec.year, rec.month, rec.day);
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    FILE *out = fopen(argv[1], "w");
    if (out == NULL) {
        perror(argv[1]);
        return 1;
    }

    /* Every day of cycle 5, with the boundaries on each side. */
    write_days(out, cycle_start(5) - WINDOW, cycle_start(6) + WINDOW - 1);
    /* Where the cycles begin: the first cycle that converts, the epoch, the
     * first cycle past the last that converts. */
    const int64_t boundaries[] = {-3300, -1, 0, 1, 3301};
    for (size_t k = 0; k < sizeof boundaries / sizeof boundaries[0]; ++k) {
        write_days(out, cycle_start(boundaries[k]) - WINDOW,
                   cycle_start(boundaries[k]) + WINDOW - 1);
    }
    /* JDN 0, the first day with a Gregorian date, the ends of 32 bits. */
    write_days(out, -WINDOW, WINDOW);
    write_days(out, -32044 - WINDOW, -32044 + WINDOW);
    write_days(out, INT32_MIN, (int64_t)INT32_MIN + WINDOW);
    write_days(out, (int64_t)INT32_MAX - WINDOW, INT32_MAX);

    /* Dates valid and not: each field at and beyond its bounds. */
    const int32_t cycles[] = {INT32_MIN, -3301, -3300, -1, 0, 1, 5, 3300, 3301, INT32_MAX};
    const int32_t years[] = {INT32_MIN, 0, 1, 2, 3, 9, 540, 1688, 1689, 1690, INT32_MAX};
    const int32_t months[] = {INT32_MIN, 0, 1, 2, 12, 13, 14, INT32_MAX};
    const int32_t days[] = {INT32_MIN, 0, 1, 28, 29, 30, 31, 32, INT32_MAX};
#define COUNT(a) (sizeof(a) / sizeof((a)[0]))
    for (size_t c = 0; c < COUNT(cycles); ++c)
        for (size_t y = 0; y < COUNT(years); ++y)
            for (size_t m = 0; m < COUNT(months); ++m)
                for (size_t d = 0; d < COUNT(days); ++d)
                    write_date(out, cycles[c], years[y], months[m], days[d]);

    for (int32_t year = -2; year <= 1692; ++year)
        fprintf(out, "year %" PRId32 " %" PRId32 "\n", year, is_long_zun_year(year));
    fprintf(out, "year %" PRId32 " %" PRId32 "\n", INT32_MIN, is_long_zun_year(INT32_MIN));
    fprintf(out, "year %" PRId32 " %" PRId32 "\n", INT32_MAX, is_long_zun_year(INT32_MAX));

    /* Texts of every form and fault; the non-ASCII ones are UTF-8. U+012D and
     * U+0130 end in the bytes of '-' and '0' when cut to 8 bits, so only a
     * true UTF-8 encoding reads them as the library does. */
    const char *texts[] = {
        "",
        " ",
        "5",
        "540-1",
        "540-1-1",
        "5-540-1-1",
        "-5-540-1-1",
        "5-540-1-31",
        "5-540-13-1",
        "5-1-13-1",
        "5-0-1-1",
        "5-540-14-1",
        "5-540-0-1",
        "5-540-1-0",
        "1-2-3-4-5-6",
        "--540-1-1",
        "+5-+540-+1-+1",
        " 5 - 540 - 1 - 1 ",
        "\t5\n-540-1-1",
        "5x-540y-1z-1w",
        "-4294967301-540-1-1",
        "4294967836-1-1",
        "2147483647-1-1-1",
        "-2147483648-1-1-1",
        "3301-1-1-1",
        "0-1-1-1",
        "1-582-12-20",
        "540-1-1\xc4\xad",
        "540-1-1\xc4\xb0",
        "540\xc3\xa9-1-1",
        "\xe2\x80\x94"
        "540-1-1",
        "540-1-1\xf0\x9f\x93\x85",
        "\xc4\xad"
        "540-1-1",
    };
    for (size_t k = 0; k < COUNT(texts); ++k) write_text(out, texts[k]);

    if (fclose(out) != 0) {
        perror(argv[1]);
        return 1;
    }
    return 0;
}
