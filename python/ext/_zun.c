/*
 * zun._zun: the zun calendar for Python, on the library's own engine compiled
 * into this module. Everything here calls the engine through the six functions
 * of zun.h and takes its bounds and status codes from that header.
 *
 * The type zun.Date holds a date that converts both ways: constructing one
 * validates it as zdate_to_jdn does, so its JDN and day of the cycle are known
 * from then on. It is written by a pattern through zun_format of
 * zun_format.h, the formatter of every host. The array functions fill numpy's
 * buffers in one loop, without the interpreter's lock, and record a status for
 * each entry instead of raising.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <datetime.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <structmember.h>
#ifndef _WIN32
#include <pthread.h>
#endif

#include "zun.h"
#include "zun_format.h"
#include "zun_gregorian.h"

/* The int32 fields of a row of from_jdn_array's result: cycle, year, month,
 * day, status. */
enum { ROW_FIELDS = 5 };

/* A bad input is shown in a message by at most this many bytes of it (its
 * UTF-8, for a str), then SHOWN_MARK where it was cut. */
enum { SHOWN_BYTES = 64 };
#define SHOWN_MARK "..."

/* The class zun.ZunError, defined in Python and handed over at import. */
static PyObject *zun_error_class;

/* datetime's years, read from the datetime module at import. */
static long datetime_min_year, datetime_max_year;

/* --- Status codes ---------------------------------------------------------- */

/* Raises zun.ZunError(status, detail); detail is a str. Returns NULL. */
static PyObject *raise_zun_error(int32_t status, PyObject *detail) {
    if (detail == NULL) return NULL;
    if (zun_error_class == NULL) {
        Py_DECREF(detail);
        return PyErr_Format(PyExc_ImportError, "zun._zun is used without the package zun");
    }
    PyObject *error = PyObject_CallFunction(zun_error_class, "iO", (int)status, detail);
    Py_DECREF(detail);
    if (error != NULL) {
        PyErr_SetObject(zun_error_class, error);
        Py_DECREF(error);
    }
    return NULL;
}

/* --- Integers -------------------------------------------------------------- */

/* The integer value of obj, for an int or an object with __index__ (a numpy
 * integer); a bool is no number of the calendar. New reference, or NULL with
 * TypeError naming `what`. */
static PyObject *as_index(PyObject *obj, const char *what) {
    if (PyLong_CheckExact(obj)) return Py_NewRef(obj);
    if (PyBool_Check(obj) || !PyIndex_Check(obj)) {
        return PyErr_Format(PyExc_TypeError, "%s must be an int, not %.64s", what,
                            Py_TYPE(obj)->tp_name);
    }
    return PyNumber_Index(obj);
}

/* Reads obj as a signed 32-bit integer. Returns 0, or -1 with TypeError
 * (not an int, or a bool) or OverflowError (beyond 32 bits): a wider value is
 * never cut to 32 bits. */
static int int32_arg(PyObject *obj, const char *what, int32_t *out) {
    PyObject *index = as_index(obj, what);
    if (index == NULL) return -1;
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(index, &overflow);
    if (value == -1 && PyErr_Occurred()) {
        Py_DECREF(index);
        return -1;
    }
    if (overflow == 0 && value >= INT32_MIN && value <= INT32_MAX) {
        Py_DECREF(index);
        *out = (int32_t)value;
        return 0;
    }
    /* Show the value when its digits fit the message (2^212 has 64 digits),
     * else its size: writing a huge int in decimal takes long, or fails. */
    PyObject *bits = PyObject_CallMethod(index, "bit_length", NULL);
    if (bits != NULL) {
        if (PyLong_AsLong(bits) < 212) {
            PyErr_Format(PyExc_OverflowError, "%s %S does not fit in 32 bits", what, index);
        } else {
            PyErr_Format(PyExc_OverflowError, "%s (an int of %S bits) does not fit in 32 bits",
                         what, bits);
        }
        Py_DECREF(bits);
    }
    Py_DECREF(index);
    return -1;
}

/* The nearest 32-bit value: a wider number then fails the calendar's range
 * checks like any other out-of-range value, with the same status. */
