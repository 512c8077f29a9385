/*
 * The zdate type of the zun extension: text and binary input and output, the
 * constructor, the casts to and from integer (the JDN) and date and from
 * timestamp and timestamptz, day arithmetic, the functions that take a zdate
 * apart (its weekday and day of the year among them), its writing by a
 * pattern, and the errors of every source file. Every conversion goes
 * through the six functions of zun.h, the writing through zun_format of
 * zun_format.h, the formatter of every host, and the date text through
 * zun_write_date_text of zun_text.h. The text in is read strictly, as every
 * host reads a date text (zun_check_text_form of zun_parse.h). Months and
 * years are counted in arithmetic.c; reading by a pattern and the lenient
 * reading are in parse.c.
 *
 * Comparison and hashing need no code here: a zdate is its JDN, so the SQL
 * script binds them to the backend's own functions for int4.
 */

/* zdate_pg.h includes postgres.h, which comes before any other header. */
/* clang-format off */
#include "zdate_pg.h"
#include "zun_format.h"
#include "zun_parse.h"
#include "zun_text.h"
#include "datatype/timestamp.h"
#include "libpq/pqformat.h"
#include "mb/pg_wchar.h"
#include "utils/builtins.h"
#include "utils/date.h"
#include "utils/timestamp.h"
/* clang-format on */

PG_MODULE_MAGIC;

/* How much of an offending input an error message quotes. */
#define ZDATE_QUOTED_INPUT_BYTES 64

/* What the hint for a Gregorian date given as a zdate advises. */
#define ZDATE_GREGORIAN_ADVICE "cast it with ::date::zdate"

/* ---- Errors ------------------------------------------------------------- */

/* The name and the message of a status code of zun.h's list, or of a failure
 * of the formatter (zun_format.h's list). */
static void status_text(int32 status, const char **name, const char **message) {
    *name = zun_format_error_name(status);
    *message = zun_format_error_message(status);
    if (*name == NULL) {
        *name = "unknown status";
        *message = "no such status code";
    }
}

/* Whether a status says that a text is no date text, or a pattern no good
 * one, rather than that a value is out of range. */
static bool status_is_format(int32 status) {
    switch (status) {
        case ERR_EMPTY_TEXT:
        case ERR_SEPARATOR_COUNT:
        case ERR_PATTERN_DIRECTIVE:
        case ERR_PATTERN_LONE_PERCENT:
        case ERR_PATTERN_LENGTH:
        case ERR_TEXT_FORM:
        case ERR_TEXT_MISMATCH:
        case ERR_PATTERN_INCOMPLETE:
        case ERR_FIELD_CONFLICT:
            return true;
        default:
            return false;
    }
}

char *zdate_quoted(const char *value) {
    /* Cut at a character boundary, so that the message stays valid text. */
    int length = (int)strlen(value);
    int quoted = pg_mbcliplen(value, length, ZDATE_QUOTED_INPUT_BYTES);

    return psprintf("\"%.*s\"%s", quoted, value, quoted < length ? "..." : "");
}

/*
 * Raises the error of a status code of the library, or of a failure of the
 * formatter or of the pattern reader, for a value, quoting at most 64 bytes
 * of it (then "..." where it was cut): SQLSTATE 22007
 * (invalid_datetime_format) for a text that is no date text or does not
 * match its pattern and for a bad pattern, 22008 (datetime_field_overflow)
 * for a field or value out of range. The message names the status as zun.h
 * and zun_format.h do, then says what is wrong: the status's own message, or
 * the one given (zdate_report_refused gives zun_describe's words of a
 * refused date, as every host says them). A refused text that reads as a
 * Gregorian date gets the hint of zun_gregorian_hint, which tells the cast
 * that reads it.
 */
