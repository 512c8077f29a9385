/*
 * Calendar arithmetic on zun.Date, all through the library: days, months and
 * years added (zdate_add_days, zdate_add_months, zdate_add_years, and + and -
 * with an int or a timedelta), replace, the weekday and the day of the year
 * (zun.h's zun_weekday and zun_day_of_year), the first and last days of the
 * date's month and year, and the whole months and years between two dates
 * (zdate_months_between, zdate_years_between).
 *
 * Months are counted along the calendar, so a long year has 13. A day past
 * the end of the month reached becomes its last day, and adding years to
 * month 13 gives month 12 of a year without one, as the library moves them;
 * with clamp=False such a date raises the ZunError that zun.Date raises for
 * the date the count reached instead.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <datetime.h>

#include "zun_module.h"

/* A count is kept within +-2^40 days (months, years): the cycles span some
 * 4072 million days, so beyond that every date reached is out of range. */
#define COUNT_LIMIT ((int64_t)1 << 40)

/* What a count counts, for the additions and their messages. */
typedef enum { DAYS, MONTHS, YEARS } Unit;
static const char *const UNIT_NAMES[][2] = {
    {"day", "days"}, {"month", "months"}, {"year", "years"}};

/* The value of an integer (an int or an object with __index__, not a truth
 * value), kept within +-COUNT_LIMIT. 1 with the count, 0 when obj is no
 * integer, -1 on error. */
static int count_of(PyObject *obj, int64_t *count) {
    int64_t value = 0;
    const int found = int64_value(obj, &value);
    if (found != 1) return found;
    *count = value > COUNT_LIMIT ? COUNT_LIMIT : (value < -COUNT_LIMIT ? -COUNT_LIMIT : value);
    return 1;
}

/* count_of for a method's argument: TypeError for what is no integer. */
static int count_arg(PyObject *obj, int64_t *count) {
    const int found = count_of(obj, count);
    if (found == 0) {
        PyErr_Format(PyExc_TypeError, "n must be an int, not %.64s", Py_TYPE(obj)->tp_name);
    }
    return found == 1 ? 0 : -1;
}

/* zdate_add_days for a count beyond 32 bits: steps of at most 32 bits the
 * same way, each of which lands between the date and the one sought, so all
 * of them lie in the cycles when that one does. Beyond them a step fails by
 * the third: two full steps pass the whole span of the cycles. */
static int32_t add_days(zdate *rec, int64_t days) {
    int32_t result;
    do {
        const int32_t step = saturate(days); /* [INT32_MIN, INT32_MAX] */
        result = zdate_add_days(rec, step);
        days -= step;
    } while (result != 0 && days != 0);
    return result;
}

int32_t unmoved_status(const zdate *from, const zdate *to, int years, zdate *unmoved) {
    return date_to_jdn(to->cycle, to->year, years ? from->month : to->month, from->day, unmoved);
}

/* "5-540-1-1 plus 3 months", "... minus 1 day", "... plus 2^40 or more days". */
static PyObject *moved_text(const zdate *from, Unit unit, int64_t count) {
    PyObject *date = date_text(from);
    if (date == NULL) return NULL;
    const char *sign = count < 0 ? "minus" : "plus";
    const int64_t size = count < 0 ? -count : count;
    const char *name = UNIT_NAMES[unit][size != 1];
    PyObject *text = size < COUNT_LIMIT
                         ? PyUnicode_FromFormat("%U %s %lld %s", date, sign, (long long)size, name)
                         : PyUnicode_FromFormat("%U %s 2^40 or more %s", date, sign, name);
    Py_DECREF(date);
    return text;
}

/* The Date `count` days (months, years) after self. A date moved to fit is kept when clamp
 * is 1; at 0 it raises the ZunError of the date the count reached. */
