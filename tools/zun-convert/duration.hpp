// --add: a duration of years, months and days that moves every input's date,
// as an interval moves a date: its years first, then its months, then its
// days, each step by the library's own arithmetic (zdate_add_years,
// zdate_add_months, zdate_add_days), which clamps a day past the end of the
// month reached to its last day.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zun_convert {

struct Duration {
    std::int32_t years = 0;
    std::int32_t months = 0;
    std::int32_t days = 0;
};

// The duration written as counts with a unit each: y for years, m for months,
// d for days, in that order, each at most once, each count an optional '+' or
// '-' and decimal digits within 32 bits ("1y", "-2m", "1y2m-3d", "+0d").
// Nothing else is a duration: no spaces, no other letters, no count without
// its unit. Returns false, and why in fault, for any other text.
bool read_duration(std::string_view text, Duration &duration, std::string &fault);

}  // namespace zun_convert
