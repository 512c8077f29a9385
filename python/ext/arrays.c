/*
 * The array functions of zun: numpy's buffers filled in one loop, without the
 * interpreter's lock and split among threads for a large array, with a status
 * recorded for each entry instead of raising. The Python side (zun/__init__.py,
 * zun/pandas.py) makes the arrays and hands them over; the entries of a list or
 * tuple are read here, one by one. array_text.c adds the arrays of texts and
 * Python objects, on the same threads.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <string.h>

#include "zun_gregorian.h"
#include "zun_module.h"
#ifndef _WIN32
#include <pthread.h>
#endif

/* The int32 fields of a row of from_jdn_array's result: cycle, year, month,
 * day, status. */
enum { ROW_FIELDS = 5 };

int array_buffer(PyObject *obj, Py_buffer *view, ArrayKind kind) {
    const int writable = kind == ARRAY_INT32_OUT || kind == ARRAY_INT64_OUT ||
                         kind == ARRAY_FLAGS_OUT || kind == ARRAY_OBJECTS_OUT;
    if (PyObject_GetBuffer(
            obj, view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT | (writable ? PyBUF_WRITABLE : 0)) < 0) {
        return -1;
    }
    const char *format = view->format;
    /* numpy writes a native type without its '@'; the struct module may name it. */
    if (format[0] == '@') ++format;
    const int int32 = view->itemsize == 4 && strcmp(format, "i") == 0;
    const int int64 = view->itemsize == 8 && (strcmp(format, "l") == 0 || strcmp(format, "q") == 0);
    const int flags = view->itemsize == 1 && (strcmp(format, "?") == 0 || strcmp(format, "B") == 0);
    const int objects =
        view->itemsize == (Py_ssize_t)sizeof(PyObject *) && strcmp(format, "O") == 0;
    static const char *const EXPECTED[] = {
        [ARRAY_INTEGERS] = "native int32 or int64",
        [ARRAY_INT32] = "native int32",
        [ARRAY_INT32_OUT] = "native int32",
        [ARRAY_INT64] = "native int64",
        [ARRAY_INT64_OUT] = "native int64",
        [ARRAY_FLAGS] = "bool",
        [ARRAY_FLAGS_OUT] = "bool",
        [ARRAY_OBJECTS] = "objects",
        [ARRAY_OBJECTS_OUT] = "objects",
    };
    int fits = 0;
    switch (kind) {
        case ARRAY_INTEGERS:
            fits = int32 || int64;
            break;
        case ARRAY_INT32:
        case ARRAY_INT32_OUT:
            fits = int32;
            break;
        case ARRAY_INT64:
        case ARRAY_INT64_OUT:
            fits = int64;
            break;
        case ARRAY_FLAGS:
        case ARRAY_FLAGS_OUT:
            fits = flags;
            break;
        case ARRAY_OBJECTS:
        case ARRAY_OBJECTS_OUT:
            fits = objects;
            break;
    }
    if (view->ndim != 1 || !fits) {
        PyBuffer_Release(view);
        PyErr_Format(PyExc_TypeError, "expected a 1-D contiguous buffer of %s", EXPECTED[kind]);
        return -1;
    }
    return 0;
}

int64_t array_integer(const Py_buffer *view, Py_ssize_t i) {
    return view->itemsize == 8 ? ((const int64_t *)view->buf)[i] : ((const int32_t *)view->buf)[i];
}

/* from_jdn_array: views[0] the JDNs, views[1] ROW_FIELDS int32 for each. */
static Py_ssize_t from_jdn_rows(const ArrayJob *job, Py_ssize_t begin, Py_ssize_t end) {
    int32_t *out = (int32_t *)job->views[1].buf + begin * ROW_FIELDS;
    for (Py_ssize_t i = begin; i < end; ++i, out += ROW_FIELDS) {
        zdate rec;
        const int32_t status = date_of_jdn(array_integer(&job->views[0], i), &rec);
        const int ok = status == ERR_NONE;
        out[0] = ok ? rec.cycle : 0;
        out[1] = ok ? rec.year : 0;
        out[2] = ok ? rec.month : 0;
        out[3] = ok ? rec.day : 0;
        out[4] = status;
    }
    return -1;
}

