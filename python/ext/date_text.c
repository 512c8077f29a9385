/*
 * Date texts for zun.Date: Date.parse reads a date text strictly (the form
 * [-]cycle-year-month-day or year-month-day, judged by zun_parse.h after
 * zdate_str_to_zdate), leniently as zdate_str_to_zdate alone reads it, or by
 * a pattern through zun_parse; Date.format writes the date by a pattern
 * through zun_format of zun_format.h, the formatter of every host.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <string.h>

#include "zun_format.h"
#include "zun_module.h"
#include "zun_parse.h"
#include "zun_text.h"

/* A bad input is shown in a message by at most this many bytes of it (its
 * UTF-8, for a str), then SHOWN_MARK where it was cut. */
enum { SHOWN_BYTES = 64 };
#define SHOWN_MARK "..."

/* The room of the messages of zun_parse.h: at most 159 bytes and a NUL. */
enum { PARSE_MESSAGE_SIZE = 160 };

/* How Python reads a Gregorian date, and a date and time, that a text gives:
 * the advice of the hint for a text that is one. */
#define GREGORIAN_DATE_ADVICE "use Date.from_date(datetime.date.fromisoformat(text))"
#define GREGORIAN_DATE_TIME_ADVICE "use Date.from_date(datetime.datetime.fromisoformat(text))"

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

/* The bytes of a date text, as a new bytes object: a str goes as UTF-8
 * (surrogateescape gives back the bytes of a command-line argument or file
 * name that was not UTF-8), bytes and other buffers as they are. NULL with
 * TypeError, or ValueError for a NUL: the engine reads up to the first NUL,
 * and refuses rather than read less. */
static PyObject *text_bytes(PyObject *text) {
    PyObject *data;
    if (PyUnicode_Check(text)) {
        data = PyUnicode_AsEncodedString(text, "utf-8", "surrogateescape");
    } else if (PyObject_CheckBuffer(text)) {
        data = PyBytes_FromObject(text);
    } else {
        return PyErr_Format(PyExc_TypeError, "a date text must be str or bytes, not %.64s",
                            Py_TYPE(text)->tp_name);
    }
    if (data != NULL && memchr(PyBytes_AS_STRING(data), 0, (size_t)PyBytes_GET_SIZE(data))) {
        Py_DECREF(data);
        return PyErr_Format(PyExc_ValueError, "a date text holds no NUL character");
    }
    return data;
}

/* The UTF-8 of a pattern, which must be a str: its bytes (held by the str)
 * and their count, or NULL with TypeError, or ValueError for a NUL, where
 * zun_format and zun_parse would stop. */
static const char *pattern_bytes(PyObject *pattern, Py_ssize_t *size) {
    if (!PyUnicode_Check(pattern)) {
        PyErr_Format(PyExc_TypeError, "a pattern must be str, not %.64s",
                     Py_TYPE(pattern)->tp_name);
        return NULL;
    }
    const char *bytes = PyUnicode_AsUTF8AndSize(pattern, size);
    if (bytes != NULL && memchr(bytes, 0, (size_t)*size) != NULL) {
        PyErr_Format(PyExc_ValueError, "a pattern holds no NUL character");
        return NULL;
    }
    return bytes;
}

/* A message of zun_parse.h or zun_format.h as a str, or None when none was
 * written (the status's own message then serves). */
static PyObject *message_of(const char *message, size_t length) {
    if (length == 0) Py_RETURN_NONE;
    if (length >= PARSE_MESSAGE_SIZE) length = PARSE_MESSAGE_SIZE - 1;
    return PyUnicode_DecodeUTF8(message, (Py_ssize_t)length, "surrogateescape");
}

/* The detail of a refused text: "date text '2026-12-25'", or the reading by a
 * pattern "text '1 Ast 540' by pattern '%d %b %Y'"; for a text that is a
 * Gregorian date, then "; " and zun_gregorian_hint's words. A new reference,
 * or NULL with an error set. */
static PyObject *refused_detail(PyObject *data, int is_str, const char *pattern,
                                Py_ssize_t pattern_size) {
    const char *bytes = PyBytes_AS_STRING(data);
    PyObject *shown = shown_text(bytes, PyBytes_GET_SIZE(data), is_str);
    if (shown == NULL) return NULL;
    PyObject *detail;
    if (pattern == NULL) {
        detail = PyUnicode_FromFormat("date text %U", shown);
    } else {
        PyObject *shown_pattern = shown_text(pattern, pattern_size, 1);
        detail = shown_pattern == NULL
                     ? NULL
                     : PyUnicode_FromFormat("text %U by pattern %U", shown, shown_pattern);
        Py_XDECREF(shown_pattern);
    }
    Py_DECREF(shown);
    /* A date alone reads by datetime.date, one with a time of day by datetime. */
    int64_t year;
    int32_t month, day;
    const int date_alone = zun_read_iso_date(bytes, &year, &month, &day);
    char hint[PARSE_MESSAGE_SIZE];
    const size_t length = zun_gregorian_hint(
        hint, sizeof hint, bytes, date_alone ? GREGORIAN_DATE_ADVICE : GREGORIAN_DATE_TIME_ADVICE);
    if (detail == NULL || length == 0) return detail;
    PyObject *words = PyUnicode_DecodeUTF8(hint, (Py_ssize_t)strlen(hint), "surrogateescape");
    PyObject *hinted = words == NULL ? NULL : PyUnicode_FromFormat("%U; %U", detail, words);
    Py_XDECREF(words);
    Py_DECREF(detail);
    return hinted;
}

