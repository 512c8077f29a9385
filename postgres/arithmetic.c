/*
 * Calendar arithmetic on zdate: months and years added, the whole months and
 * years between two dates, the first and the last day of a date's month or
 * year and the zdaterange of either, and generate_series over days. Months
 * and years are counted along the calendar (a long year has 13 months) by the
 * library's functions; a day past the end of the month reached becomes its
 * last day, and month 13 of a year that has none becomes month 12.
 *
 * There is no zdate + interval: an interval stores '1 year' as 12 months,
 * which is a month short in a long year.
 */

/* zdate_pg.h includes postgres.h, which comes before any other header. */
/* clang-format off */
#include "zdate_pg.h"
#include "funcapi.h"
#include "parser/scansup.h"
#include "utils/builtins.h"
#include "utils/rangetypes.h"
/* clang-format on */

/* ---- Months and years added, and counted -------------------------------- */

/* A date with months (years) added by the library's add: 22008 with
 * ERR_CYCLE_RANGE for a date beyond cycles -3300 to 3300, naming the call. */
static int32 added(int32 jdn, int32 count, int32 (*add)(zdate *, int32), const char *function) {
    zdate rec = zdate_date_of(jdn);

    if (add(&rec, count) == 0)
        zdate_report_status(rec.error, "invalid zdate",
                            psprintf("%s(%s, %d)", function, zdate_text(jdn), count));
    return rec.jdn;
}

ZDATE_SQL_FUNCTION(zun_add_months);
Datum zun_add_months(PG_FUNCTION_ARGS) {
    PG_RETURN_ZDATE(
        added(PG_GETARG_ZDATE(0), PG_GETARG_INT32(1), zdate_add_months, "zun_add_months"));
}

ZDATE_SQL_FUNCTION(zun_add_years);
Datum zun_add_years(PG_FUNCTION_ARGS) {
    PG_RETURN_ZDATE(
        added(PG_GETARG_ZDATE(0), PG_GETARG_INT32(1), zdate_add_years, "zun_add_years"));
}

/* The whole months (years) from the first zdate to the second, by the
 * library's between. Every zdate is a date it accepts, and the count fits in
 * 32 bits (cycles -3300 to 3300 hold 137 907 890 months); a refusal is
 * reported all the same. */
static int32 counted(int32 from_jdn, int32 to_jdn, int32 (*between)(zdate *, zdate *, int32 *),
                     const char *function) {
    zdate from = zdate_date_of(from_jdn);
    zdate to = zdate_date_of(to_jdn);
    int32 count = 0;

    if (between(&from, &to, &count) == 0)
        zdate_report_status(
            from.valid == 0 ? from.error : to.error, "invalid zdate",
            psprintf("%s(%s, %s)", function, zdate_text(from_jdn), zdate_text(to_jdn)));
    return count;
}

ZDATE_SQL_FUNCTION(zun_months_between);
Datum zun_months_between(PG_FUNCTION_ARGS) {
    PG_RETURN_INT32(counted(PG_GETARG_ZDATE(0), PG_GETARG_ZDATE(1), zdate_months_between,
                            "zun_months_between"));
}

ZDATE_SQL_FUNCTION(zun_years_between);
Datum zun_years_between(PG_FUNCTION_ARGS) {
    PG_RETURN_INT32(
        counted(PG_GETARG_ZDATE(0), PG_GETARG_ZDATE(1), zdate_years_between, "zun_years_between"));
}

/* ---- The ends of a month and of a year ---------------------------------- */

typedef enum { UNIT_MONTH, UNIT_YEAR } zdate_unit;

/* The unit that a text names, 'month' or 'year', in any case, as date_trunc
 * reads its unit; any other is 22023 (invalid_parameter_value). */
static zdate_unit read_unit(text *unit, const char *function) {
    char *name = downcase_truncate_identifier(VARDATA_ANY(unit), VARSIZE_ANY_EXHDR(unit), false);

    if (strcmp(name, "month") == 0) return UNIT_MONTH;
    if (strcmp(name, "year") == 0) return UNIT_YEAR;
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("unit \"%s\" not recognized for %s", name, function),
                    errhint("The units are 'month' and 'year'.")));
}

