// The month-by-month walk, step by step as the rules state it. It takes the
// rule constants from the engine's rules.hpp (and the JDN line's from
// day_number.hpp), so both count by the same calendar, but shares no code
// with the library: its own year classification, month length, validation
// and walks, so the library's speed cannot leak into it.
#include "walk_baseline.hpp"

#include <cstdio>

#include "day_number.hpp"
#include "rules.hpp"

namespace zun_bench {
namespace {

using zun::engine::CYCLE_DAYS;
using zun::engine::CYCLE_YEARS;
using zun::engine::DIGIT_SUM_A;
using zun::engine::DIGIT_SUM_A_DAYS;
using zun::engine::DIGIT_SUM_B;
using zun::engine::DIGIT_SUM_B_DAYS;
using zun::engine::DIGIT_SUM_C;
using zun::engine::DIGIT_SUM_C_DAYS;
using zun::engine::DIV3_DAYS;
using zun::engine::DIV9_DAYS;
using zun::engine::DIVISOR_3;
using zun::engine::DIVISOR_9;
using zun::engine::EPOCH_JDN;
using zun::engine::LEAP_MONTH;
using zun::engine::LONG_YEAR_MONTHS;
using zun::engine::MAX_CYCLE;
using zun::engine::MONTH_DAYS;
using zun::engine::NO_YEAR;
using zun::engine::SHORT_YEAR;
using zun::engine::SHORT_YEAR_MONTHS;

std::int32_t set_error(zdate *rec, std::int32_t code) {
    rec->error = code;
    rec->valid = 0;
    return 0;
}

// The year written with "%ld", then the characters' codes minus '0' added up.
std::int32_t digit_sum(std::int32_t year) {
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%ld", static_cast<long>(year));
    std::int32_t sum = 0;
    for (int i = 0; i < length; ++i) sum += text[i] - '0';
    return sum;
}

std::int32_t leap_month_days(std::int32_t year) {
    if (year < 1 || year > CYCLE_YEARS) return NO_YEAR;
    if (year % DIVISOR_3 == 0 && year % DIVISOR_9 == 0) return DIV9_DAYS;
    if (year % DIVISOR_3 == 0) return DIV3_DAYS;
    const std::int32_t sum = digit_sum(year);
    if (sum == DIGIT_SUM_A) return DIGIT_SUM_A_DAYS;
    if (sum == DIGIT_SUM_B) return DIGIT_SUM_B_DAYS;
    if (sum == DIGIT_SUM_C) return DIGIT_SUM_C_DAYS;
    return SHORT_YEAR;
}

std::int32_t is_long_year(std::int32_t year) { return leap_month_days(year) > 0 ? 1 : 0; }

std::int32_t month_length(zdate *rec) {
    rec->error = ERR_NONE;
    if (rec->year < 1 || rec->year > CYCLE_YEARS) return set_error(rec, ERR_YEAR_RANGE);
    if (rec->month < 1 || rec->month > LONG_YEAR_MONTHS) return set_error(rec, ERR_MONTH_RANGE);
    const std::int32_t leap = leap_month_days(rec->year);
    if (leap == SHORT_YEAR && rec->month == LONG_YEAR_MONTHS)
        return set_error(rec, ERR_NO_MONTH_13);
    if (leap != SHORT_YEAR && rec->month == LEAP_MONTH) return leap;
    return MONTH_DAYS[rec->month];
}

std::int32_t validate(zdate *rec) {
    rec->valid = 1;
    const std::int32_t length = month_length(rec);
    if (rec->valid == 0) return 0;
    if (rec->day < 1 || rec->day > length) return set_error(rec, ERR_DAY_RANGE);
    return 1;
}

// Counting forward: every month before the date's month, by a scratch record.
std::int32_t to_day_of_cycle(zdate *rec) {
    if (validate(rec) == 0) return 0;
    rec->day_of_cycle = 0;
    zdate scratch{};
    for (std::int32_t y = 1;; ++y) {
        const std::int32_t months = SHORT_YEAR_MONTHS + is_long_year(y);
        for (std::int32_t m = 1; m <= months; ++m) {
            if (y == rec->year && m == rec->month) {
                rec->day_of_cycle += rec->day;
                return rec->day_of_cycle;
            }
            scratch.year = y;
            scratch.month = m;
            rec->day_of_cycle += month_length(&scratch);
        }
    }
}

// Counting back: the record's own year and month walk until the count fits.
std::int32_t from_day_of_cycle(zdate *rec) {
    if (rec->day_of_cycle < 1 || rec->day_of_cycle > CYCLE_DAYS) {
        return set_error(rec, ERR_DAY_OF_CYCLE_RANGE);
    }
    std::int32_t r = rec->day_of_cycle;
    rec->year = 1;
    rec->month = 1;
    for (;;) {
        const std::int32_t months = SHORT_YEAR_MONTHS + is_long_year(rec->year);
        for (;;) {
            const std::int32_t length = month_length(rec);
            if (r <= length) {
                rec->day = r;
                rec->valid = 1;
                return length;
            }
            r -= length;
            if (rec->month < months) {
                ++rec->month;
            } else {
                rec->month = 1;
                ++rec->year;
                break;
            }
        }
    }
}

}  // namespace

std::int32_t walk_zdate_to_jdn(zdate *rec) {
    if (rec->cycle < -MAX_CYCLE || rec->cycle > MAX_CYCLE) return set_error(rec, ERR_CYCLE_RANGE);
    const std::int32_t base = EPOCH_JDN + rec->cycle * CYCLE_DAYS;
    const std::int32_t count = to_day_of_cycle(rec);
    if (rec->valid == 0) {
        rec->jdn = 0;
        return 0;
    }
    rec->jdn = base + count - 1;
    return rec->jdn;
}

std::int32_t walk_jdn_to_zdate(zdate *rec) {
    // Floor division in 64 bits, as the library does it for every 32-bit JDN.
    const std::int64_t days = std::int64_t{rec->jdn} - EPOCH_JDN;
    std::int64_t cycle = days / CYCLE_DAYS;
    std::int64_t rest = days % CYCLE_DAYS;
    if (rest < 0) {
        rest += CYCLE_DAYS;
        --cycle;
    }
    rec->cycle = static_cast<std::int32_t>(cycle);
    rec->day_of_cycle = static_cast<std::int32_t>(rest) + 1;
    return from_day_of_cycle(rec);
}

}  // namespace zun_bench
