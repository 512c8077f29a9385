/*
 * Gregorian dates in the wasm module: the JDN of a Gregorian date and its
 * month lengths (zun_gregorian.h), and the strict reading of an ISO 8601 date
 * or date-time (zun_read_iso_date_time of zun_text.h), so that JavaScript
 * counts and reads Gregorian dates with the code of every other host. Those
 * are static inline in their headers; these are the functions of the module
 * that call them.
 * Addresses are in the module's memory; text is a NUL-ended UTF-8 text.
 */
#include <stdint.h>

#include "zun_gregorian.h"
#include "zun_text.h"

double zun_wasm_gregorian_to_jdn(int32_t year, int32_t month, int32_t day);
int32_t zun_wasm_gregorian_month_length(int32_t year, int32_t month);
int32_t zun_wasm_read_iso_date_time(const char *text, int32_t *year, int32_t *month, int32_t *day);

/* The reader caps a year's magnitude, so the year it gives fits in 32 bits. */
typedef char zun_wasm_iso_year_fits_
    [ZUN_ISO_YEAR_MAGNITUDE_CAP + ZUN_ISO_LEAP_CYCLE_YEARS <= INT32_MAX ? 1 : -1];

/* zun_gregorian_to_jdn of a date of a 32-bit year (its month and day those of
 * a Gregorian date). As a double: the JDN of a 32-bit year lies within
 * +-2^40, where a double is exact, and JavaScript takes it as a number. */
double zun_wasm_gregorian_to_jdn(int32_t year, int32_t month, int32_t day) {
    return (double)zun_gregorian_to_jdn(year, month, day);
}

/* zun_gregorian_month_length, 28 to 31; 0 for a month outside 1 to 12. */
int32_t zun_wasm_gregorian_month_length(int32_t year, int32_t month) {
    if (month < 1 || month > 12) return 0;
    return zun_gregorian_month_length(year, month);
}

/* zun_read_iso_date_time: 1 and the calendar date that the text writes
 * through the three pointers, or 0. */
int32_t zun_wasm_read_iso_date_time(const char *text, int32_t *year, int32_t *month, int32_t *day) {
    int64_t read_year = 0;
    if (!zun_read_iso_date_time(text, &read_year, month, day)) return 0;
    *year = (int32_t)read_year;
    return 1;
}