/* The first day of the month (year) that holds a date. */
static int32 first_day(int32 jdn, zdate_unit unit) {
    zdate rec = zdate_date_of(jdn);

    if (unit == UNIT_YEAR) rec.month = 1;
    rec.day = 1;
    return zdate_to_jdn(&rec);
}

/* The last day of the month (year) that holds a date: the last day of the
 * year's last month, 12 or 13. */
static int32 last_day(int32 jdn, zdate_unit unit) {
    zdate rec = zdate_date_of(jdn);

    if (unit == UNIT_YEAR) rec.month = zun_months_in_year(rec.year);
    rec.day = zmonth_length(&rec);
    return zdate_to_jdn(&rec);
}

/* zun_trunc(unit, zdate), as date_trunc: the first day of its month or year. */
ZDATE_SQL_FUNCTION(zun_trunc);
Datum zun_trunc(PG_FUNCTION_ARGS) {
    zdate_unit unit = read_unit(PG_GETARG_TEXT_PP(0), "zun_trunc");

    PG_RETURN_ZDATE(first_day(PG_GETARG_ZDATE(1), unit));
}

ZDATE_SQL_FUNCTION(zun_last_day);
Datum zun_last_day(PG_FUNCTION_ARGS) {
    zdate_unit unit = read_unit(PG_GETARG_TEXT_PP(0), "zun_last_day");

    PG_RETURN_ZDATE(last_day(PG_GETARG_ZDATE(1), unit));
}

/* The zdaterange of the month (year) that holds a date, from its first day
 * to its last, both included, in the range type's canonical form: [) but at
 * the last day of cycle 3300. */
static Datum unit_range(FunctionCallInfo fcinfo, zdate_unit unit) {
    int32 jdn = PG_GETARG_ZDATE(0);
    TypeCacheEntry *typcache = range_get_typcache(fcinfo, get_fn_expr_rettype(fcinfo->flinfo));
    RangeBound lower;
    RangeBound upper;

    lower.val = ZDateGetDatum(first_day(jdn, unit));
    lower.infinite = false;
    lower.inclusive = true;
    lower.lower = true;
    upper.val = ZDateGetDatum(last_day(jdn, unit));
    upper.infinite = false;
    upper.inclusive = true;
    upper.lower = false;
    PG_RETURN_RANGE_P(make_range(typcache, &lower, &upper, false));
}

ZDATE_SQL_FUNCTION(zun_month_range);
Datum zun_month_range(PG_FUNCTION_ARGS) { return unit_range(fcinfo, UNIT_MONTH); }

ZDATE_SQL_FUNCTION(zun_year_range);
Datum zun_year_range(PG_FUNCTION_ARGS) { return unit_range(fcinfo, UNIT_YEAR); }

/* ---- A series of days --------------------------------------------------- */

/* The next day of the series, taken wide: a step past either end of the type
 * needs no check of its own. */
typedef struct {
    int64 next;
    int32 stop;
    int32 step;
} zdate_series_state;

/* generate_series(start, stop [, step]): the days from start to stop, step
 * days apart (1 when not given); counting down for a negative step, none when
 * stop lies the other way. A step of zero is 22023, as generate_series of
 * integers has it. */
ZDATE_SQL_FUNCTION(zdate_series);
Datum zdate_series(PG_FUNCTION_ARGS) {
    FuncCallContext *funcctx;
    zdate_series_state *state;

    if (SRF_IS_FIRSTCALL()) {
        int32 step = PG_NARGS() > 2 ? PG_GETARG_INT32(2) : 1;
        MemoryContext caller;

        if (step == 0)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                            errmsg("step size cannot equal zero")));
        funcctx = SRF_FIRSTCALL_INIT();
        caller = MemoryContextSwitchTo(funcctx->multi_call_memory_ctx);
        state = palloc(sizeof *state);
        MemoryContextSwitchTo(caller);
        state->next = PG_GETARG_ZDATE(0);
        state->stop = PG_GETARG_ZDATE(1);
        state->step = step;
        funcctx->user_fctx = state;
    }
    funcctx = SRF_PERCALL_SETUP();
    state = funcctx->user_fctx;
    if (state->step > 0 ? state->next <= state->stop : state->next >= state->stop) {
        int32 day = (int32)state->next;

        state->next += state->step;
        SRF_RETURN_NEXT(funcctx, ZDateGetDatum(day));
    }
    SRF_RETURN_DONE(funcctx);
}
