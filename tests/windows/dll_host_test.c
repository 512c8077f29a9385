/*
 * A Windows host of zun.dll, as any program would use it: it loads the DLL at
 * run time with LoadLibrary, finds the twelve functions by name and by
 * ordinal, and checks a table of known results on every one of them. It then
 * starts and ends threads, unloads the DLL and loads it again, and checks that
 * nothing a call can see has changed. Exits 0 when every check holds.
 *
 * It also reads the DLL's version resource and compares it with zun.h's.
 *
 * zun.h and zun_format.h are included for the record, the status codes, the
 * formatter's failures and the version only:
 * the program does not link the import library, so the DLL is loaded by this
 * code alone.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "zun.h"
#include "zun_format.h"

#define DLL_NAME "zun.dll"
#define THREADS 4

typedef int32_t (*str_to_zdate_fn)(const char *, zdate *);
typedef int32_t (*to_ce_date_fn)(zdate *, int32_t *, int32_t *, int32_t *);
typedef int32_t (*record_fn)(zdate *);
typedef int32_t (*year_fn)(int32_t);
typedef int32_t (*add_fn)(zdate *, int32_t);
typedef int32_t (*between_fn)(zdate *, zdate *, int32_t *);
typedef int32_t (*format_fn)(char *, int32_t, const char *, const zdate *);
typedef int32_t (*parse_fn)(const char *, const char *, zdate *);
typedef int32_t (*parse_message_fn)(char *, int32_t, const char *, const char *);
typedef int32_t (*describe_fn)(char *, int32_t, const zdate *);

/* The functions in the order of the export table: the six (ordinals 1 to 6),
 * then the calendar arithmetic (7 to 11) and the formatter (12). */
typedef struct zun_api {
    str_to_zdate_fn str_to_zdate;
    to_ce_date_fn to_ce_date;
    record_fn to_jdn;
    record_fn month_length;
    year_fn is_long_year;
    record_fn jdn_to_zdate;
    add_fn add[3];         /* days, months, years */
    between_fn between[2]; /* months, years */
    format_fn format;
    parse_fn parse;
    parse_message_fn parse_message;
    describe_fn describe;
} zun_api;

#define EXPORTS 15
static const char *const EXPORT_NAMES[EXPORTS] = {
    "zdate_str_to_zdate", "zdate_to_ce_date",     "zdate_to_jdn",        "zmonth_length",
    "is_long_zun_year",   "jdn_to_zdate",         "zdate_add_days",      "zdate_add_months",
    "zdate_add_years",    "zdate_months_between", "zdate_years_between", "zdate_format",
    "zdate_parse",        "zdate_parse_message",  "zdate_describe"};

/* A field value that no call writes: it stands for "left as the caller had it". */
#define K (-7777)

/* Records are written {cycle, year, month, day, valid, error, day_of_cycle, jdn}.
 * Every call starts from a record of K in all the fields that it does not read. */

/* zdate_str_to_zdate(text): the record after the call. */
typedef struct text_case {
    const char *text;
    int32_t result;
    zdate out;
} text_case;

static const text_case TEXT_CASES[] = {
    {"5-540-1-1", 1, {5, 540, 1, 1, 1, 0, 0, 0}},
    {"540-1-1", 1, {5, 540, 1, 1, 1, 0, 0, 0}},
    {"-5-540-1-1", 1, {-5, 540, 1, 1, 1, 0, 0, 0}},
    {"-540-1-1", 1, {-540, 540, 1, 1, 1, 0, 0, 0}},
    {" 5 - 540 - 1 - 1", 1, {5, 540, 1, 1, 1, 0, 0, 0}},
    {"", 0, {K, K, K, K, 0, ERR_EMPTY_TEXT, K, K}},
    {NULL, 0, {K, K, K, K, 0, ERR_EMPTY_TEXT, K, K}},
    {"5-540", 0, {K, K, K, K, 0, ERR_SEPARATOR_COUNT, K, K}},
    {"-5-540-1-1-", 0, {K, K, K, K, 0, ERR_SEPARATOR_COUNT, K, K}},
    {"a-b-c", 0, {5, 0, 0, 0, 0, ERR_YEAR_RANGE, 0, 0}},
    {"540-14-1", 0, {5, 540, 14, 1, 0, ERR_MONTH_RANGE, 0, 0}},
    {"1-13-1", 0, {5, 1, 13, 1, 0, ERR_NO_MONTH_13, 0, 0}},
    {"540-1-31", 0, {5, 540, 1, 31, 0, ERR_DAY_RANGE, 0, 0}},
    /* A year beyond 32 bits saturates instead of wrapping around to 540. */
    {"4294967836-1-1", 0, {5, INT32_MAX, 1, 1, 0, ERR_YEAR_RANGE, 0, 0}},
};

