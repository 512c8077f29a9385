/*
 * The array functions of zun: numpy's buffers filled in one loop, without the
 * interpreter's lock and split among threads for a large array, with a status
 * recorded for each entry instead of raising. The Python side (zun/__init__.py)
 * makes the arrays and hands them over; the entries of a list or tuple are read
 * here, one by one.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <string.h>

#include "zun_module.h"
#ifndef _WIN32
#include <pthread.h>
#endif

/* The int32 fields of a row of from_jdn_array's result: cycle, year, month,
 * day, status. */
enum { ROW_FIELDS = 5 };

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
    int clamp; /* add_months_into: 1 to keep a date moved to fit, 0 to refuse it */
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

/* add_months_into: views[0] the JDNs, views[1] the months to add to each;
 * views[2] and [3] the int32 JDN and status reached. */
static void add_months_rows(const Job *job, Py_ssize_t begin, Py_ssize_t end) {
    const Py_buffer *v = job->views;
    int32_t *jdn = v[2].buf;
    int32_t *status = v[3].buf;
    for (Py_ssize_t i = begin; i < end; ++i) {
        zdate from, rec = {0};
        status[i] = date_of_jdn(element(&v[0], i), &from);
        if (status[i] == ERR_NONE) {
            /* A count beyond 32 bits goes beyond the cycles from any date, as
             * its nearest 32-bit value does: the cycles hold 137.9 million months. */
            rec = from;
            const int32_t result = zdate_add_months(&rec, saturate(element(&v[1], i)));
            if (result == 0) {
                status[i] = rec.error;
            } else if (result == 2 && !job->clamp) {
                zdate unmoved;
                status[i] = unmoved_status(&from, &rec, 0, &unmoved);
            }
        }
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

/* _integers_into(values, out): the entries of a list or tuple read one by one
 * into out, a 1-D int64 buffer of their number, each as a single date reads
 * an integer, so that one beyond 64 bits (its nearest 64-bit value) is judged
 * as out of range alone, and a bool of any kind is none. numpy would make an
 * object or float64 array of such a list, or take its bools for 0 and 1.
 * Returns None, or the index of the first entry that is no integer. */
static PyObject *integers_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *values, *out;
    if (!PyArg_ParseTuple(args, "OO:_integers_into", &values, &out)) return NULL;
    if (!PyList_Check(values) && !PyTuple_Check(values)) {
        return PyErr_Format(PyExc_TypeError, "expected a list or a tuple, not %.64s",
                            Py_TYPE(values)->tp_name);
    }
    /* A tuple holds its entries while their __index__ runs, whatever it does
     * to the list. */
    PyObject *entries = PySequence_Tuple(values);
    if (entries == NULL) return NULL;
    Py_buffer view;
    if (PyObject_GetBuffer(out, &view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT | PyBUF_WRITABLE) < 0) {
        Py_DECREF(entries);
        return NULL;
    }
    PyObject *result = NULL;
    const Py_ssize_t n = PyTuple_GET_SIZE(entries);
    if (view.ndim != 1 || view.itemsize != 8 ||
        (strcmp(view.format, "l") != 0 && strcmp(view.format, "q") != 0) || view.shape[0] != n) {
        PyErr_SetString(PyExc_TypeError, "expected a 1-D int64 buffer of the list's length");
    } else {
        int64_t *into = view.buf;
        Py_ssize_t i = 0;
        for (; i < n; ++i) {
            const int found = int64_value(PyTuple_GET_ITEM(entries, i), &into[i]);
            if (found < 0 && PyErr_ExceptionMatches(PyExc_TypeError)) {
                PyErr_Clear(); /* an __index__ that takes no such value (numpy's arrays) */
            } else if (found < 0) {
                break;
            }
            if (found != 1) {
                result = PyLong_FromSsize_t(i);
                break;
            }
        }
        if (i == n) result = Py_NewRef(Py_None);
    }
    PyBuffer_Release(&view);
    Py_DECREF(entries);
    return result;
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

/* _add_months_into(jdns, counts, jdn, status, clamp, threads) */
static PyObject *add_months_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *objects[4];
    int clamp;
    Py_ssize_t threads;
    if (!PyArg_ParseTuple(args, "OOOOpn:_add_months_into", &objects[0], &objects[1], &objects[2],
                          &objects[3], &clamp, &threads)) {
        return NULL;
    }
    static const Py_ssize_t per_entry[4] = {1, 1, 1, 1};
    Job job = {.run = add_months_rows, .clamp = clamp};
    return run_array_job(&job, objects, 2, 2, per_entry, threads);
}

PyMethodDef array_functions[] = {
    {"_integers_into", integers_into, METH_VARARGS, NULL},
    {"_from_jdn_into", from_jdn_into, METH_VARARGS, NULL},
    {"_to_jdn_into", to_jdn_into, METH_VARARGS, NULL},
    {"_add_months_into", add_months_into, METH_VARARGS, NULL},
    {NULL, NULL, 0, NULL},
};