/* to_jdn_array: views[0..3] cycle, year, month, day; views[4] and [5] the
 * int32 JDN and status. */
static Py_ssize_t to_jdn_rows(const ArrayJob *job, Py_ssize_t begin, Py_ssize_t end) {
    const Py_buffer *v = job->views;
    int32_t *jdn = v[4].buf;
    int32_t *status = v[5].buf;
    for (Py_ssize_t i = begin; i < end; ++i) {
        zdate rec;
        status[i] = date_to_jdn(array_integer(&v[0], i), array_integer(&v[1], i),
                                array_integer(&v[2], i), array_integer(&v[3], i), &rec);
        jdn[i] = status[i] == ERR_NONE ? rec.jdn : 0;
    }
    return -1;
}

/* zdate_add_days for a count beyond 32 bits, in steps of at most 32 bits
 * the same way: each lands between the date and the one sought, so all of
 * them lie in the cycles when that one does. */
static int32_t add_days(zdate *rec, int64_t days) {
    int32_t result;
    do {
        const int32_t step = saturate(days); /* [INT32_MIN, INT32_MAX] */
        result = zdate_add_days(rec, step);
        days -= step;
    } while (result != 0 && days != 0);
    return result;
}

/* add_months_array and the columns' add_days, add_months and add_years:
 * views[0] the JDNs, views[1] the count to add to each (or one count for
 * all); views[2] and [3] the int32 JDN and status reached. job->op is the
 * unit (ARRAY_DAYS, ARRAY_MONTHS, ARRAY_YEARS). Returns the first entry
 * refused. */
static Py_ssize_t moved_rows(const ArrayJob *job, Py_ssize_t begin, Py_ssize_t end) {
    const Py_buffer *v = job->views;
    int32_t *jdn = v[2].buf;
    int32_t *status = v[3].buf;
    const int one_count = v[1].shape[0] == 1;
    Py_ssize_t refused = -1;
    for (Py_ssize_t i = begin; i < end; ++i) {
        zdate from, rec = {0};
        status[i] = date_of_jdn(array_integer(&v[0], i), &from);
        if (status[i] == ERR_NONE) {
            /* A count of months or years beyond 32 bits goes beyond the cycles
             * from any date, as its nearest 32-bit value does: the cycles hold
             * 137.9 million months. */
            const int64_t count = array_integer(&v[1], one_count ? 0 : i);
            rec = from;
            const int32_t result = job->op == ARRAY_DAYS ? add_days(&rec, count)
                                   : job->op == ARRAY_MONTHS
                                       ? zdate_add_months(&rec, saturate(count))
                                       : zdate_add_years(&rec, saturate(count));
            if (result == 0) {
                status[i] = rec.error;
            } else if (result == 2 && !job->clamp) {
                zdate unmoved;
                status[i] = unmoved_status(&from, &rec, job->op == ARRAY_YEARS, &unmoved);
            }
        }
        jdn[i] = status[i] == ERR_NONE ? rec.jdn : 0;
        if (status[i] != ERR_NONE && refused < 0) refused = i;
    }
    return refused;
}

/* The columns' JDNs: views[0] the values, views[1] a flag for each that is
 * missing already (or none), views[2] and [3] the int32 JDN and a flag for
 * each missing or refused: a value outside the JDNs of cycles -3300 to 3300.
 * Returns the first entry refused. */
static Py_ssize_t jdn_rows(const ArrayJob *job, Py_ssize_t begin, Py_ssize_t end) {
    const Py_buffer *v = job->views;
    const uint8_t *missing = v[1].buf;
    int32_t *jdn = v[2].buf;
    uint8_t *mask = v[3].buf;
    Py_ssize_t refused = -1;
    for (Py_ssize_t i = begin; i < end; ++i) {
        const int64_t value = array_integer(&v[0], i);
        const int absent = missing != NULL && missing[i];
        const int known = !absent && value >= ZUN_MIN_JDN && value <= ZUN_MAX_JDN;
        jdn[i] = known ? (int32_t)value : 0;
        mask[i] = !known;
        if (!known && !absent && refused < 0) refused = i;
    }
    return refused;
}

