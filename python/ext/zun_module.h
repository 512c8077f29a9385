/*
 * The pieces of zun._zun that its files share. The module is cut by concern:
 *
 *   _zun.c             the entry: registers the others, the status codes, the version
 *   values.c           Python integers read into 32 or 64 bits (no bool of any kind),
 *                      ZunError, a date of a JDN or fields
 *   date.c             the type zun.Date: construction, datetime, order, hash, repr
 *   date_text.c        Date.parse (strictly, leniently or by a pattern) and Date.format
 *   date_arithmetic.c  days, months and years added, replace, weekdays, the ends of
 *                      months and years, whole months and years between dates
 *   arrays.c           the numpy array functions, and the threads they run on
 *   array_text.c       arrays of texts and of Python objects (zun.pandas' columns)
 *
 * Everything calls the engine through the exported functions of zun.h and
 * its header-only helpers. Names here have external linkage inside the
 * module only: the module is built with hidden symbols and exports just its
 * entry point. Each file includes Python.h first, as Python asks, and
 * datetime.h keeps its C API in a static variable of each file that includes
 * it, so each file that uses it imports it itself.
 */
#ifndef ZUN_MODULE_H
#define ZUN_MODULE_H

#ifndef PY_SSIZE_T_CLEAN
#define PY_SSIZE_T_CLEAN
#endif
#include <Python.h>
#include <stdint.h>

#include "zun.h"

/* --- values.c -------------------------------------------------------------- */

/* The class zun.ZunError, defined in Python and handed over at import. */
extern PyObject *zun_error_class;

/* Raises zun.ZunError(status, detail); detail is a new reference to a str,
 * or NULL with an error set. Returns NULL. */
PyObject *raise_zun_error(int32_t status, PyObject *detail);

/* Raises zun.ZunError(status, detail, message): message a new reference to
 * the str that says why, in place of the status's own words, or to None for
 * those; NULL for either with an error set. Returns NULL. */
PyObject *raise_zun_error_saying(int32_t status, PyObject *detail, PyObject *message);

/* Raises zun.ZunError for a record that the library refused, with the status
 * it holds and the words of zun_describe (zun_text.h) that every host gives
 * ("day 31 is outside 1 to 30, the days of month 1 of year 540"); a code of
 * the formatter's list (ERR_TEXT_FORM) keeps its own message. detail as for
 * raise_zun_error. Returns NULL. */
PyObject *raise_refusal(const zdate *rec, PyObject *detail);

/* Whether obj is a truth value, which is no number of the calendar: a bool,
 * or an object whose type (or a base of it) is a bool type of another
 * library, such as numpy.bool_, which has __index__. */
int is_truth_value(PyObject *obj);

/* Whether obj is taken as an integer: an int or an object with __index__
 * (numpy's integers), not a truth value. */
int is_integer(PyObject *obj);

/* The integer value of obj as an int: a new reference, or NULL with
 * TypeError naming `what` when obj is no integer. */
PyObject *as_index(PyObject *obj, const char *what);

/* Reads obj (an int or an object with __index__, not a truth value) as a
 * signed 32-bit integer. Returns 0, or -1 with TypeError or OverflowError
 * naming `what`: a wider value is never cut to 32 bits. */
int int32_arg(PyObject *obj, const char *what, int32_t *out);

/* Reads an integer (as is_integer tells), beyond 64 bits as the nearest
 * 64-bit value: every such value lies beyond the calendar's reach alike.
 * Returns 1 with the value, 0 when obj is no integer (nothing raised), or -1
 * with an error that its __index__ raised. */
int int64_value(PyObject *obj, int64_t *out);

/* The nearest 32-bit value. */
int32_t saturate(int64_t value);

/* Fills rec with the date of a JDN and converts it back. Returns ERR_NONE,
 * or ERR_CYCLE_RANGE for a JDN outside cycles -ZUN_MAX_CYCLE to ZUN_MAX_CYCLE,
 * which rec then holds as the library holds a refusal (valid 0, error), with
 * the date of the JDN when it fits in 32 bits. */
int32_t date_of_jdn(int64_t jdn, zdate *rec);

/* Fills rec with a date and converts it as zdate_to_jdn does. Returns
 * ERR_NONE, or the status it is refused with. */
int32_t date_to_jdn(int64_t cycle, int64_t year, int64_t month, int64_t day, zdate *rec);

/* --- date.c ---------------------------------------------------------------- */

/* clang-format off */
typedef struct {
    PyObject_HEAD
    zdate rec; /* accepted by zdate_to_jdn: day_of_cycle and jdn are filled */
} DateObject;
/* clang-format on */

