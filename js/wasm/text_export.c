/*
 * The date text in the wasm module: zun_write_date_text of zun_text.h, the one
 * writer of "cycle-year-month-day" ("5-565-12-17", "-5-540-1-1"), so that a
 * JavaScript date prints as the text that every host writes and reads back.
 * It is static inline in its header; this is the function of the module that
 * calls it. out is an address in the module's memory with room for size bytes.
 */
#include <stddef.h>
#include <stdint.h>

#include "zun.h"
#include "zun_text.h"

size_t zun_wasm_write_date_text(char *out, size_t size, int32_t cycle, int32_t year, int32_t month,
                                int32_t day);

/* zun_write_date_text of the four fields, any 32-bit values (the date of any
 * 32-bit JDN among them, beyond the cycles that the conversions take): the
 * text's length, its NUL not counted; 0, writing nothing, where out has room
 * for fewer than ZUN_DATE_TEXT_SIZE bytes, the most that a text takes. */
size_t zun_wasm_write_date_text(char *out, size_t size, int32_t cycle, int32_t year, int32_t month,
                                int32_t day) {
    zdate rec;
    if (size < ZUN_DATE_TEXT_SIZE) return 0;
    rec.cycle = cycle;
    rec.year = year;
    rec.month = month;
    rec.day = day;
    return zun_write_date_text(out, &rec);
}