void zdate_report_message(int32 status, const char *what, const char *value, const char *message,
                          const char *refused) {
    const char *name;
    const char *own;
    char hint[ZDATE_PARSE_MESSAGE_SIZE];
    size_t hint_length = 0;

    status_text(status, &name, &own);
    if (refused != NULL)
        hint_length = zun_gregorian_hint(hint, sizeof hint, refused, ZDATE_GREGORIAN_ADVICE);
    ereport(ERROR, (errcode(status_is_format(status) ? ERRCODE_INVALID_DATETIME_FORMAT
                                                     : ERRCODE_DATETIME_FIELD_OVERFLOW),
                    errmsg("%s %s: %s, %s", what, zdate_quoted(value), name,
                           message != NULL ? message : own),
                    hint_length > 0 ? errhint("%s", hint) : 0));
}

void zdate_report_status(int32 status, const char *what, const char *value) {
    zdate_report_message(status, what, value, NULL, NULL);
}

void zdate_report_refused(const zdate *rec, const char *what, const char *value,
                          const char *refused) {
    char words[ZUN_MESSAGE_SIZE];

    if (zun_status_name(rec->error) != NULL) {
        zun_describe(words, sizeof words, rec);
        zdate_report_message(rec->error, what, value, words, refused);
    }
    zdate_report_message(rec->error, what, value, NULL, refused);
}

/* The error of an input that names no zdate (a text, fields, a JDN, a day
 * of another type). */
static void zdate_report(int32 status, const char *input) pg_attribute_noreturn();

static void zdate_report(int32 status, const char *input) {
    zdate_report_status(status, "invalid zdate", input);
}

/* The error of a day beyond the cycles: said of its date ("cycle 3301 is
 * outside -3300 to 3300") when its JDN fits in 32 bits, else by the status's
 * own words. */
static void zdate_report_beyond(int64 jdn, const char *input) pg_attribute_noreturn();

static void zdate_report_beyond(int64 jdn, const char *input) {
    if (PG_INT32_MIN <= jdn && jdn <= PG_INT32_MAX) {
        zdate rec = zdate_date_of((int32)jdn);

        rec.valid = 0;
        rec.error = ERR_CYCLE_RANGE;
        zdate_report_refused(&rec, "invalid zdate", input, NULL);
    }
    zdate_report(ERR_CYCLE_RANGE, input);
}

/* ---- Conversions -------------------------------------------------------- */

int32 zdate_read_text(const char *input, bool strict, zdate *rec) {
    if (zdate_str_to_zdate(input, rec) == 0) return rec->error;
    /* A text of another form ("565-12-1x7", " 565-12-17") is refused before
     * its fields are judged as a date. */
    if (strict && zun_check_text_form(input, rec) == 0) return rec->error;
    zdate_to_jdn(rec);
    return rec->valid == 0 ? rec->error : ERR_NONE;
}

/* The date text of a zdate, in a palloc'd buffer. */
char *zdate_text(int32 jdn) {
    char *out = palloc(ZUN_DATE_TEXT_SIZE);
    zdate rec = zdate_date_of(jdn);

    zun_write_date_text(out, &rec);
    return out;
}

/* A JDN taken wide, as a zdate; any other day is refused as a cycle out of
 * range, which is where it lies. The input named in the error is composed
 * only then. */
#define ZDATE_CHECKED(jdn, ...) \
    (ZDATE_JDN_VALID(jdn) ? (int32)(jdn) : (zdate_report_beyond((jdn), psprintf(__VA_ARGS__)), 0))

/* ---- Input and output --------------------------------------------------- */

/* The text in, strictly: [-]cycle-year-month-day or year-month-day, digits
 * only; zun_parse_lenient (parse.c) reads as the library does. */
ZDATE_SQL_FUNCTION(zdate_in);
Datum zdate_in(PG_FUNCTION_ARGS) {
    const char *input = PG_GETARG_CSTRING(0);
    zdate rec;

    if (zdate_read_text(input, true, &rec) != ERR_NONE)
        zdate_report_refused(&rec, "invalid zdate", input, input);
    PG_RETURN_ZDATE(rec.jdn);
}

ZDATE_SQL_FUNCTION(zdate_out);
Datum zdate_out(PG_FUNCTION_ARGS) { PG_RETURN_CSTRING(zdate_text(PG_GETARG_ZDATE(0))); }

