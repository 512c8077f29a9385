/*
 * The formatter of zun_format.h in the wasm module: one more export beside the
 * six functions of the library, so that JavaScript writes dates by a pattern
 * with the same code as every other host. zun_format is static inline in its
 * header; this is the function of the module that calls it. Its arguments are
 * addresses in the module's memory: the text goes to out (size bytes at most,
 * ended by a NUL), the pattern is a NUL-ended UTF-8 text, rec a date record.
 * Returns the text's length, or minus the failure (zun_format's contract).
 */
#include "zun_format.h"

int zun_wasm_format(char *out, size_t size, const char *pattern, const zdate *rec);

int zun_wasm_format(char *out, size_t size, const char *pattern, const zdate *rec) {
    return zun_format(out, size, pattern, rec);
}