static PyObject *moved_date(PyObject *self, Unit unit, int64_t count, int clamp) {
    const zdate *from = DATE(self);
    zdate rec = *from;
    /* A count of months or years beyond 32 bits goes beyond the cycles from
     * any date, as its nearest 32-bit value does. */
    const int32_t result = unit == DAYS     ? add_days(&rec, count)
                           : unit == MONTHS ? zdate_add_months(&rec, saturate(count))
                                            : zdate_add_years(&rec, saturate(count));
    if (result == 1 || (result == 2 && clamp)) return new_date(&rec);
    PyObject *moved = moved_text(from, unit, count);
    /* Beyond the cycles the record still holds the date it started from, so
     * the status's own words serve; the detail names the move. */
    if (result == 0 || moved == NULL) return raise_zun_error(rec.error, moved);
    zdate unmoved;
    unmoved_status(from, &rec, unit == YEARS, &unmoved);
    PyObject *reached = date_text(&unmoved);
    PyObject *detail =
        reached == NULL ? NULL : PyUnicode_FromFormat("%U reaches %U", moved, reached);
    Py_DECREF(moved);
    Py_XDECREF(reached);
    return raise_refusal(&unmoved, detail);
}

/* --- + and - ----------------------------------------------------------------- */

/* The whole days of a timedelta or an int, as datetime.date adds them
 * (seconds and microseconds of a timedelta do not count). 1 with the days, 0
 * when other is neither (NotImplemented), -1 on error. */
static int whole_days(PyObject *other, int64_t *days) {
    if (PyDelta_Check(other)) {
        *days = PyDateTime_DELTA_GET_DAYS(other);
        return 1;
    }
    return count_of(other, days);
}

static PyObject *Date_add(PyObject *a, PyObject *b) {
    PyObject *date = PyObject_TypeCheck(a, &DateType) ? a : b;
    int64_t days = 0;
    const int found = whole_days(date == a ? b : a, &days);
    if (found < 0) return NULL;
    if (found == 0) Py_RETURN_NOTIMPLEMENTED;
    return moved_date(date, DAYS, days, 1);
}

static PyObject *Date_subtract(PyObject *a, PyObject *b) {
    if (!PyObject_TypeCheck(a, &DateType)) Py_RETURN_NOTIMPLEMENTED;
    if (PyObject_TypeCheck(b, &DateType)) {
        /* Up to 4072 million days apart: timedelta itself refuses beyond
         * its 999999999 days. */
        const long long days = (long long)DATE(a)->jdn - DATE(b)->jdn;
        return PyObject_CallFunction((PyObject *)PyDateTimeAPI->DeltaType, "L", days);
    }
    int64_t days = 0;
    const int found = whole_days(b, &days);
    if (found < 0) return NULL;
    if (found == 0) Py_RETURN_NOTIMPLEMENTED;
    return moved_date(a, DAYS, -days, 1);
}

PyNumberMethods date_number_methods = {
    .nb_add = Date_add,
    .nb_subtract = Date_subtract,
};

/* --- Methods --------------------------------------------------------------- */

static PyObject *Date_add_days(PyObject *self, PyObject *arg) {
    int64_t count;
    if (count_arg(arg, &count) < 0) return NULL;
    return moved_date(self, DAYS, count, 1);
}

/* add_months and add_years: (n, /, *, clamp=True). */
static PyObject *add_counted(PyObject *self, PyObject *args, PyObject *kwds, Unit unit) {
    static char *keywords[] = {"", "clamp", NULL};
    PyObject *arg;
    int clamp = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwds,
                                     unit == MONTHS ? "O|$p:add_months" : "O|$p:add_years",
                                     keywords, &arg, &clamp)) {
        return NULL;
    }
    int64_t count;
    if (count_arg(arg, &count) < 0) return NULL;
    return moved_date(self, unit, count, clamp);
}

static PyObject *Date_add_months(PyObject *self, PyObject *args, PyObject *kwds) {
    return add_counted(self, args, kwds, MONTHS);
}

