// The functions of the interface, the six and the calendar arithmetic after
// them: each forwards to the engine function of the same name. The engine calls only the engine;
// nothing but these definitions has C linkage, and only they are exported (zun.map, zun.def).
#include "arithmetic.hpp"
#include "common_era.hpp"
#include "date_text.hpp"
#include "day_number.hpp"
#include "rules.hpp"
#include "zun.h"
#include "zun_format.h"
#include "zun_parse.h"

namespace engine = zun::engine;

extern "C" {

ZUN_API std::int32_t zdate_str_to_zdate(const char *text, zdate *rec) {
    return engine::zdate_str_to_zdate(text, rec);
}

ZUN_API std::int32_t zdate_to_ce_date(zdate *rec, std::int32_t *ce_year, std::int32_t *ce_month,
                                      std::int32_t *ce_day) {
    return engine::zdate_to_ce_date(rec, ce_year, ce_month, ce_day);
}

ZUN_API std::int32_t zdate_to_jdn(zdate *rec) { return engine::zdate_to_jdn(rec); }

ZUN_API std::int32_t zmonth_length(zdate *rec) { return engine::zmonth_length(rec); }

ZUN_API std::int32_t is_long_zun_year(std::int32_t year) { return engine::is_long_zun_year(year); }

ZUN_API std::int32_t jdn_to_zdate(zdate *rec) { return engine::jdn_to_zdate(rec); }

ZUN_API std::int32_t zdate_add_days(zdate *rec, std::int32_t days) {
    return engine::zdate_add_days(rec, days);
}

ZUN_API std::int32_t zdate_add_months(zdate *rec, std::int32_t months) {
    return engine::zdate_add_months(rec, months);
}

ZUN_API std::int32_t zdate_add_years(zdate *rec, std::int32_t years) {
    return engine::zdate_add_years(rec, years);
}

ZUN_API std::int32_t zdate_months_between(zdate *from, zdate *to, std::int32_t *months) {
    return engine::zdate_months_between(from, to, months);
}

ZUN_API std::int32_t zdate_years_between(zdate *from, zdate *to, std::int32_t *years) {
    return engine::zdate_years_between(from, to, years);
}

// The header-only formatter behind an exported name: its one implementation.
ZUN_API std::int32_t zdate_format(char *out, std::int32_t size, const char *pattern,
                                  const zdate *rec) {
    return zun_format(out, size > 0 ? static_cast<std::size_t>(size) : 0, pattern, rec);
}

// The header-only pattern reader behind exported names: its one implementation.
ZUN_API std::int32_t zdate_parse(const char *text, const char *pattern, zdate *rec) {
    return zun_parse(text, pattern, rec);
}

ZUN_API std::int32_t zdate_parse_message(char *out, std::int32_t size, const char *text,
                                         const char *pattern) {
    return static_cast<std::int32_t>(
        zun_parse_describe(out, size > 0 ? static_cast<std::size_t>(size) : 0, text, pattern));
}

// The one description of a refused date behind an exported name.
ZUN_API std::int32_t zdate_describe(char *out, std::int32_t size, const zdate *rec) {
    return static_cast<std::int32_t>(
        zun_describe(out, size > 0 ? static_cast<std::size_t>(size) : 0, rec));
}

}  // extern "C"
