/*
 * The formatter of zun_format.h in the wasm module, so that JavaScript writes
 * dates by a pattern, and says what is wrong with a pattern, with the same code
 * as every other host. zun_format and zun_format_describe_pattern are static
 * inline in their header; these are the functions of the module that call
 * them. Their arguments are addresses in the module's memory: a text goes to
 * out (size bytes at most, ended by a NUL), the pattern is a NUL-ended UTF-8
 * text, rec a date record.
 */
#include "zun_format.h"

int zun_wasm_format(char *out, size_t size, const char *pattern, const zdate *rec);
size_t zun_wasm_describe_pattern(char *out, size_t size, const char *pattern);

/* zun_format: the text's length, or minus the failure. */
int zun_wasm_format(char *out, size_t size, const char *pattern, const zdate *rec) {
    return zun_format(out, size, pattern, rec);
}

/* zun_format_describe_pattern: the message's length, 0 for a good pattern. */
size_t zun_wasm_describe_pattern(char *out, size_t size, const char *pattern) {
    return zun_format_describe_pattern(out, size, pattern);
}
