// zun date <-> day of cycle <-> Julian Day Number.
#pragma once

#include <cstdint>

#include "zun.h"

namespace zun::engine {

// Cycles on the JDN line: cycle q begins on JDN EPOCH_JDN + q * CYCLE_DAYS.
inline constexpr std::int32_t EPOCH_JDN = -829029;  // day 1 of month 1 of year 1 of cycle 0
inline constexpr std::int32_t MAX_CYCLE = 3300;     // conversions to JDN accept -3300 to 3300

// The JDN of day 1 of year 1 of cycle 0; the one place the epoch is read.
std::int32_t epoch_jdn();

// Validates rec and stores its day within the cycle in day_of_cycle; yields
// that count (1 to CYCLE_DAYS), or 0 when the date is refused.
std::int32_t zdate_to_day_of_cycle(zdate *rec);

// Turns day_of_cycle into year, month and day; yields the length of the
// month reached, or 0 (ERR_DAY_OF_CYCLE_RANGE) when the count is out of range.
std::int32_t day_of_cycle_to_zdate(zdate *rec);

// The JDN of rec's date (cycles -MAX_CYCLE to MAX_CYCLE), stored in jdn with
// the day count in day_of_cycle; 0 on failure.
std::int32_t zdate_to_jdn(zdate *rec);

// The date of rec->jdn, for every 32-bit JDN; yields the month's length.
std::int32_t jdn_to_zdate(zdate *rec);

}  // namespace zun::engine