/* The fields of a column's dates, one a job (job->op): their names, in the
 * order of the codes. */
static const char *const FIELD_NAMES[] = {
    "cycle",        "year",         "month",   "day",         "day_of_cycle",
    "month_length", "is_long_year", "weekday", "day_of_year",
};
enum { FIELD_COUNT = sizeof FIELD_NAMES / sizeof FIELD_NAMES[0] };

/* views[0] the JDNs (of dates: a column holds only those), views[1] the
 * field of each, int32. */
static Py_ssize_t field_rows(const ArrayJob *job, Py_ssize_t begin, Py_ssize_t end) {
    const Py_buffer *v = job->views;
    int32_t *out = v[1].buf;
    for (Py_ssize_t i = begin; i < end; ++i) {
        zdate rec = {0};
        rec.jdn = (int32_t)array_integer(&v[0], i);
        const int32_t month_length = jdn_to_zdate(&rec);
        int32_t value = 0;
        switch (job->op) {
            case 0:
                value = rec.cycle;
                break;
            case 1:
                value = rec.year;
                break;
            case 2:
                value = rec.month;
                break;
            case 3:
                value = rec.day;
                break;
            case 4:
                value = rec.day_of_cycle;
                break;
            case 5:
                value = month_length;
                break;
            case 6:
                value = is_long_zun_year(rec.year);
                break;
            case 7: /* as datetime.date.weekday(): 0 is Monday */
                value = zun_weekday(rec.jdn) - 1;
                break;
            default:
                value = zun_day_of_year(&rec);
                break;
        }
        out[i] = value;
    }
    return -1;
}

/* The whole months (job->op 0) or years (1) from views[0]'s dates to
 * views[1]'s, into views[2]. Both are dates, so the library counts each. */
static Py_ssize_t between_rows(const ArrayJob *job, Py_ssize_t begin, Py_ssize_t end) {
    const Py_buffer *v = job->views;
    int32_t *out = v[2].buf;
    for (Py_ssize_t i = begin; i < end; ++i) {
        zdate from = {0}, to = {0};
        from.jdn = (int32_t)array_integer(&v[0], i);
        to.jdn = (int32_t)array_integer(&v[1], i);
        jdn_to_zdate(&from);
        jdn_to_zdate(&to);
        int32_t count = 0;
        if (job->op == 0) {
            zdate_months_between(&from, &to, &count);
        } else {
            zdate_years_between(&from, &to, &count);
        }
        out[i] = count;
    }
    return -1;
}

/* numpy's datetime64 units, by the codes that the Python side passes: the
 * calendar's years and months, weeks, days, and the parts of a day. */
enum { UNIT_YEARS, UNIT_MONTHS, UNIT_WEEKS, UNIT_DAYS, UNIT_PARTS_OF_DAY };
#define DATETIME64_NAT INT64_MIN

/* The days since 1970-01-01 of a datetime64 value, floored; 0 when they lie
 * beyond 64 bits or beyond the Gregorian years that zun_gregorian.h counts. */
static int datetime64_days(int64_t value, int unit, int64_t per_day, int64_t epoch, int64_t *days) {
    switch (unit) {
        case UNIT_YEARS:
        case UNIT_MONTHS: {
            /* Years or months since 1970, floored into a year and a month. */
            const int64_t months_per = unit == UNIT_YEARS ? 1 : 12;
            const int64_t year_offset =
                value >= 0 ? value / months_per : -((-(value + 1)) / months_per) - 1;
            const int32_t month = (int32_t)(value - year_offset * months_per) + 1; /* [1, 12] */
            if (year_offset > ZUN_GREGORIAN_MAX_YEAR - 1970 ||
                year_offset < -ZUN_GREGORIAN_MAX_YEAR - 1970) {
                return 0;
            }
            *days = zun_gregorian_to_jdn(1970 + year_offset, month, 1) - epoch;
            return 1;
        }
        case UNIT_WEEKS:
            if (value > INT64_MAX / 7 || value < INT64_MIN / 7) return 0;
            *days = value * 7;
            return 1;
        case UNIT_DAYS:
            *days = value;
            return 1;
        default:
            /* A day longer than 64 bits of ticks holds every value within a
             * day of the epoch (per_day 0). */
            if (per_day == 0) {
                *days = value < 0 ? -1 : 0;
            } else {
                *days = value >= 0 ? value / per_day : -((-(value + 1)) / per_day) - 1;
            }
            return 1;
    }
}

