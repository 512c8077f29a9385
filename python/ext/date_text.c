/*
 * Date texts for zun.Date: Date.parse reads one as zdate_str_to_zdate does,
 * Date.format writes the date by a pattern through zun_format of
 * zun_format.h, the formatter of every host.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <string.h>

#include "zun_format.h"
#include "zun_module.h"

/* A bad input is shown in a message by at most this many bytes of it (its
 * UTF-8, for a str), then SHOWN_MARK where it was cut. */
enum { SHOWN_BYTES = 64 };
#define SHOWN_MARK "..."

/* A bad text for messages, from its bytes (the UTF-8 of a str): the repr of
 * at most its first SHOWN_BYTES, cut before a UTF-8 sequence that would not
 * fit whole, then SHOWN_MARK if it was cut. */
PyObject *shown_text(const char *bytes, Py_ssize_t size, int is_str) {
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

PyMethodDef date_text_methods[] = {
    {"parse", Date_parse, METH_O | METH_CLASS,
     "parse($type, text, /)\n--\n\nReads a date text: \"5-540-1-1\", \"540-1-1\" (cycle 5) "
     "or \"-5-540-1-1\". A str is read as UTF-8 (with surrogateescape), bytes as they are."},
    {"format", Date_format, METH_O,
     "format($self, pattern, /)\n--\n\nThe date written by a pattern: \"%-d %B %Y\" gives "
     "\"1 Astarte 540\". The directives are those of every zun host (zun_format.h); "
     "ZunError for a bad pattern, and ERR_CE_RANGE for %i before 1 March -4800."},
    {"__format__", Date_format_spec, METH_O,
     "__format__($self, format_spec, /)\n--\n\nformat(date, pattern): as date.format(pattern); "
     "the empty spec gives str(date)."},
    {NULL, NULL, 0, NULL},
};