/* zdate -> text, the text of zdate_out built in place: one allocation, where
 * the conversion through cstring would copy it. */
ZDATE_SQL_FUNCTION(zdate_to_text);
Datum zdate_to_text(PG_FUNCTION_ARGS) {
    text *out = palloc(VARHDRSZ + ZUN_DATE_TEXT_SIZE);
    zdate rec = zdate_date_of(PG_GETARG_ZDATE(0));

    SET_VARSIZE(out, VARHDRSZ + (int)zun_write_date_text(VARDATA(out), &rec));
    PG_RETURN_TEXT_P(out);
}

/* Binary form: the JDN as a 4-byte integer in network order. */
ZDATE_SQL_FUNCTION(zdate_recv);
Datum zdate_recv(PG_FUNCTION_ARGS) {
    StringInfo buf = (StringInfo)PG_GETARG_POINTER(0);
    int32 jdn = (int32)pq_getmsgint(buf, sizeof(int32));

    PG_RETURN_ZDATE(ZDATE_CHECKED(jdn, "JDN %d", jdn));
}

ZDATE_SQL_FUNCTION(zdate_send);
Datum zdate_send(PG_FUNCTION_ARGS) {
    StringInfoData buf;

    pq_begintypsend(&buf);
    pq_sendint32(&buf, (uint32)PG_GETARG_ZDATE(0));
    PG_RETURN_BYTEA_P(pq_endtypsend(&buf));
}

/* zdate(cycle, year, month, day), validated as zdate_to_jdn does. */
ZDATE_SQL_FUNCTION(zdate_make);
Datum zdate_make(PG_FUNCTION_ARGS) {
    zdate rec;

    memset(&rec, 0, sizeof rec);
    rec.cycle = PG_GETARG_INT32(0);
    rec.year = PG_GETARG_INT32(1);
    rec.month = PG_GETARG_INT32(2);
    rec.day = PG_GETARG_INT32(3);
    zdate_to_jdn(&rec);
    if (rec.valid == 0) {
        char fields[ZUN_DATE_TEXT_SIZE];

        zun_write_date_text(fields, &rec);
        zdate_report_refused(&rec, "invalid zdate", fields, NULL);
    }
    PG_RETURN_ZDATE(rec.jdn);
}

/* ---- Casts -------------------------------------------------------------- */

/* integer -> zdate: the day of that JDN. (zdate -> integer needs no function.) */
ZDATE_SQL_FUNCTION(zdate_from_jdn);
Datum zdate_from_jdn(PG_FUNCTION_ARGS) {
    int32 jdn = PG_GETARG_INT32(0);

    PG_RETURN_ZDATE(ZDATE_CHECKED(jdn, "JDN %d", jdn));
}

/* A date counts days from 2000-01-01, JDN POSTGRES_EPOCH_JDATE; its range,
 * JDN 0 to 2147483493, reaches beyond cycle 3300, zdate's from JDN 0 on. */
static int32 zdate_of_date(DateADT day) {
    int64 jdn = (int64)day + POSTGRES_EPOCH_JDATE;

    if (DATE_NOT_FINITE(day))
        zdate_report(ERR_CYCLE_RANGE, DATE_IS_NOBEGIN(day) ? "date -infinity" : "date infinity");
    return ZDATE_CHECKED(jdn, "date %s",
                         DatumGetCString(DirectFunctionCall1(date_out, DateADTGetDatum(day))));
}

ZDATE_SQL_FUNCTION(zdate_from_date);
Datum zdate_from_date(PG_FUNCTION_ARGS) { PG_RETURN_ZDATE(zdate_of_date(PG_GETARG_DATEADT(0))); }

/* timestamp -> zdate: the day of its date, as ::date gives it. A timestamp's
 * days (4714-11-24 BC to 294276 AD) are all zdates; its infinities none. */
