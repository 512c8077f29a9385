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

// The day within the cycle of a date that date_holds accepts: the days
// before the year and before the month, from the tables of rules.hpp, and
// the day. [1, 616894]
inline std::int32_t day_of_cycle(const zdate *rec) {
    const std::uint32_t year = table_year(rec->year);
    return static_cast<std::int32_t>((year >> BEFORE_SHIFT) +
                                     (month_entry_of(year, rec->month) >> LENGTH_BITS)) +
           rec->day;
}

// Validates rec and stores its day within the cycle in day_of_cycle; yields
// that count (1 to CYCLE_DAYS), or 0 when the date is refused. Inline, as
// zdate_to_jdn, so that the interface and the Gregorian conversion compile
// both into their own code.
inline std::int32_t zdate_to_day_of_cycle(zdate *rec) {
    if (!date_holds(rec)) [[unlikely]] {
        return refuse_date(rec);
    }
    set_valid(rec);
    rec->day_of_cycle = day_of_cycle(rec);
    return rec->day_of_cycle;
}

// Turns day_of_cycle into year, month and day; yields the length of the
// month reached, or 0 (ERR_DAY_OF_CYCLE_RANGE) when the count is out of range.
std::int32_t day_of_cycle_to_zdate(zdate *rec);

// Whether a cycle lies on the JDN line that zdate_to_jdn covers.
constexpr bool cycle_on_line(std::int32_t cycle) {
    return cycle >= -MAX_CYCLE && cycle <= MAX_CYCLE;
}

// Stores 1 in valid, 0 in error, the day count in day_of_cycle and the JDN
// in jdn of a record whose cycle is on the line and whose date date_holds
// accepts.
inline void store_jdn(zdate *rec) {
    // |cycle * CYCLE_DAYS| <= 2035750200 and base in [-2036579229, 2034921171]: 32 bits suffice.
    const std::int32_t base = EPOCH_JDN + rec->cycle * CYCLE_DAYS;
    const std::int32_t count = day_of_cycle(rec);
    set_valid(rec);
    rec->day_of_cycle = count;
    rec->jdn = base + count - 1;  // [-2036579229, 2035538064]
}

// Judges rec's date (cycles -MAX_CYCLE to MAX_CYCLE) and stores its JDN in
// jdn with the day count in day_of_cycle; false when it is refused, the
// fault recorded (and 0 in jdn for a fault of year, month or day).
inline bool set_jdn(zdate *rec) {
    if (!cycle_on_line(rec->cycle)) [[unlikely]] {
        set_error(rec, ERR_CYCLE_RANGE);
        return false;
    }
    if (!date_holds(rec)) [[unlikely]] {
        rec->jdn = 0;
        refuse_date(rec);
        return false;
    }
    store_jdn(rec);
    return true;
}

// The JDN of rec's date, as set_jdn stores it; 0 on failure.
inline std::int32_t zdate_to_jdn(zdate *rec) { return set_jdn(rec) ? rec->jdn : 0; }

// The date of rec->jdn, for every 32-bit JDN; yields the month's length.
std::int32_t jdn_to_zdate(zdate *rec);

// The same for the JDN jdn, which rec->jdn already holds (or is about to):
// the caller hands it over in a register rather than through the record.
std::int32_t date_of_jdn(zdate *rec, std::int32_t jdn);

}  // namespace zun::engine
