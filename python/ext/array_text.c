/*
 * Arrays of texts and of Python objects, for the pandas columns of zun.pandas:
 * date texts and the other values of a column read into JDNs, and JDNs
 * written as date texts, by a pattern (zun_format of zun_format.h) or as
 * zun.Date objects. The engine's work runs on the threads of arrays.c without
 * the interpreter's lock; only the Python objects are touched with it, a
 * chunk of entries at a time, so that the scratch space stays small.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <math.h>
#include <string.h>

#include "zun_format.h"
#include "zun_module.h"
#include "zun_parse.h"
#include "zun_text.h"

/* Entries handled between two takings of the interpreter's lock. */
enum { CHUNK = 1 << 19 };

/* The room of each text written without the lock: every date text fits
 * (17 bytes at most for a date of the cycles); a longer text by a pattern is
 * written again with the lock. */
enum { SLOT = ZUN_DATE_TEXT_SIZE };

/* Reads a date text as Date.parse does: the library's reading, then (strict
 * 1) the form that zun_check_text_form judges, then the cycles that convert.
 * A NUL inside the text is refused rather than read up to. Returns ERR_NONE
 * with rec filled, or the status it is refused with. */
static int32_t read_text(const char *bytes, Py_ssize_t size, int strict, zdate *rec) {
    if (memchr(bytes, 0, (size_t)size) != NULL) return ERR_TEXT_FORM;
    if (zdate_str_to_zdate(bytes, rec) != 1) return rec->error;
    if (strict && zun_check_text_form(bytes, rec) != 1) return rec->error;
    return date_to_jdn(rec->cycle, rec->year, rec->month, rec->day, rec);
}

/* A text found in an entry, read without the lock: its bytes belong to obj,
 * held meanwhile. */
typedef struct {
    const char *bytes;
    Py_ssize_t size;
    PyObject *obj;
} Text;

/* The chunk of texts of a job: texts[i - first] for the entry i. */
typedef struct {
    Text *texts;
    Py_ssize_t first;
    int strict;
} Texts;

/* views[1] and [2] the int32 JDN and the flags of the entries missing or
 * refused; job->data the chunk's texts. Returns the first entry refused. */
static Py_ssize_t text_rows(const ArrayJob *job, Py_ssize_t begin, Py_ssize_t end) {
    const Texts *chunk = job->data;
    int32_t *jdn = job->views[1].buf;
    uint8_t *mask = job->views[2].buf;
    Py_ssize_t refused = -1;
    for (Py_ssize_t i = begin; i < end; ++i) {
        const Text *text = &chunk->texts[i - chunk->first];
        if (text->obj == NULL) continue;
        zdate rec;
        const int ok = read_text(text->bytes, text->size, chunk->strict, &rec) == ERR_NONE;
        jdn[i] = ok ? rec.jdn : 0;
        mask[i] = !ok;
        if (!ok && refused < 0) refused = i;
    }
    return refused;
}

/* What an entry of a column of objects is. */
typedef enum { ENTRY_DATE, ENTRY_MISSING, ENTRY_REFUSED, ENTRY_TEXT, ENTRY_WRONG } Entry;

/* Judges one entry with the lock: a zun.Date, a JDN (an integer, as is_integer
 * takes it), a date text (str, bytes or another buffer), or missing: None, a
 * float NaN or one of `missing` (pandas' NA and NaT). An ASCII str or a bytes
 * object is left to be read without the lock (ENTRY_TEXT, text filled, obj
 * not yet held); any other text is read now, as Date.parse reads it. -1 with
 * an error set. */