/* zdate_to_jdn on the date of `out` (its first four fields). */
typedef struct jdn_case {
    int32_t result;
    zdate out;
} jdn_case;

static const jdn_case TO_JDN_CASES[] = {
    /* The first call after every load: the start of cycle 5. */
    {2255441, {5, 1, 1, 1, 1, 0, 1, 2255441}},
    {2451934, {5, 540, 1, 1, 1, 0, 196494, 2451934}},
    {-829029, {0, 1, 1, 1, 1, 0, 1, -829029}},
    {-829030, {-1, 1689, 13, 29, 1, 0, 616894, -829030}},
    /* JDN 0 is a success that only valid tells from a failure. */
    {0, {1, 582, 12, 20, 1, 0, 212136, 0}},
    {2035538064, {3300, 1689, 13, 29, 1, 0, 616894, 2035538064}},
    {-2036579229, {-3300, 1, 1, 1, 1, 0, 1, -2036579229}},
    {0, {3301, 1, 1, 1, 0, ERR_CYCLE_RANGE, K, K}},
    {0, {-3301, 0, 14, 0, 0, ERR_CYCLE_RANGE, K, K}},
    {0, {0, 0, 1, 1, 0, ERR_YEAR_RANGE, K, 0}},
    {0, {0, 1, 14, 1, 0, ERR_MONTH_RANGE, K, 0}},
    {0, {0, 1, 13, 1, 0, ERR_NO_MONTH_13, K, 0}},
    {0, {0, 1, 1, 30, 0, ERR_DAY_RANGE, K, 0}},
};

/* jdn_to_zdate on the jdn of `out`, in a record that holds the status of an
 * earlier failure: the call ends it. Over the whole 32-bit range. */
static const jdn_case JDN_TO_ZDATE_CASES[] = {
    {29, {0, 1, 1, 1, 1, 0, 1, -829029}},
    {29, {-1, 1689, 13, 29, 1, 0, 616894, -829030}},
    {30, {1, 582, 12, 20, 1, 0, 212136, 0}},
    {28, {0, 2, 1, 28, 1, 0, 382, -828648}},
    {31, {0, 3, 1, 31, 1, 0, 767, -828263}},
    {29, {3301, 1, 1, 1, 1, 0, 1, 2035538065}},
    {29, {-3480, 375, 5, 15, 1, 0, 136502, INT32_MIN}},
    {29, {3481, 208, 3, 13, 1, 0, 75634, 2146654618}},
    {29, {3482, 789, 7, 24, 1, 0, 287769, INT32_MAX}},
};

/* zdate_to_ce_date on the date of `out`; ce: the Gregorian year, month and
 * day, K where they must stay unwritten. */
typedef struct ce_case {
    int32_t result;
    zdate out;
    int32_t ce[3];
} ce_case;

static const ce_case CE_CASES[] = {
    {1, {5, 540, 1, 1, 1, 0, 196494, 2451934}, {2001, 1, 24}},
    {1, {5, 1, 1, 1, 1, 0, 1, 2255441}, {1463, 2, 1}},
    {1, {1, 582, 12, 20, 1, 0, 212136, 0}, {-4713, 11, 24}},
    {1, {1, 495, 1, 18, 1, 0, 180092, -32044}, {-4800, 3, 1}},
    {0, {1, 495, 1, 17, 0, ERR_CE_RANGE, 180091, -32045}, {K, K, K}},
    {0, {-3300, 1, 1, 1, 0, ERR_CE_RANGE, 1, -2036579229}, {K, K, K}},
    /* Past JDN 536802342 the Gregorian steps need more than 32 bits. */
    {1, {871, 868, 9, 15, 1, 0, 316699, 536802343}, {1465002, 10, 18}},
    {1, {3300, 1689, 13, 29, 1, 0, 616894, 2035538064}, {5568401, 10, 29}},
    {0, {3301, 1, 1, 1, 0, ERR_CYCLE_RANGE, K, K}, {K, K, K}},
    {0, {5, 1, 13, 1, 0, ERR_NO_MONTH_13, K, 0}, {K, K, K}},
};

/* zmonth_length: error is cleared on every call, valid left alone on success. */
typedef struct month_case {
    int32_t year, month, valid_before;
    int32_t result, valid, error;
} month_case;

