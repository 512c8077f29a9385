// zun date <-> day of cycle <-> Julian Day Number.
#pragma once

#include <cstdint>

#include "rules.hpp"
#include "status.hpp"
#include "zun.h"

namespace zun::engine {

// Cycles on the JDN line: cycle q begins on JDN EPOCH_JDN + q * CYCLE_DAYS.
inline constexpr std::int32_t EPOCH_JDN = -829029;  // day 1 of month 1 of year 1 of cycle 0
inline constexpr std::int32_t MAX_CYCLE = 3300;     // conversions to JDN accept -3300 to 3300

// Validates rec and stores its day within the cycle in day_of_cycle; yields
// that count (1 to CYCLE_DAYS), or 0 when the date is refused. The days
// before the year and before the month come from the tables of rules.hpp.
// Inline, as zdate_to_jdn, so that the interface and the Gregorian
// conversion compile both into their own code.
inline std::int32_t zdate_to_day_of_cycle(zdate *rec) {
    if (validate_zdate(rec) == 0) [[unlikely]] {
        return 0;  // the record carries the fault
    }
    const std::int32_t leap = table_leap(rec->year);
    rec->day_of_cycle = table_days_before_year(rec->year) +
                        table_days_before_month(rec->month, leap) + rec->day;  // [1, 616894]
    return rec->day_of_cycle;
}

// Turns day_of_cycle into year, month and day; yields the length of the
// month reached, or 0 (ERR_DAY_OF_CYCLE_RANGE) when the count is out of range.
std::int32_t day_of_cycle_to_zdate(zdate *rec);

// The JDN of rec's date (cycles -MAX_CYCLE to MAX_CYCLE), stored in jdn with
// the day count in day_of_cycle; 0 on failure.
inline std::int32_t zdate_to_jdn(zdate *rec) {
    if (rec->cycle < -MAX_CYCLE || rec->cycle > MAX_CYCLE) [[unlikely]] {
        return set_error(rec, ERR_CYCLE_RANGE);
    }
    // |cycle * CYCLE_DAYS| <= 2035750200 and base in [-2036579229, 2034921171]: 32 bits suffice.
    const std::int32_t base = EPOCH_JDN + rec->cycle * CYCLE_DAYS;
    const std::int32_t count = zdate_to_day_of_cycle(rec);
    if (rec->valid == 0) [[unlikely]] {
        rec->jdn = 0;
        return 0;
    }
    rec->jdn = base + count - 1;  // [-2036579229, 2035538064]
    return rec->jdn;
}

// The date of rec->jdn, for every 32-bit JDN; yields the month's length.
std::int32_t jdn_to_zdate(zdate *rec);

}  // namespace zun::engine
