/*
 * zun._zun: the zun calendar for Python, on the library's own engine compiled
 * into this module. Everything here calls the engine through the exported
 * functions of zun.h and takes its bounds and status codes from that header.
 *
 * This is the module's entry: it readies zun.Date with the methods of each
 * file that adds to it, registers the module's functions, and lists the
 * status codes and zun-convert's rule of input lines, which python3 -m zun
 * follows. zun_module.h says which file holds which concern.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "zun_lines.h"
#include "zun_format.h"
#include "zun_module.h"

static PyObject *is_long_year(PyObject *module, PyObject *arg) {
    (void)module;
    int32_t year;
    if (int32_arg(arg, "year", &year) < 0) return NULL;
    return PyBool_FromLong(is_long_zun_year(year));
}

/* _integer(value, what): value as an int, read as every integer argument is;
 * for the package's own arguments (threads=). */
static PyObject *integer(PyObject *module, PyObject *args) {
    (void)module;
    PyObject *value;
    const char *what;
    if (!PyArg_ParseTuple(args, "Os:_integer", &value, &what)) return NULL;
    return as_index(value, what);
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

/* The module's own functions; the others' are added to them at import. */
static PyMethodDef module_methods[] = {
    {"is_long_year", is_long_year, METH_O,
     "is_long_year($module, year, /)\n--\n\nTrue when the year (1 to 1689) has 13 months; "
     "False when it has 12 or lies outside the cycle."},
    {"_integer", integer, METH_VARARGS, NULL},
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

/* zun-convert's rule of input lines (zun_lines.h), for python3 -m zun. */
static int add_line_rule(PyObject *module) {
    if (PyModule_AddIntConstant(module, "_LINE_MAX_BYTES", ZUN_LINE_MAX_BYTES) < 0 ||
        PyModule_AddIntConstant(module, "_LINE_QUOTED_BYTES", ZUN_LINE_QUOTED_BYTES) < 0 ||
        PyModule_AddStringConstant(module, "_LINE_TOO_LONG", ZUN_LINE_TOO_LONG) < 0) {
        return -1;
    }
    return add_object(module, "_BYTE_ORDER_MARK", PyBytes_FromString(ZUN_BYTE_ORDER_MARK));
}

/* Adds methods (instance or class) and attributes of another file to a type
 * made ready. */
static int add_methods(PyTypeObject *type, PyMethodDef *methods) {
    for (PyMethodDef *method = methods; method->ml_name != NULL; ++method) {
        PyObject *descriptor = (method->ml_flags & METH_CLASS)
                                   ? PyDescr_NewClassMethod(type, method)
                                   : PyDescr_NewMethod(type, method);
        if (descriptor == NULL) return -1;
        const int result = PyDict_SetItemString(type->tp_dict, method->ml_name, descriptor);
        Py_DECREF(descriptor);
        if (result < 0) return -1;
    }
    return 0;
}

static int add_getset(PyTypeObject *type, PyGetSetDef *getset) {
    for (PyGetSetDef *item = getset; item->name != NULL; ++item) {
        PyObject *descriptor = PyDescr_NewGetSet(type, item);
        if (descriptor == NULL) return -1;
        const int result = PyDict_SetItemString(type->tp_dict, item->name, descriptor);
        Py_DECREF(descriptor);
        if (result < 0) return -1;
    }
    return 0;
}

/* zun.Date: the value (date.c), then its texts and its arithmetic. */
static int date_ready(void) {
    DateType.tp_as_number = &date_number_methods;
    if (date_type_ready() < 0 || date_arithmetic_ready() < 0 ||
        add_methods(&DateType, date_text_methods) < 0 ||
        add_methods(&DateType, date_arithmetic_methods) < 0 ||
        add_getset(&DateType, date_arithmetic_getset) < 0) {
        return -1;
    }
    PyType_Modified(&DateType);
    return 0;
}

PyMODINIT_FUNC PyInit__zun(void) {
    if (date_ready() < 0) return NULL;
    PyObject *module = PyModule_Create(&module_def);
    if (module == NULL) return NULL;
    if (PyModule_AddType(module, &DateType) < 0 ||
        PyModule_AddFunctions(module, date_arithmetic_functions) < 0 ||
        PyModule_AddFunctions(module, array_functions) < 0 ||
        PyModule_AddFunctions(module, array_text_functions) < 0 || add_array_names(module) < 0 ||
        add_codes(module, "_STATUS", status_codes, CODE_COUNT(status_codes)) < 0 ||
        add_codes(module, "_FORMAT_ERRORS", format_errors, CODE_COUNT(format_errors)) < 0 ||
        add_line_rule(module) < 0 ||
        add_object(module, "__version__",
                   PyUnicode_FromFormat("%d.%d.%d", ZUN_VERSION_MAJOR, ZUN_VERSION_MINOR,
                                        ZUN_VERSION_PATCH)) < 0) {
        Py_DECREF(module);
        return NULL;
    }
    return module;
}