static const month_case MONTH_CASES[] = {
    {1, 1, 0, 29, 0, ERR_NONE},
    {1, 12, 1, 30, 1, ERR_NONE},
    {2, 1, 1, 28, 1, ERR_NONE},
    {3, 1, 1, 31, 1, ERR_NONE},
    {679, 1, 1, 29, 1, ERR_NONE},
    {1689, 13, 1, 29, 1, ERR_NONE},
    {1, 13, 1, 0, 0, ERR_NO_MONTH_13},
    {0, 14, 1, 0, 0, ERR_YEAR_RANGE},
    {1, INT32_MAX, 1, 0, 0, ERR_MONTH_RANGE},
};

typedef struct year_case {
    int32_t year;
    int32_t is_long;
} year_case;

static const year_case YEAR_CASES[] = {
    {1, 0},    {2, 1},    {3, 1}, {9, 1},  {10, 0},   {11, 1},        {599, 1},       {679, 1},
    {1688, 1}, {1689, 1}, {0, 0}, {-1, 0}, {1690, 0}, {INT32_MIN, 0}, {INT32_MAX, 0},
};

/* The calendar arithmetic, from the shared table of dates moved and spans
 * counted (tests/fixture/arithmetic.tsv). */
enum { ADD_DAYS, ADD_MONTHS, ADD_YEARS };
enum { MONTHS_BETWEEN, YEARS_BETWEEN };

/* An addition to the date {cycle, year, month, day}: on success the date
 * reached, on a refusal the status, every other field left as it was. */
typedef struct add_case {
    int op;
    int32_t date[4];
    int32_t count;
    int32_t result;
    int32_t reached[4];
    int32_t error;
} add_case;

static const add_case ADD_CASES[] = {
    /* Into month 13 of a long year, day 30 moved to its 29. */
    {ADD_MONTHS, {5, 540, 12, 30}, 1, 2, {5, 540, 13, 29}, ERR_NONE},
    /* From the last month of cycle 4 into the first of cycle 5. */
    {ADD_MONTHS, {4, 1689, 13, 29}, 1, 1, {5, 1, 1, 29}, ERR_NONE},
    /* Month 13 by years: kept in a long year, moved to month 12 of a short one. */
    {ADD_YEARS, {5, 540, 13, 29}, 3, 1, {5, 543, 13, 29}, ERR_NONE},
    {ADD_YEARS, {3300, 1689, 13, 29}, -11149088, 2, {-3300, 1, 12, 29}, ERR_NONE},
    {ADD_YEARS, {5, 3, 1, 31}, 1, 2, {5, 4, 1, 29}, ERR_NONE},
    {ADD_DAYS, {5, 540, 13, 29}, 1, 1, {5, 541, 1, 1}, ERR_NONE},
    {ADD_DAYS, {5, 1, 1, 1}, -1, 1, {4, 1689, 13, 29}, ERR_NONE},
    {ADD_DAYS, {0, 1, 1, 1}, -100000000, 1, {-163, 1517, 5, 26}, ERR_NONE},
    /* Refused: past the ends of the cycles, or a date zdate_to_jdn refuses. */
    {ADD_DAYS, {3300, 1689, 13, 29}, 1, 0, {0}, ERR_CYCLE_RANGE},
    {ADD_MONTHS, {5, 540, 13, 29}, 100000000, 0, {0}, ERR_CYCLE_RANGE},
    {ADD_YEARS, {-3300, 1, 1, 1}, -1, 0, {0}, ERR_CYCLE_RANGE},
    {ADD_MONTHS, {5, 541, 13, 1}, 0, 0, {0}, ERR_NO_MONTH_13},
    {ADD_DAYS, {5, 2, 1, 29}, 1, 0, {0}, ERR_DAY_RANGE},
};

/* Whole months or years from one date to another: the count, or on a
 * refusal the status of the record judged to fail (`from` first). */
typedef struct between_case {
    int op;
    int32_t from[4];
    int32_t to[4];
    int32_t result;
    int32_t count;
    int from_fails;
    int32_t error;
} between_case;

