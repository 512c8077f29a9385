/*
 * The header-only helpers of zun.h in the wasm module: zun_weekday,
 * zun_day_of_year and zun_months_in_year are static inline in the header, so
 * the module carries one function for each that calls it, and JavaScript gets
 * the week, the day of the year and the months of a year from the same code as
 * every other host. Their arguments and results are those of the helpers; rec
 * is the address of a date record in the module's memory.
 */
#include "zun.h"

int32_t zun_wasm_weekday(int32_t jdn);
int32_t zun_wasm_day_of_year(const zdate *rec);
int32_t zun_wasm_months_in_year(int32_t year);

int32_t zun_wasm_weekday(int32_t jdn) { return zun_weekday(jdn); }

int32_t zun_wasm_day_of_year(const zdate *rec) { return zun_day_of_year(rec); }

int32_t zun_wasm_months_in_year(int32_t year) { return zun_months_in_year(year); }