/* from_datetime64_array and the columns: views[0] the int64 values of
 * datetime64 of the unit job->op (ticks job->scale a day for the parts of a
 * day); views[1] and [2] the int32 JDN and status. NaT and a day before 1
 * March -4800 get ERR_CE_RANGE, a day after the last of cycle 3300
 * ERR_CYCLE_RANGE, as the Gregorian days of every host. Returns the first
 * entry refused that is not NaT. */
static Py_ssize_t datetime64_rows(const ArrayJob *job, Py_ssize_t begin, Py_ssize_t end) {
    const Py_buffer *v = job->views;
    const int64_t *values = v[0].buf;
    int32_t *jdn = v[1].buf;
    int32_t *status = v[2].buf;
    const int64_t epoch = zun_gregorian_to_jdn(1970, 1, 1);
    Py_ssize_t refused = -1;
    for (Py_ssize_t i = begin; i < end; ++i) {
        int64_t days = 0;
        int32_t s = ERR_CE_RANGE;
        if (values[i] != DATETIME64_NAT &&
            datetime64_days(values[i], job->op, job->scale, epoch, &days)) {
            if (days < ZUN_FIRST_CE_JDN - epoch) {
                s = ERR_CE_RANGE;
            } else if (days > ZUN_MAX_JDN - epoch) {
                s = ERR_CYCLE_RANGE;
            } else {
                s = ERR_NONE;
            }
        } else if (values[i] != DATETIME64_NAT) {
            s = values[i] < 0 ? ERR_CE_RANGE : ERR_CYCLE_RANGE;
        }
        status[i] = s;
        jdn[i] = s == ERR_NONE ? (int32_t)(days + epoch) : 0;
        if (s != ERR_NONE && values[i] != DATETIME64_NAT && refused < 0) refused = i;
    }
    return refused;
}

/* A column's dates as datetime64: views[0] the JDNs, views[1] a flag for
 * each missing one, views[2] the int64 ticks since 1970-01-01, job->scale a
 * day; NaT for a missing date and for one refused: a day before 1 March
 * -4800, which has no Gregorian date, or beyond the ticks of 64 bits. Returns
 * the first refused. */
static Py_ssize_t to_datetime64_rows(const ArrayJob *job, Py_ssize_t begin, Py_ssize_t end) {
    const Py_buffer *v = job->views;
    const int32_t *jdn = v[0].buf;
    const uint8_t *mask = v[1].buf;
    int64_t *out = v[2].buf;
    const int64_t epoch = zun_gregorian_to_jdn(1970, 1, 1);
    const int64_t per_day = job->scale;
    /* The days whose ticks fit, NaT excluded: [low, high]. */
    const int64_t high = INT64_MAX / per_day;
    const int64_t low = -high;
    Py_ssize_t refused = -1;
    for (Py_ssize_t i = begin; i < end; ++i) {
        const int64_t days = (int64_t)jdn[i] - epoch; /* within 32 bits and a bit */
        const int fits = jdn[i] >= ZUN_FIRST_CE_JDN && days >= low && days <= high;
        out[i] = !mask[i] && fits ? days * per_day : DATETIME64_NAT;
        if (!mask[i] && !fits && refused < 0) refused = i;
    }
    return refused;
}

/* Each thread of an array conversion takes at least this many entries, so
 * that starting it costs little beside its work (some 2 ms). */
enum { MIN_SLICE = 1 << 16, MAX_THREADS = 64 };

#ifndef _WIN32
typedef struct {
    const ArrayJob *job;
    Py_ssize_t begin, end;
    Py_ssize_t refused;
} Slice;

