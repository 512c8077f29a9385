// Calendar arithmetic: days, months and years added to a date, and the whole
// months and years between two dates.
//
// Months are counted along the calendar: a long year has 13, a short one 12,
// and the cycles follow one another without a gap, so the month after the
// last month of year 1689 is month 1 of year 1 of the next cycle. Years are
// counted as cycle * CYCLE_YEARS + year. A day past the end of the month
// reached becomes that month's last day, and month 13 of a year that has
// none becomes month 12: the date was moved to fit.
#pragma once

#include <cstdint>

#include "zun.h"

namespace zun::engine {

// What an addition yields: 0 when refused, KEPT when the date kept its month
// and day, MOVED when it was moved to fit the month or the year reached.
inline constexpr std::int32_t KEPT = 1;
inline constexpr std::int32_t MOVED = 2;

// Each judges rec as zdate_to_jdn does and moves its date. On success it
// writes cycle, year, month, day, day_of_cycle and jdn, sets valid 1 and
// error 0, and yields KEPT or MOVED (add_days always KEPT). On failure it
// yields 0 and writes only valid 0 and the status in error: the input's own,
// or ERR_CYCLE_RANGE for a date beyond cycles -MAX_CYCLE to MAX_CYCLE.
std::int32_t zdate_add_days(zdate *rec, std::int32_t days);
std::int32_t zdate_add_months(zdate *rec, std::int32_t months);
std::int32_t zdate_add_years(zdate *rec, std::int32_t years);

// Each judges from, then to, as zdate_to_jdn does (filling their day_of_cycle
// and jdn), writes the count of whole months (years) from `from` to `to` and
// yields 1; on failure yields 0, the failing record holds the status and the
// count is not written. A month (year) is whole when the day (month and day)
// of `to` has been reached, as java.time's `until` counts.
std::int32_t zdate_months_between(zdate *from, zdate *to, std::int32_t *months);
std::int32_t zdate_years_between(zdate *from, zdate *to, std::int32_t *years);

}  // namespace zun::engine
