/*
 * The type zun.Date: a date that converts both ways. Constructing one
 * validates it as zdate_to_jdn does, so its JDN and day of the cycle are known
 * from then on. This file holds the value itself (construction, datetime,
 * order, hash, repr, pickling); date_text.c and date_arithmetic.c add their
 * methods to it at import.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <datetime.h>
#include <stddef.h>
#include <structmember.h>

#include "zun_gregorian.h"
#include "zun_module.h"
#include "zun_text.h"

/* datetime's years, read from the datetime module at import. */
static long datetime_min_year, datetime_max_year;

/* T_INT members read the record's fields. */
_Static_assert(sizeof(int) == sizeof(int32_t), "the record's fields are ints");

PyObject *date_text(const zdate *rec) {
    char text[ZUN_DATE_TEXT_SIZE];
    const size_t length = zun_write_date_text(text, rec);
    return PyUnicode_FromStringAndSize(text, (Py_ssize_t)length);
}

PyObject *new_date(const zdate *rec) {
    DateObject *self = PyObject_New(DateObject, &DateType);
    if (self != NULL) self->rec = *rec;
    return (PyObject *)self;
}

PyObject *date_from_fields(int32_t cycle, int32_t year, int32_t month, int32_t day) {
    zdate rec;
    if (date_to_jdn(cycle, year, month, day, &rec) != ERR_NONE)
        return raise_refusal(&rec, date_text(&rec));
    return new_date(&rec);
}

/* The date of a JDN, or ZunError ERR_CYCLE_RANGE: said of the JDN's date
 * ("cycle 3301 is outside -3300 to 3300"), or by the status's own words for
 * a JDN beyond 32 bits, which names no date. */
static PyObject *date_from_jdn(int64_t jdn) {
    zdate rec;
    const int32_t status = date_of_jdn(jdn, &rec);
    if (status == ERR_NONE) return new_date(&rec);
    PyObject *detail = PyUnicode_FromFormat("JDN %lld", (long long)jdn);
    return rec.jdn == jdn ? raise_refusal(&rec, detail) : raise_zun_error(status, detail);
}

static PyObject *Date_new(PyTypeObject *type, PyObject *args, PyObject *kwds) {
    (void)type;
    static char *keywords[] = {"cycle", "year", "month", "day", NULL};
    PyObject *fields[4];
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "OOOO:Date", keywords, &fields[0], &fields[1],
                                     &fields[2], &fields[3])) {
        return NULL;
    }
    int32_t values[4];
    for (int i = 0; i < 4; ++i) {
        if (int32_arg(fields[i], keywords[i], &values[i]) < 0) return NULL;
    }
    return date_from_fields(values[0], values[1], values[2], values[3]);
}

static PyObject *Date_from_jdn(PyObject *cls, PyObject *arg) {
    (void)cls;
    int32_t jdn;
    if (int32_arg(arg, "jdn", &jdn) < 0) return NULL;
    return date_from_jdn(jdn);
}

/* The date of a datetime.date, or of a datetime.datetime (a kind of date):
 * the calendar date it holds, which is the date it writes, also for one
 * aware of its time zone (no time zone moves it). */
static PyObject *Date_from_date(PyObject *cls, PyObject *arg) {
    (void)cls;
    if (!PyDate_Check(arg)) {
        return PyErr_Format(PyExc_TypeError,
                            "from_date takes a datetime.date or datetime.datetime, not %.64s",
                            Py_TYPE(arg)->tp_name);
    }
    return date_from_jdn(zun_gregorian_to_jdn(PyDateTime_GET_YEAR(arg), PyDateTime_GET_MONTH(arg),
                                              PyDateTime_GET_DAY(arg)));
}

static PyObject *Date_today(PyObject *cls, PyObject *unused) {
    (void)unused;
    PyObject *today = PyObject_CallMethod((PyObject *)PyDateTimeAPI->DateType, "today", NULL);
    if (today == NULL) return NULL;
    PyObject *date = Date_from_date(cls, today);
    Py_DECREF(today);
    return date;
}

/* The proleptic Gregorian date, astronomical years; -1 with ZunError
 * ERR_CE_RANGE for a day before 1 March -4800 (its message names the JDN). */
static int gregorian(PyObject *self, int32_t *year, int32_t *month, int32_t *day) {
    zdate rec = *DATE(self);
    if (zdate_to_ce_date(&rec, year, month, day) == 1) return 0;
    raise_refusal(&rec, date_text(&rec));
    return -1;
}

static PyObject *Date_to_gregorian(PyObject *self, PyObject *unused) {
    (void)unused;
    int32_t year, month, day;
    if (gregorian(self, &year, &month, &day) < 0) return NULL;
    return Py_BuildValue("(iii)", (int)year, (int)month, (int)day);
}

static PyObject *Date_to_date(PyObject *self, PyObject *unused) {
    (void)unused;
    int32_t year, month, day;
    if (gregorian(self, &year, &month, &day) < 0) return NULL;
    if (year < datetime_min_year || year > datetime_max_year) {
        PyObject *text = date_text(DATE(self));
        if (text == NULL) return NULL;
        PyErr_Format(PyExc_ValueError,
                     "%U lies in the Gregorian year %d; datetime.date holds years %ld to %ld", text,
                     (int)year, datetime_min_year, datetime_max_year);
        Py_DECREF(text);
        return NULL;
    }
    return PyDateTimeAPI->Date_FromDate(year, month, day, PyDateTimeAPI->DateType);
}

static PyObject *Date_reduce(PyObject *self, PyObject *unused) {
    (void)unused;
    const zdate *rec = DATE(self);
    return Py_BuildValue("(O(iiii))", (PyObject *)Py_TYPE(self), (int)rec->cycle, (int)rec->year,
                         (int)rec->month, (int)rec->day);
}