ZDATE_SQL_FUNCTION(zdate_from_timestamp);
Datum zdate_from_timestamp(PG_FUNCTION_ARGS) {
    Timestamp at = PG_GETARG_TIMESTAMP(0);

    if (TIMESTAMP_NOT_FINITE(at))
        zdate_report(ERR_CYCLE_RANGE,
                     TIMESTAMP_IS_NOBEGIN(at) ? "timestamp -infinity" : "timestamp infinity");
    PG_RETURN_ZDATE(
        zdate_of_date(DatumGetDateADT(DirectFunctionCall1(timestamp_date, TimestampGetDatum(at)))));
}

/* timestamptz -> zdate: the day of its date in the session's time zone
 * (TimeZone), as ::date gives it, so the function is STABLE, not IMMUTABLE. */
ZDATE_SQL_FUNCTION(zdate_from_timestamptz);
Datum zdate_from_timestamptz(PG_FUNCTION_ARGS) {
    TimestampTz at = PG_GETARG_TIMESTAMPTZ(0);

    if (TIMESTAMP_NOT_FINITE(at))
        zdate_report(ERR_CYCLE_RANGE,
                     TIMESTAMP_IS_NOBEGIN(at) ? "timestamptz -infinity" : "timestamptz infinity");
    PG_RETURN_ZDATE(zdate_of_date(
        DatumGetDateADT(DirectFunctionCall1(timestamptz_date, TimestampTzGetDatum(at)))));
}

ZDATE_SQL_FUNCTION(zdate_date);
Datum zdate_date(PG_FUNCTION_ARGS) {
    int32 jdn = PG_GETARG_ZDATE(0);
    int64 day = (int64)jdn - POSTGRES_EPOCH_JDATE;

    /* Before 1 March -4800 (JDN -32044) no Gregorian date exists; date's
     * own range begins later, at JDN 0 (24 November 4714 BC). */
    if (jdn < ZUN_FIRST_CE_JDN) {
        zdate rec = zdate_date_of(jdn);

        rec.valid = 0;
        rec.error = ERR_CE_RANGE;
        zdate_report_refused(&rec, "no date for zdate", zdate_text(jdn), NULL);
    }
    if (!IS_VALID_DATE(day))
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE),
                        errmsg("zdate \"%s\" is out of range for type date", zdate_text(jdn))));
    PG_RETURN_DATEADT((DateADT)day);
}

/* ---- Arithmetic --------------------------------------------------------- */

ZDATE_SQL_FUNCTION(zdate_pl_days);
Datum zdate_pl_days(PG_FUNCTION_ARGS) {
    int32 jdn = PG_GETARG_ZDATE(0);
    int32 days = PG_GETARG_INT32(1);
    int64 sum = (int64)jdn + days;

    PG_RETURN_ZDATE(ZDATE_CHECKED(sum, "%s + %d", zdate_text(jdn), days));
}

ZDATE_SQL_FUNCTION(zdate_days_pl);
Datum zdate_days_pl(PG_FUNCTION_ARGS) {
    int32 days = PG_GETARG_INT32(0);
    int32 jdn = PG_GETARG_ZDATE(1);
    int64 sum = (int64)jdn + days;

    PG_RETURN_ZDATE(ZDATE_CHECKED(sum, "%d + %s", days, zdate_text(jdn)));
}

ZDATE_SQL_FUNCTION(zdate_mi_days);
Datum zdate_mi_days(PG_FUNCTION_ARGS) {
    int32 jdn = PG_GETARG_ZDATE(0);
    int32 days = PG_GETARG_INT32(1);
    int64 difference = (int64)jdn - days;

    PG_RETURN_ZDATE(ZDATE_CHECKED(difference, "%s - %d", zdate_text(jdn), days));
}

/* The days from the second zdate to the first: a bigint, since the type spans
 * more than 2^31 days. */
ZDATE_SQL_FUNCTION(zdate_mi);
Datum zdate_mi(PG_FUNCTION_ARGS) {
    PG_RETURN_INT64((int64)PG_GETARG_ZDATE(0) - PG_GETARG_ZDATE(1));
}

/* ---- Fields ------------------------------------------------------------- */

