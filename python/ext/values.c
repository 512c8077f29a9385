/*
 * Python values as the engine takes them: integers read into 32 bits, a
 * status raised as zun.ZunError, and the two conversions that single dates
 * and arrays share.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "zun_module.h"

PyObject *zun_error_class;

PyObject *raise_zun_error(int32_t status, PyObject *detail) {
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
    if (rec->jdn != jdn) return ERR_CYCLE_RANGE;
    jdn_to_zdate(rec);
    if (rec->cycle < -ZUN_MAX_CYCLE || rec->cycle > ZUN_MAX_CYCLE) return ERR_CYCLE_RANGE;
    return ERR_NONE;
}

int32_t date_to_jdn(int64_t cycle, int64_t year, int64_t month, int64_t day, zdate *rec) {
    rec->cycle = saturate(cycle);
    rec->year = saturate(year);
    rec->month = saturate(month);
    rec->day = saturate(day);
    zdate_to_jdn(rec);
    return rec->valid == 1 ? ERR_NONE : rec->error;
}