static void *run_slice(void *arg) {
    Slice *slice = arg;
    slice->refused = slice->job->run(slice->job, slice->begin, slice->end);
    return NULL;
}
#endif

/* Runs a job over the entries [begin, end) on up to `threads` threads, the
 * calling one included. The engine keeps no state, so calls on different
 * records may run at once; each entry has its own record. A thread that
 * cannot be started leaves its slice to the calling thread. */
Py_ssize_t run_array_slices(const ArrayJob *job, Py_ssize_t begin, Py_ssize_t end,
                            Py_ssize_t threads) {
#ifndef _WIN32
    const Py_ssize_t n = end - begin;
    Py_ssize_t count = n / MIN_SLICE;
    if (count > threads) count = threads;
    if (count > MAX_THREADS) count = MAX_THREADS;
    if (count > 1) {
        Slice slices[MAX_THREADS];
        pthread_t ids[MAX_THREADS];
        int started[MAX_THREADS];
        for (Py_ssize_t i = 0; i < count; ++i) {
            slices[i] = (Slice){job, begin + n / count * i,
                                i + 1 == count ? end : begin + n / count * (i + 1), -1};
            started[i] = i > 0 && pthread_create(&ids[i], NULL, run_slice, &slices[i]) == 0;
        }
        for (Py_ssize_t i = 0; i < count; ++i) {
            if (!started[i]) run_slice(&slices[i]);
        }
        Py_ssize_t refused = -1;
        for (Py_ssize_t i = 0; i < count; ++i) {
            if (i > 0 && started[i]) pthread_join(ids[i], NULL);
            if (refused < 0) refused = slices[i].refused;
        }
        return refused;
    }
#else
    (void)threads;
#endif
    return job->run(job, begin, end);
}

/* Takes the buffers (inputs first, then outputs, each of its kind), checks
 * that each holds `per_entry[i]` values for every entry of the first (a
 * per_entry of 0: one value, or one for each entry; of -1: one for each
 * entry, or None for no buffer at all), and runs the job without the
 * interpreter's lock. Returns the first entry refused (or -1) as an int when
 * the job refuses entries, else None; NULL with an error set. */
