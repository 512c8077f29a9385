// Helpers shared by the unit suites: records pre-filled with sentinel values,
// so a test sees every field a path writes and every field it keeps, and the
// checks of a call's result and of the whole record after it.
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

// rec as a refusal leaves it: valid 0 and `code` in error, the rest kept.
inline zdate refused(zdate rec, std::int32_t code) {
    rec.valid = 0;
    rec.error = code;
    return rec;
}

// rec as an accepting call leaves its status: valid 1 and error 0.
inline zdate accepted(zdate rec) {
    rec.valid = 1;
    rec.error = ERR_NONE;
    return rec;
}

// rec as a successful zdate_to_jdn leaves it: accepted, with its day count and JDN.
inline zdate converted(zdate rec, std::int32_t day_of_cycle, std::int32_t jdn) {
    rec = accepted(rec);
    rec.day_of_cycle = day_of_cycle;
    rec.jdn = jdn;
    return rec;
}

// Runs op on a copy of rec; succeeds when op yields `result` and leaves the
// record equal to `expected` in all eight fields. The message shows both.
template <typename Op>
::testing::AssertionResult yields_and_leaves(Op op, zdate rec, std::int32_t result,
                                             const zdate &expected) {
    const std::int32_t got = op(&rec);
    if (got == result && rec == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "yields " << got << " (expected " << result << ") and leaves " << rec << " (expected "
           << expected << ")";
}

// op refuses rec with `code`: it yields 0, stores code in error and 0 in
// valid, and keeps every other field.
template <typename Op>
::testing::AssertionResult refuses(Op op, const zdate &rec, std::int32_t code) {
    return yields_and_leaves(op, rec, 0, refused(rec, code));
}