static const between_case BETWEEN_CASES[] = {
    {MONTHS_BETWEEN, {5, 540, 12, 10}, {5, 541, 1, 10}, 1, 2, 0, ERR_NONE},
    {MONTHS_BETWEEN, {5, 540, 12, 10}, {5, 541, 1, 9}, 1, 1, 0, ERR_NONE},
    {MONTHS_BETWEEN, {5, 540, 3, 15}, {5, 540, 1, 14}, 1, -2, 0, ERR_NONE},
    {MONTHS_BETWEEN, {0, 1, 1, 1}, {5, 540, 1, 1}, 1, 111104, 0, ERR_NONE},
    {YEARS_BETWEEN, {5, 540, 13, 29}, {5, 543, 13, 29}, 1, 3, 0, ERR_NONE},
    {YEARS_BETWEEN, {5, 543, 12, 29}, {5, 540, 13, 1}, 1, -2, 0, ERR_NONE},
    {YEARS_BETWEEN, {3300, 1689, 13, 29}, {-3300, 1, 1, 1}, 1, -11149088, 0, ERR_NONE},
    {MONTHS_BETWEEN, {5, 0, 1, 1}, {5, 540, 1, 1}, 0, K, 1, ERR_YEAR_RANGE},
    {MONTHS_BETWEEN, {5, 540, 1, 1}, {-3301, 1, 1, 1}, 0, K, 0, ERR_CYCLE_RANGE},
    {YEARS_BETWEEN, {3301, 0, 1, 1}, {5, 0, 1, 1}, 0, K, 1, ERR_CYCLE_RANGE},
};

#define COUNT(table) (sizeof(table) / sizeof((table)[0]))

static const char *const FIELD_NAMES[8] = {"cycle", "year",  "month",        "day",
                                           "valid", "error", "day_of_cycle", "jdn"};

static void record_fields(const zdate *rec, int32_t fields[8]) {
    fields[0] = rec->cycle;
    fields[1] = rec->year;
    fields[2] = rec->month;
    fields[3] = rec->day;
    fields[4] = rec->valid;
    fields[5] = rec->error;
    fields[6] = rec->day_of_cycle;
    fields[7] = rec->jdn;
}

/* Compares the result and the whole record with the expected ones; prints
 * every difference and returns their count. */
static int compare(const char *call, size_t index, int32_t result, int32_t want_result,
                   const zdate *rec, const zdate *want_rec) {
    int failures = 0;
    if (result != want_result) {
        printf("FAIL %s case %u: result %ld, expected %ld\n", call, (unsigned)index, (long)result,
               (long)want_result);
        ++failures;
    }
    int32_t got[8];
    int32_t want[8];
    record_fields(rec, got);
    record_fields(want_rec, want);
    for (int i = 0; i < 8; ++i) {
        if (got[i] != want[i]) {
            printf("FAIL %s case %u: %s %ld, expected %ld\n", call, (unsigned)index, FIELD_NAMES[i],
                   (long)got[i], (long)want[i]);
            ++failures;
        }
    }
    return failures;
}

/* A record holding the date of `out` and K in every other field. */
static zdate date_of(const zdate *out) {
    const zdate rec = {out->cycle, out->year, out->month, out->day, K, K, K, K};
    return rec;
}

/* A record holding the date {cycle, year, month, day} and K in every other field. */
static zdate record_of(const int32_t date[4]) {
    const zdate rec = {date[0], date[1], date[2], date[3], K, K, K, K};
    return rec;
}

/* The record as zdate_to_jdn of the DLL (checked by the tables) leaves it. */
static zdate judged(const zun_api *api, zdate rec) {
    api->to_jdn(&rec);
    return rec;
}

/* The additions and the spans: a date reached is the record zdate_to_jdn
 * makes of it; a refusal writes valid and error only; a span judges `from`,
 * then `to`, as zdate_to_jdn does, and writes the count on success only. */
static int check_arithmetic(const zun_api *api) {
    int failures = 0;
    for (size_t i = 0; i < COUNT(ADD_CASES); ++i) {
        const add_case *c = &ADD_CASES[i];
        zdate rec = record_of(c->date);
        zdate want = rec;
        if (c->result != 0) {
            want = judged(api, record_of(c->reached));
        } else {
            want.valid = 0;
            want.error = c->error;
        }
        const int32_t result = api->add[c->op](&rec, c->count);
        failures += compare(EXPORT_NAMES[6 + c->op], i, result, c->result, &rec, &want);
    }
    for (size_t i = 0; i < COUNT(BETWEEN_CASES); ++i) {
        const between_case *c = &BETWEEN_CASES[i];
        zdate from = record_of(c->from);
        zdate to = record_of(c->to);
        const zdate want_from = judged(api, from);
        const zdate want_to = c->result == 0 && c->from_fails ? to : judged(api, to);
        int32_t count = K;
        const int32_t result = api->between[c->op](&from, &to, &count);
        failures += compare(EXPORT_NAMES[9 + c->op], i, result, c->result, &from, &want_from);
        failures += compare(EXPORT_NAMES[9 + c->op], i, result, c->result, &to, &want_to);
        if (count != c->count) {
            printf("FAIL %s case %u: count %ld, expected %ld\n", EXPORT_NAMES[9 + c->op],
                   (unsigned)i, (long)count, (long)c->count);
            ++failures;
        }
        const zdate *failing = c->from_fails ? &from : &to;
        if (c->result == 0 && failing->error != c->error) {
            printf("FAIL %s case %u: error %ld, expected %ld\n", EXPORT_NAMES[9 + c->op],
                   (unsigned)i, (long)failing->error, (long)c->error);
            ++failures;
        }
    }
    return failures;
}