static int32_t saturate(int64_t value) {
    if (value < INT32_MIN) return INT32_MIN;
    if (value > INT32_MAX) return INT32_MAX;
    return (int32_t)value;
}

/* --- Conversions shared by single dates and arrays -------------------------- */

/* Fills rec with the date of a JDN of cycles -ZUN_MAX_CYCLE to ZUN_MAX_CYCLE,
 * with its JDN and day count. Returns ERR_NONE, or ERR_CYCLE_RANGE for a JDN
 * outside those cycles (also one beyond 32 bits). */
static int32_t date_of_jdn(int64_t jdn, zdate *rec) {
    rec->jdn = saturate(jdn);
    if (rec->jdn != jdn) return ERR_CYCLE_RANGE;
    jdn_to_zdate(rec);
    if (rec->cycle < -ZUN_MAX_CYCLE || rec->cycle > ZUN_MAX_CYCLE) return ERR_CYCLE_RANGE;
    return ERR_NONE;
}

/* Fills rec with a date and converts it as zdate_to_jdn does. Returns
 * ERR_NONE, or the status it is refused with. */
static int32_t date_to_jdn(int64_t cycle, int64_t year, int64_t month, int64_t day, zdate *rec) {
    rec->cycle = saturate(cycle);
    rec->year = saturate(year);
    rec->month = saturate(month);
    rec->day = saturate(day);
    zdate_to_jdn(rec);
    return rec->valid == 1 ? ERR_NONE : rec->error;
}

/* --- zun.Date -------------------------------------------------------------- */

/* clang-format off */
typedef struct {
    PyObject_HEAD
    zdate rec; /* accepted by zdate_to_jdn: day_of_cycle and jdn are filled */
} DateObject;
/* clang-format on */

static PyTypeObject DateType;

#define DATE(obj) (&((DateObject *)(obj))->rec)

/* T_INT members read the record's fields. */
_Static_assert(sizeof(int) == sizeof(int32_t), "the record's fields are ints");

/* The date as text: "5-540-1-1", which Date.parse reads back. */
static PyObject *date_text(const zdate *rec) {
    return PyUnicode_FromFormat("%d-%d-%d-%d", (int)rec->cycle, (int)rec->year, (int)rec->month,
                                (int)rec->day);
}

static PyObject *new_date(const zdate *rec) {
    DateObject *self = PyObject_New(DateObject, &DateType);
    if (self != NULL) self->rec = *rec;
    return (PyObject *)self;
}

static PyObject *date_from_fields(int32_t cycle, int32_t year, int32_t month, int32_t day) {
    zdate rec;
    const int32_t status = date_to_jdn(cycle, year, month, day, &rec);
    if (status != ERR_NONE) return raise_zun_error(status, date_text(&rec));
    return new_date(&rec);
}