static PyObject *run_array_job(ArrayJob *job, PyObject *const *objects, int count,
                               const ArrayKind *kinds, const Py_ssize_t *per_entry,
                               Py_ssize_t threads, int refuses) {
    int obtained[ARRAY_VIEWS] = {0};
    int held = 0;
    for (; held < count; ++held) {
        if (objects[held] == Py_None && per_entry[held] < 0) {
            job->views[held].buf = NULL;
            continue;
        }
        if (array_buffer(objects[held], &job->views[held], kinds[held]) < 0) break;
        obtained[held] = 1;
    }
    Py_ssize_t refused = -1;
    if (held == count) {
        const Py_ssize_t n = job->views[0].shape[0];
        int fits = 1;
        for (int i = 0; i < count; ++i) {
            if (!obtained[i]) continue;
            const Py_ssize_t length = job->views[i].shape[0];
            fits = fits && (per_entry[i] == 0  ? length == 1 || length == n
                            : per_entry[i] < 0 ? length == n
                                               : length == n * per_entry[i]);
        }
        if (!fits) {
            PyErr_SetString(PyExc_ValueError, "the buffers do not match in length");
        } else {
            Py_BEGIN_ALLOW_THREADS;
            refused = run_array_slices(job, 0, n, threads);
            Py_END_ALLOW_THREADS;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (obtained[i]) PyBuffer_Release(&job->views[i]);
    }
    if (PyErr_Occurred()) return NULL;
    if (!refuses) Py_RETURN_NONE;
    return PyLong_FromSsize_t(refused);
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
    static const ArrayKind kinds[2] = {ARRAY_INTEGERS, ARRAY_INT32_OUT};
    static const Py_ssize_t per_entry[2] = {1, ROW_FIELDS};
    ArrayJob job = {.run = from_jdn_rows};
    return run_array_job(&job, objects, 2, kinds, per_entry, threads, 0);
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
    static const ArrayKind kinds[6] = {ARRAY_INTEGERS, ARRAY_INTEGERS,  ARRAY_INTEGERS,
                                       ARRAY_INTEGERS, ARRAY_INT32_OUT, ARRAY_INT32_OUT};
    static const Py_ssize_t per_entry[6] = {1, 1, 1, 1, 1, 1};
    ArrayJob job = {.run = to_jdn_rows};
    return run_array_job(&job, objects, 6, kinds, per_entry, threads, 0);
}

/* _move_into(jdns, counts, unit, clamp, jdn, status, threads): counts holds
 * one count for each JDN, or one for all; returns the first entry refused. */
static PyObject *move_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *objects[4];
    int unit, clamp;
    Py_ssize_t threads;
    if (!PyArg_ParseTuple(args, "OOipOOn:_move_into", &objects[0], &objects[1], &unit, &clamp,
                          &objects[2], &objects[3], &threads)) {
        return NULL;
    }
    if (unit < ARRAY_DAYS || unit > ARRAY_YEARS) {
        return PyErr_Format(PyExc_ValueError, "no unit %d", unit);
    }
    static const ArrayKind kinds[4] = {ARRAY_INTEGERS, ARRAY_INTEGERS, ARRAY_INT32_OUT,
                                       ARRAY_INT32_OUT};
    static const Py_ssize_t per_entry[4] = {1, 0, 1, 1};
    ArrayJob job = {.run = moved_rows, .op = unit, .clamp = clamp};
    return run_array_job(&job, objects, 4, kinds, per_entry, threads, 1);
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
    static const ArrayKind kinds[4] = {ARRAY_INTEGERS, ARRAY_INTEGERS, ARRAY_INT32_OUT,
                                       ARRAY_INT32_OUT};
    static const Py_ssize_t per_entry[4] = {1, 1, 1, 1};
    ArrayJob job = {.run = moved_rows, .op = ARRAY_MONTHS, .clamp = clamp};
    PyObject *refused = run_array_job(&job, objects, 4, kinds, per_entry, threads, 1);
    if (refused == NULL) return NULL;
    Py_DECREF(refused);
    Py_RETURN_NONE;
}

/* _jdns_into(values, missing, jdn, mask, threads): returns the first entry
 * refused, or -1. */
static PyObject *jdns_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *objects[4];
    Py_ssize_t threads;
    if (!PyArg_ParseTuple(args, "OOOOn:_jdns_into", &objects[0], &objects[1], &objects[2],
                          &objects[3], &threads)) {
        return NULL;
    }
    static const ArrayKind kinds[4] = {ARRAY_INTEGERS, ARRAY_FLAGS, ARRAY_INT32_OUT,
                                       ARRAY_FLAGS_OUT};
    static const Py_ssize_t per_entry[4] = {1, -1, 1, 1};
    ArrayJob job = {.run = jdn_rows};
    return run_array_job(&job, objects, 4, kinds, per_entry, threads, 1);
}

/* _fields_into(jdns, field, out, threads): field indexes _FIELDS. */
static PyObject *fields_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *objects[2];
    int field;
    Py_ssize_t threads;
    if (!PyArg_ParseTuple(args, "OiOn:_fields_into", &objects[0], &field, &objects[1], &threads)) {
        return NULL;
    }
    if (field < 0 || field >= FIELD_COUNT)
        return PyErr_Format(PyExc_ValueError, "no field %d", field);
    static const ArrayKind kinds[2] = {ARRAY_INTEGERS, ARRAY_INT32_OUT};
    static const Py_ssize_t per_entry[2] = {1, 1};
    ArrayJob job = {.run = field_rows, .op = field};
    return run_array_job(&job, objects, 2, kinds, per_entry, threads, 0);
}

/* _between_into(start, end, years, out, threads) */
static PyObject *between_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *objects[3];
    int years;
    Py_ssize_t threads;
    if (!PyArg_ParseTuple(args, "OOpOn:_between_into", &objects[0], &objects[1], &years,
                          &objects[2], &threads)) {
        return NULL;
    }
    static const ArrayKind kinds[3] = {ARRAY_INTEGERS, ARRAY_INTEGERS, ARRAY_INT32_OUT};
    static const Py_ssize_t per_entry[3] = {1, 1, 1};
    ArrayJob job = {.run = between_rows, .op = years};
    return run_array_job(&job, objects, 3, kinds, per_entry, threads, 0);
}