static PyObject *Date_repr(PyObject *self) {
    const zdate *rec = DATE(self);
    return PyUnicode_FromFormat("zun.Date(%d, %d, %d, %d)", (int)rec->cycle, (int)rec->year,
                                (int)rec->month, (int)rec->day);
}

static PyObject *Date_str(PyObject *self) { return date_text(DATE(self)); }

static Py_hash_t Date_hash(PyObject *self) {
    /* The JDN tells dates apart; -1 is no hash in CPython. */
    const int32_t jdn = DATE(self)->jdn;
    return jdn == -1 ? -2 : jdn;
}

static PyObject *Date_richcompare(PyObject *a, PyObject *b, int op) {
    if (!PyObject_TypeCheck(a, &DateType) || !PyObject_TypeCheck(b, &DateType)) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    /* Every Date has its JDN, so the calendar's order is that of the JDNs. */
    Py_RETURN_RICHCOMPARE(DATE(a)->jdn, DATE(b)->jdn, op);
}

static PyObject *Date_get_month_length(PyObject *self, void *unused) {
    (void)unused;
    zdate rec = *DATE(self);
    return PyLong_FromLong(zmonth_length(&rec));
}

/* The fields of the record, read-only. */
#define DATE_FIELD(name, doc) \
    { #name, T_INT, offsetof(DateObject, rec) + offsetof(zdate, name), READONLY, doc }
static PyMemberDef Date_members[] = {
    DATE_FIELD(cycle, "The cycle, -3300 to 3300."),
    DATE_FIELD(year, "The year within the cycle, 1 to 1689."),
    DATE_FIELD(month, "The month, 1 to 12, or 13 in a long year."),
    DATE_FIELD(day, "The day of the month."),
    DATE_FIELD(jdn, "The Julian Day Number."),
    DATE_FIELD(day_of_cycle, "The day of the cycle, 1 to 616894."),
    {NULL, 0, 0, 0, NULL},
};
#undef DATE_FIELD

static PyGetSetDef Date_getset[] = {
    {"month_length", Date_get_month_length, NULL, "The number of days of the date's month.", NULL},
    {NULL, NULL, NULL, NULL, NULL},
};

static PyMethodDef Date_methods[] = {
    {"from_jdn", Date_from_jdn, METH_O | METH_CLASS,
     "from_jdn($type, jdn, /)\n--\n\nThe date of a Julian Day Number; ZunError ERR_CYCLE_RANGE "
     "outside cycles -3300 to 3300."},
    {"from_date", Date_from_date, METH_O | METH_CLASS,
     "from_date($type, date, /)\n--\n\nThe date of a datetime.date, or of a datetime.datetime "
     "(the date it writes, in its own time zone when it has one)."},
    {"today", Date_today, METH_NOARGS | METH_CLASS,
     "today($type, /)\n--\n\nToday in local time, the date of datetime.date.today()."},
    {"to_date", Date_to_date, METH_NOARGS,
     "to_date($self, /)\n--\n\nThe datetime.date of the day; ValueError outside datetime's "
     "years 1 to 9999 (ZunError ERR_CE_RANGE before 1 March -4800)."},
    {"to_gregorian", Date_to_gregorian, METH_NOARGS,
     "to_gregorian($self, /)\n--\n\nThe proleptic Gregorian (year, month, day), astronomical "
     "years; ZunError ERR_CE_RANGE before 1 March -4800."},
    {"__reduce__", Date_reduce, METH_NOARGS, NULL},
    {NULL, NULL, 0, NULL},
};

/* clang-format off */
PyTypeObject DateType = {
    PyVarObject_HEAD_INIT(NULL, 0)
    .tp_name = "zun.Date",
    /* clang-format on */
    .tp_basicsize = sizeof(DateObject),
    .tp_flags = Py_TPFLAGS_DEFAULT,
    .tp_doc =
        "Date(cycle, year, month, day)\n--\n\nA date of the zun calendar, in cycles -3300 to "
        "3300.\n\nImmutable and hashable; dates compare in the calendar's order. "
        "Constructing one validates it (ZunError for a date that does not exist).",
    .tp_new = Date_new,
    .tp_repr = Date_repr,
    .tp_str = Date_str,
    .tp_hash = Date_hash,
    .tp_richcompare = Date_richcompare,
    .tp_methods = Date_methods,
    .tp_members = Date_members,
    .tp_getset = Date_getset,
};

static int read_datetime_years(void) {
    PyObject *datetime = PyImport_ImportModule("datetime");
    if (datetime == NULL) return -1;
    PyObject *low = PyObject_GetAttrString(datetime, "MINYEAR");
    PyObject *high = PyObject_GetAttrString(datetime, "MAXYEAR");
    Py_DECREF(datetime);
    if (low != NULL && high != NULL) {
        datetime_min_year = PyLong_AsLong(low);
        datetime_max_year = PyLong_AsLong(high);
    }
    Py_XDECREF(low);
    Py_XDECREF(high);
    return PyErr_Occurred() ? -1 : 0;
}

int date_type_ready(void) {
    PyDateTime_IMPORT;
    if (PyDateTimeAPI == NULL || read_datetime_years() < 0) return -1;
    if (PyType_Ready(&DateType) < 0) return -1;
    /* Positional patterns: case zun.Date(5, 540, m, d). */
    PyObject *match_args = Py_BuildValue("(ssss)", "cycle", "year", "month", "day");
    const int result = match_args == NULL
                           ? -1
                           : PyDict_SetItemString(DateType.tp_dict, "__match_args__", match_args);
    Py_XDECREF(match_args);
    return result;
}