static int check_tables(const zun_api *api) {
    int failures = 0;
    for (size_t i = 0; i < COUNT(TO_JDN_CASES); ++i) {
        const jdn_case *c = &TO_JDN_CASES[i];
        zdate rec = date_of(&c->out);
        const int32_t result = api->to_jdn(&rec);
        failures += compare("zdate_to_jdn", i, result, c->result, &rec, &c->out);
    }
    for (size_t i = 0; i < COUNT(TEXT_CASES); ++i) {
        const text_case *c = &TEXT_CASES[i];
        zdate rec = {K, K, K, K, K, K, K, K};
        const int32_t result = api->str_to_zdate(c->text, &rec);
        failures += compare("zdate_str_to_zdate", i, result, c->result, &rec, &c->out);
    }
    for (size_t i = 0; i < COUNT(JDN_TO_ZDATE_CASES); ++i) {
        const jdn_case *c = &JDN_TO_ZDATE_CASES[i];
        zdate rec = {K, K, K, K, 0, ERR_DAY_RANGE, K, c->out.jdn};
        const int32_t result = api->jdn_to_zdate(&rec);
        failures += compare("jdn_to_zdate", i, result, c->result, &rec, &c->out);
    }
    for (size_t i = 0; i < COUNT(CE_CASES); ++i) {
        const ce_case *c = &CE_CASES[i];
        zdate rec = date_of(&c->out);
        int32_t ce[3] = {K, K, K};
        const int32_t result = api->to_ce_date(&rec, &ce[0], &ce[1], &ce[2]);
        failures += compare("zdate_to_ce_date", i, result, c->result, &rec, &c->out);
        if (ce[0] != c->ce[0] || ce[1] != c->ce[1] || ce[2] != c->ce[2]) {
            printf("FAIL zdate_to_ce_date case %u: %ld-%ld-%ld, expected %ld-%ld-%ld\n",
                   (unsigned)i, (long)ce[0], (long)ce[1], (long)ce[2], (long)c->ce[0],
                   (long)c->ce[1], (long)c->ce[2]);
            ++failures;
        }
    }
    for (size_t i = 0; i < COUNT(MONTH_CASES); ++i) {
        const month_case *c = &MONTH_CASES[i];
        zdate rec = {K, c->year, c->month, K, c->valid_before, K, K, K};
        const zdate want = {K, c->year, c->month, K, c->valid, c->error, K, K};
        const int32_t result = api->month_length(&rec);
        failures += compare("zmonth_length", i, result, c->result, &rec, &want);
    }
    for (size_t i = 0; i < COUNT(YEAR_CASES); ++i) {
        const int32_t got = api->is_long_year(YEAR_CASES[i].year);
        if (got != YEAR_CASES[i].is_long) {
            printf("FAIL is_long_zun_year(%ld) = %ld, expected %ld\n", (long)YEAR_CASES[i].year,
                   (long)got, (long)YEAR_CASES[i].is_long);
            ++failures;
        }
    }
    return failures;
}

/* Day numbers there and back, at a stride across every JDN a date of cycles
 * -3300 to 3300 has: the conversions agree in the DLL as they must anywhere. */
static int check_round_trips(const zun_api *api) {
    const int64_t first = -2036579229;
    const int64_t last = 2035538064;
    const int64_t stride = 1000003; /* a prime, so the days fall all over the cycles */
    int failures = 0;
    for (int64_t j = first; j <= last; j += stride) {
        zdate rec = {K, K, K, K, K, K, K, (int32_t)j};
        const int32_t length = api->jdn_to_zdate(&rec);
        const int32_t day_of_cycle = rec.day_of_cycle;
        const int32_t back = api->to_jdn(&rec);
        if (length < 28 || length > 31 || back != (int32_t)j || rec.jdn != (int32_t)j ||
            rec.valid != 1 || rec.day_of_cycle != day_of_cycle) {
            printf("FAIL round trip of JDN %lld: back %ld, valid %ld, month length %ld\n",
                   (long long)j, (long)back, (long)rec.valid, (long)length);
            if (++failures > 10) {
                break;
            }
        }
    }
    return failures;
}

