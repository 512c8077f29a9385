/*
 * Python values as the engine takes them: integers read into 32 bits (or 64,
 * for counts and the entries of a list), a bool of any kind refused as no
 * number, a status raised as zun.ZunError, and the two conversions that
 * single dates and arrays share.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <string.h>

#include "zun_module.h"
#include "zun_text.h"

PyObject *zun_error_class;

PyObject *raise_zun_error_saying(int32_t status, PyObject *detail, PyObject *message) {
    if (detail == NULL || message == NULL) {
        Py_XDECREF(detail);
        Py_XDECREF(message);
        return NULL;
    }
    if (zun_error_class == NULL) {
        Py_DECREF(detail);
        Py_DECREF(message);
        return PyErr_Format(PyExc_ImportError, "zun._zun is used without the package zun");
    }
    PyObject *error = PyObject_CallFunction(zun_error_class, "iOO", (int)status, detail, message);
    Py_DECREF(detail);
    Py_DECREF(message);
    if (error != NULL) {
        PyErr_SetObject(zun_error_class, error);
        Py_DECREF(error);
    }
    return NULL;
}

PyObject *raise_zun_error(int32_t status, PyObject *detail) {
    return raise_zun_error_saying(status, detail, Py_NewRef(Py_None));
}

PyObject *raise_refusal(const zdate *rec, PyObject *detail) {
    if (detail == NULL) return NULL; /* its error is set */
    if (zun_status_name(rec->error) == NULL) return raise_zun_error(rec->error, detail);
    char words[ZUN_MESSAGE_SIZE];
    const size_t length = zun_describe(words, sizeof words, rec);
    return raise_zun_error_saying(rec->error, detail,
                                  PyUnicode_FromStringAndSize(words, (Py_ssize_t)length));
}

/* Python's bool is an int, and numpy's bool_ has __index__: both would pass
 * for 0 and 1. A type is taken for a bool type by its name, without its
 * module ("numpy.bool_", numpy 2's "numpy.bool"), its own or a base's. */
int is_truth_value(PyObject *obj) {
    if (PyBool_Check(obj)) return 1;
    PyObject *mro = Py_TYPE(obj)->tp_mro;
    if (mro == NULL || !PyTuple_Check(mro)) return 0;
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(mro); ++i) {
        const char *name = ((PyTypeObject *)PyTuple_GET_ITEM(mro, i))->tp_name;
        const char *dot = strrchr(name, '.');
        if (dot != NULL) name = dot + 1;
        if (strcmp(name, "bool") == 0 || strcmp(name, "bool_") == 0) return 1;
    }
    return 0;
}

int is_integer(PyObject *obj) {
    return PyLong_CheckExact(obj) || (PyIndex_Check(obj) && !is_truth_value(obj));
}

PyObject *as_index(PyObject *obj, const char *what) {
    if (PyLong_CheckExact(obj)) return Py_NewRef(obj);
    if (!is_integer(obj)) {
        return PyErr_Format(PyExc_TypeError, "%s must be an int, not %.64s", what,
                            Py_TYPE(obj)->tp_name);
    }
    return PyNumber_Index(obj);
}

int int64_value(PyObject *obj, int64_t *out) {
    if (!is_integer(obj)) return 0;
    PyObject *index = PyNumber_Index(obj);
    if (index == NULL) return -1;
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(index, &overflow);
    Py_DECREF(index);
    if (value == -1 && PyErr_Occurred()) return -1;
    *out = overflow > 0 ? INT64_MAX : (overflow < 0 ? INT64_MIN : (int64_t)value);
    return 1;
}

int int32_arg(PyObject *obj, const char *what, int32_t *out) {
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

/* A wider number then fails the calendar's range checks like any other
 * out-of-range value, with the same status. */
int32_t saturate(int64_t value) {
    if (value < INT32_MIN) return INT32_MIN;
    if (value > INT32_MAX) return INT32_MAX;
    return (int32_t)value;
}

/* A JDN beyond 32 bits lies outside the cycles too. */
int32_t date_of_jdn(int64_t jdn, zdate *rec) {
    rec->jdn = saturate(jdn);
    if (rec->jdn == jdn) {
        jdn_to_zdate(rec);
        if (rec->cycle >= -ZUN_MAX_CYCLE && rec->cycle <= ZUN_MAX_CYCLE) return ERR_NONE;
    }
    rec->valid = 0;
    rec->error = ERR_CYCLE_RANGE;
    return ERR_CYCLE_RANGE;
}

int32_t date_to_jdn(int64_t cycle, int64_t year, int64_t month, int64_t day, zdate *rec) {
    rec->cycle = saturate(cycle);
    rec->year = saturate(year);
    rec->month = saturate(month);
    rec->day = saturate(day);
    zdate_to_jdn(rec);
    return rec->valid == 1 ? ERR_NONE : rec->error;
}
