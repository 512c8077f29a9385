/*
 * The zdate type of the zun extension: what its source files share.
 *
 * A zdate is held as its JDN, a signed 32-bit integer passed by value, so the
 * order of the stored values is the calendar's order. It holds exactly the
 * JDNs of cycles -3300 to 3300 (ZUN_MIN_JDN to ZUN_MAX_JDN), the days whose
 * date converts to a JDN and back.
 */
#ifndef ZUN_ZDATE_PG_H
#define ZUN_ZDATE_PG_H

/* The module is compiled with hidden visibility, so that the engine compiled
 * into it exports nothing into the backend, which loads extensions with global
 * symbols. The functions that the backend looks up are declared PGDLLEXPORT:
 * those, and only those, stay visible. */
#define PGDLLEXPORT __attribute__((visibility("default")))

/* The backend's own header comes first, before any other. */
/* clang-format off */
#include "postgres.h"
#include "fmgr.h"
/* clang-format on */
#include "zun.h"

/* Declares a function that SQL calls, visible to the backend: PostgreSQL 15's
 * PG_FUNCTION_INFO_V1 marks only the info function it defines. */
#define ZDATE_SQL_FUNCTION(name)                     \
    extern PGDLLEXPORT Datum name(PG_FUNCTION_ARGS); \
    PG_FUNCTION_INFO_V1(name)

#define PG_GETARG_ZDATE(n) PG_GETARG_INT32(n)
#define PG_RETURN_ZDATE(x) PG_RETURN_INT32(x)
#define DatumGetZDate(d) DatumGetInt32(d)
#define ZDateGetDatum(x) Int32GetDatum(x)

/* Whether a JDN (taken wide, so sums and differences need no check of their
 * own) is a zdate. */
#define ZDATE_JDN_VALID(jdn) ((int64)ZUN_MIN_JDN <= (jdn) && (jdn) <= (int64)ZUN_MAX_JDN)

/* The date of a zdate's JDN, a whole record: jdn_to_zdate never fails and
 * writes cycle, year, month, day and day_of_cycle; valid and error are set
 * here as for a date judged valid. */
static inline zdate zdate_date_of(int32 jdn) {
    zdate rec;

    rec.jdn = jdn;
    rec.valid = 1;
    rec.error = ERR_NONE;
    jdn_to_zdate(&rec);
    return rec;
}

/* The room for a message of zun_parse.h (zun_parse_describe,
 * zun_gregorian_hint): at most 159 bytes and its NUL. */
#define ZDATE_PARSE_MESSAGE_SIZE 160

/* Of zdate.c. The text of a zdate, "cycle-year-month-day", palloc'd. */
extern char *zdate_text(int32 jdn);

/* Of zdate.c. A date text read into rec: the status of its reading, ERR_NONE
 * when the text names a date of cycles -3300 to 3300 (rec then holds it and
 * its JDN), else rec holds the refusal as the library made it. Read strictly,
 * a text must have the form [-]cycle-year-month-day or year-month-day
 * (zun_check_text_form of zun_parse.h); else as the library reads it. */
extern int32 zdate_read_text(const char *input, bool strict, zdate *rec);

/* Of zdate.c. A value as an error message quotes it: in double quotes, at
 * most 64 bytes of it, then "..." where it was cut; palloc'd. */
extern char *zdate_quoted(const char *value);

/* Of zdate.c. Raises the error of a status of the library for a value,
 * '<what> "<value>": <status name>, <message>': SQLSTATE 22007 for a text
 * that is no date text (or does not match its pattern) and for a bad
 * pattern, 22008 for a field or value out of range. */
extern void zdate_report_status(int32 status, const char *what, const char *value)
    pg_attribute_noreturn();

/* Of zdate.c. The same with a message of its own in place of the status's
 * (NULL: the status's), and the hint of zun_gregorian_hint when `refused`,
 * the text that was refused, reads as a Gregorian date. */
extern void zdate_report_message(int32 status, const char *what, const char *value,
                                 const char *message, const char *refused) pg_attribute_noreturn();

/* Of zdate.c. The error of a date that the library refused, as rec holds it:
 * its status, and why in the words of every host (zun_describe of
 * zun_text.h: "day 31 is outside 1 to 30, the days of month 1 of year 540");
 * a code of the formatter's list (ERR_TEXT_FORM) keeps its own message.
 * `refused` as for zdate_report_message. */
extern void zdate_report_refused(const zdate *rec, const char *what, const char *value,
                                 const char *refused) pg_attribute_noreturn();

#endif /* ZUN_ZDATE_PG_H */