ZDATE_SQL_FUNCTION(zun_cycle);
Datum zun_cycle(PG_FUNCTION_ARGS) { PG_RETURN_INT32(zdate_date_of(PG_GETARG_ZDATE(0)).cycle); }

ZDATE_SQL_FUNCTION(zun_year);
Datum zun_year(PG_FUNCTION_ARGS) { PG_RETURN_INT32(zdate_date_of(PG_GETARG_ZDATE(0)).year); }

ZDATE_SQL_FUNCTION(zun_month);
Datum zun_month(PG_FUNCTION_ARGS) { PG_RETURN_INT32(zdate_date_of(PG_GETARG_ZDATE(0)).month); }

ZDATE_SQL_FUNCTION(zun_day);
Datum zun_day(PG_FUNCTION_ARGS) { PG_RETURN_INT32(zdate_date_of(PG_GETARG_ZDATE(0)).day); }

ZDATE_SQL_FUNCTION(zun_day_of_cycle);
Datum zun_day_of_cycle(PG_FUNCTION_ARGS) {
    PG_RETURN_INT32(zdate_date_of(PG_GETARG_ZDATE(0)).day_of_cycle);
}

/* The days of the zdate's month: what jdn_to_zdate returns. */
ZDATE_SQL_FUNCTION(zun_month_length);
Datum zun_month_length(PG_FUNCTION_ARGS) {
    zdate rec;

    memset(&rec, 0, sizeof rec);
    rec.jdn = PG_GETARG_ZDATE(0);
    PG_RETURN_INT32(jdn_to_zdate(&rec));
}

/* The ISO weekday, 1 (Monday) to 7 (Sunday), as extract(isodow) of a date:
 * the seven-day week runs through both calendars. */
ZDATE_SQL_FUNCTION(zdate_weekday);
Datum zdate_weekday(PG_FUNCTION_ARGS) { PG_RETURN_INT32(zun_weekday(PG_GETARG_ZDATE(0))); }

/* The day of its year, 1 to 385. */
ZDATE_SQL_FUNCTION(zdate_day_of_year);
Datum zdate_day_of_year(PG_FUNCTION_ARGS) {
    zdate rec = zdate_date_of(PG_GETARG_ZDATE(0));

    PG_RETURN_INT32(zun_day_of_year(&rec));
}

/* zun_format(zdate, text): the zdate written by the pattern. A bad pattern
 * (judged first) raises 22007 with what zun_format_describe_pattern says of
 * it, %i of a day before 1 March -4800 ERR_CE_RANGE, 22008. Every text fits
 * the buffer (ZUN_FORMAT_MAX_TEXT), and its bytes are the pattern's and
 * ASCII, so it is text of the server's encoding. */
ZDATE_SQL_FUNCTION(zdate_format_text);
Datum zdate_format_text(PG_FUNCTION_ARGS) {
    int32 jdn = PG_GETARG_ZDATE(0);
    char *pattern = text_to_cstring(PG_GETARG_TEXT_PP(1));
    zdate rec = zdate_date_of(jdn);
    char out[ZUN_FORMAT_MAX_TEXT + 1];
    int length = zun_format(out, sizeof out, pattern, &rec);

    if (length == -ERR_CE_RANGE) {
        rec.valid = 0;
        rec.error = ERR_CE_RANGE;
        zdate_report_refused(&rec, "no value of the pattern for zdate", zdate_text(jdn), NULL);
    }
    if (length < 0) {
        char message[ZUN_FORMAT_MAX_PATTERN_MESSAGE + 1];

        zun_format_describe_pattern(message, sizeof message, pattern);
        zdate_report_message(-length, "invalid zun_format pattern", pattern, message, NULL);
    }
    pfree(pattern);
    PG_RETURN_TEXT_P(cstring_to_text_with_len(out, length));
}

/* True when the year (1 to 1689) has 13 months; false also outside 1 to 1689. */
ZDATE_SQL_FUNCTION(zun_is_long_year);
Datum zun_is_long_year(PG_FUNCTION_ARGS) {
    PG_RETURN_BOOL(is_long_zun_year(PG_GETARG_INT32(0)) != 0);
}