static int judge_entry(PyObject *item, PyObject *missing, int strict, int32_t *jdn, Text *text) {
    if (item == Py_None || (PyFloat_Check(item) && isnan(PyFloat_AS_DOUBLE(item)))) {
        return ENTRY_MISSING;
    }
    for (Py_ssize_t k = 0; k < PyTuple_GET_SIZE(missing); ++k) {
        if (item == PyTuple_GET_ITEM(missing, k)) return ENTRY_MISSING;
    }
    if (PyObject_TypeCheck(item, &DateType)) {
        *jdn = DATE(item)->jdn;
        return ENTRY_DATE;
    }
    if (PyUnicode_Check(item) && PyUnicode_IS_ASCII(item)) {
        text->bytes = PyUnicode_AsUTF8AndSize(item, &text->size);
        return text->bytes == NULL ? -1 : ENTRY_TEXT;
    }
    if (PyBytes_Check(item)) {
        text->bytes = PyBytes_AS_STRING(item);
        text->size = PyBytes_GET_SIZE(item);
        return ENTRY_TEXT;
    }
    if (is_integer(item)) {
        int64_t value = 0;
        if (int64_value(item, &value) < 0) return -1;
        if (value < ZUN_MIN_JDN || value > ZUN_MAX_JDN) return ENTRY_REFUSED;
        *jdn = (int32_t)value;
        return ENTRY_DATE;
    }
    if (!PyUnicode_Check(item) && !PyObject_CheckBuffer(item)) return ENTRY_WRONG;
    /* A str of other characters goes as UTF-8 with surrogateescape, a buffer
     * as its bytes, as Date.parse sends them. */
    PyObject *data = PyUnicode_Check(item)
                         ? PyUnicode_AsEncodedString(item, "utf-8", "surrogateescape")
                         : PyBytes_FromObject(item);
    if (data == NULL) return -1;
    zdate rec;
    const int32_t status = read_text(PyBytes_AS_STRING(data), PyBytes_GET_SIZE(data), strict, &rec);
    Py_DECREF(data);
    if (status != ERR_NONE) return ENTRY_REFUSED;
    *jdn = rec.jdn;
    return ENTRY_DATE;
}

/* _objects_into(values, missing, strict, jdn, mask, threads): the entries of
 * a 1-D object array read into JDNs, a flag for each that is missing or
 * refused; texts read strictly (strict 1) or as the library reads them.
 * Returns (the first entry refused, the first of no type that names a date),
 * each -1 when there is none. */
static PyObject *objects_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *objects[3], *missing;
    int strict;
    Py_ssize_t threads;
    if (!PyArg_ParseTuple(args, "OO!pOOn:_objects_into", &objects[0], &PyTuple_Type, &missing,
                          &strict, &objects[1], &objects[2], &threads)) {
        return NULL;
    }
    ArrayJob job = {.run = text_rows};
    static const ArrayKind kinds[3] = {ARRAY_OBJECTS, ARRAY_INT32_OUT, ARRAY_FLAGS_OUT};
    int held = 0;
    for (; held < 3; ++held) {
        if (array_buffer(objects[held], &job.views[held], kinds[held]) < 0) break;
    }
    Text *texts = NULL;
    Py_ssize_t refused = -1, wrong = -1;
    if (held == 3) {
        const Py_ssize_t n = job.views[0].shape[0];
        if (job.views[1].shape[0] != n || job.views[2].shape[0] != n) {
            PyErr_SetString(PyExc_ValueError, "the buffers do not match in length");
        } else if ((texts = PyMem_Malloc(sizeof(Text) * (size_t)(n < CHUNK ? n + 1 : CHUNK))) ==
                   NULL) {
            PyErr_NoMemory();
        }
        PyObject *const *items = job.views[0].buf;
        int32_t *jdn = job.views[1].buf;
        uint8_t *mask = job.views[2].buf;
        Texts chunk = {texts, 0, strict};
        job.data = &chunk;
        for (Py_ssize_t first = 0; texts != NULL && first < n; first += CHUNK) {
            const Py_ssize_t last = n - first < CHUNK ? n : first + CHUNK;
            chunk.first = first;
            Py_ssize_t i = first;
            for (; i < last; ++i) {
                Text *text = &texts[i - first];
                text->obj = NULL;
                jdn[i] = 0;
                const int entry = judge_entry(items[i], missing, strict, &jdn[i], text);
                if (entry < 0) break;
                mask[i] = entry != ENTRY_DATE;
                if (entry == ENTRY_TEXT) text->obj = Py_NewRef(items[i]);
                if (entry == ENTRY_REFUSED && refused < 0) refused = i;
                if (entry == ENTRY_WRONG && wrong < 0) wrong = i;
            }
            Py_ssize_t refused_text = -1;
            if (i == last) {
                Py_BEGIN_ALLOW_THREADS;
                refused_text = run_array_slices(&job, first, last, threads);
                Py_END_ALLOW_THREADS;
            }
            for (Py_ssize_t k = first; k < i; ++k) Py_XDECREF(texts[k - first].obj);
            if (i < last) break;
            if (refused_text >= 0 && (refused < 0 || refused_text < refused))
                refused = refused_text;
        }
    }
    PyMem_Free(texts);
    for (int i = 0; i < held; ++i) PyBuffer_Release(&job.views[i]);
    if (PyErr_Occurred()) return NULL;
    return Py_BuildValue("(nn)", refused, wrong);
}

