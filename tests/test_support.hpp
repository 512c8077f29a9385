// Helpers shared by the unit suites: records pre-filled with sentinel values,
// so a test sees every field a path writes and every field it keeps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "zun.h"

inline bool operator==(const zdate &a, const zdate &b) {
    return a.cycle == b.cycle && a.year == b.year && a.month == b.month && a.day == b.day &&
           a.valid == b.valid && a.error == b.error && a.day_of_cycle == b.day_of_cycle &&
           a.jdn == b.jdn;
}

inline std::ostream &operator<<(std::ostream &os, const zdate &r) {
    return os << "{cycle " << r.cycle << ", year " << r.year << ", month " << r.month << ", day "
              << r.day << ", valid " << r.valid << ", error " << r.error << ", day_of_cycle "
              << r.day_of_cycle << ", jdn " << r.jdn << "}";
}

// A record whose eight fields hold values that no path writes by chance.
inline zdate sentinel_record() {
    return zdate{-7101, -7102, -7103, -7104, 7105, 7106, -7107, -7108};
}

// A sentinel record carrying the given date.
inline zdate record_of(std::int32_t cycle, std::int32_t year, std::int32_t month,
                       std::int32_t day) {
    zdate r = sentinel_record();
    r.cycle = cycle;
    r.year = year;
    r.month = month;
    r.day = day;
    return r;
}