extern PyTypeObject DateType;

#define DATE(obj) (&((DateObject *)(obj))->rec)

/* Imports datetime's C API for date.c and readies zun.Date with the methods
 * of its own; the other files' methods are added to it after. */
int date_type_ready(void);

/* The date as text: "5-540-1-1", which Date.parse reads back. */
PyObject *date_text(const zdate *rec);

/* A new zun.Date of a record accepted by zdate_to_jdn. */
PyObject *new_date(const zdate *rec);

/* The Date of the fields, or ZunError with the status it is refused with. */
PyObject *date_from_fields(int32_t cycle, int32_t year, int32_t month, int32_t day);

/* --- date_text.c ----------------------------------------------------------- */

/* A bad input for messages: the repr of at most its first bytes. */
PyObject *shown_text(const char *bytes, Py_ssize_t size, int is_str);

/* Date.parse, Date.format and __format__. */
extern PyMethodDef date_text_methods[];

/* --- date_arithmetic.c ----------------------------------------------------- */

/* Imports datetime's C API for date_arithmetic.c. */
int date_arithmetic_ready(void);

/* d + timedelta or int, d - timedelta or int, d2 - d1. */
extern PyNumberMethods date_number_methods;

/* The methods and attributes of Date that move dates and find days. */
extern PyMethodDef date_arithmetic_methods[];
extern PyGetSetDef date_arithmetic_getset[];

/* months_between and years_between. */
extern PyMethodDef date_arithmetic_functions[];

/* The status of the date that a count reached before it was moved to fit
 * (zdate_add_months or zdate_add_years returned 2): `to`'s month (`from`'s
 * when years were added) with `from`'s day, judged as zdate_to_jdn judges
 * it. Fills unmoved with it. */
int32_t unmoved_status(const zdate *from, const zdate *to, int years, zdate *unmoved);

/* --- arrays.c -------------------------------------------------------------- */

/* The buffers that the array functions take: int32 or int64 (read), int32,
 * int64, bool (one byte: numpy's bool or uint8) and Python objects, each
 * read or written. */
typedef enum {
    ARRAY_INTEGERS,
    ARRAY_INT32,
    ARRAY_INT32_OUT,
    ARRAY_INT64,
    ARRAY_INT64_OUT,
    ARRAY_FLAGS,
    ARRAY_FLAGS_OUT,
    ARRAY_OBJECTS,
    ARRAY_OBJECTS_OUT,
} ArrayKind;

/* Takes obj's buffer as a 1-D C-contiguous one of that kind. Returns 0, or
 * -1 with TypeError. */
int array_buffer(PyObject *obj, Py_buffer *view, ArrayKind kind);

/* The entry i of an int32 or int64 buffer. */
int64_t array_integer(const Py_buffer *view, Py_ssize_t i);

/* The units of a count added to dates. */
enum { ARRAY_DAYS, ARRAY_MONTHS, ARRAY_YEARS };

enum { ARRAY_VIEWS = 6 };

/* An array conversion: run() converts the entries [begin, end) of the
 * buffers and returns the first it refused, or -1. It runs without the
 * interpreter's lock, on several threads at once. */
typedef struct ArrayJob {
    Py_ssize_t (*run)(const struct ArrayJob *job, Py_ssize_t begin, Py_ssize_t end);
    Py_buffer views[ARRAY_VIEWS];
    int op;        /* what the job computes: a field, a unit */
    int clamp;     /* moving dates: 1 to keep a date moved to fit, 0 to refuse it */
    int64_t scale; /* datetime64: ticks a day */
    void *data;    /* the job's own */
} ArrayJob;

/* Runs a job over the entries [begin, end), on up to `threads` threads for a
 * large array; returns the first entry refused, or -1. Call it without the
 * interpreter's lock. */
Py_ssize_t run_array_slices(const ArrayJob *job, Py_ssize_t begin, Py_ssize_t end,
                            Py_ssize_t threads);

/* _integers_into, _from_jdn_into, _to_jdn_into, _add_months_into, and the
 * columns' _jdns_into, _fields_into, _move_into, _between_into,
 * _datetime64_into and _to_datetime64_into. */
extern PyMethodDef array_functions[];

/* Adds _FIELDS, the names of _fields_into's fields by their codes. */
int add_array_names(PyObject *module);

/* --- array_text.c ---------------------------------------------------------- */

/* _objects_into, _texts_into and _dates_into. */
extern PyMethodDef array_text_functions[];

#endif