/* A date text read strictly (strict 1) or as zdate_str_to_zdate reads it:
 * ERR_NONE and the date, or the status it is refused with. */
static int32_t read_date_text(const char *bytes, int strict, zdate *rec) {
    if (zdate_str_to_zdate(bytes, rec) != 1) return rec->error;
    if (strict && zun_check_text_form(bytes, rec) != 1) return rec->error;
    /* A text may name a cycle that does not convert; a Date always does. */
    return date_to_jdn(rec->cycle, rec->year, rec->month, rec->day, rec);
}

/* Date.parse(text, /, pattern=None, *, strict=True). */
static PyObject *Date_parse(PyObject *cls, PyObject *args, PyObject *kwds) {
    (void)cls;
    static char *keywords[] = {"", "pattern", "strict", NULL};
    PyObject *text, *pattern = Py_None;
    int strict = -1; /* -1: not given */
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "O|O$p:parse", keywords, &text, &pattern,
                                     &strict)) {
        return NULL;
    }
    const char *pattern_text = NULL;
    Py_ssize_t pattern_size = 0;
    if (pattern != Py_None) {
        if (strict == 0) {
            return PyErr_Format(PyExc_ValueError,
                                "strict=False reads a date text; a text read by a pattern "
                                "matches it whole");
        }
        pattern_text = pattern_bytes(pattern, &pattern_size);
        if (pattern_text == NULL) return NULL;
    }
    PyObject *data = text_bytes(text);
    if (data == NULL) return NULL;
    const char *bytes = PyBytes_AS_STRING(data);
    zdate rec;
    PyObject *result = NULL;
    if (pattern_text == NULL) {
        if (read_date_text(bytes, strict != 0, &rec) == ERR_NONE) {
            result = new_date(&rec);
        } else {
            raise_refusal(&rec, refused_detail(data, PyUnicode_Check(text), NULL, 0));
        }
    } else if (zun_parse(bytes, pattern_text, &rec) == 1) {
        result = new_date(&rec);
    } else {
        char message[PARSE_MESSAGE_SIZE];
        const size_t length = zun_parse_describe(message, sizeof message, bytes, pattern_text);
        raise_zun_error_saying(
            rec.error, refused_detail(data, PyUnicode_Check(text), pattern_text, pattern_size),
            message_of(message, length));
    }
    Py_DECREF(data);
    return result;
}

/* Date.format(pattern): the date written by a pattern, by zun_format. The
 * pattern goes as UTF-8, and the text comes back from it: every byte that no
 * directive writes is the pattern's own, and the directives write ASCII. */
static PyObject *Date_format(PyObject *self, PyObject *pattern) {
    Py_ssize_t size;
    const char *bytes = pattern_bytes(pattern, &size);
    if (bytes == NULL) return NULL;
    char text[ZUN_FORMAT_MAX_TEXT + 1];
    const int length = zun_format(text, sizeof text, bytes, DATE(self));
    if (length >= 0) return PyUnicode_DecodeUTF8(text, length, "strict");
    /* A bad pattern, said where it is, or %i of a day before 1 March -4800,
     * said of the date as the library refuses it. */
    char fault[ZUN_FORMAT_MAX_PATTERN_MESSAGE + 1];
    const size_t fault_length = zun_format_describe_pattern(fault, sizeof fault, bytes);
    PyObject *shown = shown_text(bytes, size, 1);
    PyObject *date = shown == NULL ? NULL : date_text(DATE(self));
    PyObject *detail = date == NULL ? NULL : PyUnicode_FromFormat("pattern %U for %U", shown, date);
    if (fault_length == 0) {
        zdate refused = *DATE(self);
        refused.valid = 0;
        refused.error = -length;
        raise_refusal(&refused, detail);
    } else {
        raise_zun_error_saying(-length, detail, message_of(fault, fault_length));
    }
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
    {"parse", (PyCFunction)(void (*)(void))Date_parse, METH_VARARGS | METH_KEYWORDS | METH_CLASS,
     "parse($type, text, /, pattern=None, *, strict=True)\n--\n\n"
     "Reads a date text: \"5-540-1-1\", \"540-1-1\" (cycle 5) or \"-5-540-1-1\", digits and "
     "'-' only (ZunError ERR_TEXT_FORM for another form that the library would read, such as "
     "\"540-1-1x\"); strict=False reads it as the library does. With a pattern, the text as "
     "Date.format writes it: parse(\"1 Astarte 540\", \"%-d %B %Y\"). A str is read as UTF-8 "
     "(with surrogateescape), bytes as they are."},
    {"format", Date_format, METH_O,
     "format($self, pattern, /)\n--\n\nThe date written by a pattern: \"%-d %B %Y\" gives "
     "\"1 Astarte 540\". The directives are those of every zun host (zun_format.h); "
     "ZunError for a bad pattern, and ERR_CE_RANGE for %i before 1 March -4800."},
    {"__format__", Date_format_spec, METH_O,
     "__format__($self, format_spec, /)\n--\n\nformat(date, pattern): as date.format(pattern); "
     "the empty spec gives str(date)."},
    {NULL, NULL, 0, NULL},
};