static PyObject *Date_add_years(PyObject *self, PyObject *args, PyObject *kwds) {
    return add_counted(self, args, kwds, YEARS);
}

/* replace(*, cycle, year, month, day): each field given (and not None)
 * replaces self's, and the date is judged as zun.Date judges it. */
static PyObject *Date_replace(PyObject *self, PyObject *args, PyObject *kwds) {
    static char *keywords[] = {"cycle", "year", "month", "day", NULL};
    PyObject *given[4] = {NULL, NULL, NULL, NULL};
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "|$OOOO:replace", keywords, &given[0], &given[1],
                                     &given[2], &given[3])) {
        return NULL;
    }
    const zdate *rec = DATE(self);
    int32_t fields[4] = {rec->cycle, rec->year, rec->month, rec->day};
    for (int i = 0; i < 4; ++i) {
        if (given[i] != NULL && given[i] != Py_None &&
            int32_arg(given[i], keywords[i], &fields[i]) < 0) {
            return NULL;
        }
    }
    return date_from_fields(fields[0], fields[1], fields[2], fields[3]);
}

static PyObject *Date_weekday(PyObject *self, PyObject *unused) {
    (void)unused;
    return PyLong_FromLong(zun_weekday(DATE(self)->jdn) - 1);
}

static PyObject *Date_isoweekday(PyObject *self, PyObject *unused) {
    (void)unused;
    return PyLong_FromLong(zun_weekday(DATE(self)->jdn));
}

static PyObject *Date_get_day_of_year(PyObject *self, void *unused) {
    (void)unused;
    return PyLong_FromLong(zun_day_of_year(DATE(self)));
}

/* The ends of the date's month and year: the last day of a month is its
 * length, the last month of a year 12 or 13. */
static PyObject *Date_first_of_month(PyObject *self, PyObject *unused) {
    (void)unused;
    const zdate *rec = DATE(self);
    return date_from_fields(rec->cycle, rec->year, rec->month, 1);
}

static PyObject *Date_last_of_month(PyObject *self, PyObject *unused) {
    (void)unused;
    zdate rec = *DATE(self);
    return date_from_fields(rec.cycle, rec.year, rec.month, zmonth_length(&rec));
}

static PyObject *Date_first_of_year(PyObject *self, PyObject *unused) {
    (void)unused;
    const zdate *rec = DATE(self);
    return date_from_fields(rec->cycle, rec->year, 1, 1);
}

static PyObject *Date_last_of_year(PyObject *self, PyObject *unused) {
    (void)unused;
    zdate rec = *DATE(self);
    rec.month = zun_months_in_year(rec.year);
    return date_from_fields(rec.cycle, rec.year, rec.month, zmonth_length(&rec));
}

#define CLAMP_DOC                                                                             \
    " A day past the end of the month reached becomes its last day; with clamp=False such a " \
    "date raises the ZunError that Date(...) raises for the date reached."

