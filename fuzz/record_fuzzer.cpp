// Fuzzes the record operations with arbitrary values in all eight fields
// (the first 32 bytes of the input, zero-filled): zmonth_length, zdate_to_jdn,
// zdate_to_ce_date and jdn_to_zdate each write only the fields their path
// names, store one of their codes, and agree with one another; jdn_to_zdate
// followed by zdate_to_jdn is the identity whenever the cycle lies within
// -MAX_CYCLE to MAX_CYCLE.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common_era.hpp"  // FIRST_CE_JDN
#include "day_number.hpp"  // EPOCH_JDN, MAX_CYCLE
#include "fuzz_check.hpp"
#include "fuzz_record.hpp"
#include "rules.hpp"
#include "zun.h"

using zun::engine::CYCLE_DAYS;
using zun::engine::CYCLE_YEARS;
using zun::engine::EPOCH_JDN;
using zun::engine::FIRST_CE_JDN;
using zun::engine::FIRST_MONTH;
using zun::engine::FIRST_YEAR;
using zun::engine::LEAP_MONTH;
using zun::engine::LONG_YEAR_MONTHS;
using zun::engine::MAX_CYCLE;
using zun::engine::MONTH_DAYS;
using zun::engine::SHORT_YEAR_MONTHS;

using zun_fuzz::same;
using zun_fuzz::with_status;

namespace {

std::int64_t jdn_of(std::int32_t cycle, std::int32_t day_of_cycle) {
    return std::int64_t{EPOCH_JDN} + std::int64_t{cycle} * CYCLE_DAYS + day_of_cycle - 1;
}

// The code a failing zmonth_length stores: the year first, then the month.
std::int32_t month_fault(const zdate &rec) {
    if (rec.year < FIRST_YEAR || rec.year > CYCLE_YEARS) return ERR_YEAR_RANGE;
    if (rec.month < FIRST_MONTH || rec.month > LONG_YEAR_MONTHS) return ERR_MONTH_RANGE;
    return ERR_NO_MONTH_13;
}

bool gregorian_day_ok(std::int32_t y, std::int32_t m, std::int32_t d) {
    constexpr std::int32_t DAYS[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d >= 1 && d <= DAYS[m] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    zdate in{};
    std::memcpy(&in, data, size < sizeof in ? size : sizeof in);

    // is_long_zun_year: exactly 0 or 1, and 0 outside the cycle's years.
    const std::int32_t is_long = is_long_zun_year(in.year);
    FUZZ_CHECK(is_long == 0 || is_long == 1);
    const bool year_ok = in.year >= FIRST_YEAR && in.year <= CYCLE_YEARS;
    if (!year_ok) FUZZ_CHECK(is_long == 0);

    // zmonth_length: only error, and valid on failure, change.
    zdate ml = in;
    const std::int32_t length = zmonth_length(&ml);
    if (ml.error == ERR_NONE) {
        FUZZ_CHECK(same(ml, with_status(in, in.valid, ERR_NONE)));
        FUZZ_CHECK(in.month >= FIRST_MONTH && in.month <= SHORT_YEAR_MONTHS + is_long);
        FUZZ_CHECK(in.month == LEAP_MONTH && is_long == 1 ? length >= 28 && length <= 31
                                                          : length == MONTH_DAYS[in.month]);
    } else {
        FUZZ_CHECK(length == 0 && same(ml, with_status(in, 0, ml.error)));
        FUZZ_CHECK(ml.error == month_fault(in));
        if (ml.error == ERR_NO_MONTH_13) FUZZ_CHECK(is_long == 0 && in.month == LONG_YEAR_MONTHS);
    }
    const bool date_ok = ml.error == ERR_NONE && in.day >= 1 && in.day <= length;

    // zdate_to_jdn: the cycle first, then the date; writes by the path.
    zdate j = in;
    const std::int32_t jdn = zdate_to_jdn(&j);
    const bool cycle_ok = in.cycle >= -MAX_CYCLE && in.cycle <= MAX_CYCLE;
    if (!cycle_ok) {
        FUZZ_CHECK(jdn == 0 && same(j, with_status(in, 0, ERR_CYCLE_RANGE)));
    } else if (!date_ok) {
        zdate expect = with_status(in, 0, ml.error != ERR_NONE ? ml.error : ERR_DAY_RANGE);
        expect.jdn = 0;
        FUZZ_CHECK(jdn == 0 && same(j, expect));
    } else {
        FUZZ_CHECK(j.valid == 1 && j.error == ERR_NONE && j.jdn == jdn);
        FUZZ_CHECK(j.cycle == in.cycle && j.year == in.year && j.month == in.month &&
                   j.day == in.day);
        FUZZ_CHECK(j.day_of_cycle >= 1 && j.day_of_cycle <= CYCLE_DAYS);
        FUZZ_CHECK(jdn_of(in.cycle, j.day_of_cycle) == jdn);
    }

    // zdate_to_ce_date: as zdate_to_jdn, then the Gregorian step; the three
    // outputs are written on success only.
    zdate c = in;
    std::int32_t y = INT32_MIN, m = INT32_MIN, d = INT32_MIN;
    const std::int32_t ok = zdate_to_ce_date(&c, &y, &m, &d);
    if (j.valid == 0) {
        FUZZ_CHECK(ok == 0 && same(c, j));
    } else if (j.jdn < FIRST_CE_JDN) {
        FUZZ_CHECK(ok == 0 && same(c, with_status(j, 0, ERR_CE_RANGE)));
    } else {
        FUZZ_CHECK(ok == 1 && same(c, j));
        FUZZ_CHECK(gregorian_day_ok(y, m, d));
    }
    if (ok == 0) FUZZ_CHECK(y == INT32_MIN && m == INT32_MIN && d == INT32_MIN);

    // jdn_to_zdate: always a valid date; jdn itself is left alone.
    zdate r = in;
    const std::int32_t month_length = jdn_to_zdate(&r);
    FUZZ_CHECK(r.valid == 1 && r.error == ERR_NONE && r.jdn == in.jdn);
    FUZZ_CHECK(r.day_of_cycle >= 1 && r.day_of_cycle <= CYCLE_DAYS);
    FUZZ_CHECK(jdn_of(r.cycle, r.day_of_cycle) == in.jdn);
    zdate check = r;
    FUZZ_CHECK(zmonth_length(&check) == month_length && check.error == ERR_NONE);
    FUZZ_CHECK(r.day >= 1 && r.day <= month_length);
    if (r.cycle >= -MAX_CYCLE && r.cycle <= MAX_CYCLE) {
        zdate back = r;
        back.day_of_cycle = in.day_of_cycle;
        back.jdn = ~in.jdn;
        back.valid = 0;
        FUZZ_CHECK(zdate_to_jdn(&back) == in.jdn && back.jdn == in.jdn && back.valid == 1);
        FUZZ_CHECK(back.day_of_cycle == r.day_of_cycle);
    }
    return 0;
}