/* The formatter behind its exported name: the text, its length when the
 * buffer is short (cut, NUL-ended), and the failures negated. */
static int check_format(const zun_api *api) {
    static const struct {
        zdate rec;
        const char *pattern;
        int32_t size;
        int32_t result;
        const char *text;
    } cases[] = {
        {{5, 540, 1, 1, 0, 0, 0, 0}, "%A %-d %B %Y", 64, 23, "Wednesday 1 Astarte 540"},
        {{5, 540, 13, 29, 0, 0, 0, 0}, "%i", 64, 10, "2002-02-11"},
        {{5, 540, 1, 1, 0, 0, 0, 0}, "%-d %B", 5, 9, "1 As"},
        {{5, 540, 1, 1, 0, 0, 0, 0}, "%!", 64, -ERR_PATTERN_DIRECTIVE, ""},
        {{5, 541, 13, 1, 0, 0, 0, 0}, "%Y", 64, -ERR_NO_MONTH_13, ""},
    };
    int failures = 0;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        char out[64];
        memset(out, 'x', sizeof out);
        const int32_t result = api->format(out, cases[i].size, cases[i].pattern, &cases[i].rec);
        if (result != cases[i].result || strcmp(out, cases[i].text) != 0) {
            printf("FAIL zdate_format \"%s\" gives %d \"%.63s\", expected %d \"%s\"\n",
                   cases[i].pattern, result, out, cases[i].result, cases[i].text);
            ++failures;
        }
    }
    return failures;
}

/* The pattern reader behind its exported names: the date, the status and the
 * message of a refusal, cut to the buffer. */
static int check_parse(const zun_api *api) {
    static const struct {
        const char *text;
        const char *pattern;
        int32_t result;
        zdate out;
        const char *message;
    } cases[] = {
        {"1 Astarte 540", "%-d %B %Y", 1, {5, 540, 1, 1, 1, 0, 196494, 2451934}, ""},
        {"540-1-01",
         "%Y-%m-%d",
         0,
         {0, 0, 0, 0, 0, ERR_TEXT_MISMATCH, 0, 0},
         "the text does not match %m at byte 4"},
        {"540",
         "%Y %H",
         0,
         {0, 0, 0, 0, 0, ERR_PATTERN_DIRECTIVE, 0, 0},
         "unknown directive %H at byte 3"},
    };
    int failures = 0;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        zdate rec = {K, K, K, K, K, K, K, K};
        char message[160];
        const int32_t result = api->parse(cases[i].text, cases[i].pattern, &rec);
        const int32_t length =
            api->parse_message(message, (int32_t)sizeof message, cases[i].text, cases[i].pattern);
        if (result != cases[i].result || memcmp(&rec, &cases[i].out, sizeof rec) != 0 ||
            strcmp(message, cases[i].message) != 0 || length != (int32_t)strlen(cases[i].message)) {
            printf("FAIL zdate_parse \"%s\" by \"%s\" gives %d, error %d, \"%s\"\n", cases[i].text,
                   cases[i].pattern, result, rec.error, message);
            ++failures;
        }
    }
    {
        /* The words of a refused date, cut to the buffer. */
        static const char expected[] = "day 31 is outside 1 to 30, the days of month 1 of year 540";
        zdate refused = {5, 540, 1, 31, 0, ERR_DAY_RANGE, 0, 0};
        char words[160];
        char cut[8];
        const int32_t length = api->describe(words, (int32_t)sizeof words, &refused);
        if (length != (int32_t)strlen(expected) || strcmp(words, expected) != 0 ||
            api->describe(cut, (int32_t)sizeof cut, &refused) != length ||
            strcmp(cut, "day 31 ") != 0) {
            printf("FAIL zdate_describe gives %d \"%s\"\n", length, words);
            ++failures;
        }
    }
    return failures;
}

/* Every check on one set of functions; returns the count of failures. The
 * first call is zdate_to_jdn on the start of cycle 5. */
static int check_all(const zun_api *api) {
    return check_tables(api) + check_arithmetic(api) + check_round_trips(api) + check_format(api) +
           check_parse(api);
}

/* GetProcAddress hands back a generic function pointer; each entry is cast to
 * its true type through void (*)(void), the type that converts to any other. */