PyMethodDef date_arithmetic_methods[] = {
    {"add_days", Date_add_days, METH_O,
     "add_days($self, n, /)\n--\n\nThe date n days later (earlier for a negative n), as "
     "d + n; ZunError ERR_CYCLE_RANGE beyond cycles -3300 to 3300."},
    {"add_months", (PyCFunction)(void (*)(void))Date_add_months, METH_VARARGS | METH_KEYWORDS,
     "add_months($self, n, /, *, clamp=True)\n--\n\nThe date n months later (earlier for a "
     "negative n), counted along the calendar: a long year has 13 months." CLAMP_DOC
     " ZunError ERR_CYCLE_RANGE beyond cycles -3300 to 3300."},
    {"add_years", (PyCFunction)(void (*)(void))Date_add_years, METH_VARARGS | METH_KEYWORDS,
     "add_years($self, n, /, *, clamp=True)\n--\n\nThe date n years later (earlier for a "
     "negative n), in the same month: month 13 of a year without one becomes month 12." CLAMP_DOC
     " ZunError ERR_CYCLE_RANGE beyond cycles -3300 to 3300."},
    {"replace", (PyCFunction)(void (*)(void))Date_replace, METH_VARARGS | METH_KEYWORDS,
     "replace($self, /, *, cycle=None, year=None, month=None, day=None)\n--\n\nThe date with "
     "the fields given replaced, as datetime.date.replace; ZunError (a ValueError) for a date "
     "that does not exist."},
    {"__replace__", (PyCFunction)(void (*)(void))Date_replace, METH_VARARGS | METH_KEYWORDS,
     "__replace__($self, /, *, cycle=None, year=None, month=None, day=None)\n--\n\n"
     "copy.replace(date, ...): as date.replace(...)."},
    {"weekday", Date_weekday, METH_NOARGS,
     "weekday($self, /)\n--\n\nThe day of the week, 0 (Monday) to 6, as datetime.date.weekday."},
    {"isoweekday", Date_isoweekday, METH_NOARGS,
     "isoweekday($self, /)\n--\n\nThe day of the week, 1 (Monday) to 7, as "
     "datetime.date.isoweekday."},
    {"first_of_month", Date_first_of_month, METH_NOARGS,
     "first_of_month($self, /)\n--\n\nDay 1 of the date's month."},
    {"last_of_month", Date_last_of_month, METH_NOARGS,
     "last_of_month($self, /)\n--\n\nThe last day of the date's month."},
    {"first_of_year", Date_first_of_year, METH_NOARGS,
     "first_of_year($self, /)\n--\n\nDay 1 of month 1 of the date's year."},
    {"last_of_year", Date_last_of_year, METH_NOARGS,
     "last_of_year($self, /)\n--\n\nThe last day of the date's year: of month 13 in a long "
     "year, of month 12 in a short one."},
    {NULL, NULL, 0, NULL},
};
#undef CLAMP_DOC

PyGetSetDef date_arithmetic_getset[] = {
    {"day_of_year", Date_get_day_of_year, NULL, "The day of the date's year, 1 to 385.", NULL},
    {NULL, NULL, NULL, NULL, NULL},
};

/* --- Between two dates ------------------------------------------------------- */

typedef int32_t (*Counter)(zdate *from, zdate *to, int32_t *count);

static PyObject *count_between(PyObject *args, const char *format, Counter counter) {
    PyObject *start, *end;
    if (!PyArg_ParseTuple(args, format, &DateType, &start, &DateType, &end)) return NULL;
    zdate from = *DATE(start), to = *DATE(end);
    int32_t count = 0;
    /* Both are dates that zdate_to_jdn accepts, so the library counts. */
    if (counter(&from, &to, &count) != 1) {
        const zdate *refused = from.valid ? &to : &from;
        return raise_refusal(refused, date_text(refused));
    }
    return PyLong_FromLong(count);
}

static PyObject *months_between(PyObject *module, PyObject *args) {
    (void)module;
    return count_between(args, "O!O!:months_between", zdate_months_between);
}

static PyObject *years_between(PyObject *module, PyObject *args) {
    (void)module;
    return count_between(args, "O!O!:years_between", zdate_years_between);
}

PyMethodDef date_arithmetic_functions[] = {
    {"months_between", months_between, METH_VARARGS,
     "months_between($module, start, end, /)\n--\n\nThe whole months from start to end: "
     "negative when end comes first. A month is whole once end's day reaches start's, so "
     "months_between(d, d.add_months(n)) == n when the date kept its day."},
    {"years_between", years_between, METH_VARARGS,
     "years_between($module, start, end, /)\n--\n\nThe whole years from start to end: "
     "negative when end comes first. A year is whole once end's month and day reach "
     "start's."},
    {NULL, NULL, 0, NULL},
};

int date_arithmetic_ready(void) {
    PyDateTime_IMPORT;
    return PyDateTimeAPI == NULL ? -1 : 0;
}