/* Texts written without the lock: views[0] the JDNs, views[1] the flags of
 * the missing ones; job->data the chunk's slots and lengths. */
typedef struct {
    const char *pattern; /* NULL for the date text */
    char *slots;         /* SLOT bytes for each entry of the chunk */
    int32_t *lengths;    /* each text's whole length, or minus its failure */
    Py_ssize_t first;
} Written;

static Py_ssize_t written_rows(const ArrayJob *job, Py_ssize_t begin, Py_ssize_t end) {
    const Written *chunk = job->data;
    const int32_t *jdns = job->views[0].buf;
    const uint8_t *mask = job->views[1].buf;
    for (Py_ssize_t i = begin; i < end; ++i) {
        const Py_ssize_t k = i - chunk->first;
        if (mask[i]) continue;
        zdate rec;
        date_of_jdn(jdns[i], &rec);
        char *slot = chunk->slots + k * SLOT;
        chunk->lengths[k] = chunk->pattern == NULL ? (int32_t)zun_write_date_text(slot, &rec)
                                                   : zun_format(slot, SLOT, chunk->pattern, &rec);
    }
    return -1;
}

/* _texts_into(jdns, mask, pattern, out, missing, threads): the date text of
 * each JDN (pattern None) or the text a pattern writes of it, as str into the
 * object array out; `missing` where the mask is set. ZunError for a bad
 * pattern; returns the first entry whose date the pattern cannot write (%i
 * before 1 March -4800), which is left missing, or -1. */