/* _datetime64_into(values, unit, ticks_per_day, jdn, status, threads): unit
 * 0 to 3 for numpy's "Y", "M", "W" and "D", 4 for a part of a day, of the
 * ticks a day given (0 when more than 64 bits hold); returns the first entry
 * refused that is not NaT. */
static PyObject *datetime64_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *objects[3];
    int unit;
    long long per_day;
    Py_ssize_t threads;
    if (!PyArg_ParseTuple(args, "OiLOOn:_datetime64_into", &objects[0], &unit, &per_day,
                          &objects[1], &objects[2], &threads)) {
        return NULL;
    }
    if (unit < UNIT_YEARS || unit > UNIT_PARTS_OF_DAY || per_day < 0 ||
        (unit == UNIT_PARTS_OF_DAY && per_day == 1)) {
        return PyErr_Format(PyExc_ValueError, "no datetime64 unit %d of %lld ticks a day", unit,
                            per_day);
    }
    static const ArrayKind kinds[3] = {ARRAY_INT64, ARRAY_INT32_OUT, ARRAY_INT32_OUT};
    static const Py_ssize_t per_entry[3] = {1, 1, 1};
    ArrayJob job = {.run = datetime64_rows, .op = unit, .scale = per_day};
    return run_array_job(&job, objects, 3, kinds, per_entry, threads, 1);
}

/* _to_datetime64_into(jdns, mask, ticks_per_day, out, threads): returns the
 * first entry refused. */
static PyObject *to_datetime64_into(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *objects[3];
    long long per_day;
    Py_ssize_t threads;
    if (!PyArg_ParseTuple(args, "OOLOn:_to_datetime64_into", &objects[0], &objects[1], &per_day,
                          &objects[2], &threads)) {
        return NULL;
    }
    if (per_day < 1) return PyErr_Format(PyExc_ValueError, "no unit of %lld ticks a day", per_day);
    static const ArrayKind kinds[3] = {ARRAY_INT32, ARRAY_FLAGS, ARRAY_INT64_OUT};
    static const Py_ssize_t per_entry[3] = {1, 1, 1};
    ArrayJob job = {.run = to_datetime64_rows, .scale = per_day};
    return run_array_job(&job, objects, 3, kinds, per_entry, threads, 1);
}

/* The names of the fields of _fields_into, by their codes. */
int add_array_names(PyObject *module) {
    PyObject *names = PyTuple_New(FIELD_COUNT);
    if (names == NULL) return -1;
    for (Py_ssize_t i = 0; i < FIELD_COUNT; ++i) {
        PyObject *name = PyUnicode_FromString(FIELD_NAMES[i]);
        if (name == NULL) {
            Py_DECREF(names);
            return -1;
        }
        PyTuple_SET_ITEM(names, i, name);
    }
    const int result = PyModule_AddObjectRef(module, "_FIELDS", names);
    Py_DECREF(names);
    return result;
}

PyMethodDef array_functions[] = {
    {"_integers_into", integers_into, METH_VARARGS, NULL},
    {"_from_jdn_into", from_jdn_into, METH_VARARGS, NULL},
    {"_to_jdn_into", to_jdn_into, METH_VARARGS, NULL},
    {"_add_months_into", add_months_into, METH_VARARGS, NULL},
    {"_move_into", move_into, METH_VARARGS, NULL},
    {"_jdns_into", jdns_into, METH_VARARGS, NULL},
    {"_fields_into", fields_into, METH_VARARGS, NULL},
    {"_between_into", between_into, METH_VARARGS, NULL},
    {"_datetime64_into", datetime64_into, METH_VARARGS, NULL},
    {"_to_datetime64_into", to_datetime64_into, METH_VARARGS, NULL},
    {NULL, NULL, 0, NULL},
};