typedef void (*any_fn)(void);

static any_fn find_export(HMODULE dll, const char *name, int ordinal, int *failures) {
    const FARPROC by_name = GetProcAddress(dll, name);
    const FARPROC by_ordinal = GetProcAddress(dll, MAKEINTRESOURCEA(ordinal));
    if (by_name == NULL) {
        printf("FAIL %s is not exported by name\n", name);
        ++*failures;
    } else if (by_ordinal != by_name) {
        printf("FAIL ordinal %d is not %s\n", ordinal, name);
        ++*failures;
    }
    return (any_fn)by_name;
}

/* Loads the DLL and finds the fifteen functions; NULL and failures counted when it cannot. */
static HMODULE load(zun_api *api, int *failures) {
    HMODULE dll = LoadLibraryA(DLL_NAME);
    if (dll == NULL) {
        printf("FAIL LoadLibrary(%s): error %lu\n", DLL_NAME, (unsigned long)GetLastError());
        ++*failures;
        return NULL;
    }
    int missing = 0;
    api->str_to_zdate = (str_to_zdate_fn)find_export(dll, EXPORT_NAMES[0], 1, &missing);
    api->to_ce_date = (to_ce_date_fn)find_export(dll, EXPORT_NAMES[1], 2, &missing);
    api->to_jdn = (record_fn)find_export(dll, EXPORT_NAMES[2], 3, &missing);
    api->month_length = (record_fn)find_export(dll, EXPORT_NAMES[3], 4, &missing);
    api->is_long_year = (year_fn)find_export(dll, EXPORT_NAMES[4], 5, &missing);
    api->jdn_to_zdate = (record_fn)find_export(dll, EXPORT_NAMES[5], 6, &missing);
    for (int i = 0; i < 3; ++i) {
        api->add[i] = (add_fn)find_export(dll, EXPORT_NAMES[6 + i], 7 + i, &missing);
    }
    for (int i = 0; i < 2; ++i) {
        api->between[i] = (between_fn)find_export(dll, EXPORT_NAMES[9 + i], 10 + i, &missing);
    }
    api->format = (format_fn)find_export(dll, EXPORT_NAMES[11], 12, &missing);
    api->parse = (parse_fn)find_export(dll, EXPORT_NAMES[12], 13, &missing);
    api->parse_message = (parse_message_fn)find_export(dll, EXPORT_NAMES[13], 14, &missing);
    api->describe = (describe_fn)find_export(dll, EXPORT_NAMES[14], 15, &missing);
    if (GetProcAddress(dll, MAKEINTRESOURCEA(EXPORTS + 1)) != NULL) {
        printf("FAIL the DLL exports an ordinal %d\n", EXPORTS + 1);
        ++missing;
    }
    if (GetProcAddress(dll, "DllMain") != NULL) {
        printf("FAIL the DLL exports DllMain\n");
        ++missing;
    }
    if (missing > 0) {
        *failures += missing;
        FreeLibrary(dll);
        return NULL;
    }
    return dll;
}

/* A thread's work: NULL to start and end doing nothing, else the whole check. */
static DWORD WINAPI thread_main(LPVOID arg) {
    const zun_api *api = (const zun_api *)arg;
    return api == NULL ? 0 : (DWORD)check_all(api);
}

/* Starts THREADS threads at once and waits for their end; returns their failures. */
static int run_threads(const zun_api *api) {
    HANDLE threads[THREADS];
    int failures = 0;
    int started = 0;
    for (int i = 0; i < THREADS; ++i) {
        threads[i] = CreateThread(NULL, 0, thread_main, (LPVOID)api, 0, NULL);
        if (threads[i] == NULL) {
            printf("FAIL CreateThread: error %lu\n", (unsigned long)GetLastError());
            ++failures;
            break;
        }
        ++started;
    }
    if (started > 0 &&
        WaitForMultipleObjects((DWORD)started, threads, TRUE, 120000) != WAIT_OBJECT_0) {
        printf("FAIL the threads did not end\n");
        ++failures;
    }
    for (int i = 0; i < started; ++i) {
        DWORD code = 1;
        if (!GetExitCodeThread(threads[i], &code) || code != 0) {
            printf("FAIL thread %d: %lu failed checks\n", i, (unsigned long)code);
            ++failures;
        }
        CloseHandle(threads[i]);
    }
    return failures;
}

/* The DLL's version resource: the fixed file and product versions, and the
 * FileVersion text, are zun.h's ZUN_VERSION_* (read from the file on disk,
 * as the file's properties show it). */