static PyObject *texts_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *objects[3], *pattern, *missing;
    Py_ssize_t threads;
    if (!PyArg_ParseTuple(args, "OOOOOn:_texts_into", &objects[0], &objects[1], &pattern,
                          &objects[2], &missing, &threads)) {
        return NULL;
    }
    Written chunk = {NULL, NULL, NULL, 0};
    int ascii = 1;
    if (pattern != Py_None) {
        if (!PyUnicode_Check(pattern)) {
            return PyErr_Format(PyExc_TypeError, "a pattern must be str, not %.64s",
                                Py_TYPE(pattern)->tp_name);
        }
        Py_ssize_t size;
        chunk.pattern = PyUnicode_AsUTF8AndSize(pattern, &size);
        if (chunk.pattern == NULL) return NULL;
        if (memchr(chunk.pattern, 0, (size_t)size) != NULL) {
            return PyErr_Format(PyExc_ValueError, "a pattern holds no NUL character");
        }
        const int failure = zun_format_check(chunk.pattern);
        if (failure != 0) {
            PyObject *shown = shown_text(chunk.pattern, size, 1);
            return raise_zun_error(
                -failure, shown == NULL ? NULL : PyUnicode_FromFormat("pattern %U", shown));
        }
        /* The text is the pattern's bytes and ASCII. */
        ascii = PyUnicode_IS_ASCII(pattern) != 0;
    }
    ArrayJob job = {.run = written_rows, .data = &chunk};
    static const ArrayKind kinds[3] = {ARRAY_INT32, ARRAY_FLAGS, ARRAY_OBJECTS_OUT};
    int held = 0;
    for (; held < 3; ++held) {
        if (array_buffer(objects[held], &job.views[held], kinds[held]) < 0) break;
    }
    Py_ssize_t failed = -1;
    if (held == 3) {
        const Py_ssize_t n = job.views[0].shape[0];
        const size_t room = (size_t)(n < CHUNK ? n + 1 : CHUNK);
        if (job.views[1].shape[0] != n || job.views[2].shape[0] != n) {
            PyErr_SetString(PyExc_ValueError, "the buffers do not match in length");
        } else if ((chunk.slots = PyMem_Malloc(room * SLOT)) == NULL ||
                   (chunk.lengths = PyMem_Malloc(room * sizeof(int32_t))) == NULL) {
            PyErr_NoMemory();
        }
        const int32_t *jdns = job.views[0].buf;
        const uint8_t *mask = job.views[1].buf;
        PyObject **out = job.views[2].buf;
        for (Py_ssize_t first = 0; !PyErr_Occurred() && first < n; first += CHUNK) {
            const Py_ssize_t last = n - first < CHUNK ? n : first + CHUNK;
            chunk.first = first;
            Py_BEGIN_ALLOW_THREADS;
            run_array_slices(&job, first, last, threads);
            Py_END_ALLOW_THREADS;
            for (Py_ssize_t i = first; i < last; ++i) {
                const Py_ssize_t k = i - first;
                int32_t length = chunk.lengths[k];
                const char *bytes = chunk.slots + k * SLOT;
                char whole[ZUN_FORMAT_MAX_TEXT + 1];
                PyObject *text;
                if (mask[i] || length < 0) {
                    if (!mask[i] && failed < 0) failed = i;
                    text = Py_NewRef(missing);
                } else {
                    if (length >= SLOT) {
                        /* Too long for its slot: written again, whole. */
                        zdate rec;
                        date_of_jdn(jdns[i], &rec);
                        length = zun_format(whole, sizeof whole, chunk.pattern, &rec);
                        bytes = whole;
                    }
                    if (ascii) {
                        text = PyUnicode_New(length, 127);
                        if (text != NULL) memcpy(PyUnicode_DATA(text), bytes, (size_t)length);
                    } else {
                        text = PyUnicode_DecodeUTF8(bytes, length, "strict");
                    }
                    if (text == NULL) break;
                }
                PyObject *old = out[i];
                out[i] = text;
                Py_XDECREF(old);
            }
        }
    }
    PyMem_Free(chunk.slots);
    PyMem_Free(chunk.lengths);
    for (int i = 0; i < held; ++i) PyBuffer_Release(&job.views[i]);
    if (PyErr_Occurred()) return NULL;
    return PyLong_FromSsize_t(failed);
}

/* _dates_into(jdns, mask, out, missing): a zun.Date for each JDN into the
 * object array out, `missing` where the mask is set. */
static PyObject *dates_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *objects[3], *missing;
    if (!PyArg_ParseTuple(args, "OOOO:_dates_into", &objects[0], &objects[1], &objects[2],
                          &missing)) {
        return NULL;
    }
    Py_buffer views[3];
    static const ArrayKind kinds[3] = {ARRAY_INT32, ARRAY_FLAGS, ARRAY_OBJECTS_OUT};
    int held = 0;
    for (; held < 3; ++held) {
        if (array_buffer(objects[held], &views[held], kinds[held]) < 0) break;
    }
    if (held == 3) {
        const Py_ssize_t n = views[0].shape[0];
        const int32_t *jdns = views[0].buf;
        const uint8_t *mask = views[1].buf;
        PyObject **out = views[2].buf;
        if (views[1].shape[0] != n || views[2].shape[0] != n) {
            PyErr_SetString(PyExc_ValueError, "the buffers do not match in length");
        }
        for (Py_ssize_t i = 0; !PyErr_Occurred() && i < n; ++i) {
            zdate rec;
            PyObject *date = mask[i] || date_of_jdn(jdns[i], &rec) != ERR_NONE ? Py_NewRef(missing)
                                                                               : new_date(&rec);
            if (date == NULL) break;
            PyObject *old = out[i];
            out[i] = date;
            Py_XDECREF(old);
        }
    }
    for (int i = 0; i < held; ++i) PyBuffer_Release(&views[i]);
    if (PyErr_Occurred()) return NULL;
    Py_RETURN_NONE;
}

PyMethodDef array_text_functions[] = {
    {"_objects_into", objects_into, METH_VARARGS, NULL},
    {"_texts_into", texts_into, METH_VARARGS, NULL},
    {"_dates_into", dates_into, METH_VARARGS, NULL},
    {NULL, NULL, 0, NULL},
};