/* The date of a JDN, or ZunError ERR_CYCLE_RANGE. */
static PyObject *date_from_jdn(int64_t jdn) {
    zdate rec;
    const int32_t status = date_of_jdn(jdn, &rec);
    if (status != ERR_NONE) return raise_zun_error(status, PyUnicode_FromFormat("JDN %lld", jdn));
    return new_date(&rec);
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

/* A bad text for messages, from its bytes (the UTF-8 of a str): the repr of
 * at most its first SHOWN_BYTES, cut before a UTF-8 sequence that would not
 * fit whole, then SHOWN_MARK if it was cut. */
static PyObject *shown_text(const char *bytes, Py_ssize_t size, int is_str) {
    Py_ssize_t shown = size;
    if (size > SHOWN_BYTES) {
        /* bytes[shown] is the first byte left out: if it continues a sequence,
         * leave out the sequence's first bytes too (at most 3 of them). */
        shown = SHOWN_BYTES;
        for (int back = 0; back < 3 && ((unsigned char)bytes[shown] & 0xC0) == 0x80; ++back)
            --shown;
    }
    PyObject *head = is_str ? PyUnicode_DecodeUTF8(bytes, shown, "surrogateescape")
                            : PyBytes_FromStringAndSize(bytes, shown);
    if (head == NULL) return NULL;
    PyObject *text = PyUnicode_FromFormat(shown < size ? "%R" SHOWN_MARK : "%R", head);
    Py_DECREF(head);
    return text;
}

static PyObject *Date_parse(PyObject *cls, PyObject *text) {
    (void)cls;
    /* The engine reads bytes. A str goes as UTF-8; surrogateescape gives back
     * the bytes of a command-line argument or file name that was not UTF-8. */
    PyObject *data;
    if (PyUnicode_Check(text)) {
        data = PyUnicode_AsEncodedString(text, "utf-8", "surrogateescape");
    } else if (PyObject_CheckBuffer(text)) {
        data = PyBytes_FromObject(text);
    } else {
        return PyErr_Format(PyExc_TypeError, "a date text must be str or bytes, not %.64s",
                            Py_TYPE(text)->tp_name);
    }
    if (data == NULL) return NULL;
    const char *bytes = PyBytes_AS_STRING(data);
    /* The engine reads up to the first NUL: refuse rather than read less. */
    if (memchr(bytes, 0, (size_t)PyBytes_GET_SIZE(data)) != NULL) {
        Py_DECREF(data);
        return PyErr_Format(PyExc_ValueError, "a date text holds no NUL character");
    }
    zdate rec;
    int32_t status = zdate_str_to_zdate(bytes, &rec) == 1 ? ERR_NONE : rec.error;
    /* A text may name a cycle that does not convert; a Date always does. */
    if (status == ERR_NONE) status = date_to_jdn(rec.cycle, rec.year, rec.month, rec.day, &rec);
    PyObject *result = NULL;
    if (status == ERR_NONE) {
        result = new_date(&rec);
    } else {
        PyObject *shown = shown_text(bytes, PyBytes_GET_SIZE(data), PyUnicode_Check(text));
        raise_zun_error(status, shown == NULL ? NULL : PyUnicode_FromFormat("date text %U", shown));
        Py_XDECREF(shown);
    }
    Py_DECREF(data);
    return result;
}

static PyObject *Date_from_date(PyObject *cls, PyObject *arg) {
    (void)cls;
    if (!PyDate_Check(arg)) {
        return PyErr_Format(PyExc_TypeError, "from_date takes a datetime.date, not %.64s",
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
 * ERR_CE_RANGE for a day before 1 March -4800. */
static int gregorian(PyObject *self, int32_t *year, int32_t *month, int32_t *day) {
    zdate rec = *DATE(self);
    if (zdate_to_ce_date(&rec, year, month, day) == 1) return 0;
    PyObject *text = date_text(&rec);
    if (text != NULL) {
        raise_zun_error(rec.error, PyUnicode_FromFormat("%U (JDN %d)", text, (int)rec.jdn));
        Py_DECREF(text);
    }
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

/* Date.format(pattern): the date written by a pattern, by zun_format. The
 * pattern goes as UTF-8, and the text comes back from it: every byte that no
 * directive writes is the pattern's own, and the directives write ASCII. */
static PyObject *Date_format(PyObject *self, PyObject *pattern) {
    if (!PyUnicode_Check(pattern)) {
        return PyErr_Format(PyExc_TypeError, "a pattern must be str, not %.64s",
                            Py_TYPE(pattern)->tp_name);
    }
    Py_ssize_t size;
    const char *bytes = PyUnicode_AsUTF8AndSize(pattern, &size);
    if (bytes == NULL) return NULL;
    /* zun_format reads up to the first NUL: refuse rather than read less. */
    if (memchr(bytes, 0, (size_t)size) != NULL) {
        return PyErr_Format(PyExc_ValueError, "a pattern holds no NUL character");
    }
    char text[ZUN_FORMAT_MAX_TEXT + 1];
    const int length = zun_format(text, sizeof text, bytes, DATE(self));
    if (length >= 0) return PyUnicode_DecodeUTF8(text, length, "strict");
    /* A bad pattern, or %i of a day before 1 March -4800. */
    PyObject *shown = shown_text(bytes, size, 1);
    PyObject *date = shown == NULL ? NULL : date_text(DATE(self));
    raise_zun_error(-length,
                    date == NULL ? NULL : PyUnicode_FromFormat("pattern %U for %U", shown, date));
    Py_XDECREF(shown);
    Py_XDECREF(date);
    return NULL;
}

/* format(date, spec) and f"{date:spec}": the empty spec gives str(date), as
 * for every object; any other is a pattern. */
static PyObject *Date_format_spec(PyObject *self, PyObject *spec) {
    if (PyUnicode_Check(spec) && PyUnicode_GET_LENGTH(spec) == 0) return date_text(DATE(self));
    return Date_format(self, spec);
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

/* The whole days of a timedelta or an int, as datetime.date adds them
 * (seconds and microseconds of a timedelta do not count), kept within
 * +-2^40: beyond that every sum is out of range anyway. 1 with the days, 0
 * when other is neither (NotImplemented), -1 on error. */
static int whole_days(PyObject *other, int64_t *days) {
    const int64_t limit = (int64_t)1 << 40;
    if (PyDelta_Check(other)) {
        *days = PyDateTime_DELTA_GET_DAYS(other);
        return 1;
    }
    if (PyBool_Check(other) || !PyIndex_Check(other)) return 0;
    PyObject *index = PyNumber_Index(other);
    if (index == NULL) return -1;
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(index, &overflow);
    Py_DECREF(index);
    if (value == -1 && PyErr_Occurred()) return -1;
    *days = overflow != 0 ? (overflow > 0 ? limit : -limit)
                          : (value > limit ? limit : (value < -limit ? -limit : value));
    return 1;
}

static PyObject *Date_add(PyObject *a, PyObject *b) {
    PyObject *date = PyObject_TypeCheck(a, &DateType) ? a : b;
    int64_t days = 0;
    const int found = whole_days(date == a ? b : a, &days);
    if (found < 0) return NULL;
    if (found == 0) Py_RETURN_NOTIMPLEMENTED;
    return date_from_jdn(DATE(date)->jdn + days);
}

static PyObject *Date_subtract(PyObject *a, PyObject *b) {
    if (!PyObject_TypeCheck(a, &DateType)) Py_RETURN_NOTIMPLEMENTED;
    if (PyObject_TypeCheck(b, &DateType)) {
        /* Up to 4071 million days apart: timedelta itself refuses beyond
         * its 999999999 days. */
        const long long days = (long long)DATE(a)->jdn - DATE(b)->jdn;
        return PyObject_CallFunction((PyObject *)PyDateTimeAPI->DeltaType, "L", days);
    }
    int64_t days = 0;
    const int found = whole_days(b, &days);
    if (found < 0) return NULL;
    if (found == 0) Py_RETURN_NOTIMPLEMENTED;
    return date_from_jdn(DATE(a)->jdn - days);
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
    {"parse", Date_parse, METH_O | METH_CLASS,
     "parse($type, text, /)\n--\n\nReads a date text: \"5-540-1-1\", \"540-1-1\" (cycle 5) "
     "or \"-5-540-1-1\". A str is read as UTF-8 (with surrogateescape), bytes as they are."},
    {"from_date", Date_from_date, METH_O | METH_CLASS,
     "from_date($type, date, /)\n--\n\nThe date of a datetime.date."},
    {"today", Date_today, METH_NOARGS | METH_CLASS,
     "today($type, /)\n--\n\nThe date of datetime.date.today()."},
    {"to_date", Date_to_date, METH_NOARGS,
     "to_date($self, /)\n--\n\nThe datetime.date of the day; ValueError outside datetime's "
     "years 1 to 9999 (ZunError ERR_CE_RANGE before 1 March -4800)."},
    {"to_gregorian", Date_to_gregorian, METH_NOARGS,
     "to_gregorian($self, /)\n--\n\nThe proleptic Gregorian (year, month, day), astronomical "
     "years; ZunError ERR_CE_RANGE before 1 March -4800."},
    {"format", Date_format, METH_O,
     "format($self, pattern, /)\n--\n\nThe date written by a pattern: \"%-d %B %Y\" gives "
     "\"1 Astarte 540\". The directives are those of every zun host (zun_format.h); "
     "ZunError for a bad pattern, and ERR_CE_RANGE for %i before 1 March -4800."},
    {"__format__", Date_format_spec, METH_O,
     "__format__($self, format_spec, /)\n--\n\nformat(date, pattern): as date.format(pattern); "
     "the empty spec gives str(date)."},
    {"__reduce__", Date_reduce, METH_NOARGS, NULL},
    {NULL, NULL, 0, NULL},
};

static PyNumberMethods Date_as_number = {
    .nb_add = Date_add,
    .nb_subtract = Date_subtract,
};

/* clang-format off */
static PyTypeObject DateType = {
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
    .tp_as_number = &Date_as_number,
    .tp_methods = Date_methods,
    .tp_members = Date_members,
    .tp_getset = Date_getset,
};

/* --- Module functions -------------------------------------------------------- */

static PyObject *is_long_year(PyObject *module, PyObject *arg) {
    (void)module;
    int32_t year;
    if (int32_arg(arg, "year", &year) < 0) return NULL;
    return PyBool_FromLong(is_long_zun_year(year));
}

/* --- Arrays ----------------------------------------------------------------- */

/* A 1-D, C-contiguous buffer of native int32 (or, for an input, int64). */
static int integer_buffer(PyObject *obj, Py_buffer *view, int writable) {
    if (PyObject_GetBuffer(
            obj, view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT | (writable ? PyBUF_WRITABLE : 0)) < 0) {
        return -1;
    }
    const char *format = view->format;
    const int int32 = view->itemsize == 4 && strcmp(format, "i") == 0;
    const int int64 = view->itemsize == 8 && (strcmp(format, "l") == 0 || strcmp(format, "q") == 0);
    if (view->ndim != 1 || !(int32 || (int64 && !writable))) {
        PyBuffer_Release(view);
        PyErr_SetString(PyExc_TypeError, "expected a 1-D contiguous buffer of native int32");
        return -1;
    }
    return 0;
}

static int64_t element(const Py_buffer *view, Py_ssize_t i) {
    return view->itemsize == 8 ? ((const int64_t *)view->buf)[i] : ((const int32_t *)view->buf)[i];
}

/* An array conversion: run() converts the entries [begin, end) of the buffers. */
typedef struct Job {
    void (*run)(const struct Job *job, Py_ssize_t begin, Py_ssize_t end);
    Py_buffer views[6];
} Job;

/* from_jdn_array: views[0] the JDNs, views[1] ROW_FIELDS int32 for each. */
static void from_jdn_rows(const Job *job, Py_ssize_t begin, Py_ssize_t end) {
    int32_t *out = (int32_t *)job->views[1].buf + begin * ROW_FIELDS;
    for (Py_ssize_t i = begin; i < end; ++i, out += ROW_FIELDS) {
        zdate rec;
        const int32_t status = date_of_jdn(element(&job->views[0], i), &rec);
        const int ok = status == ERR_NONE;
        out[0] = ok ? rec.cycle : 0;
        out[1] = ok ? rec.year : 0;
        out[2] = ok ? rec.month : 0;
        out[3] = ok ? rec.day : 0;
        out[4] = status;
    }
}

/* to_jdn_array: views[0..3] cycle, year, month, day; views[4] and [5] the
 * int32 JDN and status. */
static void to_jdn_rows(const Job *job, Py_ssize_t begin, Py_ssize_t end) {
    const Py_buffer *v = job->views;
    int32_t *jdn = v[4].buf;
    int32_t *status = v[5].buf;
    for (Py_ssize_t i = begin; i < end; ++i) {
        zdate rec;
        status[i] = date_to_jdn(element(&v[0], i), element(&v[1], i), element(&v[2], i),
                                element(&v[3], i), &rec);
        jdn[i] = status[i] == ERR_NONE ? rec.jdn : 0;
    }
}

/* Each thread of an array conversion takes at least this many entries, so
 * that starting it costs little beside its work (some 2 ms). */
enum { MIN_SLICE = 1 << 16, MAX_THREADS = 64 };

#ifndef _WIN32
typedef struct {
    const Job *job;
    Py_ssize_t begin, end;
} Slice;

static void *run_slice(void *arg) {
    const Slice *slice = arg;
    slice->job->run(slice->job, slice->begin, slice->end);
    return NULL;
}
#endif

/* Runs a job over n entries on up to `threads` threads, the calling one
 * included. The engine keeps no state, so calls on different records may run
 * at once; each entry has its own record. A thread that cannot be started
 * leaves its slice to the calling thread. */
static void run_job(const Job *job, Py_ssize_t n, Py_ssize_t threads) {
#ifndef _WIN32
    Py_ssize_t count = n / MIN_SLICE;
    if (count > threads) count = threads;
    if (count > MAX_THREADS) count = MAX_THREADS;
    if (count > 1) {
        Slice slices[MAX_THREADS];
        pthread_t ids[MAX_THREADS];
        int started[MAX_THREADS];
        for (Py_ssize_t i = 0; i < count; ++i) {
            slices[i] = (Slice){job, n / count * i, i + 1 == count ? n : n / count * (i + 1)};
            started[i] = i > 0 && pthread_create(&ids[i], NULL, run_slice, &slices[i]) == 0;
        }
        for (Py_ssize_t i = 0; i < count; ++i) {
            if (!started[i]) run_slice(&slices[i]);
        }
        for (Py_ssize_t i = 1; i < count; ++i) {
            if (started[i]) pthread_join(ids[i], NULL);
        }
        return;
    }
#else
    (void)threads;
#endif
    job->run(job, 0, n);
}

/* Takes the buffers (inputs first, then `outputs` writable ones), checks that
 * each holds `per_entry[i]` int32 or int64 for every entry of the first, and
 * runs the job without the interpreter's lock. */
static PyObject *run_array_job(Job *job, PyObject *const *objects, int inputs, int outputs,
                               const Py_ssize_t *per_entry, Py_ssize_t threads) {
    int held = 0;
    for (; held < inputs + outputs; ++held) {
        if (integer_buffer(objects[held], &job->views[held], held >= inputs) < 0) break;
    }
    if (held == inputs + outputs) {
        const Py_ssize_t n = job->views[0].shape[0];
        int fits = 1;
        for (int i = 0; i < held; ++i) fits = fits && job->views[i].shape[0] == n * per_entry[i];
        if (!fits) {
            PyErr_SetString(PyExc_ValueError, "the buffers do not match in length");
        } else {
            Py_BEGIN_ALLOW_THREADS;
            run_job(job, n, threads);
            Py_END_ALLOW_THREADS;
        }
    }
    for (int i = 0; i < held; ++i) PyBuffer_Release(&job->views[i]);
    if (PyErr_Occurred()) return NULL;
    Py_RETURN_NONE;
}

/* _from_jdn_into(jdns, rows, threads) */
static PyObject *from_jdn_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *objects[2];
    Py_ssize_t threads;
    if (!PyArg_ParseTuple(args, "OOn:_from_jdn_into", &objects[0], &objects[1], &threads)) {
        return NULL;
    }
    static const Py_ssize_t per_entry[2] = {1, ROW_FIELDS};
    Job job = {.run = from_jdn_rows};
    return run_array_job(&job, objects, 1, 1, per_entry, threads);
}

/* _to_jdn_into(cycle, year, month, day, jdn, status, threads) */
static PyObject *to_jdn_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *objects[6];
    Py_ssize_t threads;
    if (!PyArg_ParseTuple(args, "OOOOOOn:_to_jdn_into", &objects[0], &objects[1], &objects[2],
                          &objects[3], &objects[4], &objects[5], &threads)) {
        return NULL;
    }
    static const Py_ssize_t per_entry[6] = {1, 1, 1, 1, 1, 1};
    Job job = {.run = to_jdn_rows};
    return run_array_job(&job, objects, 4, 2, per_entry, threads);
}

static PyObject *set_error_class(PyObject *module, PyObject *cls) {
    (void)module;
    if (!PyType_Check(cls) ||
        !PyType_IsSubtype((PyTypeObject *)cls, (PyTypeObject *)PyExc_ValueError)) {
        return PyErr_Format(PyExc_TypeError, "the error class must derive from ValueError");
    }
    Py_XSETREF(zun_error_class, Py_NewRef(cls));
    Py_RETURN_NONE;
}

static PyMethodDef module_methods[] = {
    {"is_long_year", is_long_year, METH_O,
     "is_long_year($module, year, /)\n--\n\nTrue when the year (1 to 1689) has 13 months; "
     "False when it has 12 or lies outside the cycle."},
    {"_from_jdn_into", from_jdn_into, METH_VARARGS, NULL},
    {"_to_jdn_into", to_jdn_into, METH_VARARGS, NULL},
    {"_set_error_class", set_error_class, METH_O, NULL},
    {NULL, NULL, 0, NULL},
};

static struct PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    .m_name = "zun._zun",
    .m_doc = "The zun calendar's engine, compiled in; use the package zun.",
    .m_size = -1,
    .m_methods = module_methods,
};

/* PyModule_AddObjectRef, taking the reference to obj in every case. */
static int add_object(PyObject *module, const char *name, PyObject *obj) {
    const int result = PyModule_AddObjectRef(module, name, obj);
    Py_XDECREF(obj);
    return result;
}

/* The status list of zun.h and the formatter's failures of zun_format.h. */
typedef struct {
    int value;
    const char *name;
    const char *message;
} Code;
#define ZUN_CODE_(value, name, message) {value, #name, message},
static const Code status_codes[] = {ZUN_STATUS_LIST(ZUN_CODE_)};
static const Code format_errors[] = {ZUN_FORMAT_ERROR_LIST(ZUN_CODE_)};
#undef ZUN_CODE_
#define CODE_COUNT(codes) ((Py_ssize_t)(sizeof(codes) / sizeof((codes)[0])))

/* A list of codes as the attribute ((value, name, message), ...), and each
 * code as a constant. */
static int add_codes(PyObject *module, const char *attribute, const Code *codes, Py_ssize_t n) {
    PyObject *list = PyTuple_New(n);
    if (list == NULL) return -1;
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject *item = Py_BuildValue("(iss)", codes[i].value, codes[i].name, codes[i].message);
        if (item == NULL || PyModule_AddIntConstant(module, codes[i].name, codes[i].value) < 0) {
            Py_XDECREF(item);
            Py_DECREF(list);
            return -1;
        }
        PyTuple_SET_ITEM(list, i, item);
    }
    return add_object(module, attribute, list);
}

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

PyMODINIT_FUNC PyInit__zun(void) {
    PyDateTime_IMPORT;
    if (PyDateTimeAPI == NULL || read_datetime_years() < 0) return NULL;
    if (PyType_Ready(&DateType) < 0) return NULL;
    /* Positional patterns: case zun.Date(5, 540, m, d). */
    PyObject *match_args = Py_BuildValue("(ssss)", "cycle", "year", "month", "day");
    if (match_args == NULL ||
        PyDict_SetItemString(DateType.tp_dict, "__match_args__", match_args) < 0) {
        Py_XDECREF(match_args);
        return NULL;
    }
    Py_DECREF(match_args);
    PyType_Modified(&DateType);

    PyObject *module = PyModule_Create(&module_def);
    if (module == NULL) return NULL;
    if (PyModule_AddType(module, &DateType) < 0 ||
        add_codes(module, "_STATUS", status_codes, CODE_COUNT(status_codes)) < 0 ||
        add_codes(module, "_FORMAT_ERRORS", format_errors, CODE_COUNT(format_errors)) < 0 ||
        add_object(module, "__version__",
                   PyUnicode_FromFormat("%d.%d.%d", ZUN_VERSION_MAJOR, ZUN_VERSION_MINOR,
                                        ZUN_VERSION_PATCH)) < 0) {
        Py_DECREF(module);
        return NULL;
    }
    return module;
}
