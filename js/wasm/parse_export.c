/*
 * Reading dates in the wasm module: a date text read strictly or as the
 * library reads it (zdate_str_to_zdate, then zun_check_text_form of
 * zun_parse.h), a date read by a pattern (zun_parse), and the words of a
 * refusal (zun_parse_describe, zun_gregorian_hint), so that JavaScript reads
 * and says what every host does. Those are static inline in their headers;
 * these are the functions of the module that call them. Addresses are in the
 * module's memory; text and pattern are NUL-ended UTF-8 texts, out has room
 * for size bytes.
 */
#include <stddef.h>
#include <stdint.h>

#include "zun.h"
#include "zun_parse.h"

/* How JavaScript reads a Gregorian date or date-time that a text gives: the
 * package's parseGregorian. */
#define ZUN_WASM_GREGORIAN_ADVICE "use parseGregorian(text)"

int32_t zun_wasm_read_date_text(const char *text, zdate *rec, int32_t strict);
int32_t zun_wasm_parse(const char *text, const char *pattern, zdate *rec);
size_t zun_wasm_parse_describe(char *out, size_t size, const char *text, const char *pattern);
size_t zun_wasm_gregorian_hint(char *out, size_t size, const char *text);

/* zdate_str_to_zdate, and with strict 1 zun_check_text_form after it in the
 * same call: rec->valid (1, or 0 with rec->error the status). */
int32_t zun_wasm_read_date_text(const char *text, zdate *rec, int32_t strict) {
    zdate_str_to_zdate(text, rec);
    if (strict) zun_check_text_form(text, rec);
    return rec->valid;
}

/* zun_parse: 1 with the date in rec, or 0 with rec->error the status. */
int32_t zun_wasm_parse(const char *text, const char *pattern, zdate *rec) {
    return zun_parse(text, pattern, rec);
}

/* zun_parse_describe: the length of the message, 0 when the text reads. */
size_t zun_wasm_parse_describe(char *out, size_t size, const char *text, const char *pattern) {
    return zun_parse_describe(out, size, text, pattern);
}

/* zun_gregorian_hint with the package's advice: the length of the hint, 0
 * when the text is no Gregorian date or date-time. */
size_t zun_wasm_gregorian_hint(char *out, size_t size, const char *text) {
    return zun_gregorian_hint(out, size, text, ZUN_WASM_GREGORIAN_ADVICE);
}