static int check_version_resource(HMODULE dll) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(dll, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        printf("FAIL GetModuleFileName: error %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    static char info[4096];
    if (size == 0 || size > sizeof info || !GetFileVersionInfoA(path, 0, size, info)) {
        printf("FAIL %s has no version resource (size %lu, error %lu)\n", path, (unsigned long)size,
               (unsigned long)GetLastError());
        return 1;
    }
    int failures = 0;
    VS_FIXEDFILEINFO *fixed = NULL;
    UINT fixed_size = 0;
    const DWORD want_ms = ((DWORD)ZUN_VERSION_MAJOR << 16) | ZUN_VERSION_MINOR;
    const DWORD want_ls = (DWORD)ZUN_VERSION_PATCH << 16;
    if (!VerQueryValueA(info, "\\", (LPVOID *)&fixed, &fixed_size) || fixed_size < sizeof *fixed ||
        fixed->dwSignature != 0xFEEF04BDu) {
        printf("FAIL the version resource has no fixed file information\n");
        return 1;
    }
    if (fixed->dwFileVersionMS != want_ms || fixed->dwFileVersionLS != want_ls ||
        fixed->dwProductVersionMS != want_ms || fixed->dwProductVersionLS != want_ls) {
        printf(
            "FAIL version resource %lu.%lu.%lu.%lu (product %lu.%lu.%lu.%lu), expected "
            "%d.%d.%d.0\n",
            (unsigned long)HIWORD(fixed->dwFileVersionMS),
            (unsigned long)LOWORD(fixed->dwFileVersionMS),
            (unsigned long)HIWORD(fixed->dwFileVersionLS),
            (unsigned long)LOWORD(fixed->dwFileVersionLS),
            (unsigned long)HIWORD(fixed->dwProductVersionMS),
            (unsigned long)LOWORD(fixed->dwProductVersionMS),
            (unsigned long)HIWORD(fixed->dwProductVersionLS),
            (unsigned long)LOWORD(fixed->dwProductVersionLS), ZUN_VERSION_MAJOR, ZUN_VERSION_MINOR,
            ZUN_VERSION_PATCH);
        ++failures;
    }
    if (fixed->dwFileType != VFT_DLL) {
        printf("FAIL the version resource's file type is %lu, not a DLL\n",
               (unsigned long)fixed->dwFileType);
        ++failures;
    }
    char want_text[32];
    snprintf(want_text, sizeof want_text, "%d.%d.%d", ZUN_VERSION_MAJOR, ZUN_VERSION_MINOR,
             ZUN_VERSION_PATCH);
    const char *text = NULL;
    UINT text_size = 0;
    if (!VerQueryValueA(info, "\\StringFileInfo\\040904B0\\FileVersion", (LPVOID *)&text,
                        &text_size) ||
        text == NULL || strcmp(text, want_text) != 0) {
        printf("FAIL FileVersion text \"%s\", expected \"%s\"\n", text ? text : "(none)",
               want_text);
        ++failures;
    }
    printf("version resource: %s\n", failures == 0 ? want_text : "wrong");
    return failures;
}

/* One life of the DLL: load, check alone and on threads, unload. */
static int load_check_unload(int round) {
    int failures = 0;
    zun_api api;
    HMODULE dll = load(&api, &failures);
    if (dll == NULL) {
        return failures;
    }
    const int before = failures;
    failures += check_all(&api); /* the first calls after the load */
    if (round == 1) {
        failures += check_version_resource(dll);
    }
    failures += run_threads(&api);
    failures += check_all(&api);
    if (!FreeLibrary(dll)) {
        printf("FAIL FreeLibrary: error %lu\n", (unsigned long)GetLastError());
        ++failures;
    } else if (GetModuleHandleA(DLL_NAME) != NULL) {
        printf("FAIL %s is still loaded after FreeLibrary\n", DLL_NAME);
        ++failures;
    }
    printf("round %d: load, checks, %d threads, unload: %d failures\n", round, THREADS,
           failures - before);
    return failures;
}

int main(void) {
    int failures = 0;
    if (GetModuleHandleA(DLL_NAME) != NULL) {
        printf("FAIL %s is loaded before the program loads it\n", DLL_NAME);
        ++failures;
    }
    failures += load_check_unload(1);
    failures += run_threads(NULL); /* threads start and end while the DLL is not loaded */
    failures += load_check_unload(2);
    printf("%s: %d failures\n", failures == 0 ? "PASS" : "FAIL", failures);
    fflush(stdout);
    return failures == 0 ? 0 : 1;
}
